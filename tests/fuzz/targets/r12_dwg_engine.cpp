// A release-12 drawing read by the engine's own reader, drawn, picked at and saved by the engine.

#include "tests/fuzz/support/drawing_road.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::runDrawingRoad(test::FileKind::kRedline, data, size, "case.dwg", fuzz::saveThroughEngine);
    return 0;
}
