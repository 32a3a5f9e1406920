#pragma once

// The "Image File" source of RLC, IG4 and IGS images: the fixed trailer of the last 344 bytes,
// whose directory of 16-byte entries points at the file's raster data, its primary and named
// correlations, its clip boundaries and its display data. Values are stored little-endian.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "correlation/record/correlation_record.h"

class LmFileAccess;

namespace palcorr {

inline constexpr int32_t kTrailerSize = 344;
inline constexpr int32_t kMostTrailerEntries = 20;
inline constexpr int32_t kPlacementBlockSize = 208;
inline constexpr int32_t kViewBlockSize = 264;
inline constexpr int32_t kColourTableSize = 258;
/// The block header of four words before the record in a placement or view block.
inline constexpr int32_t kBlockHeaderSize = 8;

/// The trailer's entry types.
enum TrailerEntryType : uint16_t {
    kEntryRasterData = 1,
    kEntryPrimaryPlacement = 2,
    kEntryNamedPlacements = 4,
    kEntryBoundaries = 5,
    kEntryColourTable = 12,
    kEntryPrimaryView = 14,
    kEntryNamedViews = 18,
};

struct TrailerEntry {
    uint16_t type = 0;
    uint16_t dataCode = 0;
    uint16_t word = 0;
    uint16_t recordCount = 0;
    uint32_t offset = 0;
    uint32_t size = 0;
};

struct OverlayTrailer {
    uint16_t byteOrder = 0;
    uint16_t word18 = 0;
    uint16_t word20 = 0;
    /// Only the first `min(entryCount, 20)` entries exist.
    uint16_t entryCount = 0;
    std::array<TrailerEntry, kMostTrailerEntries> entries{};
};

/// The trailer of the file, or none when the file is shorter or its signature does not match.
std::optional<OverlayTrailer> readOverlayTrailer(LmFileAccess& file);
/// The 344 bytes of a trailer, with the signature.
std::array<uint8_t, kTrailerSize> storeOverlayTrailer(const OverlayTrailer& trailer);

/// 1 when the trailer holds a primary placement or view.
int32_t overlayPresent(LmFileAccess& file);

/// The correlation that the record's entry name selects (the primary one when it is empty or the
/// image path), with the clip boundaries of a primary request put in `boundaries` and, for IGS
/// files, the display colour. 0 on a damaged trailer, record or boundary; else 1.
int32_t readOverlay(LmFileAccess& file, std::string_view formatName, std::string_view imagePath,
                    CorrelationRecord& record, std::vector<BoundaryEntry>& boundaries);

/// The names of the named placements; 0 for a damaged directory, else 1 (also for no trailer).
int32_t listOverlayNames(LmFileAccess& file, std::string_view formatName,
                         std::vector<std::string>& names);

/// Replaces the last 552 bytes of an RLC file, its placement block and trailer, by the record's
/// placement and a new trailer. 0, with the file untouched, when its end is not such a trailer.
int32_t writeOverlay(LmFileAccess& file, std::string_view imagePath,
                     const CorrelationRecord& record);

/// The grey of an IGS view: the colour table's entry through the view's linear transfer.
uint8_t overlayGrey(uint8_t tableValue, int32_t displayLevel, double contrastFactor);

}  // namespace palcorr
