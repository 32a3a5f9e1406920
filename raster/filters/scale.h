#pragma once

// Resizing any filter's output by a factor per axis.

#include "raster/filters/filter.h"

/// The input resized to max(1, truncate(w x xScale + 0.5)) by max(1, truncate(h x yScale + 0.5))
/// pixels. QualityNearest picks pixels (1-bit images reduce with an OR of their black pixels),
/// QualityLinear interpolates linearly when enlarging and averages boxes when reducing,
/// QualityBest weighs pixels by areas under a cubic kernel. Colour and palette images are scaled
/// band by band, as RGB at the two higher qualities; bitonal images become gray there. The filter
/// owns the input. Null, with the input still the caller's, when a scale is not a positive finite
/// number, the output would be too large to address, or memory runs out. A quality other than 1, 2
/// or 3 gives a filter that delivers no rows.
Lmf* newLmfScale(Lmf* input, double xScale, double yScale, Lmf::Quality quality);
