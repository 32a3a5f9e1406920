/*
 * Converts between resbufs and packed items. Packing appends a code and its value, and withdraws
 * both if the value is refused. Parsing only measures the value and keeps a view of it, which
 * toResbuf and handle decode later. The packed bytes must therefore outlive the item, and parse
 * must have succeeded before either of the two is called.
 */
#include "database/tables/xrecord_item.h"

#include <bit>
#include <cstring>
#include <optional>

#include "database/include/object_id.h"
#include "database/runtime/code_page_text.h"

namespace {

// Numbers are copied byte for byte in memory order, so a big-endian build would write a different
// format.
static_assert(std::endian::native == std::endian::little);

/// A 16-bit length and the index of the code page.
constexpr size_t kTextHeadSize = 3;
constexpr size_t kChunkHeadSize = 1;

/// What is missing at the end reads as zeros.
template <class Value>
Value load(std::string_view bytes) {
    Value value{};
    // The copy stops at the end of the view, so a short tail is never overrun: the single byte 05
    // loads as the 16-bit number 5.
    bytes.copy(reinterpret_cast<char*>(&value), sizeof value);
    return value;
}

template <class Value>
void append(std::string& bytes, Value value) {
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

/// For the types whose packed form is the start of a buffer's value as it stands.
std::optional<size_t> plainSize(KxDb::DwgDataType type) {
    switch (type) {
        case KxDb::kDwgNull:
            // A size of zero is a valid answer, an item that is its code alone. It differs from
            // the empty optional, which means that the type is not a plain one.
            return 0;
        case KxDb::kDwgInt8:
            return sizeof(uint8_t);
        case KxDb::kDwgInt16:
            return sizeof(int16_t);
        case KxDb::kDwgInt32:
            return sizeof(int32_t);
        case KxDb::kDwgReal:
            return sizeof(double);
        case KxDb::kDwg3Real:
            return 3 * sizeof(double);
        default:
            return {};
    }
}

// May answer more than the bytes at hand, so the caller has to compare. A text whose length field
// holds 5 takes 3 + 5 = 8 bytes.
std::optional<size_t> valueSize(KxDb::DwgDataType type, std::string_view bytes) {
    if (type == KxDb::kDwgText) return kTextHeadSize + load<uint16_t>(bytes);
    if (type == KxDb::kDwgBinaryChunk) return kChunkHeadSize + load<uint8_t>(bytes);
    if (type == KxDb::kDwgHandle || KxDb::isIdType(type)) return sizeof(uint64_t);
    return plainSize(type);
}

Ozra::ErrorStatus packValue(const resbuf& buffer, std::string& bytes) {
    const KxDb::DwgDataType type = kxdbGroupCodeToType(buffer.code);
    if (const auto size = plainSize(type)) {
        bytes.append(reinterpret_cast<const char*>(&buffer.value), *size);
    } else if (type == KxDb::kDwgText) {
        const std::string_view text = buffer.text();
        // A longer text would wrap its 16-bit length, and a parser would then take the rest of it
        // for the next item.
        if (text.size() > UINT16_MAX) return Ozra::eStringTooLong;
        append(bytes, static_cast<uint16_t>(text.size()));
        append(bytes, static_cast<uint8_t>(currentCodePage()));
        bytes += text;
    } else if (type == KxDb::kDwgBinaryChunk) {
        if (buffer.bytes().size() > UINT8_MAX) return Ozra::eInvalidInput;
        append(bytes, static_cast<uint8_t>(buffer.bytes().size()));
        bytes += buffer.bytes();
    } else if (type == KxDb::kDwgHandle) {
        bytes += kxdbPackHandle(buffer.handle());
    } else if (KxDb::isIdType(type)) {
        KxDbObjectId id;
        // An empty name is a null reference: the lookup is skipped and the handle of a default id
        // is packed.
        const bool isNull = buffer.value.name[0] == 0;
        if (!isNull && kxdbGetObjectId(id, buffer.value.name) != Ozra::eOk) {
            return Ozra::eInvalidKdsName;
        }
        bytes += kxdbPackHandle(id.handle());
    } else {
        return Ozra::eInvalidDxfCode;
    }
    return Ozra::eOk;
}

std::string unpackText(std::string_view value) {
    std::string text(value.substr(kTextHeadSize));
    // The cast keeps a code page index above 127 from turning negative where char is signed.
    const int codePage = static_cast<uint8_t>(value[kTextHeadSize - 1]);
    if (codePage != currentCodePage()) convertStringCodePage(currentCodePage(), text, codePage);
    return text;
}

}  // namespace

Ozra::ErrorStatus KxDbXrecordItem::parse(std::string_view bytes) {
    code = load<int16_t>(bytes);
    if (bytes.size() < kCodeSize) return Ozra::eInvalidInput;

    bytes.remove_prefix(kCodeSize);
    type = kxdbGroupCodeToType(code);
    const std::optional<size_t> length = valueSize(type, bytes);
    if (!length) return Ozra::eInvalidDxfCode;
    // This also catches a length field that is itself cut off: a text value of the single byte 04
    // claims 3 + 4 = 7 bytes.
    if (*length > bytes.size()) return Ozra::eInvalidInput;

    value = bytes.substr(0, *length);
    return Ozra::eOk;
}

KxDbHandle KxDbXrecordItem::handle() const {
    return KxDbHandle(load<uint64_t>(value));
}

Ozra::ErrorStatus KxDbXrecordItem::toResbuf(resbuf& buffer) const {
    buffer.code = code;
    // A plain value overwrites only its own bytes, one for an 8-bit integer, so the rest must be
    // cleared first.
    buffer.value = {};
    bool stored = true;
    if (plainSize(type)) {
        value.copy(reinterpret_cast<char*>(&buffer.value), value.size());
    } else if (type == KxDb::kDwgText) {
        stored = buffer.setText(unpackText(value));
    } else if (type == KxDb::kDwgBinaryChunk) {
        stored = buffer.setBytes(value.substr(kChunkHeadSize));
    } else if (type == KxDb::kDwgHandle) {
        buffer.setHandle(handle());
    }
    return stored ? Ozra::eOk : Ozra::eOutOfMemory;
}

Ozra::ErrorStatus kxdbPackXrecordItem(const resbuf& buffer, std::string& bytes) {
    const size_t oldSize = bytes.size();
    append(bytes, buffer.code);
    const Ozra::ErrorStatus status = packValue(buffer, bytes);
    // The code, and perhaps part of the value, is already appended when packing fails. Cutting
    // back to the old size keeps the string a sequence of whole items.
    if (status != Ozra::eOk) bytes.resize(oldSize);
    return status;
}

std::string kxdbPackHandle(const KxDbHandle& handle) {
    std::string bytes;
    append(bytes, handle.value());
    return bytes;
}
