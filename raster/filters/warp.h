#pragma once

// Non-linear warps by two one-dimensional passes: the first resamples every column of the source
// into an intermediate image that already has the output's rows, the second every row of that
// image into the output's columns.

#include "raster/filters/filter.h"
#include "raster/image/pixel_types.h"

/// The image mapped onto the quadrilateral whose corners (x0, y0 ... x3, y3: the output positions
/// of the source's top-left, top-right, bottom-right and bottom-left corners) are `corners`; the
/// output is their bounding box. QualityNearest samples points, the others average areas;
/// pixels outside the quadrilateral take `background`, plane by plane. The filter owns the input
/// (read once when it is made). Null for corners that are not finite numbers, an output too large
/// to address, or memory running out.
Lmf* newLmfPerspective(Lmf* input, double* corners, Lmf::Quality quality,
                       LmPixel const& background);

/// The image bent so that the a x b control points at (srcX, srcY) (fractions of the image's width
/// and height, row by row) move to (dstX, dstY). The output has the input's size; the quality is
/// not used. The filter owns the input. Null for a grid below 2 x 2, control lines whose knots do
/// not increase, or memory running out.
Lmf* newLmfControlPointWarp(Lmf* input, double* srcX, double* srcY, double* dstX, double* dstY,
                            long a, long b, Lmf::Quality quality);
