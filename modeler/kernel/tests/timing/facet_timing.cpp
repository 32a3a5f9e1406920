// Times facetting the solids of a drawing for a shaded 3D view through the modeler module, as a
// solid entity draws itself, against the kernel's bare mesher on the same shapes in a loop; and
// compares the memory that each takes at its peak. It prints each figure, its yardstick and the
// target, and fails on nothing.
//
//     facet_timing [solid count]

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "database/include/database.h"
#include "database/include/library.h"
#include "database/solids/modeler/binding.h"
#include "database/solids/modeler/entries.h"
#include "modeler/testing/recording_draw.h"
#include "platform/system/tests/timing/bench_line.h"
#include "platform/system/tests/timing/clocks.h"

// The kernel's headers come last: they define a macro named Handle.
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools.hxx>

#include "modeler/kernel/shape_data.h"

namespace {

constexpr int kDefaultSolidCount = 1'000;
constexpr int kRounds = 3;
constexpr double kSolidSize = 10;
// A shaded view of the whole grid in a window this wide asks, at the drawing's default facet
// resolution, for facets that stray from the faces by half a pixel divided by that resolution.
constexpr double kViewPixels = 1400;
constexpr double kDefaultFacetResolution = 0.5;
constexpr double kNormalTolerance = 30 * std::numbers::pi / 180;
constexpr double kTimeTarget = 2;
constexpr double kMemoryTarget = 2;
constexpr double kBytesPerKilobyte = 1024;

int gridSide(int count) {
    return static_cast<int>(std::ceil(std::sqrt(count)));
}

double defaultDeviation(int count) {
    const double width = gridSide(count) * 2 * kSolidSize;
    return width / kViewPixels / 2 / kDefaultFacetResolution;
}

/// Boxes, cylinders and spheres in a square grid, in turn.
std::vector<kxil::BODY*> makeSolids(int count) {
    std::vector<kxil::BODY*> bodies;
    const int side = gridSide(count);
    for (int i = 0; i < count; ++i) {
        const double x = (i % side) * 2 * kSolidSize;
        const double y = (i / side) * 2 * kSolidSize;
        const double r = kSolidSize / 2;
        kxil::BODY* body = nullptr;
        switch (i % 3) {
            case 0:
                kxil::api_make_cuboid({x, y, 0}, {x + kSolidSize, y + kSolidSize, kSolidSize},
                                      body);
                break;
            case 1:
                kxil::api_make_cylinder({x + r, y + r, 0}, r, kSolidSize, body);
                break;
            default:
                kxil::api_make_sphere({x + r, y + r, r}, r, body);
                break;
        }
        bodies.push_back(body);
    }
    return bodies;
}

/// A line of the process's status, such as its resident memory, in kilobytes.
double statusKilobytes(const char* name) {
    std::ifstream status("/proc/self/status");
    const std::string prefix = std::string(name) + ":";
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with(prefix)) return std::atof(line.c_str() + prefix.size());
    }
    return 0;
}

/// The resident memory at its peak since the last reset, and now.
double peakKilobytes() {
    return statusKilobytes("VmHWM");
}

double residentKilobytes() {
    return statusKilobytes("VmRSS");
}

void resetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

void cleanAll(const std::vector<kxil::BODY*>& bodies) {
    for (kxil::BODY* body : bodies) BRepTools::Clean(body->data().shape);
}

/// The module's display caches of the solids, as their entities hold them.
struct Displays {
    std::vector<void*> caches;
    std::vector<void*> maps;

    explicit Displays(size_t count) {
        for (size_t i = 0; i < count; ++i) {
            caches.push_back(KxModeler::newCache(nullptr));
            maps.push_back(KxModeler::newMap(nullptr));
        }
    }
    ~Displays() {
        for (void*& cache : caches) KxModeler::deleteCache(cache);
        for (void*& map : maps) KxModeler::deleteMap(map);
    }
};

void drawShaded(const std::vector<kxil::BODY*>& bodies, Displays& displays, double deviation) {
    solids::RecordingDraw draw;
    draw.kind = kRegenHideOrShade;
    draw.chord = deviation;
    for (size_t i = 0; i < bodies.size(); ++i) {
        draw.recorded = {};
        KxModeler::draw(bodies[i], &draw, 1, displays.caches[i], displays.maps[i]);
    }
}

void meshBare(const std::vector<kxil::BODY*>& bodies, double deviation) {
    for (kxil::BODY* body : bodies)
        BRepMesh_IncrementalMesh(body->data().shape, deviation, false, kNormalTolerance, false);
}

}  // namespace

int main(int count, char** arguments) {
    const int solidCount = count > 1 ? std::atoi(arguments[1]) : kDefaultSolidCount;
    kxdbStartUp();
    {
        KxDbDatabase db;
        if (!kxdbIsModelerAvailable()) {
            std::fputs("facet_timing: the modeler cannot be loaded\n", stderr);
            return 1;
        }
        const std::vector<kxil::BODY*> bodies = makeSolids(solidCount);
        const double deviation = defaultDeviation(solidCount);

        cleanAll(bodies);
        resetPeak();
        double before = residentKilobytes();
        meshBare(bodies, deviation);
        const double bareMemory = peakKilobytes() - before;
        const double bareSeconds = timing::bestSecondsOf(
            kRounds, [&] { meshBare(bodies, deviation); }, timing::processSeconds,
            [&] { cleanAll(bodies); });

        cleanAll(bodies);
        resetPeak();
        before = residentKilobytes();
        double moduleMemory = 0;
        {
            Displays displays(bodies.size());
            drawShaded(bodies, displays, deviation);
            moduleMemory = peakKilobytes() - before;
        }
        double moduleSeconds = 1e300;
        for (int round = 0; round < kRounds; ++round) {
            cleanAll(bodies);
            Displays displays(bodies.size());
            moduleSeconds = std::min(
                moduleSeconds, timing::secondsOf([&] { drawShaded(bodies, displays, deviation); },
                                                 timing::processSeconds));
        }

        const std::string what = std::to_string(solidCount) + " solids";
        std::printf(
            "%s: facetted for a shaded view %.3f s, bare mesher %.3f s; memory %.0f kB "
            "and %.0f kB\n",
            what.c_str(), moduleSeconds, bareSeconds, moduleMemory, bareMemory);
        timing::benchLine(("facet " + what + " for a shaded view (bare mesher)").c_str(),
                          moduleSeconds, bareSeconds, kTimeTarget, "s");
        timing::benchLine(("peak memory, facets of " + what + " (bare mesher)").c_str(),
                          moduleMemory / kBytesPerKilobyte, bareMemory / kBytesPerKilobyte,
                          kMemoryTarget, "MB");
        for (kxil::BODY* body : bodies) kxil::api_del_entity(body);
    }
    kxdbShutDown();
    return 0;
}
