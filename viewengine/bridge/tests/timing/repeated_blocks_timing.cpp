// Times the first picture of drawings that ask for billions of lines: blocks of ten INSERTs of
// the block below, nested 8 and 10 deep, and a MINSERT of a circle of 32,767 by 32,767 copies at
// one place. The yardstick of each is its plain version, which draws each distinct line or circle
// once as an entity of its own: the least real work that gives the same picture. It prints each
// figure, its yardstick, the ratio and the target, and fails on nothing.
//
// It also times the picture that a page of a printer gets of two drawings whose copies lie apart,
// closer than its dots: 8 levels of ten INSERTs with steps from 1e-4 down to 1e-11, and the MINSERT
// of a circle at a spacing of 1e-9. Their yardstick draws, as entities of their own, one copy for
// each set of copies that the page's dots take to the same pixels: for a line, one for each column
// of dots that the copies' line falls in; for a circle, one for each of the places that its bounds'
// corners fall in.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

/// A page of A4 across, at 300 dots to the inch.
constexpr int kPageWidth = 3508;
constexpr int kPageHeight = 2480;
constexpr int kSubPixelLevels = 8;
constexpr double kSubPixelTopStep = 1e-4;
constexpr double kSubPixelSpacing = 1e-9;
constexpr double kSubPixelTarget = 5;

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

/// A drawing at its extents on a page's surface.
class PagePicture {
public:
    explicit PagePicture(const std::string& text)
        : m_dwg(openDrawing(text)),
          m_local{&m_surface, {0, 0, kPageWidth - 1, kPageHeight - 1}},
          m_dev(devWINNew(&m_local)) {
        if (!m_dwg || !m_dev) return;
        m_map = mapNew3D(nullptr, devGetMap(m_dev));
        const Rect2 whole{0, 0, kPageWidth - 1, kPageHeight - 1};
        mapSetWindow(m_map, &whole);
        m_view = viewDwgNew(m_dwg, m_dev, m_map);
        viewDwgExtents(m_view);
    }
    ~PagePicture() {
        if (m_view) viewDwgFree(m_view);
        if (m_map) mapFree(m_map);
        if (m_dev) devFree(m_dev);
        if (m_dwg) dwgFree(m_dwg);
    }
    PagePicture(const PagePicture&) = delete;
    PagePicture& operator=(const PagePicture&) = delete;

    bool isOpen() const { return m_view != nullptr; }
    Vec2 pixelOf(double x, double y) const {
        const Vec3 point{x, y, 0};
        Vec2 pixel{};
        mapWorldToPix(m_map, &point, &pixel);
        return pixel;
    }
    /// The best time of the picture, in milliseconds.
    double time() const {
        return timing::bestMillisecondsOf(
            kRounds, [&] { viewDwgDraw(m_view); }, timing::threadSeconds);
    }

private:
    DwgRecord* m_dwg;
    canvas::ImageSurface m_surface{canvas::Image(kPageWidth, kPageHeight)};
    devWINLocal m_local;
    DevRecord* m_dev;
    MapRecord* m_map = nullptr;
    ViewRecord* m_view = nullptr;
};

/// Offsets along one axis of the drawing, one within each stretch from 0 to `span` where none of
/// the coordinates, at `pixels` for offset 0 and moving by `pixelsPerUnit`, crosses a whole
/// number: the page takes its coordinates there to whole pixels by cutting towards zero.
std::vector<double> offsetsOfEachPixelSet(const std::vector<double>& pixels, double pixelsPerUnit,
                                          double span) {
    std::vector<double> crossings{0, span};
    for (const double pixel : pixels) {
        const double last = pixel + span * pixelsPerUnit;
        for (double whole = std::ceil(std::min(pixel, last)); whole <= std::max(pixel, last);
             ++whole) {
            crossings.push_back((whole - pixel) / pixelsPerUnit);
        }
    }
    std::sort(crossings.begin(), crossings.end());
    std::vector<double> offsets;
    for (size_t i = 1; i < crossings.size(); ++i) {
        if (crossings[i] > crossings[i - 1])
            offsets.push_back((crossings[i - 1] + crossings[i]) / 2);
    }
    if (offsets.empty()) offsets.push_back(0);
    return offsets;
}

double subPixelNestSpan() {
    double span = 0;
    double step = kSubPixelTopStep;
    for (int level = 0; level < kSubPixelLevels; ++level, step /= test::kCopiesPerLevel) {
        span += (test::kCopiesPerLevel - 1) * step;
    }
    return span;
}

/// One LINE of the nest for each column of dots that its copies fall in.
std::string nestYardstick(const PagePicture& nest) {
    using namespace test::detail;
    const double pixelsPerUnit = nest.pixelOf(1, 0).x - nest.pixelOf(0, 0).x;
    const std::vector<double> offsets =
        offsetsOfEachPixelSet({nest.pixelOf(0, 0).x}, pixelsPerUnit, subPixelNestSpan());
    std::string text;
    addHeader(text, 1, 1);
    beginSection(text, "ENTITIES");
    addFrame(text, 1, 1);
    for (const double x : offsets) addLine(text, x, 0, x, 1);
    endSection(text);
    addGroup(text, 0, "EOF");
    return text;
}

/// One CIRCLE of the array for each of the places that its bounds' corners fall in.
std::string arrayYardstick(const PagePicture& array) {
    using namespace test::detail;
    const double radius = test::kArrayCircleRadius;
    const double span = (test::kLargestArraySide - 1) * kSubPixelSpacing;
    const Vec2 lowCorner = array.pixelOf(0, 0);
    const Vec2 highCorner = array.pixelOf(2 * radius, 2 * radius);
    const Vec2 perUnit = {array.pixelOf(1, 1).x - lowCorner.x, array.pixelOf(1, 1).y - lowCorner.y};
    const std::vector<double> columns =
        offsetsOfEachPixelSet({lowCorner.x, highCorner.x}, perUnit.x, span);
    const std::vector<double> rows =
        offsetsOfEachPixelSet({lowCorner.y, highCorner.y}, perUnit.y, span);
    std::string text;
    const double diameter = 2 * radius;
    addHeader(text, diameter, diameter);
    beginSection(text, "ENTITIES");
    for (const double x : columns) {
        for (const double y : rows) addCircleAt(text, radius + x, radius + y, radius);
    }
    endSection(text);
    addGroup(text, 0, "EOF");
    return text;
}

template <class Yardstick>
bool reportPage(const char* figure, const std::string& drawing, Yardstick yardstickOf) {
    const PagePicture picture(drawing);
    if (!picture.isOpen()) return false;
    const PagePicture plain(yardstickOf(picture));
    if (!plain.isOpen()) return false;
    const double time = picture.time();
    const double yardstick = plain.time();
    std::printf("%-64s %10.3f %10.3f %8.2f %8g\n", figure, time, yardstick, time / yardstick,
                kSubPixelTarget);
    timing::benchLine(figure, time, yardstick, kSubPixelTarget, "ms");
    return true;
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
               kArrayTarget) &&
        reportPage("page picture, INSERTs 8 deep 1e-4 to 1e-11 apart asking 10^8 LINEs",
                   test::subPixelNestDxf(kSubPixelLevels, kSubPixelTopStep), nestYardstick) &&
        reportPage("page picture, MINSERT of 32767 x 32767 CIRCLEs 1e-9 apart",
                   test::spacedArrayDxf(test::kLargestArraySide, kSubPixelSpacing), arrayYardstick);
    dwgTerm();
    return reported ? 0 : 1;
}
