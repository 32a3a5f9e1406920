#pragma once

// Turns rows in the layout that a file stores into rows of the library's pixel types, in place:
// 1-bit rows with black set, 4-bit samples widened to bytes, gray inverted, 3-byte colour pixels
// widened to 4 bytes with the fourth 255.

#include <array>
#include <cstdint>

#include "raster/image/color_space.h"

struct LmRowConverter {
    using Routine = void (*)(const LmRowConverter& converter, uint8_t* row, int32_t width);

    Routine routine = nullptr;
    /// For 4-bit gray: the byte of each of the 16 levels.
    std::array<uint8_t, 16> levels{};
    bool hasLevels = false;
    int32_t bitsOut = 0;
    int32_t bitsIn = 0;
    bool invert = false;
    bool throughCodec = false;

    /// Converts the first `width` pixels of `row`, which holds a whole row of `bitsOut` pixels.
    void convert(uint8_t* row, int32_t width) const {
        if (routine) routine(*this, row, width);
    }
};

/// True for the stored bits per pixel that a converter can turn into library pixels: 1, 4, 8, 24
/// and 32.
bool lmRowConverterHandles(int32_t storedBitsPerPixel);

/// The converter of rows of `storedBitsPerPixel` (bands times bits per sample) in a colour space
/// of `kind`. `invert` says that the stored rows have white at zero for gray, or black at one for
/// 1-bit rows; `throughCodec` that the rows come through a codec.
LmRowConverter lmMakeRowConverter(int32_t storedBitsPerPixel, bool invert, CsKind kind,
                                  bool throughCodec);
