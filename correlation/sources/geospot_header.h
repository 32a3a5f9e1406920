#pragma once

// The "Image File" source of GeoSPOT images: a header file beside the image (".hdr") with the map
// placement of its pixels, and an optional rotation file (".rep"). Both are text of keyword lines.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "correlation/record/correlation_record.h"

namespace palcorr {

/// Larger side files are not read.
inline constexpr std::size_t kLargestGeoSpotFile = 1048576;

/// The text of a side file, or none when it is missing, unreadable or too large.
std::optional<std::string> loadGeoSpotFile(const std::string& path);

/// Where the keyword's value starts: at a line that begins with the keyword in any case, else,
/// when the last line has no newline, wherever the keyword stands in it; past the keyword, one
/// more character and any spaces. None when the keyword is missing.
std::optional<std::string_view> keywordValue(std::string_view text, std::string_view keyword);

/// The header and rotation files of an image: its path with ".hdr" and ".rep", found beside it.
std::string geoSpotHeaderPath(std::string_view imagePath);
std::string geoSpotRotationPath(std::string_view imagePath);

/// 1 when the header loads and holds the four placement keywords.
int32_t geoSpotPresent(std::string_view imagePath);

/// The placement of an image of the record's height; 0 when the header cannot be read or lacks a
/// number, else 1.
int32_t readGeoSpot(std::string_view imagePath, CorrelationRecord& record);

}  // namespace palcorr
