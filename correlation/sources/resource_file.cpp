#include "correlation/sources/resource_file.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>

#include "correlation/record/layout_swap.h"
#include "platform/system/bytes.h"
#include "platform/system/files.h"

namespace palcorr {

namespace {

constexpr std::array<uint8_t, 20> kMagic = {'Q', 'Z', 'V', ' ', 'R', 'E', 'S', 'O',  'U',  'R',
                                            'C', 'E', ' ', 'F', 'I', 'L', 'E', '\r', 0x1A, '\r'};
constexpr std::size_t kHeaderSize = 40;
constexpr std::size_t kVersion2HeaderSize = 44;
constexpr std::size_t kEntrySize = 16;
constexpr std::size_t kTagEntrySize = 12;
constexpr uint16_t kLittleEndianWord = 0x4949;
constexpr uint16_t kPrimaryType = 0x102;
constexpr uint16_t kNamedType = 0x104;
constexpr uint16_t kBoundaryType = 0x105;
constexpr int32_t kKeepsQuarterTurnsCode = 4;
constexpr uint16_t kVersion2TagCount = 8;
constexpr std::size_t kVersion2DoublesAt =
    kVersion2HeaderSize + 2 + kVersion2TagCount * kTagEntrySize;
constexpr int16_t kShortFormStoredWord = 256;
constexpr int32_t kShortResourceKind = 1;

/// The scrambling: the block's bytes turn by this many places, and each byte's bits by this many.
constexpr std::size_t kScrambleByteTurn = 37;
constexpr int kScrambleBitTurn = 3;

struct ResourceEntry {
    uint16_t type = 0;
    uint16_t byteOrder = 0;
    uint32_t offset = 0;
    uint32_t size = 0;
};

/// The file's bytes, as far as they hold a whole header with the magic.
struct ResourceBytes {
    platform::Bytes bytes;
    uint16_t version = 0;

    std::span<const uint8_t> at(std::size_t offset, std::size_t count) const {
        if (offset > bytes.size() || count > bytes.size() - offset) return {};
        return std::span<const uint8_t>(bytes).subspan(offset, count);
    }
    uint16_t load16(std::size_t offset) const {
        return platform::loadLittle<uint16_t>(&bytes[offset]);
    }
    uint32_t load32(std::size_t offset) const {
        return platform::loadLittle<uint32_t>(&bytes[offset]);
    }
};

std::optional<ResourceBytes> loadResource(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error || size > kLargestResourceFile || size < kHeaderSize) return std::nullopt;
    auto bytes = platform::readFile(path);
    if (!bytes || bytes->size() < kHeaderSize) return std::nullopt;
    if (!std::equal(kMagic.begin(), kMagic.end(), bytes->begin())) return std::nullopt;
    ResourceBytes resource{std::move(*bytes), 0};
    resource.version = resource.load16(28);
    return resource;
}

/// The version-1 directory, read entry by entry as far as the file holds them.
struct ResourceDirectory {
    std::vector<ResourceEntry> entries;
    /// False when the count names entries past the file's end.
    bool whole = true;
};

ResourceDirectory directoryOf(const ResourceBytes& resource) {
    const uint16_t count = resource.load16(30);
    const uint32_t offset = resource.load32(32);
    ResourceDirectory directory;
    for (std::size_t index = 0; index < count; ++index) {
        const auto bytes = resource.at(offset + index * kEntrySize, kEntrySize);
        if (bytes.size() != kEntrySize) {
            directory.whole = false;
            break;
        }
        const uint8_t* at = bytes.data();
        directory.entries.push_back(
            {platform::loadLittle<uint16_t>(at), platform::loadLittle<uint16_t>(at + 4),
             platform::loadLittle<uint32_t>(at + 8), platform::loadLittle<uint32_t>(at + 12)});
    }
    return directory;
}

uint8_t turnBits(uint8_t value, int count) {
    return static_cast<uint8_t>((value << count) | (value >> (8 - count)));
}

/// A placement of entry 0x104, reversed when its entry says so.
std::optional<ImagePlacement> namedPlacement(const ResourceBytes& resource,
                                             const ResourceEntry& entry, std::size_t index) {
    const auto stored =
        resource.at(entry.offset + index * ImagePlacement::kSize, ImagePlacement::kSize);
    if (stored.size() != ImagePlacement::kSize) return std::nullopt;
    std::vector<uint8_t> bytes(stored.begin(), stored.end());
    if (entry.byteOrder != kLittleEndianWord) swapRecord(bytes, kNamedType & 0xFF);
    return parsePlacement(bytes);
}

int32_t readVersion1(const ResourceBytes& resource, bool primary, int32_t orientationCode,
                     CorrelationRecord& record, std::vector<BoundaryEntry>& boundaries) {
    const ResourceDirectory directory = directoryOf(resource);
    bool found = false;
    for (const ResourceEntry& entry : directory.entries) {
        if (entry.type == kPrimaryType && primary) {
            const auto stored = resource.at(entry.offset, kResourceBlockSize);
            if (stored.size() != std::size_t(kResourceBlockSize)) return 0;
            std::array<uint8_t, kResourceBlockSize> block{};
            std::copy(stored.begin(), stored.end(), block.begin());
            unscrambleBlock(block);
            if (entry.byteOrder != kLittleEndianWord) swapRecord(block, kPrimaryType & 0xFF);
            ImagePlacement placement = *parsePlacement(std::span(block).subspan(8));
            if (orientationCode != kKeepsQuarterTurnsCode) {
                placement.shorts[2] = 0;
                placement.shorts[3] = 0;
            }
            applyPlacement(placement, record);
            found = true;
        } else if (entry.type == kNamedType && !primary) {
            for (std::size_t index = 0; index < entry.size / ImagePlacement::kSize; ++index) {
                const auto placement = namedPlacement(resource, entry, index);
                if (!placement) return 0;
                if (placement->name != record.entryName) continue;
                applyPlacement(*placement, record);
                break;
            }
            found = true;
        } else if (entry.type == kBoundaryType && primary) {
            const auto bytes = resource.at(entry.offset, entry.size);
            if (bytes.size() != entry.size) return 0;
            const int32_t count =
                convertBoundaries(bytes, int32_t(entry.size / BoundaryRecord::kSize), boundaries);
            if (count == 0) return 0;
            record.boundaryCount = count;
            record.boundaries = boundaries.data();
        }
    }
    if (!directory.whole) return 0;
    return found ? 1 : 0;
}

int32_t readVersion2(const ResourceBytes& resource, CorrelationRecord& record) {
    record.rotation = 0;
    const uint32_t directoryAt = resource.load32(32);
    const auto count = resource.at(directoryAt, 2);
    if (count.size() != 2 || platform::loadLittle<uint16_t>(count.data()) != kVersion2TagCount) {
        return 0;
    }
    const auto tags = resource.at(directoryAt + 2, kVersion2TagCount * kTagEntrySize);
    if (tags.size() != kVersion2TagCount * kTagEntrySize) return 0;
    auto valueOf = [&](std::size_t entry) {
        return platform::loadLittle<uint32_t>(tags.data() + entry * kTagEntrySize + 8);
    };
    double* targets[] = {&record.insertionX, &record.insertionY, &record.scaleX, &record.scaleY};
    for (std::size_t entry = 0; entry < 4; ++entry) {
        const auto value = resource.at(valueOf(entry), sizeof(double));
        if (value.size() != sizeof(double)) return 0;
        *targets[entry] = platform::loadLittle<double>(value.data());
    }
    if (record.kind == kShortResourceKind) {
        record.storedWord = kShortFormStoredWord;
        return 1;
    }
    record.hasDisplay = 1;
    for (std::size_t component = 0; component < 3; ++component) {
        record.displayColour[component] = tags[(5 + component) * kTagEntrySize + 8];
    }
    record.displayColour[3] = valueOf(4) == 0 ? 255 : 0;
    return 1;
}

void putEntry(platform::Bytes& bytes, std::size_t at, const ResourceEntry& entry) {
    platform::storeLittle(&bytes[at], entry.type);
    platform::storeLittle(&bytes[at + 2], uint16_t{0});
    platform::storeLittle(&bytes[at + 4], entry.byteOrder);
    platform::storeLittle(&bytes[at + 6], uint16_t{1});
    platform::storeLittle(&bytes[at + 8], entry.offset);
    platform::storeLittle(&bytes[at + 12], entry.size);
}

std::array<uint8_t, kResourceBlockSize> primaryBlockOf(const CorrelationRecord& record) {
    auto block = storePlacementBlock(record, kLittleEndianWord, 0, {});
    scrambleBlock(block);
    return block;
}

platform::Bytes newVersion1Header(uint16_t entryCount) {
    platform::Bytes bytes(kHeaderSize, 0);
    std::copy(kMagic.begin(), kMagic.end(), bytes.begin());
    platform::storeLittle(&bytes[26], kLittleEndianWord);
    platform::storeLittle(&bytes[28], uint16_t{1});
    platform::storeLittle(&bytes[30], entryCount);
    platform::storeLittle(&bytes[32], uint32_t{kHeaderSize});
    platform::storeLittle(&bytes[36], uint32_t{kEntrySize});
    return bytes;
}

/// The old file with its primary block overwritten in place; none when the block lies past the
/// file's end.
std::optional<platform::Bytes> withPrimaryReplaced(
    const ResourceBytes& existing, const ResourceEntry& entry,
    const std::array<uint8_t, kResourceBlockSize>& block) {
    platform::Bytes bytes = existing.bytes;
    if (entry.offset > bytes.size()) return std::nullopt;
    if (bytes.size() - entry.offset < block.size()) bytes.resize(entry.offset + block.size());
    std::copy(block.begin(), block.end(), bytes.begin() + entry.offset);
    return bytes;
}

/// The old file with a primary entry put first in its directory and the block at the end. Each
/// old entry moves on by one entry, so their offsets grow by as much. None for a directory that
/// does not follow the header, one that has no room for another entry, or a file that would grow
/// past the offsets' range.
std::optional<platform::Bytes> withPrimaryAdded(
    const ResourceBytes& existing, const ResourceDirectory& directory,
    const std::array<uint8_t, kResourceBlockSize>& block) {
    const uint16_t count = existing.load16(30);
    if (existing.load32(32) != kHeaderSize || count == UINT16_MAX ||
        existing.bytes.size() > UINT32_MAX - kEntrySize - kResourceBlockSize) {
        return std::nullopt;
    }
    const std::size_t length = existing.bytes.size();
    platform::Bytes bytes(existing.bytes.begin(), existing.bytes.begin() + kHeaderSize);
    platform::storeLittle(&bytes[30], uint16_t(count + 1));
    bytes.resize(kHeaderSize + kEntrySize);
    putEntry(bytes, kHeaderSize,
             {kPrimaryType, kLittleEndianWord, uint32_t(length + kEntrySize), kResourceBlockSize});
    bytes.insert(bytes.end(), existing.bytes.begin() + kHeaderSize, existing.bytes.end());
    for (std::size_t index = 1; index <= directory.entries.size(); ++index) {
        const std::size_t offsetAt = kHeaderSize + index * kEntrySize + 8;
        platform::storeLittle(&bytes[offsetAt], platform::loadLittle<uint32_t>(&bytes[offsetAt]) +
                                                    uint32_t(kEntrySize));
    }
    bytes.insert(bytes.end(), block.begin(), block.end());
    return bytes;
}

/// A file of the primary block alone.
platform::Bytes newVersion1File(const std::array<uint8_t, kResourceBlockSize>& block) {
    platform::Bytes bytes = newVersion1Header(1);
    bytes.resize(kHeaderSize + kEntrySize);
    putEntry(
        bytes, kHeaderSize,
        {kPrimaryType, kLittleEndianWord, uint32_t(kHeaderSize + kEntrySize), kResourceBlockSize});
    bytes.insert(bytes.end(), block.begin(), block.end());
    return bytes;
}

/// The new content of a version-1 file: the old one with its primary block replaced or added, or
/// a new file where there is no version-1 file, or one whose directory runs past its end.
std::optional<platform::Bytes> version1Content(const std::string& path,
                                               const CorrelationRecord& record) {
    const auto block = primaryBlockOf(record);
    // A file too large to read may hold entries of its own: it is not replaced by one without them.
    std::error_code error;
    if (std::filesystem::file_size(path, error) > kLargestResourceFile && !error) {
        return std::nullopt;
    }
    const auto existing = loadResource(path);
    if (!existing || existing->version != 1) return newVersion1File(block);
    const ResourceDirectory directory = directoryOf(*existing);
    for (const ResourceEntry& entry : directory.entries) {
        if (entry.type == kPrimaryType) return withPrimaryReplaced(*existing, entry, block);
    }
    if (!directory.whole) return newVersion1File(block);
    return withPrimaryAdded(*existing, directory, block);
}

platform::Bytes version2Content(const CorrelationRecord& record) {
    platform::Bytes bytes(kVersion2HeaderSize, 0);
    std::copy(kMagic.begin(), kMagic.end(), bytes.begin());
    platform::storeLittle(&bytes[26], kLittleEndianWord);
    platform::storeLittle(&bytes[28], uint16_t{2});
    platform::storeLittle(&bytes[32], uint32_t{kVersion2HeaderSize});
    platform::appendLittle(bytes, kVersion2TagCount);
    struct Tag {
        uint16_t tag;
        uint16_t type;
        uint32_t value;
    };
    const bool transparent = record.displayColour[3] == 0;
    const Tag tags[kVersion2TagCount] = {
        {286, 12, uint32_t(kVersion2DoublesAt)},
        {287, 12, uint32_t(kVersion2DoublesAt + 8)},
        {326, 12, uint32_t(kVersion2DoublesAt + 16)},
        {327, 12, uint32_t(kVersion2DoublesAt + 24)},
        {328, 4, transparent ? 1u : 0u},
        {329, 1, record.displayColour[0]},
        {330, 1, record.displayColour[1]},
        {331, 1, record.displayColour[2]},
    };
    for (const Tag& tag : tags) {
        platform::appendLittle(bytes, tag.tag);
        platform::appendLittle(bytes, tag.type);
        platform::appendLittle(bytes, uint32_t{1});
        platform::appendLittle(bytes, tag.value);
    }
    for (const double value :
         {record.insertionX, record.insertionY, record.scaleX, record.scaleY}) {
        platform::appendLittle(bytes, value);
    }
    return bytes;
}

}  // namespace

void scrambleBlock(std::array<uint8_t, kResourceBlockSize>& block) {
    std::rotate(block.begin(), block.begin() + kScrambleByteTurn, block.end());
    for (uint8_t& value : block) value = turnBits(value, kScrambleBitTurn);
}

void unscrambleBlock(std::array<uint8_t, kResourceBlockSize>& block) {
    for (uint8_t& value : block) value = turnBits(value, 8 - kScrambleBitTurn);
    std::rotate(block.begin(), block.end() - kScrambleByteTurn, block.end());
}

int32_t resourcePresent(const std::string& path) {
    if (path.empty()) return 0;
    const auto resource = loadResource(path);
    if (!resource) return 0;
    if (resource->version == 2) return 1;
    if (resource->version != 1) return 0;
    // Entries are read one by one: a primary entry before the file ends is present.
    for (const ResourceEntry& entry : directoryOf(*resource).entries) {
        if (entry.type == kPrimaryType) return 1;
    }
    return 0;
}

int32_t readResourceFile(const std::string& path, std::string_view imagePath,
                         int32_t orientationCode, CorrelationRecord& record,
                         std::vector<BoundaryEntry>& boundaries) {
    const auto resource = loadResource(path);
    if (!resource) return 0;
    const bool primary = record.entryName.empty() || record.entryName == imagePath;
    if (resource->version == 1)
        return readVersion1(*resource, primary, orientationCode, record, boundaries);
    if (resource->version == 2) return readVersion2(*resource, record);
    return 0;
}

int32_t listResourceNames(const std::string& path, std::vector<std::string>& names) {
    const auto resource = loadResource(path);
    if (!resource) return 0;
    if (resource->version != 1) return 1;
    const ResourceDirectory directory = directoryOf(*resource);
    for (const ResourceEntry& entry : directory.entries) {
        if (entry.type != kNamedType) continue;
        names.clear();
        for (std::size_t index = 0; index < entry.size / ImagePlacement::kSize; ++index) {
            const auto placement = namedPlacement(*resource, entry, index);
            if (!placement) return 0;
            names.push_back(placement->name);
        }
    }
    return directory.whole ? 1 : 0;
}

int32_t writeResourceFile(const std::string& path, const CorrelationRecord& record) {
    std::optional<platform::Bytes> content;
    if (record.kind == kShortResourceKind) {
        content = version1Content(path, record);
    } else {
        content = version2Content(record);
    }
    if (!content) return 0;
    return platform::replaceFile(path, platform::ByteView(*content)) ? 0 : 1;
}

}  // namespace palcorr
