#pragma once

// The CCITT fax codes of ITU-T T.4 (one-dimensional modified Huffman) and T.6 (two-dimensional),
// in six variants. Rows hold 1-bit pixels, the first in the most significant bit, 1 black.

#include <cstdint>
#include <memory>

#include "raster/image/codec.h"

/// The flag bits that make a variant.
enum LmCcittFlag : uint32_t {
    kCcittOneDimensional = 0x1,
    kCcittTwoDimensional = 0x2,
    kCcittLeadingEndOfLine = 0x100,
    kCcittNoEndOfLine = 0x200,
    kCcittByteAligned = 0x400,
    kCcittInverted = 0x1000,  ///< 1 is white; no built-in variant sets it
    kCcittLeastSignificantBitFirst = 0x2000,
};

inline constexpr int32_t kCcittVariantCount = 6;

/// The variant `index` (0 to 5) of `direction`, or null for another index.
std::unique_ptr<LmCodec> newCcittCodec(int32_t direction, int32_t index);

/// The built-in factory of the six variants.
LmCodec* lmCcittCodecFactory(int32_t direction, int32_t index);
