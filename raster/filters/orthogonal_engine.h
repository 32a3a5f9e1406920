#pragma once

// The resampling of an oriented image rectangle whose transform only scales and translates its
// rows and columns: integer tables per axis say how many output pixels each source pixel becomes,
// or how many source pixels each output pixel covers.

#include "raster/filters/read_context.h"
#include "raster/filters/transform_2d.h"

/// An engine over `input` (owned): `matrix` maps the input's columns and rows to output
/// coordinates with a positive diagonal. The background is not used: output pixels beyond the
/// image repeat the edge pixels. Answers an engine whose isValid() is 0 when an axis is refused or
/// the colour space has no resampling; null when memory runs out (the input then deleted).
LmReadContext* lmNewOrthogonalEngine(LmReadContext* input, Lm2DTransform const& matrix,
                                     LmSize const& size, int32_t quality,
                                     LmPixel const& background);
