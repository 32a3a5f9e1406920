// Times the display list against one QPainter::drawLines call that draws the same lines: a full
// replay, a replay zoomed to a hundredth of the area, and a pick. It prints each time and its
// ratio beside the target, and fails on nothing.
//
//     display_list_timing [line count]

#include <QImage>
#include <QLine>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "database/fileio/tests/timing/million_lines.h"
#include "platform/canvas/image_surface.h"
#include "platform/canvas/tests/timing/painter_lines.h"
#include "platform/system/paths.h"
#include "platform/system/tests/timing/bench_line.h"
#include "viewengine/include/tarvos.h"

namespace {

// Width and height serve both as drawing units and as pixels. The images are made one pixel larger
// each way, so a coordinate of exactly 1400 or 900 still has a pixel to land on.
constexpr int kWidth = 1400;
constexpr int kHeight = 900;
constexpr int kDefaultLineCount = 1'000'000;
constexpr int kRounds = 5;
constexpr double kPickHalfSide = 3;
constexpr int kPickCapacity = 100;

// Targets are ratios, not times. The full replay is divided by the painter's time, while the
// zoomed replay and the pick are divided by the full replay's time.
constexpr double kFullReplayTarget = 2;
constexpr double kZoomedReplayTarget = 0.05;
constexpr double kPickTarget = 0.02;

struct Segment {
    Vec2 from, to;
};

std::vector<Segment> randomSegments(int count) {
    std::vector<Segment> segments;
    segments.reserve(count);
    for (const timing::Line& line : timing::randomLines(count, kWidth, kHeight)) {
        segments.push_back({{line.x0, line.y0}, {line.x1, line.y1}});
    }
    return segments;
}

double painterTime(const std::vector<Segment>& segments) {
    std::vector<QLine> lines;
    lines.reserve(segments.size());
    for (const Segment& s : segments) {
        // Drawing y grows upward and image rows grow downward, so y is flipped: y 0 becomes row
        // 900, the last of the 901 rows. The flip is done before the timed call, and so is the
        // cast to whole pixels.
        lines.emplace_back(int(s.from.x), int(kHeight - s.from.y), int(s.to.x),
                           int(kHeight - s.to.y));
    }
    QImage image(kWidth + 1, kHeight + 1, QImage::Format_RGB32);
    return timing::painterLinesTime(lines, image, kRounds);
}

// Replays and picks share one round count and one wall clock through this helper, which keeps
// their ratios comparable. painterTime passes the same kRounds.
template <class Run>
double bestOf(Run run) {
    return timing::bestMillisecondsOf(kRounds, run, timing::wallSeconds);
}

// The ratio is milliseconds over base, so 30 ms against a base of 20 prints 1.5. The target is
// only printed beside it and never compared.
void report(const char* what, double milliseconds, double base, double target) {
    std::printf("%-34s %9.2f ms   ratio %7.4f   target %g\n", what, milliseconds,
                milliseconds / base, target);
}

}  // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : kDefaultLineCount;
    const std::vector<Segment> segments = randomSegments(count);

    const std::string templatePath = platform::joinPath(platform::programFolder(), "didedi32.eng");
    DwgRecord* dwg = dwgNew(nullptr, templatePath.c_str(), DWG_LOAD_ALL, DWG_VERSION_12);
    canvas::ImageSurface surface{canvas::Image(kWidth + 1, kHeight + 1)};
    // The device is given pointers to this one surface in all three places, so the surface has to
    // outlive the device.
    const VelithDevLocal local{&surface, &surface, &surface, {0, 0, kWidth, kHeight},
                               0,        0,        nullptr};
    DevRecord* dev = devVelithNew(&local);
    if (!dwg || !dev) {
        std::fprintf(stderr, "display_list_timing: no drawing template or graphics modules\n");
        return 1;
    }
    MapRecord* map = mapNew3D(nullptr, devGetMap(dev));
    const Rect2 whole{0, 0, kWidth, kHeight};
    // The window spans the same numbers as the pixel area, one unit to a pixel, which lets
    // painterTime use the segment coordinates unscaled.
    mapSetWindow(map, &whole);
    ViewRecord* view = viewDwgNew(dwg, dev, map);

    const double painter = painterTime(segments);
    std::printf("%d lines on %d x %d pixels\n", count, kWidth, kHeight);
    std::printf("%-34s %9.2f ms\n", "QPainter::drawLines", painter);

    const auto populateStart = std::chrono::steady_clock::now();
    // Populating is switched on before the first polyline and off only after the list is ended and
    // marked valid. The replays below depend on this order.
    VelithDLSetPopulate(view, 1);
    devClear(dev);
    devSetViewHandle(dev, view);
    dev->ops.setViewHandle(dev, 0);
    DwgEntId id = 10000;
    for (const Segment& segment : segments) {
        // Each segment gets its own handle, starting at 10001, so a pick can tell the lines apart.
        dev->ops.setUserHandle(dev, ++id);
        const Vec2 ends[] = {segment.from, segment.to};
        dev->ops.polyline(dev, 2, ends);
    }
    dev->ops.end(dev);
    VelithDLSetValid(view, 1);
    VelithDLSetPopulate(view, 0);
    const std::chrono::duration<double, std::milli> populated =
        std::chrono::steady_clock::now() - populateStart;
    std::printf("%-34s %9.2f ms   (%d drawables)\n", "drawing and filing", populated.count(),
                VelithDLDrawableCount(view));

    const double full = bestOf([&] {
        VelithDLZoomWindow(view, &whole);
        VelithDLDraw(view);
    });
    report("full replay", full, painter, kFullReplayTarget);
    timing::benchLine("display list replay, 1M line entries (drawLines)", full, painter,
                      kFullReplayTarget, "ms");

    // A tenth of each side: x 630 to 770 and y 405 to 495, or 140 by 90 units, a hundredth of 1400
    // by 900.
    const Rect2 hundredth{kWidth * 0.45, kHeight * 0.45, kWidth * 0.55, kHeight * 0.55};
    // Timed once and apart from the rounds, because a best-of figure would hide any work done only
    // on the first zoom.
    const auto firstStart = std::chrono::steady_clock::now();
    VelithDLZoomWindow(view, &hundredth);
    VelithDLDraw(view);
    const std::chrono::duration<double, std::milli> first =
        std::chrono::steady_clock::now() - firstStart;
    report("first zoomed replay (indexes)", first.count(), full, kZoomedReplayTarget);
    const double zoomed = bestOf([&] {
        VelithDLZoomWindow(view, &hundredth);
        VelithDLDraw(view);
    });
    report("replay of a hundredth (of full)", zoomed, full, kZoomedReplayTarget);
    timing::benchLine("zoomed replay, 1/100 area, 1M line entries (full replay)", zoomed, full,
                      kZoomedReplayTarget, "ms");

    // The same 140 by 90 size, but at x -280 to -140 and y -180 to -90, wholly outside the drawing
    // window. What it costs is the fixed share of each zoomed replay.
    const Rect2 empty{-kWidth * 0.2, -kHeight * 0.2, -kWidth * 0.1, -kHeight * 0.1};
    const double nothing = bestOf([&] {
        VelithDLZoomWindow(view, &empty);
        VelithDLDraw(view);
    });
    std::printf("%-34s %9.2f ms   (clearing and showing the picture)\n",
                "replay of an empty window", nothing);

    // The last replay left the empty window in place. The pick takes the device but no window, so
    // the whole view is put back first.
    VelithDLZoomWindow(view, &whole);
    VelithDLDraw(view);
    // A square of six units about the centre, x 697 to 703 and y 447 to 453.
    const Rect2 around{kWidth / 2 - kPickHalfSide, kHeight / 2 - kPickHalfSide,
                       kWidth / 2 + kPickHalfSide, kHeight / 2 + kPickHalfSide};
    // Both arrays must hold at least the capacity passed to the pick, hence the shared constant.
    std::vector<DwgEntId> handles(kPickCapacity);
    std::vector<int32_t> viewports(kPickCapacity);
    int hits = 0;
    const double pick = bestOf([&] {
        hits =
            devVelithPickRectFromDL(dev, &around, kPickCapacity, handles.data(), viewports.data());
    });
    report("pick (of full)", pick, full, kPickTarget);
    timing::benchLine("pick, 1M line entries (full replay)", pick, full, kPickTarget, "ms");
    std::printf("%-34s %9d\n", "entities picked", hits);

    // Freed in reverse order of creation, since the view was built from the drawing, device and
    // map, and the map from the device's own map.
    viewDwgFree(view);
    mapFree(map);
    devFree(dev);
    dwgFree(dwg);
    return 0;
}
