#include "correlation/sources/overlay_trailer.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "correlation/record/display_fit.h"
#include "platform/system/bytes.h"
#include "raster/image/file_access.h"

namespace palcorr {

namespace {

constexpr std::array<uint8_t, 16> kTrailerSignature = {
    0, 0, 0, 0, 0, 0, 0, 0, 0x1A, 0x1A, 0x55, 0x64, 0x73, 0x82, 0x43, 0x4A};
constexpr int32_t kEntriesOffset = 24;
constexpr int32_t kEntrySize = 16;
constexpr uint16_t kReadableDataCodes[] = {2, 5, 262};
constexpr std::string_view kIgsFormat = "IGS";
constexpr int32_t kTableEntries = 256;
constexpr uint16_t kTransparentFlag = 0x10;
constexpr uint8_t kOpaque = 255;
constexpr int32_t kReplacedTail = kPlacementBlockSize + kTrailerSize;

constexpr uint16_t kWrittenByteOrder = 0x4949;
constexpr uint16_t kWrittenWord18 = 0xFFFF;
constexpr uint16_t kWrittenWord = 2;
constexpr uint16_t kBlockByteOrder = 0x4D4D;

enum ViewShort { kDisplayLevel = 0, kDisplayFlags = 3, kColourIndex = 5 };

uint16_t load16(const uint8_t* at) {
    return platform::loadLittle<uint16_t>(at);
}

uint32_t load32(const uint8_t* at) {
    return platform::loadLittle<uint32_t>(at);
}

int32_t usedEntries(const OverlayTrailer& trailer) {
    return std::min<int32_t>(trailer.entryCount, kMostTrailerEntries);
}

bool hasReadableDataCode(const OverlayTrailer& trailer) {
    const uint16_t code = trailer.entries[0].dataCode;
    return std::find(std::begin(kReadableDataCodes), std::end(kReadableDataCodes), code) !=
           std::end(kReadableDataCodes);
}

std::size_t namedRecordSize(std::string_view formatName) {
    return formatName == kIgsFormat ? ImageView::kSize : ImagePlacement::kSize;
}

std::optional<std::vector<uint8_t>> readBytes(LmFileAccess& file, int64_t offset, int64_t count) {
    if (count < 0 || count > file.size() || count > INT32_MAX) return std::nullopt;
    std::vector<uint8_t> bytes(static_cast<std::size_t>(count));
    if (!file.readAt(offset, bytes.data(), int32_t(count))) return std::nullopt;
    return bytes;
}

/// What a walk of the directory found.
struct OverlayFind {
    std::optional<ImageView> primaryView;
    /// The last named view that matched, from either kind of named entry.
    std::optional<ImageView> namedView;
    /// Set by the primary view and by a match among the named views (type 18) only: the named
    /// placements of an IGS file are views too, but give no display.
    bool viewFound = false;
    std::vector<uint8_t> colourTable;
};

/// The named record of the entry name among `count` records at `offset`: converts it and answers
/// true when found; none on a short read.
std::optional<bool> findNamed(LmFileAccess& file, const TrailerEntry& entry, std::size_t recordSize,
                              bool asView, std::string_view entryName, CorrelationRecord& record,
                              OverlayFind& find) {
    const bool notesView = entry.type == kEntryNamedViews;
    for (uint32_t index = 0; index < entry.recordCount; ++index) {
        const auto bytes = readBytes(file, int64_t(entry.offset) + int64_t(recordSize) * index,
                                     int64_t(recordSize));
        if (!bytes) return std::nullopt;
        if (asView) {
            const ImageView view = *parseView(*bytes);
            if (view.name != entryName) continue;
            applyView(view, record);
            find.namedView = view;
            if (notesView) find.viewFound = true;
        } else {
            const ImagePlacement placement = *parsePlacement(*bytes);
            if (placement.name != entryName) continue;
            applyPlacement(placement, record);
        }
        return true;
    }
    return false;
}

int32_t setDisplay(const OverlayFind& find, bool primary, CorrelationRecord& record) {
    const std::optional<ImageView>& view = primary ? find.primaryView : find.namedView;
    const bool hasTable = find.colourTable.size() == std::size_t(kColourTableSize);
    if (!find.viewFound || !view || !hasTable || load16(find.colourTable.data()) == 0) {
        record.hasDisplay = 0;
        return 1;
    }
    const int16_t index = view->shorts[kColourIndex];
    if (index < 0 || index >= kTableEntries) return 0;
    const uint8_t grey =
        overlayGrey(find.colourTable[2 + index], view->shorts[kDisplayLevel], view->contrastFactor);
    record.hasDisplay = 1;
    record.displayColour = {
        grey, grey, grey,
        (view->shorts[kDisplayFlags] & kTransparentFlag) != 0 ? uint8_t{0} : kOpaque};
    return 1;
}

}  // namespace

uint8_t overlayGrey(uint8_t tableValue, int32_t displayLevel, double contrastFactor) {
    return static_cast<uint8_t>(linearTransfer(tableValue, displayLevel, contrastFactor));
}

std::optional<OverlayTrailer> readOverlayTrailer(LmFileAccess& file) {
    const int64_t size = file.size();
    if (size < kTrailerSize) return std::nullopt;
    uint8_t bytes[kTrailerSize];
    if (!file.readAt(size - kTrailerSize, bytes, kTrailerSize)) return std::nullopt;
    if (!std::equal(kTrailerSignature.begin(), kTrailerSignature.end(), bytes)) return std::nullopt;
    OverlayTrailer trailer;
    trailer.byteOrder = load16(bytes + 16);
    trailer.word18 = load16(bytes + 18);
    trailer.word20 = load16(bytes + 20);
    trailer.entryCount = load16(bytes + 22);
    for (int32_t index = 0; index < kMostTrailerEntries; ++index) {
        const uint8_t* at = bytes + kEntriesOffset + index * kEntrySize;
        TrailerEntry& entry = trailer.entries[index];
        entry.type = load16(at);
        entry.dataCode = load16(at + 2);
        entry.word = load16(at + 4);
        entry.recordCount = load16(at + 6);
        entry.offset = load32(at + 8);
        entry.size = load32(at + 12);
    }
    return trailer;
}

std::array<uint8_t, kTrailerSize> storeOverlayTrailer(const OverlayTrailer& trailer) {
    std::array<uint8_t, kTrailerSize> bytes{};
    std::copy(kTrailerSignature.begin(), kTrailerSignature.end(), bytes.begin());
    platform::storeLittle(bytes.data() + 16, trailer.byteOrder);
    platform::storeLittle(bytes.data() + 18, trailer.word18);
    platform::storeLittle(bytes.data() + 20, trailer.word20);
    platform::storeLittle(bytes.data() + 22, trailer.entryCount);
    for (int32_t index = 0; index < kMostTrailerEntries; ++index) {
        uint8_t* at = bytes.data() + kEntriesOffset + index * kEntrySize;
        const TrailerEntry& entry = trailer.entries[index];
        platform::storeLittle(at, entry.type);
        platform::storeLittle(at + 2, entry.dataCode);
        platform::storeLittle(at + 4, entry.word);
        platform::storeLittle(at + 6, entry.recordCount);
        platform::storeLittle(at + 8, entry.offset);
        platform::storeLittle(at + 12, entry.size);
    }
    return bytes;
}

int32_t overlayPresent(LmFileAccess& file) {
    const auto trailer = readOverlayTrailer(file);
    if (!trailer) return 0;
    for (int32_t index = 0; index < usedEntries(*trailer); ++index) {
        const uint16_t type = trailer->entries[index].type;
        if (type == kEntryPrimaryPlacement || type == kEntryPrimaryView) return 1;
    }
    return 0;
}

int32_t readOverlay(LmFileAccess& file, std::string_view formatName, std::string_view imagePath,
                    CorrelationRecord& record, std::vector<BoundaryEntry>& boundaries) {
    const auto trailer = readOverlayTrailer(file);
    if (!trailer || !hasReadableDataCode(*trailer)) return 0;
    const bool primary = record.entryName.empty() || record.entryName == imagePath;
    OverlayFind find;
    for (int32_t index = 0; index < usedEntries(*trailer); ++index) {
        const TrailerEntry& entry = trailer->entries[index];
        if (entry.type == kEntryPrimaryPlacement && primary) {
            const auto block = readBytes(file, entry.offset, kPlacementBlockSize);
            if (!block) return 0;
            applyPlacement(*parsePlacement(std::span(*block).subspan(kBlockHeaderSize)), record);
        } else if ((entry.type == kEntryNamedPlacements || entry.type == kEntryNamedViews) &&
                   !primary) {
            const bool asView = entry.type == kEntryNamedViews || formatName == kIgsFormat;
            const std::size_t size = asView ? ImageView::kSize : ImagePlacement::kSize;
            if (!findNamed(file, entry, size, asView, record.entryName, record, find)) return 0;
        } else if (entry.type == kEntryBoundaries && primary) {
            const auto bytes = readBytes(file, entry.offset, entry.size);
            if (!bytes) return 0;
            const int32_t count = convertBoundaries(*bytes, entry.recordCount, boundaries);
            if (count == 0) return 0;
            record.boundaryCount = count;
            record.boundaries = boundaries.data();
        } else if (entry.type == kEntryColourTable) {
            const auto bytes = readBytes(file, entry.offset, kColourTableSize);
            if (!bytes) return 0;
            find.colourTable = *bytes;
        } else if (entry.type == kEntryPrimaryView && primary) {
            const auto block = readBytes(file, entry.offset, kViewBlockSize);
            if (!block) return 0;
            find.primaryView = *parseView(std::span(*block).subspan(kBlockHeaderSize));
            find.viewFound = true;
            applyView(*find.primaryView, record);
        }
    }
    if (formatName != kIgsFormat) return 1;
    return setDisplay(find, primary, record);
}

int32_t listOverlayNames(LmFileAccess& file, std::string_view formatName,
                         std::vector<std::string>& names) {
    const auto trailer = readOverlayTrailer(file);
    if (!trailer) return 1;
    if (!hasReadableDataCode(*trailer)) return 0;
    const std::size_t recordSize = namedRecordSize(formatName);
    const std::size_t nameOffset =
        formatName == kIgsFormat ? ImageView::kNameOffset : ImagePlacement::kNameOffset;
    for (int32_t index = 0; index < usedEntries(*trailer); ++index) {
        const TrailerEntry& entry = trailer->entries[index];
        if (entry.type != kEntryNamedPlacements) continue;
        names.resize(entry.recordCount);
        for (uint32_t record = 0; record < entry.recordCount; ++record) {
            const auto bytes = readBytes(file, int64_t(entry.offset) + int64_t(recordSize) * record,
                                         int64_t(recordSize));
            if (!bytes) return 0;
            names[record] =
                nameOfField(std::span(*bytes).subspan(nameOffset, ImageView::kNameSize));
        }
    }
    return 1;
}

int32_t writeOverlay(LmFileAccess& file, std::string_view imagePath,
                     const CorrelationRecord& record) {
    const int64_t size = file.size();
    // An end that is no trailer is part of the image: it is never overwritten.
    if (size < kReplacedTail || !readOverlayTrailer(file)) return 0;
    const int64_t blockStart = size - kReplacedTail;
    if (blockStart > int64_t(UINT32_MAX)) return 0;

    const auto block = storePlacementBlock(record, kBlockByteOrder, record.rotation, imagePath);

    OverlayTrailer trailer;
    trailer.byteOrder = kWrittenByteOrder;
    trailer.word18 = kWrittenWord18;
    trailer.word20 = kWrittenWord;
    trailer.entryCount = 2;
    trailer.entries[0] = {kEntryRasterData, 2, kWrittenWord, 0, 0, uint32_t(blockStart)};
    trailer.entries[1] = {kEntryPrimaryPlacement, 0, kWrittenWord, 1, uint32_t(blockStart),
                          kPlacementBlockSize};
    const auto trailerBytes = storeOverlayTrailer(trailer);

    if (file.seek(blockStart, kLmSeekStart) != blockStart) return 0;
    if (file.write(block.data(), kPlacementBlockSize) != kPlacementBlockSize) return 0;
    if (file.write(trailerBytes.data(), kTrailerSize) != kTrailerSize) return 0;
    return 1;
}

}  // namespace palcorr
