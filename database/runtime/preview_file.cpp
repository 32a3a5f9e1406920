#include "database/runtime/preview_file.h"

#include <algorithm>
#include <functional>

#include "platform/system/ascii.h"
#include "platform/system/paths.h"

namespace {

using Bitmap = KxPreviewBitmap;
using platform::ByteReader;
using platform::Bytes;

constexpr std::string_view kExtensions[] = {"", ".bmp", ".rle", ".dib", ".wmf", ".dwt", ".dwg"};

constexpr uint16_t kBitmapFileType = 0x4D42;
constexpr int kBitmapFileHeaderSize = 14;
constexpr int kRowsOffsetField = 10;
constexpr uint32_t kCoreHeaderSize = 12;
constexpr int kSmallestBitmap = 45;
constexpr int kMaxIndexBits = 8;

constexpr uint32_t kMetafileKey = 0x9AC6CDD7;
constexpr int kMetafileHeaderSize = 22;

constexpr std::string_view kDrawingVersions[] = {{"KX1012\0", 7}, {"KX1013\0", 7}, {"KX1014\0", 7}};
constexpr int kSectionAddressField = 13;
constexpr int kFieldSize = sizeof(uint32_t);
constexpr int kSentinelSize = 16;
constexpr uint8_t kStartSentinel[kSentinelSize] = {0x1F, 0x25, 0x6D, 0x07, 0xD4, 0x36, 0x28, 0x28,
                                                   0x9D, 0x57, 0xCA, 0x3F, 0x9D, 0x44, 0x10, 0x2B};
constexpr int kHeaderDataSize = 80;
constexpr int kMaxEntryTableSize = 1 + 255 * 9;

enum EntryKind { kHeaderDataEntry = 1, kBitmapEntry = 2, kMetafileEntry = 3 };

/// Answers the bytes of one entry of the colour table, or 0 for a header of an unknown kind.
int readHeader(ByteReader& reader, Bitmap& bitmap) {
    const auto size = reader.read<uint32_t>();
    const bool isCore = size == kCoreHeaderSize;
    if (!isCore && size != Bitmap::kHeaderSize) return 0;
    bitmap.width = isCore ? reader.read<uint16_t>() : reader.read<int32_t>();
    bitmap.height = isCore ? reader.read<uint16_t>() : reader.read<int32_t>();
    bitmap.planes = reader.read<uint16_t>();
    bitmap.bitCount = reader.read<uint16_t>();
    if (isCore) return sizeof(Bitmap::Color);

    bitmap.compression = reader.read<Bitmap::Compression>();
    bitmap.imageSize = reader.read<uint32_t>();
    for (int32_t& resolution : bitmap.resolution) resolution = reader.read<int32_t>();
    bitmap.colorsUsed = reader.read<uint32_t>();
    bitmap.colorsImportant = reader.read<uint32_t>();
    return sizeof(uint32_t);
}

bool isSupported(const Bitmap& bitmap) {
    constexpr int kDepths[] = {1, 4, 8, 16, 24, 32};
    return bitmap.width > 0 && bitmap.height != 0 && bitmap.compression < Bitmap::kBitFields &&
           std::ranges::count(kDepths, bitmap.bitCount) == 1;
}

bool readColors(ByteReader& reader, int entrySize, Bitmap& bitmap) {
    if (bitmap.bitCount > kMaxIndexBits) {
        bitmap.colorsUsed = 0;
        return true;
    }
    if (bitmap.colorsUsed > 1u << kMaxIndexBits) return false;
    bitmap.colors.resize(bitmap.colorsUsed != 0 ? bitmap.colorsUsed : 1u << bitmap.bitCount);
    for (Bitmap::Color& color : bitmap.colors) {
        const platform::ByteView entry = reader.take(entrySize);
        if (entry.empty()) return false;
        color = {entry[0], entry[1], entry[2]};
    }
    return true;
}

/// `rowsOffset` counts from the header; 0 says that the rows follow the colours.
std::optional<Bitmap> parseBitmap(const Bytes& bytes, int64_t rowsOffset) {
    ByteReader reader(bytes);
    Bitmap bitmap;
    const int entrySize = readHeader(reader, bitmap);
    if (entrySize == 0 || !isSupported(bitmap) || !readColors(reader, entrySize, bitmap)) return {};
    if (rowsOffset != 0) reader.seek(static_cast<size_t>(rowsOffset));

    const platform::ByteView rows = reader.take(reader.remaining());
    const bool isShort = bitmap.compression == Bitmap::kUncoded &&
                         bitmap.rowCount() > std::ssize(rows) / bitmap.rowBytes();
    if (rows.empty() || isShort) return {};
    bitmap.rows.assign(rows.begin(), rows.end());
    return bitmap;
}

}  // namespace

bool KxPreviewFile::open(const char* fileName) {
    close();
    if (!fileName) return false;
    const std::string extension = platform::lowerCased(platform::extensionOf(fileName));
    if (std::ranges::count(kExtensions, extension) == 0) return false;
    m_file.reset(afopen(fileName, "1rbn"));
    if (m_file && !findBitmapFile() && !findMetafile() && !findDrawingPreview()) close();
    return isOpen();
}

void KxPreviewFile::close() {
    m_file.reset();
    m_isDrawing = false;
    m_bitmap = {};
    m_metafile = {};
    m_rowsOffset = 0;
    m_headerData.clear();
}

Bytes KxPreviewFile::readArea(const Area& area) {
    if (area.size <= 0 || area.start + area.size > afsize(m_file.get())) return {};
    Bytes bytes(area.size);
    const bool wasRead = afseek(m_file.get(), area.start, SEEK_SET) == 0 &&
                         afread(bytes.data(), 1, bytes.size(), m_file.get()) == bytes.size();
    return wasRead ? bytes : Bytes();
}

bool KxPreviewFile::findBitmapFile() {
    const Bytes start = readArea({0, kBitmapFileHeaderSize + kFieldSize});
    ByteReader reader(start);
    if (reader.read<uint16_t>() != kBitmapFileType) return false;
    reader.seek(kRowsOffsetField);
    const auto rowsOffset = reader.read<uint32_t>();
    const auto headerSize = reader.read<uint32_t>();
    if (headerSize != Bitmap::kHeaderSize && headerSize != kCoreHeaderSize) return false;
    m_bitmap = {kBitmapFileHeaderSize, afsize(m_file.get()) - kBitmapFileHeaderSize};
    m_rowsOffset = rowsOffset;
    return true;
}

bool KxPreviewFile::findMetafile() {
    const Bytes header = readArea({0, kMetafileHeaderSize});
    if (ByteReader(header).read<uint32_t>() != kMetafileKey) return false;
    m_metafile = {0, afsize(m_file.get())};
    return true;
}

bool KxPreviewFile::findDrawingPreview() {
    const Bytes prefix = readArea({0, kSectionAddressField + kFieldSize});
    const auto hasVersion = [&](std::string_view version) {
        return platform::asText(prefix).starts_with(version);
    };
    if (std::ranges::none_of(kDrawingVersions, hasVersion)) return false;
    m_isDrawing = true;

    const int64_t address = platform::loadLittle<uint32_t>(&prefix[kSectionAddressField]);
    const Bytes head = readArea({address, kSentinelSize + kFieldSize});
    ByteReader reader(head);
    if (!std::ranges::equal(reader.take(kSentinelSize), kStartSentinel)) return false;

    const Area content = {address + std::ssize(head), reader.read<uint32_t>()};
    const Bytes end = readArea({content.start + content.size, kSentinelSize});
    if (!std::ranges::equal(end, kStartSentinel, {}, std::bit_not<uint8_t>())) return false;
    return readPreviewEntries(
        readArea({content.start, std::min<int64_t>(content.size, kMaxEntryTableSize)}));
}

bool KxPreviewFile::readPreviewEntries(const Bytes& section) {
    ByteReader reader(section);
    for (int count = reader.read<uint8_t>(); count > 0; --count) {
        const auto kind = reader.read<uint8_t>();
        const Area area = {reader.read<uint32_t>(), reader.read<uint32_t>()};
        if (kind == kHeaderDataEntry) m_headerData = readArea({area.start, kHeaderDataSize});
        if (kind == kBitmapEntry) m_bitmap = area;
        if (kind == kMetafileEntry) m_metafile = area;
    }
    return !reader.failed() && (hasBitmap() || hasMetafile());
}

std::optional<KxPreviewBitmap> KxPreviewFile::readOpenDib() {
    if (m_bitmap.size < kSmallestBitmap) return std::nullopt;
    const int64_t rowsOffset = m_rowsOffset == 0 ? 0 : m_rowsOffset - m_bitmap.start;
    std::optional<Bitmap> bitmap = parseBitmap(readArea(m_bitmap), rowsOffset);
    if (bitmap && bitmap->compression != Bitmap::kUncoded && (m_options & kExpandRuns)) {
        bitmap = expandRle(*bitmap);
    }
    if (bitmap && bitmap->bitCount != kMaxIndexBits && (m_options & kReduceToEightBits)) {
        bitmap = toEightBit(*bitmap);
    }
    return bitmap;
}

std::optional<KxPreviewBitmap> KxPreviewFile::readDib(const char* fileName) {
    std::optional<Bitmap> bitmap = open(fileName) ? readOpenDib() : std::nullopt;
    close();
    return bitmap;
}
