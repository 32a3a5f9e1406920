#pragma once

// Reducing images to 1 bit or to a palette: error diffusion, ordered dither with threshold
// matrices, and an adaptive diffusion into a palette built from the image itself.

#include "raster/filters/filter.h"
#include "raster/image/color_space.h"

/// The input diffused into `colorSpace`: 1 bit (pixel type 1 in csBitonal) for a space of indices
/// 0 and 1, else pixel type 2 in that colour-cube palette. 1-bit and two-entry inputs are only
/// relabelled or converted. Answers the input itself for its own space; null when the conversion
/// is refused or memory runs out (the input then stays the caller's).
Lmf* newLmfDiffuse(Lmf* input, CsSpace const& colorSpace);

/// The input dithered into `colorSpace` through an order x order threshold matrix (`matrix` row by
/// row, or null for the generated dispersed-dot matrix of order 2, 4, 16, or else 8), the matrix's
/// position at the output's top-left pixel given by `phase`. A bitonal target sets the bit of
/// bright pixels. Null for an order the matrix cannot have (below 1, or above 16 for a bitonal
/// target), a palette without colour-cube levels, or memory running out.
Lmf* newLmfOrderedDither(Lmf* input, CsSpace const& colorSpace, long order, LmSize const& phase,
                         long const* matrix);

/// The input diffused into `colorSpace` when it is a palette; else into a palette of at most
/// `colours` entries built from the image by octree quantization (the image is read once more for
/// that). A palette input is answered unchanged. The input is taken over: null, with the input
/// deleted, when it cannot be read as RGB, its chain has no rows to give, or memory runs out.
Lmf* newLmfAdaptiveDiffuse(Lmf* input, long colours, CsSpace const& colorSpace);
