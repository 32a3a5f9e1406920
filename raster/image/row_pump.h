#pragma once

// How images and bitmaps store a filter's rows: through a row reader of their tile storage, asking
// the progress callback before each row.

#include <cstdint>
#include <memory>

#include "raster/image/pixel_types.h"

class LmPolygon;
class LmReadContext;
class LmRowReader;
struct LmPolygonPointReal;

/// The write modes of the row writers.
enum LmWriteMode : std::int32_t {
    kLmWritePlain = 1,
    kLmWriteKeyed = 3,               ///< bytes equal to the key byte leave the pixel alone
    kLmWriteOneBandIntoBand = 4,     ///< one band's rows into byte `band` of each pixel
    kLmWriteThreeBandsIntoBand = 6,  ///< byte `band` of three-band rows into that byte
};

/// A write mode with its value.
struct LmWriteChoice {
    std::int32_t mode = kLmWritePlain;
    std::int32_t value = 0;
};

/// The mode of a write into band `band` (or all bands, below 0) of rows of `sourceBands` bands,
/// leaving pixels equal to `transparent` alone when its type is valid (which wins).
LmWriteChoice lmChooseWriteMode(std::int32_t band, std::int32_t sourceBands,
                                const LmPixel& transparent);

/// The clipping polygon of a write: the points when there are more than two, else none.
std::unique_ptr<LmPolygon> lmClipPolygon(const LmPolygonPointReal* points, std::int32_t count);

/// Starts the reader over `source` and steps it once a row until it has none left or the
/// progress callback answers non-zero; then finishes it.
void lmPumpRows(LmRowReader& rows, LmReadContext* source);
