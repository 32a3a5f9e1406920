// Times short thin lines drawn through the viewer's whole renderer stack against one
// QPainter::drawLines call that draws the same lines into an image of the same size. It prints
// both times and their ratio beside the target, and fails on nothing.
//
//     stack_timing [line count]

#include <QLine>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "graphics/utilities/velkit/module.h"
#include "graphics/utilities/velkit/stack.h"
#include "platform/canvas/image_surface.h"
#include "platform/canvas/tests/timing/painter_lines.h"
#include "platform/system/tests/timing/bench_line.h"

namespace {

// Both extremes are valid coordinates, so a picture needs kWidth + 1 by kHeight + 1 pixels, 1401
// by 901; both sides are given that size.
constexpr int kWidth = 1400;
constexpr int kHeight = 900;
constexpr int kDefaultLineCount = 1'000'000;
constexpr int kRounds = 5;
constexpr double kTarget = 1.5;
constexpr int kLongestStep = 20;
constexpr unsigned kSeed = 1;

/// The viewer's stack, from the bottom up.
constexpr const char* kModules[] = {"gdidrv5.vpk", "gdidrv5.vpk", "quellon5.vpk", "brindor5.vpk"};

using Segment = std::array<VL_DCI_Point, 2>;

/// Short lines at random places in the window, the same ones on every run.
std::vector<Segment> randomSegments(int count) {
    // A fixed seed repeats the same sequence, so times from separate runs compare the same lines.
    std::mt19937 random(kSeed);
    std::uniform_int_distribution<int> column(0, kWidth);
    std::uniform_int_distribution<int> row(0, kHeight);
    std::uniform_int_distribution<int> step(-kLongestStep, kLongestStep);
    std::vector<Segment> segments;
    segments.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const int x = column(random);
        const int y = row(random);
        // The end is clamped because a step may leave the window: from x = 1395 a step of 20 gives
        // 1415, which becomes 1400. Lines near the border are therefore shorter on average.
        const int to_x = std::clamp(x + step(random), 0, kWidth);
        const int to_y = std::clamp(y + step(random), 0, kHeight);
        segments.push_back({VL_DCI_Point{x, y, 0}, VL_DCI_Point{to_x, to_y, 0}});
    }
    return segments;
}

/// How many pixels were drawn, so that both sides can be seen to draw alike.
struct Timed {
    double milliseconds;
    long long lit;
};

// Converts the segments before the timing starts, so only the painter's work is measured, then
// counts the pixels that are no longer black.
Timed painterTime(const std::vector<Segment>& segments) {
    std::vector<QLine> lines;
    lines.reserve(segments.size());
    for (const Segment& s : segments) {
        // The stack's y runs upwards and QImage's rows run downwards. Without the flip the two
        // pictures would be mirrored: y = 0 lands in row 900 and y = 900 in row 0.
        lines.emplace_back(s[0].x, kHeight - s[0].y, s[1].x, kHeight - s[1].y);
    }
    QImage image(kWidth + 1, kHeight + 1, QImage::Format_RGB32);
    const double taken = timing::painterLinesTime(lines, image, kRounds);
    const QRgb black = QColor(Qt::black).rgb();
    long long lit = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) lit += image.pixel(x, y) != black;
    }
    return {taken, lit};
}

// Builds the stack over a black window of the painter's image size, draws the segments in white,
// and returns the best time of kRounds pictures with the count of lit pixels.
Timed stackTime(const std::vector<Segment>& segments) {
    canvas::ImageSurface window(canvas::Image(kWidth + 1, kHeight + 1, canvas::kBlack),
                                canvas::SurfaceKind::Window);
    VL_Renderer top;
    for (const char* file : kModules) {
        const VL_Pointer<VL_Module> module = new VL_Module(file);
        // Each new renderer is put on the one made before it, so top ends as the last entry of
        // kModules. The first is created over an empty handle.
        top = VD_Create_Renderer(module.data, top);
        // A negative time cannot come from a measurement, so main reads it as a module that failed
        // to load.
        if (!top) return {-1, 0};
    }
    VelithConnect(top, &window, &window);
    VelithEstablish(top);
    VL_Rendition rendition(top);
    rendition.set_color({255, 255, 255});
    rendition.set_background_color({0, 0, 0});

    // The update belongs to the timed picture: a buffering module may hold lines back until then,
    // and leaving it out would not count that work. Clearing first makes each round start from the
    // same picture.
    const auto drawPicture = [&] {
        VelithBeginPicture(top);
        top->call(VL_Action_Index::clear_drawing_buffer, &rendition);
        for (const Segment& segment : segments) {
            // One call for each segment, two points at a time, where the painter gets all lines at
            // once. This per-call cost is part of what is compared.
            top->call(VL_Action_Index::draw_2di_polyline, &rendition, 2, segment.data());
        }
        VelithUpdate(top);
        VelithEndPicture(top);
    };
    const double taken = timing::bestMillisecondsOf(kRounds, drawPicture, timing::wallSeconds);
    VelithDestroyStack(top);

    // The window is a local of this function, so its image can still be read after the stack is
    // gone.
    long long lit = 0;
    const canvas::Image& image = window.image();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) lit += image.at(x, y) != canvas::kBlack;
    }
    return {taken, lit};
}

}  // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : kDefaultLineCount;
    const std::vector<Segment> segments = randomSegments(count);

    const Timed painter = painterTime(segments);
    const Timed stack = stackTime(segments);
    // Checked before printing, because the ratio below would mean nothing with the -1 marker.
    if (stack.milliseconds < 0) {
        std::fprintf(stderr, "stack_timing: the graphics modules are missing\n");
        return 1;
    }
    std::printf("%d lines on %d x %d pixels\n", count, kWidth + 1, kHeight + 1);
    std::printf("%-34s %9.2f ms   %lld pixels lit\n", "QPainter::drawLines", painter.milliseconds,
                painter.lit);
    std::printf("%-34s %9.2f ms   %lld pixels lit   ratio %7.4f   target %g\n",
                "through the renderer stack", stack.milliseconds, stack.lit,
                stack.milliseconds / painter.milliseconds, kTarget);
    timing::benchLine("renderer stack (drawLines)", stack.milliseconds, painter.milliseconds,
                      kTarget, "ms");
    return 0;
}
