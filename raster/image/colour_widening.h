#pragma once

// Widens rows of 3-byte colour pixels, as image files store them, into the library's 4-byte
// pixels (red, green, blue, then 255), in place.

#include <cstdint>

/// How the bytes are moved. Both ways give the same pixels.
enum class LmWidening {
    /// Shifts of 32-bit words: four pixels from three words, on every processor.
    kWordShifts,
    /// The processor's byte shuffles where it has them, else the word shifts.
    kFastest,
};

/// Widens the `width` 3-byte pixels stored at the start of `row`, which has room for `width`
/// 4-byte pixels, into those pixels.
void lmWidenColourRow(uint8_t* row, int32_t width, LmWidening way = LmWidening::kFastest);
