// A binary DXF file, read through the drawing database, drawn, picked at and written back in
// binary.

#include "tests/fuzz/support/drawing_road.h"
#include "viewengine/include/bridge.h"

namespace {

void saveAsBinary(DwgRecord* dwg, const std::string& path) {
    dwg13DxfSave(dwg, path.c_str(), DWG13_BINARY_PRECISION);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::runDrawingRoad(test::FileKind::kBinaryDxf, data, size, "case.dxf", saveAsBinary);
    return 0;
}
