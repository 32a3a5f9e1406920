// A text DXF file, read through the drawing database, drawn, picked at and written back as text.

#include "tests/fuzz/support/drawing_road.h"
#include "viewengine/include/bridge.h"

namespace {

/// As the viewer's export writes them.
constexpr int kDecimals = 6;

void saveAsText(DwgRecord* dwg, const std::string& path) {
    dwg13DxfSave(dwg, path.c_str(), kDecimals);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::runDrawingRoad(test::FileKind::kTextDxf, data, size, "case.dxf", saveAsText);
    return 0;
}
