#pragma once

// The raster library started for one test, with the built-in plug-ins loaded and its reports
// kept, and the pictures that its file descriptors read.

#include <cstdint>
#include <string>
#include <vector>

#include "raster/image/color_space.h"
#include "raster/image/pixel_types.h"

namespace test {

/// Starts the library and keeps every report; stops it again.
class RasterSession {
public:
    explicit RasterSession(uint64_t budget = uint64_t{64} << 20);
    ~RasterSession();
    RasterSession(const RasterSession&) = delete;
    RasterSession& operator=(const RasterSession&) = delete;

    /// The reports since the last call, and none kept after.
    std::vector<std::string> takeReports();
};

struct Rgb {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    bool operator==(const Rgb&) const = default;
};

/// A page as the library delivers it: rows in the library's layout, trimmed to their pixels.
struct Picture {
    int32_t width = 0;
    int32_t height = 0;
    LmPixTyp type;
    CsKind kind = kCsNonVisual;
    /// The 256 entries of a palette space.
    std::vector<Rgb> palette;
    std::vector<std::vector<uint8_t>> rows;
};

/// Reads the first page of a file through a file descriptor; `opened` false when it would not.
Picture readPicture(const std::string& path, bool& opened, const char* format = nullptr);

/// Every pixel as colour, row by row: gray and palette through their spaces, 1-bit rows black
/// where a bit is set; the alpha of four bands is left out.
std::vector<Rgb> coloursOf(const Picture& picture);
/// The alpha of every pixel of a four-band picture, row by row.
std::vector<uint8_t> alphaOf(const Picture& picture);

/// Writes the first page of `from` to `to` in `format` with the compression named, through the
/// library's descriptors. True when the descriptor says it wrote.
bool convertFile(const std::string& from, const std::string& to, const char* format,
                 const char* compression);

}  // namespace test
