#pragma once

#include <compare>
#include <cstdint>
#include <functional>

#include "database/include/db_types.h"
#include "database/include/handle.h"
#include "geometry/foundation/error_status.h"

class KxDbDatabase;
class KxDbEntity;
class KxDbObject;
class KxDbStub;

// Comparisons of the stubs that two stubs finally forward to. Null is less than any stub.
bool c5ObjIdIsEqualTo(const KxDbStub* left, const KxDbStub* right);
bool c5ObjIdIsLessThan(const KxDbStub* left, const KxDbStub* right);
bool c5ObjIdIsGreaterThan(const KxDbStub* left, const KxDbStub* right);
bool c5ObjIdLessThanOrEqual(const KxDbStub* left, const KxDbStub* right);
bool c5ObjIdGreaterThanOrEqual(const KxDbStub* left, const KxDbStub* right);

// Comparisons of id values (KxDbObjectId::asOldId) as they are.
bool c4ObjIdIsEqualTo(intptr_t left, intptr_t right);
bool c4ObjIdNotEqualTo(intptr_t left, intptr_t right);
bool c4ObjIdIsLessThan(intptr_t left, intptr_t right);
bool c4ObjIdIsGreaterThan(intptr_t left, intptr_t right);
bool c4ObjIdLessThanOrEqual(intptr_t left, intptr_t right);
bool c4ObjIdGreaterThanOrEqual(intptr_t left, intptr_t right);

/// Names an object for as long as its database lives, whether or not the object is in memory.
///
/// The operators compare the ids as they are, so an id is a stable key of a container. Its order
/// is that of addresses: whatever reaches a file is ordered by handle() instead.
class KxDbObjectId {
public:
    static const KxDbObjectId kNull;

    constexpr KxDbObjectId() = default;
    constexpr KxDbObjectId(KxDbStub* stub) : m_stub(stub) {}

    KxDbStub* stub() const { return m_stub; }
    KxDbStub* operator->() const { return m_stub; }
    bool isNull() const { return m_stub == nullptr; }
    explicit operator bool() const { return m_stub != nullptr; }
    void setNull() { m_stub = nullptr; }

    // These follow forwarding. The null id gives null, the null handle and false.
    KxDbDatabase* database() const;
    KxDbHandle handle() const;
    bool isErased() const;
    /// The id that this one finally forwards to; itself when it does not forward.
    KxDbObjectId resolved() const;
    bool isSameObjectAs(KxDbObjectId other) const { return c5ObjIdIsEqualTo(m_stub, other.m_stub); }

    intptr_t asOldId() const { return reinterpret_cast<intptr_t>(m_stub); }
    static KxDbObjectId fromOldId(intptr_t value) { return reinterpret_cast<KxDbStub*>(value); }

    friend bool operator==(KxDbObjectId left, KxDbObjectId right) {
        return left.m_stub == right.m_stub;
    }
    friend std::strong_ordering operator<=>(KxDbObjectId left, KxDbObjectId right) {
        return std::compare_three_way()(left.m_stub, right.m_stub);
    }

private:
    KxDbStub* m_stub = nullptr;
};

inline constexpr KxDbObjectId KxDbObjectId::kNull;

template <>
struct std::hash<KxDbObjectId> {
    size_t operator()(KxDbObjectId id) const { return std::hash<KxDbStub*>()(id.stub()); }
};

namespace KxDb {

/// How one object refers to another. The values are those of the drawing file.
enum ReferenceKind : int8_t {
    kSoftOwnershipRef = 0x20,
    kHardOwnershipRef = 0x30,
    kSoftPointerRef = 0x40,
    kHardPointerRef = 0x50,
    /// A soft pointer that a drawing file holds relative to the handle of the referring object.
    kRelativeRef = 0x60,
};

}  // namespace KxDb

/// An id that tells a filer how it refers to its object.
template <KxDb::ReferenceKind kind>
class KxDbTypedId : public KxDbObjectId {
public:
    constexpr KxDbTypedId() = default;
    constexpr KxDbTypedId(KxDbObjectId id) : KxDbObjectId(id) {}
};

using KxDbSoftOwnershipId = KxDbTypedId<KxDb::kSoftOwnershipRef>;
using KxDbHardOwnershipId = KxDbTypedId<KxDb::kHardOwnershipRef>;
using KxDbSoftPointerId = KxDbTypedId<KxDb::kSoftPointerRef>;
using KxDbHardPointerId = KxDbTypedId<KxDb::kHardPointerRef>;

/// Opens an object, reading it from the drawing file if need be. KxDbOpened is the handier form.
/// An open that is refused because of the object's state still hands out the pointer, which must
/// then not be closed.
Ozra::ErrorStatus kxdbOpenKxDbObject(KxDbObject*& object, KxDbObjectId id, KxDb::OpenMode mode,
                                     bool openErased = false);
/// The same, but answers eNotAnEntity for an object that is none.
Ozra::ErrorStatus kxdbOpenKxDbEntity(KxDbEntity*& entity, KxDbObjectId id, KxDb::OpenMode mode,
                                     bool openErased = false);
/// Cancels other people's opens of the object until this one succeeds.
Ozra::ErrorStatus kxdbOpenObjectForcing(KxDbObject*& object, KxDbObjectId id, KxDb::OpenMode mode,
                                        bool openErased = false);
/// Also opens an entity on a locked layer for write.
Ozra::ErrorStatus kxdbOpenKxDbObjectIgnoreLock(KxDbObject*& object, KxDbObjectId id,
                                               KxDb::OpenMode mode, bool openErased = false);

/// An entity name is two words: the id, and a check word.
Ozra::ErrorStatus kxdbGetKdsName(intptr_t name[2], KxDbObjectId id);
Ozra::ErrorStatus kxdbGetObjectId(KxDbObjectId& id, const intptr_t name[2]);

/// Notes that something in the drawing file being read refers to the object.
Ozra::ErrorStatus kxdbSetReferenced(KxDbObjectId id);
/// The id of the viewport entity that stands for paper space itself.
Ozra::ErrorStatus kxdbGetPaperSpaceVPortId(KxDbDatabase* database, KxDbObjectId& id);

/// An entry of KxDbObject::reactors is a KxDbObjectReactor, or the id of a persistent reactor.
bool kxdbIsPersistentReactor(const void* entry);
/// The null id for a transient reactor.
KxDbObjectId kxdbPersistentReactorObjectId(const void* entry);
