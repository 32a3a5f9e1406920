#include "platform/system/font_tables.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <utility>

namespace platform {
namespace {

constexpr std::string_view kCollectionTag = "ttcf";
constexpr std::size_t kCollectionCountOffset = 8;
constexpr std::size_t kCollectionOffsetsOffset = 12;
constexpr std::size_t kTableCountOffset = 4;
constexpr std::size_t kTableRecordsOffset = 12;
constexpr std::size_t kTableRecordSize = 16;
constexpr std::size_t kTableLengthOffset = 12;
/// Far beyond any real font's table, and little enough to read whole.
constexpr std::uint32_t kMaxTableSize = 64u << 20;

constexpr std::uint16_t kWindowsPlatform = 3;
constexpr std::uint16_t kSymbolEncoding = 0;
constexpr std::size_t kMapRecordsOffset = 4;
constexpr std::size_t kMapRecordSize = 8;

constexpr std::size_t kTypoAscenderOffset = 68;
constexpr std::size_t kCodePagesOffset = 78;
constexpr std::uint16_t kVersionWithCodePages = 1;
constexpr int kLatin1CodePageBit = 0;

/// The code page bits of the "OS/2" table and the character set of each, in the order in which
/// they are chosen.
constexpr std::array<std::pair<int, int>, 15> kCharacterSetOfCodePage = {{
    {1, 238},   // Latin 2: Eastern Europe
    {2, 204},   // Cyrillic
    {3, 161},   // Greek
    {4, 162},   // Turkish
    {5, 177},   // Hebrew
    {6, 178},   // Arabic
    {7, 186},   // Baltic
    {8, 163},   // Vietnamese
    {16, 222},  // Thai
    {17, 128},  // Japanese
    {18, 134},  // Simplified Chinese
    {19, 129},  // Korean
    {20, 136},  // Traditional Chinese
    {21, 130},  // Korean Johab
    {31, kSymbolCharacterSet},
}};

std::optional<std::uint32_t> bigEndianAt(std::string_view bytes, std::size_t offset,
                                         std::size_t size) {
    if (offset > bytes.size() || bytes.size() - offset < size) return std::nullopt;
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < size; ++i) {
        value = value << 8 | static_cast<unsigned char>(bytes[offset + i]);
    }
    return value;
}

std::optional<std::uint32_t> u16At(std::string_view bytes, std::size_t offset) {
    return bigEndianAt(bytes, offset, 2);
}

std::optional<std::uint32_t> u32At(std::string_view bytes, std::size_t offset) {
    return bigEndianAt(bytes, offset, 4);
}

std::string readAt(std::ifstream& file, std::uint64_t offset, std::size_t size) {
    std::string bytes(size, '\0');
    file.seekg(std::streamoff(offset));
    file.read(bytes.data(), std::streamsize(size));
    bytes.resize(file ? size : std::size_t(file.gcount()));
    file.clear();
    return bytes;
}

/// Where the table directory of the face starts.
std::optional<std::uint32_t> directoryOffset(std::ifstream& file, int indexInFile) {
    const std::string header = readAt(file, 0, kCollectionOffsetsOffset);
    if (!header.starts_with(kCollectionTag)) {
        if (indexInFile != 0) return std::nullopt;
        return 0;
    }
    const std::optional<std::uint32_t> count = u32At(header, kCollectionCountOffset);
    if (!count || indexInFile < 0 || std::uint32_t(indexInFile) >= *count) return std::nullopt;
    const std::size_t entry = kCollectionOffsetsOffset + std::size_t(indexInFile) * 4;
    return u32At(readAt(file, entry, 4), 0);
}

}  // namespace

std::string fontTable(const std::string& path, int indexInFile, std::string_view tag) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return {};
    const std::optional<std::uint32_t> directory = directoryOffset(file, indexInFile);
    if (!directory) return {};
    const std::optional<std::uint32_t> tables =
        u16At(readAt(file, *directory + kTableCountOffset, 2), 0);
    if (!tables) return {};
    const std::string records =
        readAt(file, *directory + kTableRecordsOffset, *tables * kTableRecordSize);
    for (std::size_t record = 0; record + kTableRecordSize <= records.size();
         record += kTableRecordSize) {
        if (records.compare(record, tag.size(), tag) != 0) continue;
        const std::uint32_t offset = *u32At(records, record + 8);
        const std::uint32_t length = *u32At(records, record + kTableLengthOffset);
        if (length > kMaxTableSize) return {};
        std::string table = readAt(file, offset, length);
        return table.size() == length ? table : std::string();
    }
    return {};
}

int characterSetOf(std::string_view characterMap, std::string_view os2Table) {
    const std::uint32_t maps = u16At(characterMap, 2).value_or(0);
    for (std::uint32_t i = 0; i < maps; ++i) {
        const std::size_t record = kMapRecordsOffset + i * kMapRecordSize;
        const std::optional<std::uint32_t> platform = u16At(characterMap, record);
        const std::optional<std::uint32_t> encoding = u16At(characterMap, record + 2);
        if (!platform || !encoding) break;
        if (*platform == kWindowsPlatform && *encoding == kSymbolEncoding) {
            return kSymbolCharacterSet;
        }
    }
    const std::optional<std::uint32_t> version = u16At(os2Table, 0);
    const std::optional<std::uint32_t> codePages = u32At(os2Table, kCodePagesOffset);
    if (!version || *version < kVersionWithCodePages || !codePages) return kAnsiCharacterSet;
    const auto has = [&](int bit) { return (*codePages >> bit & 1u) != 0; };
    if (*codePages == 0 || has(kLatin1CodePageBit)) return kAnsiCharacterSet;
    for (const auto& [bit, characterSet] : kCharacterSetOfCodePage) {
        if (has(bit)) return characterSet;
    }
    return kAnsiCharacterSet;
}

std::optional<int> typographicAscentOf(std::string_view os2Table) {
    const std::optional<std::uint32_t> ascent = u16At(os2Table, kTypoAscenderOffset);
    if (!ascent) return std::nullopt;
    return int(std::int16_t(*ascent));
}

}  // namespace platform
