/*
 * Builds and reads the bytes of single extended data items: a type byte, for text and binary items
 * a length, and then the value. The pack functions return an empty string for a value that does
 * not fit, and KxDbXData::appendPacked turns that into an error. On the way back sizeAt does the
 * checking: the constructor cuts its view to that size, and the accessors rely on the size not
 * being 0.
 */
#include "database/core/xdata/packed_item.h"

#include <limits>

#include "database/runtime/code_page_text.h"
#include "platform/system/bytes.h"

namespace {

// A text head is the type byte, two bytes of length from offset 1 and the code page at offset 3. A
// chunk head is the type byte and one byte of length.
constexpr size_t kTextHeadSize = 4;
constexpr size_t kChunkHeadSize = 2;

// In release 12 a text has a length of one byte and no code page, and a layer is a table index.
constexpr int32_t kLegacyTextHeadSize = 2;
constexpr int32_t kLegacyLayerSize = 3;

char typeByte(int code) {
    return static_cast<char>(code - KxDb::kDxfXDataText);
}

size_t headSize(int code) {
    if (code == KxDb::kDxfXDataText) return kTextHeadSize;
    return code == KxDb::kDxfXDataBinary ? kChunkHeadSize : 1;
}

}  // namespace

// Text and binary items give 0 as well as unknown codes, so a caller has to deal with those two
// first.
size_t KxDbPackedItem::fixedValueSize(int code) {
    switch (code) {
        case KxDb::kDxfXDataBrace:
            return 1;
        case KxDb::kDxfXDataLayer:
        case KxDb::kDxfXDataHandle:
            return KxDbHandle::kMaxBytes;
        case KxDb::kDxfXDataPoint:
        case KxDb::kDxfXDataPosition:
        case KxDb::kDxfXDataDisplacement:
        case KxDb::kDxfXDataDirection:
            return sizeof(resbuf::Value::point);
        case KxDb::kDxfXDataReal:
        case KxDb::kDxfXDataDistance:
        case KxDb::kDxfXDataScale:
            return sizeof(double);
        case KxDb::kDxfXDataInt16:
            return sizeof(int16_t);
        case KxDb::kDxfXDataInt32:
            return sizeof(int32_t);
        default:
            return 0;
    }
}

// Each size worked out here is at least 1, so an empty view gives 0. Loops over a list can
// therefore use 0 as their end.
size_t KxDbPackedItem::sizeAt(std::string_view bytes) {
    platform::ByteReader reader(platform::asBytes(bytes));
    const int code = KxDb::kDxfXDataText + reader.read<uint8_t>();
    size_t valueSize = fixedValueSize(code);
    if (code == KxDb::kDxfXDataText) {
        valueSize = reader.read<uint16_t>();
    } else if (code == KxDb::kDxfXDataBinary) {
        valueSize = reader.read<uint8_t>();
    } else if (valueSize == 0) {
        return 0;
    }
    // A text of 5 bytes takes 4 + 5 = 9. If only 8 bytes are left the result is 0, not a shortened
    // item.
    const size_t size = headSize(code) + valueSize;
    return size <= bytes.size() ? size : 0;
}

std::string KxDbPackedItem::packText(std::string_view text, int codePage) {
    if (text.size() > std::numeric_limits<uint16_t>::max()) return {};
    std::string item(kTextHeadSize, typeByte(KxDb::kDxfXDataText));
    platform::storeLittle(&item[1], static_cast<uint16_t>(text.size()));
    item[kCodePageOffset] = static_cast<char>(codePage);
    return item.append(text);
}

std::string KxDbPackedItem::packChunk(std::string_view bytes) {
    if (bytes.size() > std::numeric_limits<uint8_t>::max()) return {};
    return std::string{typeByte(KxDb::kDxfXDataBinary), static_cast<char>(bytes.size())}.append(
        bytes);
}

std::string KxDbPackedItem::packHandle(int code, const KxDbHandle& handle) {
    uint8_t bytes[KxDbHandle::kMaxBytes];
    handle.copyToOldType(bytes);
    // packFixed copies fixedValueSize(code) bytes out of this buffer, so the code must be that of
    // a layer or a handle, whose size is exactly kMaxBytes.
    return packFixed(code, bytes);
}

std::string KxDbPackedItem::packFixed(int code, const void* value) {
    const size_t size = fixedValueSize(code);
    if (size == 0) return {};
    return std::string(1, typeByte(code)).append(static_cast<const char*>(value), size);
}

std::string_view KxDbPackedItem::value() const {
    return m_bytes.substr(headSize(code()));
}

std::string KxDbPackedItem::text() const {
    const int codePage = static_cast<uint8_t>(m_bytes[kCodePageOffset]);
    // The text ends at the first zero byte, even if the stored length goes further.
    std::string stored(value().substr(0, value().find('\0')));
    if (codePage == currentCodePage()) return stored;
    int length = static_cast<int>(stored.size());
    const char* converted = stored.c_str();
    // Both results start out as the unconverted text. The return copies them into a new string
    // while `stored` still exists.
    convertCodePageText(currentCodePage(), &length, &converted, codePage, length, stored.c_str());
    return {converted, static_cast<size_t>(length)};
}

KxDbHandle KxDbPackedItem::handle() const {
    KxDbHandle result;
    result.copyFromOldType(platform::asBytes(value()).data());
    return result;
}

// A text counts with its length after conversion: 5 bytes in the library's code page count as 2 +
// 5 = 7, though the packed item takes 9.
int32_t KxDbPackedItem::legacySize() const {
    if (code() == KxDb::kDxfXDataText)
        return kLegacyTextHeadSize + static_cast<int32_t>(text().size());
    if (code() == KxDb::kDxfXDataLayer) return kLegacyLayerSize;
    return static_cast<int32_t>(m_bytes.size());
}
