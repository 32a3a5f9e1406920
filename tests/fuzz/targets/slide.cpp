// A slide, drawn and picked at. No writer makes slides.

#include "tests/fuzz/support/drawing_road.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::runDrawingRoad(test::FileKind::kSlide, data, size, "case.sld", nullptr);
    return 0;
}
