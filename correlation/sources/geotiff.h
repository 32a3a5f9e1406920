#pragma once

// The correlation of a TIFF image from its first directory: the GeoTIFF pixel scale and tiepoint,
// or the offset of a private correlation directory.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "correlation/record/correlation_record.h"

class LmFileAccess;

namespace palcorr {

struct TiffCorrelationTags {
    int32_t hasGeoTiffTags = 0;
    int32_t hasPrivateDirectory = 0;
};

/// Which of the two the first directory holds: the first entry of either kind decides. 0 on a
/// short read, else 1.
int32_t findTiffCorrelationTags(LmFileAccess& file, TiffCorrelationTags& tags);

/// The placement from ModelPixelScale and one ModelTiepoint, for an image of the record's height;
/// the rotation is left. 0 when the tags are not doubles, there is not exactly one tiepoint, or a
/// read is short.
int32_t readGeoTiff(LmFileAccess& file, CorrelationRecord& record);

}  // namespace palcorr

namespace palcorr {

/// The correlation in the TIFF file's private directory: the primary view, or the named view of
/// the record's entry name, with the display colour and the fitted brightness and contrast. 0 when
/// the directory is missing or damaged, else 1.
int32_t readPrivateDirectory(LmFileAccess& file, std::string_view imagePath,
                             CorrelationRecord& record);

/// The names of the named views; 1 with none for a GeoTIFF or a file without the directory.
int32_t listTiffNames(LmFileAccess& file, int32_t hasGeoTiffTags, std::vector<std::string>& names);

}  // namespace palcorr
