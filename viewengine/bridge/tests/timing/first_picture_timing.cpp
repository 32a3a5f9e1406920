// Times the first picture of a drawing of loaded lines, drawn while the display list is filled,
// against one QPainter::drawLines call that draws the same lines. It does so for a tenth of the
// lines too: the time for each line should not grow with their number. It prints each figure, its
// yardstick, the ratio and the target, and fails on nothing.
//
//     first_picture_timing [line count]

#include <QImage>
#include <QLine>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "database/fileio/tests/timing/million_lines.h"
#include "platform/canvas/image_surface.h"
#include "platform/canvas/tests/timing/painter_lines.h"
#include "platform/system/paths.h"
#include "platform/system/tests/timing/bench_line.h"
#include "viewengine/bridge/tests/timing/first_picture.h"
#include "viewengine/include/tarvos.h"

namespace {

constexpr int kWidth = 1400;
constexpr int kHeight = 900;
constexpr int kDefaultLineCount = 1'000'000;
constexpr int kSmallerShare = 10;
constexpr int kRounds = 3;
constexpr double kMicrosecondsPerMillisecond = 1e3;
constexpr double kFirstPictureTarget = 10;
constexpr double kLinearTarget = 1;

double painterTime(const std::vector<timing::Line>& lines) {
    std::vector<QLine> pixels;
    pixels.reserve(lines.size());
    for (const timing::Line& line : lines) {
        pixels.emplace_back(int(line.x0), int(kHeight - line.y0), int(line.x1),
                            int(kHeight - line.y1));
    }
    QImage image(kWidth + 1, kHeight + 1, QImage::Format_RGB32);
    return timing::painterLinesTime(pixels, image, kRounds, timing::threadSeconds);
}

/// A drawing of the lines, opened as the viewer opens a DXF file.
DwgRecord* openDrawing(const std::vector<timing::Line>& lines) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / "first_picture_timing.dxf";
    std::ofstream(path, std::ios::binary) << timing::lineDrawing(lines);
    DwgRecord* dwg = dxfLoad(path.c_str(), nullptr, 0);
    std::filesystem::remove(path);
    if (!dwg) return nullptr;
    dwgSetLayerFilter(dwg, DWG_FILTER_OFF_LAYERS | DWG_FILTER_FROZEN_LAYERS);
    dwgSetFilterOnOff(dwg, 1);
    dwgDrawingExtents(dwg);
    return dwg;
}

struct Figures {
    double firstPicture = 0;
    double painter = 0;
    int drawables = 0;
};

/// The time of the first picture of `count` lines, and of drawing them with QPainter.
bool measure(int count, Figures& figures) {
    const std::vector<timing::Line> lines = timing::randomLines(count, kWidth, kHeight);
    DwgRecord* dwg = openDrawing(lines);
    canvas::ImageSurface surface{canvas::Image(kWidth + 1, kHeight + 1)};
    const VelithDevLocal local{&surface, &surface, &surface, {0, 0, kWidth, kHeight},
                               0,        0,        nullptr};
    DevRecord* dev = devVelithNew(&local);
    if (!dwg || !dev) {
        std::fprintf(stderr, "first_picture_timing: the drawing or the device did not open\n");
        return false;
    }
    MapRecord* map = mapNew3D(nullptr, devGetMap(dev));
    const Rect2 whole{0, 0, kWidth, kHeight};
    mapSetWindow(map, &whole);
    ViewRecord* view = viewDwgNew(dwg, dev, map);

    figures.painter = painterTime(lines);
    figures.firstPicture = timing::bestMillisecondsOf(
        kRounds, [&] { timing::drawFirstPicture(view, dev, false); }, timing::threadSeconds);
    figures.drawables = VelithDLDrawableCount(view);

    viewDwgFree(view);
    mapFree(map);
    devFree(dev);
    dwgFree(dwg);
    return true;
}

void report(const char* what, double figure, double yardstick, double target) {
    std::printf("%-36s %10.2f %10.2f %8.3f %8g\n", what, figure, yardstick, figure / yardstick,
                target);
}

}  // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : kDefaultLineCount;
    const int smaller = count / kSmallerShare;
    dwgSetModuleFileDir((platform::programFolder() + "/").c_str());
    dwgInit();

    Figures all;
    Figures tenth;
    const bool measured = measure(count, all) && measure(smaller, tenth);
    dwgTerm();
    if (!measured) return 1;

    std::printf("%d and %d lines on %d x %d pixels; times in milliseconds of processor time\n",
                count, smaller, kWidth, kHeight);
    std::printf("%-36s %10s %10s %8s %8s\n", "figure", "time", "yardstick", "ratio", "target");
    report("first picture (QPainter::drawLines)", all.firstPicture, all.painter,
           kFirstPictureTarget);
    report("first picture of a tenth", tenth.firstPicture, tenth.painter, kFirstPictureTarget);
    const double perLine = all.firstPicture / count;
    const double perLineOfTenth = tenth.firstPicture / smaller;
    report("us per line (yardstick: a tenth)", perLine * kMicrosecondsPerMillisecond,
           perLineOfTenth * kMicrosecondsPerMillisecond, kLinearTarget);
    std::printf("%-36s %10d %10d\n", "drawables filed", all.drawables, tenth.drawables);
    timing::benchLine("first picture, 1M LINEs (drawLines)", all.firstPicture, all.painter,
                      kFirstPictureTarget, "ms");
    timing::benchLine("first picture per LINE, 1M LINEs (100k LINEs)",
                      perLine * kMicrosecondsPerMillisecond,
                      perLineOfTenth * kMicrosecondsPerMillisecond, kLinearTarget, "us");
    return 0;
}
