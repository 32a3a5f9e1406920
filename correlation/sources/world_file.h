#pragma once

// World files: six lines of text beside an image that give the affine placement of its pixels,
// A (x size of a pixel), D (y change per column), B (x change per row), E (y size of a pixel,
// negative for north-up), C and F (the centre of the upper-left pixel).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "correlation/record/correlation_record.h"

namespace palcorr {

/// The extension of a format's world file, with its dot: ".tfw" for "TIFF" (in any case), and
/// ".wld" for a format that has none of its own.
std::string_view worldExtension(std::string_view formatName);

/// The world file of an image for writing: the image path with the format's extension.
std::string worldPathForWriting(std::string_view imagePath, std::string_view formatName);

/// The world file of an image for reading, found beside it with either separator and in any case:
/// the format's own, else the one of other formats (".wld"), else the format's own path even though
/// it is missing.
std::string worldPathForReading(std::string_view imagePath, std::string_view formatName);

/// The six numbers in file order A, D, B, E, C, F; none when a line holds no number, when there
/// are fewer than six lines, or when the file cannot be read.
std::optional<std::array<double, 6>> readWorldNumbers(const std::string& path);

/// Fills the record's insertion point, scales, densities, units and rotation from the numbers of
/// a world file, for an image of the record's height.
void applyWorldNumbers(const std::array<double, 6>& numbers, CorrelationRecord& record);

/// Reads the world file into the record; 0 when it cannot be read, else 1.
int32_t readWorldFile(const std::string& path, CorrelationRecord& record);

/// The numbers A, D, B, E, C, F of the record's placement: the inverse of `applyWorldNumbers`.
std::array<double, 6> worldNumbersOf(const CorrelationRecord& record);

/// The text of a world file: each number as "%37.14f" on a line of its own.
std::string worldFileText(const std::array<double, 6>& numbers);

/// Writes the record's placement to the path, replacing any file there only once the new one is
/// whole. 1 on success, else 0 with any file there untouched.
int32_t writeWorldFile(const std::string& path, const CorrelationRecord& record);

}  // namespace palcorr
