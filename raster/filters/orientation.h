#pragma once

// How an image rectangle is walked into output lines.

#include "raster/filters/polygon.h"
#include "raster/filters/read_context.h"

#include <cstdint>

/// A row-major flag and two direction signs (+1 or -1), the first for the vertical direction and
/// the second for the horizontal one. In a row-major walk each output line is an image row, its
/// pixels from x0 to x1 (second direction +1) or x1 to x0 (-1), the rows following each other
/// downwards (first direction +1) or upwards (-1). Otherwise each output line is an image column,
/// its pixels from y0 to y1 (first direction +1) or y1 to y0 (-1), the columns following each
/// other from left to right (second direction +1) or right to left (-1).
struct LmOrientation {
    bool rowMajor = true;
    int32_t firstDirection = 1;
    int32_t secondDirection = 1;

    /// The corner at which the sequence of output lines begins, the other axis from its low end.
    LmPolygonPoint firstCorner(LmRect const& rectangle) const;
    /// The corner at which the sequence of output lines ends, the other axis from its high end.
    LmPolygonPoint lastCorner(LmRect const& rectangle) const;
    /// The output size of a walk of the rectangle: width by height row-major, else transposed.
    LmSize outputSize(LmRect const& rectangle) const;
};
