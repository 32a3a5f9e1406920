#include "correlation/sources/geotiff.h"

#include <array>
#include <cstring>
#include <optional>
#include <vector>

#include "correlation/record/layout_swap.h"
#include "correlation/sources/tiff_directory.h"
#include "raster/image/file_access.h"

namespace palcorr {

namespace {

constexpr uint16_t kModelPixelScaleTag = 33550;
constexpr uint16_t kModelTransformationTag = 33920;
constexpr uint16_t kModelTiepointTag = 33922;
constexpr uint16_t kPrivateDirectoryTag = 33535;
constexpr uint32_t kPixelScaleCount = 3;
constexpr uint32_t kTransformationCount = 16;
constexpr uint32_t kTiepointValues = 6;

bool isGeoTiffTag(uint16_t tag) {
    return tag == kModelPixelScaleTag || tag == kModelTransformationTag || tag == kModelTiepointTag;
}

/// `count` doubles at the entry's offset, in host order; none on a short read or a count that the
/// file cannot hold.
std::optional<std::vector<double>> readDoubles(LmFileAccess& file, const TiffDirectory& directory,
                                               const TiffEntry& entry, uint32_t count) {
    const int64_t offset = entryValue(directory, entry);
    const int64_t bytes = int64_t(count) * int64_t(sizeof(double));
    if (bytes > file.size() - offset) return std::nullopt;
    std::vector<uint8_t> raw(static_cast<std::size_t>(bytes));
    if (!file.readAt(offset, raw.data(), int32_t(bytes))) return std::nullopt;
    if (directory.bigEndian) swapDoubles(raw.data(), count);
    std::vector<double> values(count);
    std::memcpy(values.data(), raw.data(), raw.size());
    return values;
}

}  // namespace

int32_t findTiffCorrelationTags(LmFileAccess& file, TiffCorrelationTags& tags) {
    const auto directory = readFirstDirectory(file);
    if (!directory) return 0;
    for (const TiffEntry& entry : directory->entries) {
        if (isGeoTiffTag(entry.tag)) {
            tags.hasGeoTiffTags = 1;
            break;
        }
        if (entry.tag == kPrivateDirectoryTag) {
            tags.hasPrivateDirectory = 1;
            break;
        }
    }
    return 1;
}

int32_t readGeoTiff(LmFileAccess& file, CorrelationRecord& record) {
    const auto directory = readFirstDirectory(file);
    if (!directory) return 0;
    std::optional<std::vector<double>> scale;
    std::optional<std::vector<double>> tiepoints;
    for (const TiffEntry& entry : directory->entries) {
        if (!isGeoTiffTag(entry.tag)) continue;
        if (entry.type != kTiffDouble) return 0;
        if (entry.tag == kModelPixelScaleTag) {
            scale = readDoubles(file, *directory, entry, kPixelScaleCount);
            if (!scale) return 0;
        } else if (entry.tag == kModelTransformationTag) {
            // Read as the format asks, but the placement comes from the scale and the tiepoint.
            if (!readDoubles(file, *directory, entry, kTransformationCount)) return 0;
        } else {
            tiepoints = readDoubles(file, *directory, entry, entry.count);
            if (!tiepoints) return 0;
        }
    }
    if (!tiepoints || tiepoints->size() / kTiepointValues != 1) return 0;
    const double* tiepoint = tiepoints->data();
    record.scaleX = 1.0;
    record.scaleY = 1.0;
    record.densityX = scale ? 1.0 / (*scale)[0] : 1.0;
    record.densityY = scale ? 1.0 / (*scale)[1] : 1.0;
    record.insertionX = tiepoint[3] - record.scaleX * tiepoint[0] / record.densityX;
    record.insertionY = tiepoint[1] * record.scaleY / record.densityY + tiepoint[4] -
                        record.height / record.densityY * record.scaleY;
    record.units = kUnitsNone;
    return 1;
}

}  // namespace palcorr
