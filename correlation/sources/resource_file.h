#pragma once

// Correlation resource files: an image's correlation in a file of its own beside the image or in
// the resource directory. Version 1 holds a directory of typed entries (the primary placement,
// scrambled; named placements; clip boundaries), version 2 a small tag directory with the
// insertion point, the scales and a display colour. The layout and the scrambling are described
// in docs/correlation-resource-files.md.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "correlation/record/correlation_record.h"

namespace palcorr {

inline constexpr int32_t kResourceBlockSize = 208;
/// Larger files are no resource file of ours, and are not read.
inline constexpr std::size_t kLargestResourceFile = std::size_t{16} << 20;

/// The scrambling of the primary placement block, and its inverse.
void scrambleBlock(std::array<uint8_t, kResourceBlockSize>& block);
void unscrambleBlock(std::array<uint8_t, kResourceBlockSize>& block);

/// 1 when the file holds a correlation: a version-1 file with a primary placement, or a version-2
/// file.
int32_t resourcePresent(const std::string& path);

/// Reads the correlation that the record's entry name selects. The image's orientation code
/// decides whether a stored placement's quarter turns are kept (only for code 4). 0 when the file
/// is missing or damaged or holds no such correlation; else 1.
int32_t readResourceFile(const std::string& path, std::string_view imagePath,
                         int32_t orientationCode, CorrelationRecord& record,
                         std::vector<BoundaryEntry>& boundaries);

/// The names of the named placements of a version-1 file; 0 for a missing or damaged file.
int32_t listResourceNames(const std::string& path, std::vector<std::string>& names);

/// Writes the record to the path: version 1 (record kind 1), keeping the other entries of an
/// existing version-1 file, or version 2. The old file stays untouched until the new one is whole.
int32_t writeResourceFile(const std::string& path, const CorrelationRecord& record);

}  // namespace palcorr
