// Times the first picture of drawings that ask for billions of lines: blocks of ten INSERTs of
// the block below, nested 8 and 10 deep, and a MINSERT of a circle of 32,767 by 32,767 copies at
// one place. The yardstick of each is its plain version, which draws each distinct line or circle
// once as an entity of its own: the least real work that gives the same picture. It prints each
// figure, its yardstick, the ratio and the target, and fails on nothing.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/canvas/image_surface.h"
#include "platform/system/paths.h"
#include "platform/system/tests/timing/bench_line.h"
#include "platform/system/tests/timing/clocks.h"
#include "viewengine/bridge/tests/repeated_blocks_dxf.h"
#include "viewengine/include/tarvos.h"

namespace {

constexpr int kWidth = 1400;
constexpr int kHeight = 900;
constexpr int kRounds = 3;
constexpr double kNestedTarget = 25;
constexpr double kArrayTarget = 5;

/// A drawing, opened as the viewer opens a DXF file.
DwgRecord* openDrawing(const std::string& text) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / "repeated_blocks_timing.dxf";
    std::ofstream(path, std::ios::binary) << text;
    DwgRecord* dwg = dxfLoad(path.c_str(), nullptr, 0);
    std::filesystem::remove(path);
    if (!dwg) return nullptr;
    dwgSetLayerFilter(dwg, DWG_FILTER_OFF_LAYERS | DWG_FILTER_FROZEN_LAYERS);
    dwgSetFilterOnOff(dwg, 1);
    dwgDrawingExtents(dwg);
    return dwg;
}

/// Draws the whole drawing while a new display list is filled, as a drawing's first picture is.
void drawFirstPicture(ViewRecord* view) {
    VelithDLSetPopulate(view, 1);
    VelithDLSetValid(view, 0);
    viewDwgDraw(view);
    VelithDLSetValid(view, 1);
    VelithDLSetPopulate(view, 0);
}

/// The best time of the first picture of the drawing at its extents, in milliseconds; negative
/// when the drawing or the device did not open.
double firstPictureTime(const std::string& text) {
    DwgRecord* dwg = openDrawing(text);
    canvas::ImageSurface surface{canvas::Image(kWidth + 1, kHeight + 1)};
    const VelithDevLocal local{&surface, &surface, &surface, {0, 0, kWidth, kHeight},
                               0,        0,        nullptr};
    DevRecord* dev = devVelithNew(&local);
    if (!dwg || !dev) {
        std::fprintf(stderr, "repeated_blocks_timing: the drawing or the device did not open\n");
        return -1;
    }
    MapRecord* map = mapNew3D(nullptr, devGetMap(dev));
    const Rect2 whole{0, 0, kWidth, kHeight};
    mapSetWindow(map, &whole);
    ViewRecord* view = viewDwgNew(dwg, dev, map);
    viewDwgExtents(view);

    const double time = timing::bestMillisecondsOf(
        kRounds, [&] { drawFirstPicture(view); }, timing::threadSeconds);

    viewDwgFree(view);
    mapFree(map);
    devFree(dev);
    dwgFree(dwg);
    return time;
}

bool report(const char* figure, const std::string& drawing, const std::string& plain,
            double target) {
    const double time = firstPictureTime(drawing);
    const double yardstick = firstPictureTime(plain);
    if (time < 0 || yardstick < 0) return false;
    std::printf("%-64s %10.3f %10.3f %8.2f %8g\n", figure, time, yardstick, time / yardstick,
                target);
    timing::benchLine(figure, time, yardstick, target, "ms");
    return true;
}

}  // namespace

int main() {
    dwgSetModuleFileDir((platform::programFolder() + "/").c_str());
    dwgInit();
    std::printf("on %d x %d pixels; times in milliseconds of processor time\n", kWidth, kHeight);
    std::printf("%-64s %10s %10s %8s %8s\n", "figure", "time", "yardstick", "ratio", "target");
    const bool reported =
        report("first picture, INSERTs 8 deep asking 10^8 LINEs (73 distinct LINEs)",
               test::nestedBlocksDxf(8), test::nestedBlocksPlainDxf(8), kNestedTarget) &&
        report("first picture, INSERTs 10 deep asking 10^10 LINEs (91 distinct LINEs)",
               test::nestedBlocksDxf(10), test::nestedBlocksPlainDxf(10), kNestedTarget) &&
        report("first picture, MINSERT of 32767 x 32767 CIRCLEs at one place (one CIRCLE)",
               test::stackedArrayDxf(test::kLargestArraySide), test::stackedArrayPlainDxf(),
               kArrayTarget);
    dwgTerm();
    return reported ? 0 : 1;
}
