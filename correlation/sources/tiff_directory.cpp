/*
 * Reads a TIFF header and the entries of the first directory, and decodes numbers in the file's
 * byte order. That order is settled from the first two bytes before any number is read, and the
 * decoders take the directory to know it. Value fields stay raw, because their meaning depends on
 * the field type.
 */
#include "correlation/sources/tiff_directory.h"

#include "platform/system/bytes.h"
#include "raster/image/file_access.h"

namespace palcorr {

namespace {

constexpr int32_t kHeaderSize = 8;
constexpr int32_t kEntrySize = 12;
constexpr char kLittleEndianMark = 'I';

uint16_t loadBig16(const uint8_t* bytes) {
    return static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
}

uint32_t loadBig32(const uint8_t* bytes) {
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 |
           uint32_t(bytes[3]);
}

}  // namespace

uint16_t fileShort(const TiffDirectory& directory, const uint8_t* bytes) {
    return directory.bigEndian ? loadBig16(bytes) : platform::loadLittle<uint16_t>(bytes);
}

uint32_t fileLong(const TiffDirectory& directory, const uint8_t* bytes) {
    return directory.bigEndian ? loadBig32(bytes) : platform::loadLittle<uint32_t>(bytes);
}

uint32_t entryValue(const TiffDirectory& directory, const TiffEntry& entry) {
    // A SHORT fills the first two bytes of the field in either byte order; taking all four as a
    // big-endian LONG would turn 5 into 327680.
    if (entry.type == kTiffShort) return fileShort(directory, entry.field.data());
    return fileLong(directory, entry.field.data());
}

std::optional<TiffDirectory> readFirstDirectory(LmFileAccess& file) {
    uint8_t header[kHeaderSize];
    if (!file.readAt(0, header, kHeaderSize)) return std::nullopt;
    TiffDirectory directory;
    directory.bigEndian = header[0] != kLittleEndianMark || header[1] != kLittleEndianMark;
    const int64_t offset = fileLong(directory, header + 4);
    uint8_t countBytes[2];
    if (!file.readAt(offset, countBytes, sizeof countBytes)) return std::nullopt;
    const int64_t count = fileShort(directory, countBytes);
    const int64_t entryBytes = count * kEntrySize;
    // Checked before the buffer is allocated, since a damaged count can ask for up to 65535 * 12 =
    // 786420 bytes.
    if (entryBytes > file.size() - offset - int64_t(sizeof countBytes)) return std::nullopt;
    std::vector<uint8_t> bytes(static_cast<std::size_t>(entryBytes));
    // The entries follow the count directly, so this read goes on from where the one above ended.
    if (file.read(bytes.data(), int32_t(entryBytes)) != entryBytes) return std::nullopt;
    for (int64_t index = 0; index < count; ++index) {
        const uint8_t* at = bytes.data() + index * kEntrySize;
        TiffEntry entry;
        entry.tag = fileShort(directory, at);
        entry.type = fileShort(directory, at + 2);
        entry.count = fileLong(directory, at + 4);
        std::copy(at + 8, at + kEntrySize, entry.field.begin());
        directory.entries.push_back(entry);
    }
    return directory;
}

}  // namespace palcorr
