// A DWF file made into a drawing, with its images, drawn, picked at and saved as a drawing.

#include "tests/fuzz/support/drawing_road.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::runDrawingRoad(test::FileKind::kDwf, data, size, "case.dwf", fuzz::saveThroughDatabase);
    return 0;
}
