// A redline file: the engine's reader, then its notes and links; drawn, picked at and saved.

#include "tests/fuzz/support/drawing_road.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::runDrawingRoad(test::FileKind::kRedline, data, size, "case.red", fuzz::saveThroughEngine);
    return 0;
}
