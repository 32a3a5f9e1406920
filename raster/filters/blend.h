#pragma once

// Filters that combine images pixel by pixel: compositing with premultiplied alpha, the one-image
// alpha operations, Boolean functions of bits, and blends under a matte or a constant weight.
//
// Every factory takes over the inputs it is given. A null answer, for an operation outside the
// supported values or a failed allocation, leaves the inputs with the caller (bitwise operations
// 1 and 3 delete the dropped input first).

#include "raster/filters/filter.h"

/// Porter-Duff compositing of a over b (operations 0 to 6), through `matte` for AlphaMatteOver
/// (null otherwise). The output is pixel type 4 in csRgb, of the smaller width and height of the
/// inputs used.
Lmf* newLmfAlphaComposite(Lmf::AlphaOp op, Lmf* a, Lmf* b, Lmf* matte);

/// AlphaDarken, AlphaDissolve or AlphaOpaque of one image with the 8-bit weight c (0 ... 255;
/// larger values count as 255).
Lmf* newLmfAlphaUnary(Lmf::AlphaOp op, Lmf* a, unsigned long c);

/// A Boolean function of the two images' bits, word by word. BitA and BitB answer the kept input
/// itself (the other is deleted); BitNotA and BitNotB invert it. The others have the smaller size
/// and a's pixel type and colour space; b is read in a's pixel type.
Lmf* newLmfBitwise(Lmf* a, Lmf* b, Lmf::BitOp op);

/// a where the matte is set (or by its weight), b elsewhere.
Lmf* newLmfMatteBlend(Lmf* a, Lmf* b, Lmf* matte);

/// w x a + (1 - w) x b, a's share truncated. Null for a weight that is not a number.
Lmf* newLmfConstBlend(Lmf* a, Lmf* b, double w);
