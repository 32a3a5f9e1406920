#include "raster/image/row_pump.h"

#include "raster/filters/row_reader.h"
#include "raster/image/instance.h"

void lmPumpRows(LmRowReader& rows, LmReadContext* source) {
    rows.setSource(source);
    rows.start(LmReadInterleaved);
    const LmInstance* instance = lmInstance();
    const LmProgressCallback progress = instance ? instance->progressCallback : nullptr;
    while (rows.rowsRemaining() > 0) {
        if (progress && progress(rows.rowsRemaining() - 1) != 0) break;
        rows.step();
    }
    rows.finish();
}
