#pragma once

// The image files of the damaged-file campaign: small valid files of every raster format, written
// by the raster library's own writers, and their opening as the raster library reads them.

#include <filesystem>
#include <string>

namespace test {

/// The format names of the raster library, as its file descriptors know them.
inline constexpr const char* kBmpFormat = "BMP";
inline constexpr const char* kTiffFormat = "TIFF";
inline constexpr const char* kJpegFormat = "JFIF";
inline constexpr const char* kPngFormat = "PNG";
inline constexpr const char* kTgaFormat = "TGA";
inline constexpr const char* kPcxFormat = "PCX";
inline constexpr const char* kCalsFormat = "CALS1";

/// An uncompressed bitmap of 24 bits, or of 1 bit, as the source that the writers convert.
std::string sourceBitmap(bool oneBit);

/// A valid file of the format, of a colour or (CALS) a 1-bit pattern.
std::string rasterSample(const char* format, const std::filesystem::path& folder);

/// Writes the image of `source` to `target` in the format, as the samples are written. False when
/// either cannot be opened or the write fails.
bool writeRaster(const std::string& source, const char* format, const std::string& target);

/// True when the file opened and every row of its page was read; false when it was refused.
bool readRaster(const std::string& path);

}  // namespace test
