#pragma once

// One item of extended data as it lies in a list: a type byte, then its value.

#include <string>
#include <string_view>

#include "database/include/handle.h"
#include "database/include/resbuf.h"

/// A view of the first item of a list's bytes, which must be a valid one.
class KxDbPackedItem {
public:
    /// Where a text item has the index of its code page.
    static constexpr size_t kCodePageOffset = 3;

    /// The size of the first item; 0 when it is of no known type or runs past the end.
    static size_t sizeAt(std::string_view bytes);

    /// The size of the value of an item that has only one, or 0.
    static size_t fixedValueSize(int code);

    // These give the bytes of an item, or none if the value does not fit.
    static std::string packText(std::string_view text, int codePage);
    static std::string packChunk(std::string_view bytes);
    static std::string packHandle(int code, const KxDbHandle& handle);
    static std::string packFixed(int code, const void* value);

    explicit KxDbPackedItem(std::string_view bytes) : m_bytes(bytes.substr(0, sizeAt(bytes))) {}

    std::string_view bytes() const { return m_bytes; }
    int code() const { return KxDb::kDxfXDataText + static_cast<uint8_t>(m_bytes[0]); }

    /// The value, without a length or a code page before it.
    std::string_view value() const;

    /// Of a text item: in the library's code page.
    std::string text() const;

    /// Of a layer or a handle item.
    KxDbHandle handle() const;

    int32_t legacySize() const;

private:
    std::string_view m_bytes;
};

/// Calls `visit` with each item of a list's bytes and its offset. It may overwrite that item by
/// one of the same size.
template <class Visit>
void kxdbForEachPackedItem(std::string_view bytes, Visit visit) {
    for (size_t offset = 0; offset < bytes.size();) {
        const KxDbPackedItem item(bytes.substr(offset));
        visit(item, offset);
        offset += item.bytes().size();
    }
}
