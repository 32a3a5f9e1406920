#pragma once

// The raster formats that have a fuzz target of their own, each named as the build names it.

namespace fuzz {

struct RasterTarget {
    const char* name;    ///< the target without its "fuzz_"
    const char* format;  ///< as the raster library's file descriptors know it
};

inline constexpr RasterTarget kRasterTargets[] = {
    {"raster_bmp", "BMP"}, {"raster_tiff", "TIFF"}, {"raster_jfif", "JFIF"},  {"raster_png", "PNG"},
    {"raster_tga", "TGA"}, {"raster_pcx", "PCX"},   {"raster_cals", "CALS1"},
};

}  // namespace fuzz
