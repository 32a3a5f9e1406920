#include "correlation/sources/geotiff.h"

#include <array>
#include <climits>
#include <cstring>
#include <optional>
#include <vector>

#include "correlation/record/display_fit.h"
#include "correlation/record/layout_swap.h"
#include "correlation/sources/tiff_directory.h"
#include "correlation/sources/world_file.h"
#include "platform/system/bytes.h"
#include "raster/image/file_access.h"

namespace palcorr {

namespace {

constexpr uint16_t kModelPixelScaleTag = 33550;
constexpr uint16_t kModelTransformationTag = 33920;
constexpr uint16_t kModelTiepointTag = 33922;
/// The model transformation of current files; older ones keep the same matrix in 33920.
constexpr uint16_t kModelTransformationCurrentTag = 34264;
constexpr uint16_t kPrivateDirectoryTag = 33535;
constexpr uint32_t kPixelScaleCount = 3;
constexpr uint32_t kTransformationCount = 16;
constexpr uint32_t kTiepointValues = 6;

bool isGeoTiffTag(uint16_t tag) {
    return tag == kModelPixelScaleTag || tag == kModelTransformationTag ||
           tag == kModelTiepointTag || tag == kModelTransformationCurrentTag;
}

/// `count` doubles at the entry's offset, in host order; none on a short read or a count that the
/// file cannot hold.
std::optional<std::vector<double>> readDoubles(LmFileAccess& file, const TiffDirectory& directory,
                                               const TiffEntry& entry, uint32_t count) {
    if (count == 0) return std::vector<double>();
    const int64_t offset = entryValue(directory, entry);
    const int64_t bytes = int64_t(count) * int64_t(sizeof(double));
    if (bytes > file.size() - offset || bytes > INT32_MAX) return std::nullopt;
    std::vector<uint8_t> raw(static_cast<std::size_t>(bytes));
    if (!file.readAt(offset, raw.data(), int32_t(bytes))) return std::nullopt;
    if (directory.bigEndian) swapDoubles(raw.data(), count);
    std::vector<double> values(count);
    std::memcpy(values.data(), raw.data(), raw.size());
    return values;
}

constexpr int32_t kDirectoryEntrySize = 12;
constexpr uint16_t kColourTableType = 12;
constexpr uint16_t kPrimaryViewType = 14;
constexpr uint16_t kNamedViewsType = 18;
constexpr int32_t kColourTableSize = 258;
constexpr int32_t kViewBlockSize = 264;
constexpr int32_t kViewBlockHeader = 8;
constexpr int32_t kTableEntries = 256;
constexpr uint16_t kTransparentFlag = 0x10;
enum ViewShort { kDisplayLevel = 0, kDisplayFlags = 3, kColourIndex = 5 };

struct PrivateEntry {
    uint16_t type = 0;
    uint32_t recordCount = 0;
    uint32_t offset = 0;
};

std::optional<std::vector<uint8_t>> readBytes(LmFileAccess& file, int64_t offset, int64_t count) {
    if (count < 0 || count > file.size() || count > INT32_MAX) return std::nullopt;
    std::vector<uint8_t> bytes(static_cast<std::size_t>(count));
    if (!file.readAt(offset, bytes.data(), int32_t(count))) return std::nullopt;
    return bytes;
}

/// The offset that the first directory's tag 33535 holds (the last one, if there are several);
/// none without the tag.
std::optional<int64_t> privateDirectoryOffset(const TiffDirectory& directory) {
    std::optional<int64_t> position;
    for (const TiffEntry& entry : directory.entries) {
        if (entry.tag == kPrivateDirectoryTag) position = entryValue(directory, entry);
    }
    return position;
}

/// The entries of the private directory at `position`; none on a short read.
std::optional<std::vector<PrivateEntry>> readPrivateEntries(LmFileAccess& file,
                                                            const TiffDirectory& directory,
                                                            int64_t position) {
    const auto countBytes = readBytes(file, position, 2);
    if (!countBytes) return std::nullopt;
    const int64_t count = fileShort(directory, countBytes->data());
    const auto bytes = readBytes(file, position + 2, count * kDirectoryEntrySize);
    if (!bytes) return std::nullopt;
    std::vector<PrivateEntry> entries;
    for (int64_t index = 0; index < count; ++index) {
        const uint8_t* at = bytes->data() + index * kDirectoryEntrySize;
        entries.push_back(
            {fileShort(directory, at), fileLong(directory, at + 4), fileLong(directory, at + 8)});
    }
    return entries;
}

/// The named view among the entry's records; none on a short read.
std::optional<std::optional<ImageView>> findNamedView(LmFileAccess& file, const PrivateEntry& entry,
                                                      std::string_view name) {
    for (uint32_t index = 0; index < entry.recordCount; ++index) {
        const auto bytes = readBytes(
            file, int64_t(entry.offset) + int64_t(ImageView::kSize) * index, ImageView::kSize);
        if (!bytes) return std::nullopt;
        ImageView view = *parseView(*bytes);
        if (view.name == name) return std::optional<ImageView>(view);
    }
    return std::optional<ImageView>();
}

int32_t setTiffDisplay(const std::optional<ImageView>& view, const std::vector<uint8_t>& table,
                       CorrelationRecord& record) {
    if (!view || table.size() != std::size_t(kColourTableSize) ||
        platform::loadLittle<uint16_t>(table.data()) == 0) {
        record.hasDisplay = 0;
        return 1;
    }
    const int16_t index = view->shorts[kColourIndex];
    if (index < 0 || index >= kTableEntries) return 0;
    const BrightnessContrast fitted =
        fitBrightnessContrast(view->shorts[kDisplayLevel], view->contrastFactor);
    record.brightness = fitted.brightness;
    record.contrast = fitted.contrast;
    record.hasDisplay = 1;
    const uint8_t grey = table[2 + index];
    const bool transparent = (view->shorts[kDisplayFlags] & kTransparentFlag) != 0;
    record.displayColour = {grey, grey, grey, transparent ? uint8_t{0} : uint8_t{255}};
    return 1;
}

/// A model transformation maps the outer corner (I, J) of the pixels to (a I + b J + d, e I + f J +
/// h); as a world file it is A = a, D = e, B = b, E = f, with C and F at the upper-left pixel's
/// centre. It carries a rotation that a scale and a tiepoint cannot.
int32_t placeByTransformation(const std::vector<double>& matrix, CorrelationRecord& record) {
    const double a = matrix[0];
    const double b = matrix[1];
    const double d = matrix[3];
    const double e = matrix[4];
    const double f = matrix[5];
    const double h = matrix[7];
    const std::array<double, 6> world = {a, e, b, f, d + 0.5 * a + 0.5 * b, h + 0.5 * e + 0.5 * f};
    applyWorldNumbers(world, record);
    return 1;
}

}  // namespace

int32_t readPrivateDirectory(LmFileAccess& file, std::string_view imagePath,
                             CorrelationRecord& record) {
    const auto directory = readFirstDirectory(file);
    if (!directory) return 0;
    const auto position = privateDirectoryOffset(*directory);
    if (!position) return 0;
    const auto entries = readPrivateEntries(file, *directory, *position);
    if (!entries) return 0;
    const bool primary = record.entryName.empty() || record.entryName == imagePath;
    std::vector<uint8_t> table;
    std::optional<ImageView> view;
    for (const PrivateEntry& entry : *entries) {
        if (entry.type == kColourTableType) {
            auto bytes = readBytes(file, entry.offset, kColourTableSize);
            if (!bytes) return 0;
            table = std::move(*bytes);
        } else if (entry.type == kPrimaryViewType && primary) {
            const auto block = readBytes(file, entry.offset, kViewBlockSize);
            if (!block) return 0;
            view = parseView(std::span(*block).subspan(kViewBlockHeader));
            applyView(*view, record);
        } else if (entry.type == kNamedViewsType && !primary) {
            const auto named = findNamedView(file, entry, record.entryName);
            if (!named) return 0;
            if (*named) {
                view = *named;
                applyView(*view, record);
            }
        }
    }
    return setTiffDisplay(view, table, record);
}

int32_t listTiffNames(LmFileAccess& file, int32_t hasGeoTiffTags, std::vector<std::string>& names) {
    if (hasGeoTiffTags != 0) return 1;
    const auto directory = readFirstDirectory(file);
    if (!directory) return 0;
    const auto position = privateDirectoryOffset(*directory);
    if (!position) return 1;
    const auto entries = readPrivateEntries(file, *directory, *position);
    if (!entries) return 0;
    for (const PrivateEntry& entry : *entries) {
        if (entry.type != kNamedViewsType) continue;
        names.clear();
        for (uint32_t index = 0; index < entry.recordCount; ++index) {
            const auto bytes = readBytes(
                file, int64_t(entry.offset) + int64_t(ImageView::kSize) * index, ImageView::kSize);
            if (!bytes) return 0;
            names.push_back(parseView(*bytes)->name);
        }
    }
    return 1;
}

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
    std::optional<std::vector<double>> transformation;
    for (const TiffEntry& entry : directory->entries) {
        if (!isGeoTiffTag(entry.tag)) continue;
        if (entry.type != kTiffDouble) return 0;
        if (entry.tag == kModelPixelScaleTag) {
            scale = readDoubles(file, *directory, entry, kPixelScaleCount);
            if (!scale) return 0;
        } else if (entry.tag == kModelTransformationTag ||
                   entry.tag == kModelTransformationCurrentTag) {
            auto matrix = readDoubles(file, *directory, entry, kTransformationCount);
            if (!matrix) return 0;
            if (!transformation || entry.tag == kModelTransformationCurrentTag) {
                transformation = std::move(matrix);
            }
        } else {
            tiepoints = readDoubles(file, *directory, entry, entry.count);
            if (!tiepoints) return 0;
        }
    }
    if (!tiepoints && transformation) return placeByTransformation(*transformation, record);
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
