#pragma once

// The row stage between a bitmap's packed colour rows and the library's 32-bit pixels (red,
// green, blue, then 255 on the way in).

#include <cstdint>

class CsSpace;
class Lmf;

/// What a converter turns into what.
enum class LmWideMode : int32_t {
    /// 24-bit rows (blue, green, red) into 32-bit pixels.
    kWideToPixels = 1,
    /// 16-bit rows (little-endian words of 5 bits each of blue, green and red from the lowest
    /// bit, the top bit unused) into 32-bit pixels, each 5-bit value widened to 8 bits.
    kShortToPixels = 2,
    /// 32-bit pixels into 24-bit rows: the first three bytes reversed, the fourth dropped.
    kPixelsToWide = 3,
    /// 32-bit pixels into 16-bit rows, each band cut to its 5 highest bits.
    kPixelsToShort = 4,
    /// 24-bit rows read from right to left, so that each triple comes as red, green, blue.
    kMirroredWideToPixels = 5,
};

/// A converter of the rows of `input`, which it owns: the packed rows are bytes (pixel type 2,
/// 3 or 2 of them a pixel), the pixels of type 3 in `pixelSpace`. Null, with the input deleted,
/// when it cannot be made.
Lmf* lmNewWideConverter(Lmf* input, LmWideMode mode, const CsSpace& pixelSpace);
