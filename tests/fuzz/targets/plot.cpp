// An HPGL plot file, drawn and picked at. No writer makes plot files.

#include "tests/fuzz/support/drawing_road.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::runDrawingRoad(test::FileKind::kPlot, data, size, "case.plt", nullptr);
    return 0;
}
