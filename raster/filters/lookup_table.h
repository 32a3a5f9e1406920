#pragma once

// Look-up filters: byte tables, colour tables and a three-dimensional colour table.

#include "raster/filters/filter.h"
#include "raster/image/color_space.h"

/// Every byte of every row through `table` (the first `length` bytes are copied; the others are
/// 0). A 1-bit input becomes 8-bit: a clear bit gives table[0], a set bit table[1]; its colour
/// space is the input's, or, for a visual input with a table entry above 1, the palette's base
/// space, and gray when that is not all gray. The filter owns the input; null when memory runs
/// out or the arguments make no filter (no input, no table).
Lmf* newLmfLut8(Lmf* input, unsigned char const* table, unsigned long length);

/// 8-bit and 1-bit input become pixel type 4, each value (or bit) through `table`; pixel types 3
/// and 4 keep their type, each band through its own component of the table. The first `length`
/// entries are copied (the others are transparent black). The filter owns the input; null when
/// memory runs out or the arguments make no filter.
Lmf* newLmfLut32(Lmf* input, CsRgb8 const* table, unsigned long length);

/// A three-dimensional colour look-up: `grid` holds dims[0] x dims[1] x dims[2] float triples,
/// the first axis varying fastest; curveA, curveB and curveC (256 floats each) map red, green and
/// blue to fractional grid coordinates. QualityNearest takes the nearest grid point, the others
/// interpolate trilinearly. The arrays are referenced, not copied: they must outlive the filter.
/// The input is read as pixel type 3 in csRgb; the output is pixel type 3 in csRgb. Null when
/// memory runs out or an array is missing or a dimension is below 1.
Lmf* newLmfABCtoXYZ(Lmf* input, float* grid, long* dims, float* curveA, float* curveB,
                    float* curveC, Lmf::Quality quality);

/// Band extraction for mattes: mode 1 gives an input of one band unchanged, else an 8-bit gray
/// filter of byte `band` of each 4-byte pixel; mode 3 with band 0 the input converted to pixel
/// type 3 in csRgb; anything else null (the input then stays the caller's).
Lmf* lmExtractBand(Lmf* input, int32_t band, int32_t mode);
