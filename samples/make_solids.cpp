// Writes a drawing of solids and regions, in millimetres: a row of a box, a cylinder, a cone, a
// sphere, a torus and a block with a hole, with a plate with a hole before them, seen from the
// south-west and above.

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "database/include/database.h"
#include "database/include/library.h"
#include "database/include/opened.h"
#include "database/include/region.h"
#include "database/include/solid_3d.h"
#include "database/include/symbol_tables.h"
#include "modeler/testing/solid_builder.h"

namespace {

// Lays out a few solids and a flat plate, sets the active viewport to look at them, and saves the
// result. Each shape comes from a builder as a unique_ptr and goes through add, which colours it
// and hands it to model space. A refused shape or a failed status becomes a std::runtime_error,
// which main reports with exit code 1 after closing the library down.
enum Color : uint16_t { kRed = 1, kYellow, kGreen, kCyan, kBlue, kMagenta };

constexpr double kSpacing = 60;
constexpr double kSize = 40;

void check(Ozra::ErrorStatus status) {
    if (status != Ozra::eOk) throw std::runtime_error("database status " + std::to_string(status));
}

template <class Entity>
void add(KxDbDatabase& db, std::unique_ptr<Entity> entity, Color color) {
    // Both this test and the search for model space come before the release below, so if either
    // throws, the unique_ptr still frees the entity.
    if (!entity) throw std::runtime_error("the modeler refused a solid");
    KxDbObjectId modelSpace;
    check(KxDbOpened<KxDbBlockTable>(db.blockTableId(), KxDb::kForRead)
              ->getAt("*MODEL_SPACE", modelSpace));
    KxDbOpened<Entity> opened(entity.release());
    opened->setColorIndex(color);
    check(KxDbOpened<KxDbBlockTableRecord>(modelSpace, KxDb::kForWrite)
              ->appendKxDbEntity(opened.get()));
}

void addSolids(KxDbDatabase& db) {
    // Shapes 40 wide start every 60, which leaves 20 between neighbours; adding r to a start gives
    // the centre of its place.
    const double r = kSize / 2;
    add(db, solids::box({0, 0, 0}, {kSize, kSize, kSize}), kRed);
    add(db, solids::cylinder({kSpacing + r, r, 0}, r, kSize), kYellow);
    add(db, solids::cone({2 * kSpacing + r, r, 0}, r, r / 4, kSize), kGreen);
    add(db, solids::sphere({3 * kSpacing + r, r, r}, r), kCyan);
    // The centre is as high as the tube is thick in radius, about 6.67, so the ring rests on the
    // ground as the sphere does.
    add(db, solids::torus({4 * kSpacing + r, r, r / 3}, r * 0.7, r / 3), kBlue);
    add(db,
        solids::blockWithHole({5 * kSpacing, 0, 0}, {5 * kSpacing + kSize, kSize, kSize / 2},
                              {5 * kSpacing + r, r, 0}, r / 2),
        kMagenta);
    // Both corners have a height of 0, so the plate is flat. Its hole is centred at (170, -75),
    // the middle of 0 to 340 and -120 to -30.
    add(db,
        solids::plate({0, -2 * kSpacing, 0}, {5 * kSpacing + kSize, -kSpacing / 2, 0},
                      {2.5 * kSpacing + r, -1.25 * kSpacing, 0}, r),
        kGreen);
}

void lookFromSouthWest(KxDbDatabase& db) {
    const double width = 5 * kSpacing + kSize;
    // The extents are worked out by hand from the layout in addSolids and must follow any change
    // there.
    check(db.setExtmin({0, -2 * kSpacing, 0}));
    check(db.setExtmax({width, kSize, kSize}));
    KxDbObjectId active;
    check(KxDbOpened<KxDbSymbolTable>(db.viewportTableId(), KxDb::kForRead)
              ->getAt("*ACTIVE", active));
    KxDbOpened<KxDbViewportTableRecord> view(active, KxDb::kForWrite);
    view->setTarget({width / 2, -kSpacing / 2, 0});
    // The direction points from the target to the viewer, hence negative x and y for the
    // south-west and positive z for above.
    view->setViewDirection({-1, -1, 1});
    view->setCenterPoint({0, 0});
    view->setHeight(width * 0.6);
    view->setWidth(width * 1.2);
}

}  // namespace

int main(int count, char** arguments) {
    if (count != 2) {
        std::fputs("usage: make_solids FILE\n", stderr);
        return 2;
    }
    constexpr std::string_view kDwgEnding = ".dwg";
    constexpr int kDecimals = 6;
    int exitCode = 0;
    kxdbStartUp();
    try {
        KxDbDatabase db;
        addSolids(db);
        lookFromSouthWest(db);
        // A name that ends in exactly .dwg, in lower case, selects that format; any other name
        // gets a DXF file with six decimals.
        if (std::string_view(arguments[1]).ends_with(kDwgEnding))
            check(db.saveAs(arguments[1]));
        else
            check(db.dxfOut(arguments[1], kDecimals));
    } catch (const std::runtime_error& error) {
        std::fprintf(stderr, "make_solids: %s\n", error.what());
        exitCode = 1;
    }
    kxdbShutDown();
    return exitCode;
}
