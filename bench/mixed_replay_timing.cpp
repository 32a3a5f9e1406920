// Times the replay of a mixed drawing's display list, as the viewer replays it for a picture after
// its first: the mixed drawing of the open's figures is written, opened, drawn once while its list
// is filled and then replayed whole, at the viewer's usual window size. It prints the best time
// of a few replays, and fails on nothing.
//
//     mixed_replay_timing [entity count] [rounds]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "bench/mixed_drawing.h"
#include "platform/canvas/image_surface.h"
#include "platform/system/paths.h"
#include "platform/system/tests/timing/bench_line.h"
#include "viewengine/bridge/tests/timing/first_picture.h"
#include "viewengine/include/tarvos.h"

namespace {

constexpr int kWidth = 786;
constexpr int kHeight = 666;
constexpr int kDefaultEntityCount = 100'000;
constexpr int kDefaultRounds = 5;

struct Opened {
    DwgRecord* dwg = nullptr;
    DevRecord* dev = nullptr;
    MapRecord* map = nullptr;
    ViewRecord* view = nullptr;
};

/// The best time in milliseconds of a full replay, with the list filled once before.
double replayTime(const Opened& opened, int rounds) {
    Rect2 window{};
    mapGetWindow(opened.map, &window);
    double best = 0;
    for (int round = 0; round < rounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        VelithDLZoomWindow(opened.view, &window);
        VelithDLDraw(opened.view);
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        if (round == 0 || took.count() < best) best = took.count();
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : kDefaultEntityCount;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : kDefaultRounds;
    dwgSetModuleFileDir((platform::programFolder() + "/").c_str());
    dwgInit();

    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / "mixed_replay_timing.dxf";
    if (!bench::writeMixedDrawing(path.string(), count)) {
        std::fprintf(stderr, "mixed_replay_timing: the database did not make the drawing\n");
        return 1;
    }
    Opened opened;
    opened.dwg = dxfLoad(path.c_str(), nullptr, 0);
    std::filesystem::remove(path);
    canvas::ImageSurface surface{canvas::Image(kWidth + 1, kHeight + 1)};
    const VelithDevLocal local{&surface, &surface, &surface, {0, 0, kWidth, kHeight},
                               0,        0,        nullptr};
    opened.dev = devVelithNew(&local);
    if (!opened.dwg || !opened.dev) {
        std::fprintf(stderr, "mixed_replay_timing: the drawing or the device did not open\n");
        return 1;
    }
    dwgDrawingExtents(opened.dwg);
    opened.map = mapNew3D(nullptr, devGetMap(opened.dev));
    opened.view = viewDwgNew(opened.dwg, opened.dev, opened.map);
    viewDwgExtents(opened.view);
    timing::drawFirstPicture(opened.view, opened.dev, true);

    const double replay = replayTime(opened, rounds);
    std::printf("%d entities, %d drawables on %d x %d pixels\n", count,
                VelithDLDrawableCount(opened.view), kWidth, kHeight);
    std::printf("%-34s %9.2f ms\n", "full replay, best", replay);

    viewDwgFree(opened.view);
    mapFree(opened.map);
    devFree(opened.dev);
    dwgFree(opened.dwg);
    dwgTerm();
    return 0;
}
