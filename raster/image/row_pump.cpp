/*
 * Drives a row reader from start to finish under a progress callback, and settles the mode and the
 * clipping polygon of a write. The functions share no state.
 */
#include "raster/image/row_pump.h"

#include "raster/filters/polygon.h"
#include "raster/filters/row_reader.h"
#include "raster/image/instance.h"

void lmPumpRows(LmRowReader& rows, LmReadContext* source) {
    rows.setSource(source);
    rows.start(LmReadInterleaved);
    const LmInstance* instance = lmInstance();
    const LmProgressCallback progress = instance ? instance->progressCallback : nullptr;
    while (rows.rowsRemaining() > 0) {
        // The callback gets the number of rows left after this one, so it sees 0 on the last row.
        // Breaking out here still reaches finish.
        if (progress && progress(rows.rowsRemaining() - 1) != 0) break;
        rows.step();
    }
    rows.finish();
}

LmWriteChoice lmChooseWriteMode(std::int32_t band, std::int32_t sourceBands,
                                const LmPixel& transparent) {
    constexpr std::int32_t kKeyByteMask = 0xFF;
    LmWriteChoice choice;
    if (band >= 0) {
        // Band counts other than 1 and 3 keep the plain mode, though the value still becomes the
        // band.
        if (sourceBands == 1) choice.mode = kLmWriteOneBandIntoBand;
        if (sourceBands == 3) choice.mode = kLmWriteThreeBandsIntoBand;
        choice.value = band;
    }
    if (transparent.type.index() != LmPixTyp::Invalid) {
        choice.mode = kLmWriteKeyed;
        choice.value = transparent.value[0] & kKeyByteMask;
    }
    return choice;
}

std::unique_ptr<LmPolygon> lmClipPolygon(const LmPolygonPointReal* points, std::int32_t count) {
    constexpr std::int32_t kFewestPoints = 3;
    if (!points || count < kFewestPoints) return nullptr;
    return std::make_unique<LmPolygon>(points, count);
}
