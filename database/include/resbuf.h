#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "database/include/dxf_codes.h"

class KxDbHandle;
class KxDbObject;
class KxDbObjectId;
class KxGePoint2d;
class KxGePoint3d;
class KxGeVector2d;
class KxGeVector3d;

/// A run of bytes.
struct kds_binary {
    int32_t length;
    char* bytes;
};

/// An entity name: an object id, and a check word that ties it to this run of the library.
using kds_name = intptr_t[2];

/// One DXF group, and a link of a chain of them. The code tells which member of the value is
/// meant (kxdbGroupCodeToType). A buffer of a chain owns its text or bytes; one that a filer has
/// filled only borrows them, until the filer's next read.
struct resbuf {
    union Value {
        double point[3];
        double real;
        int16_t int16;  ///< Also the 8-bit groups.
        int32_t int32;
        char* text;
        kds_binary binary;
        uint8_t handle[8];  ///< Most significant byte first.
        kds_name name;
    };

    resbuf* next = nullptr;
    int16_t code = KxDb::kDxfNoItem;
    Value value = {};

    /// The value as the type that callers work with. A null text reads as empty, and an entity
    /// name that does not check as the null id.
    const char* text() const { return value.text ? value.text : ""; }
    std::string_view bytes() const;
    KxGePoint2d point2d() const;
    KxGePoint3d point3d() const;
    KxGeVector2d vector2d() const;
    KxGeVector3d vector3d() const;
    KxDbHandle handle() const;
    KxDbObjectId objectId() const;

    /// These overwrite the value without freeing it. Text and bytes are copied, and the buffer
    /// owns the copy; false means that there was no memory for it.
    bool setText(std::string_view text);
    bool setBytes(std::string_view bytes);
    void setPoint(const KxGePoint3d& point);
    void setHandle(const KxDbHandle& handle);
    void setObjectId(KxDbObjectId id);
};

/// Frees the text or the bytes of a buffer, but not the buffer.
void kxdbFreeResBufContents(resbuf* buffer);

/// Frees every buffer of a chain with its contents.
void kxdbFreeResBufChain(resbuf* chain);

struct KxDbResBufChainDeleter {
    void operator()(resbuf* chain) const { kxdbFreeResBufChain(chain); }
};

/// Owns a chain of result buffers.
using KxDbResBufChain = std::unique_ptr<resbuf, KxDbResBufChainDeleter>;

/// Builds a chain from its head to its tail, and owns it until release().
class KxDbResBufBuilder {
public:
    /// Appends a buffer whose value is zero, for the caller to fill.
    resbuf& append(int code);

    /// Appends a buffer with the code and value of `item`, and its own copy of text or bytes.
    resbuf& appendCopy(const resbuf& item);

    const resbuf* head() const { return m_chain.get(); }

    /// The chain, for kxdbFreeResBufChain to free; null when nothing was appended.
    resbuf* release();

private:
    KxDbResBufChain m_chain;
    resbuf* m_tail = nullptr;
};

/// Makes `copy` a duplicate of `item` that owns its text or bytes. An entity name that does not
/// check becomes the null id. False when there was no memory.
bool kxdbCopyResBuf(const resbuf& item, resbuf& copy);

/// Builds a new object, in no database, from the groups that describe it. The chain of an entity
/// that has no paper-space group gets one appended; `paperSpaceFlag` receives that group's value.
/// On failure the answer is null and the reason is in the kds error number.
KxDbObject* kxdbObjectFromResBufs(resbuf* chain, int16_t* paperSpaceFlag);
