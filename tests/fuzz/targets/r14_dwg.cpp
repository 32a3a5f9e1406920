// A release-13 or -14 drawing with its preview, drawn, picked at and saved.

#include "tests/fuzz/support/drawing_road.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::runDrawingRoad(test::FileKind::kRelease14Dwg, data, size, "case.dwg",
                         fuzz::saveThroughDatabase);
    return 0;
}
