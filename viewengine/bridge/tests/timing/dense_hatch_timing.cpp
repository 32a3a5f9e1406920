// Times the first picture of a page, 300 dots an inch on A4, of a pattern HATCH of 100 nested
// square loops whose 27 million hatch lines lie a hundredth of a pixel apart. The yardstick is a
// SOLID HATCH of the same loops: filling the area that the lines cover is the least real work
// that gives the page's picture. It also reports how far the memory of the process grew while
// the hatch was drawn. It prints each figure, its yardstick, the ratio and the target, and fails
// on nothing; an optimised build gives the figures that count.

#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "database/annotation/tests/nested_squares_hatch.h"
#include "database/core/database_impl.h"
#include "database/include/opened.h"
#include "database/include/symbol_tables.h"
#include "database/include/viewport_table.h"
#include "platform/canvas/image_surface.h"
#include "platform/system/paths.h"
#include "platform/system/tests/timing/bench_line.h"
#include "platform/system/tests/timing/clocks.h"
#include "viewengine/bridge/tests/timing/first_picture.h"
#include "viewengine/include/tarvos.h"

namespace {

/// An A4 page at 300 dots an inch.
constexpr int kWidth = 2480;
constexpr int kHeight = 3508;
constexpr int kLoops = 100;
constexpr int kRounds = 3;
constexpr int kDxfPrecision = 16;
constexpr double kTimeTarget = 2;
constexpr double kMemoryTargetMegabytes = 64;
constexpr double kKilobytesPerMegabyte = 1024;

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / kKilobytesPerMegabyte;
}

/// Writes a drawing of the nested squares as DXF, hatched with lines or solid.
bool writeSquares(const std::filesystem::path& path, bool solid) {
    KxDbDatabase db;
    {
        const KxDbOpened<KxDbBlockTableRecord> space(db.imp()->modelSpaceBlockId(),
                                                     KxDb::kForWrite);
        KxDbHatch* hatch = test::nestedSquaresHatch(kLoops);
        if (solid) hatch->setPattern(KxDbHatch::kPatternByUser, "SOLID");
        const KxDbOpened<KxDbHatch> opened(hatch);
        if (space->appendKxDbEntity(opened.get()) != Ozra::eOk) return false;
    }
    return db.updateExt() == Ozra::eOk && db.dxfOut(path.c_str(), kDxfPrecision) == Ozra::eOk;
}

struct Figures {
    double milliseconds = -1;
    double grownMegabytes = 0;
};

/// The best time of the first picture of the drawing at its extents, and the memory that the
/// first one took.
Figures firstPicture(bool solid) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / "dense_hatch_timing.dxf";
    if (!writeSquares(path, solid)) return {};
    DwgRecord* dwg = dxfLoad(path.c_str(), nullptr, 0);
    std::filesystem::remove(path);
    canvas::ImageSurface surface{canvas::Image(kWidth + 1, kHeight + 1)};
    const VelithDevLocal local{&surface, &surface, &surface, {0, 0, kWidth, kHeight},
                               0,        0,        nullptr};
    DevRecord* dev = devVelithNew(&local);
    if (!dwg || !dev) {
        std::fprintf(stderr, "dense_hatch_timing: the drawing or the device did not open\n");
        return {};
    }
    dwgDrawingExtents(dwg);
    MapRecord* map = mapNew3D(nullptr, devGetMap(dev));
    const Rect2 whole{0, 0, kWidth, kHeight};
    mapSetWindow(map, &whole);
    ViewRecord* view = viewDwgNew(dwg, dev, map);
    viewDwgExtents(view);

    Figures figures;
    const double before = peakMegabytes();
    timing::drawFirstPicture(view, dev, true);
    figures.grownMegabytes = peakMegabytes() - before;
    figures.milliseconds = timing::bestMillisecondsOf(
        kRounds, [&] { timing::drawFirstPicture(view, dev, true); }, timing::threadSeconds);

    viewDwgFree(view);
    mapFree(map);
    devFree(dev);
    dwgFree(dwg);
    return figures;
}

}  // namespace

int main() {
    dwgSetModuleFileDir((platform::programFolder() + "/").c_str());
    dwgInit();
    const Figures lines = firstPicture(false);
    const Figures solid = firstPicture(true);
    dwgTerm();
    if (lines.milliseconds < 0 || solid.milliseconds < 0) return 1;
    std::printf("on %d x %d pixels; times in milliseconds of processor time\n", kWidth, kHeight);
    timing::benchLine("page of a HATCH of 100 nested squares, 27 million lines (SOLID HATCH)",
                      lines.milliseconds, solid.milliseconds, kTimeTarget, "ms");
    timing::benchLine("memory grown drawing a page of a HATCH of 100 nested squares",
                      lines.grownMegabytes, 0, kMemoryTargetMegabytes, "MB");
    return 0;
}
