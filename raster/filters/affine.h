#pragma once

// Drawing a tiled image through an affine transform into an output raster.

#include "raster/filters/filter.h"
#include "raster/filters/transform_2d.h"

class LmImg;

/// The image drawn through `transform` (source to output coordinates) into `size` pixels. A
/// transform that only scales, mirrors, translates or turns by quarter turns reads the source
/// rectangle through an oriented reader and steps through it with integer tables; any other maps
/// each output pixel back into the image, by nearest neighbour or, enlarging at QualityBest, by
/// bilinear interpolation, with `background` outside the image. The caller owns the result and
/// keeps `image` alive as long as it. Null for a singular or non-finite transform, an empty or
/// too large size, an output wholly outside the image on the orthogonal path, or memory running
/// out; a filter whose isValid() is 0 when the image's colour space has no resampling. The call
/// may give the image handle an unshared copy of its representation.
Lmf* newLmfAnyAffine(LmImg const& image, Lm2DTransform const& transform, LmSize const& size,
                     Lmf::Quality quality, LmPixel const& background);
