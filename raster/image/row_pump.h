#pragma once

// How images and bitmaps store a filter's rows: through a row reader of their tile storage, asking
// the progress callback before each row.

#include <cstdint>

class LmReadContext;
class LmRowReader;

/// The write modes of the row writers.
enum LmWriteMode : std::int32_t {
    kLmWritePlain = 1,
    kLmWriteKeyed = 3,               ///< bytes equal to the key byte leave the pixel alone
    kLmWriteOneBandIntoBand = 4,     ///< one band's rows into byte `band` of each pixel
    kLmWriteThreeBandsIntoBand = 6,  ///< byte `band` of three-band rows into that byte
};

/// Starts the reader over `source` and steps it once a row until it has none left or the
/// progress callback answers non-zero; then finishes it.
void lmPumpRows(LmRowReader& rows, LmReadContext* source);
