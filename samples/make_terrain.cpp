// Writes a small terrain, in metres: a polygon mesh of a square site with two hills and a hollow
// between them, seen from above and to the south-west.

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "database/include/database.h"
#include "database/include/library.h"
#include "database/include/opened.h"
#include "database/include/polygon_mesh.h"
#include "database/include/symbol_tables.h"

namespace {

// Samples a height function on a regular grid, makes one mesh of the points, points the active
// viewport at it and writes a DXF file. The ground is computed from the table of hills alone, so
// the shape is changed there, while the grid constants set its size and fineness. Failed statuses
// are thrown by check and end in main as a message and exit code 1.
constexpr int16_t kPointsPerSide = 25;
constexpr double kSpacing = 5;
// There is one space fewer than there are points: 24 spaces of 5 make 120.
constexpr double kSide = kSpacing * (kPointsPerSide - 1);

/// A rounded hill, or a hollow for a negative height.
struct Hill {
    double x;
    double y;
    double height;
    // The distance from the centre at which the height has fallen to 1/e, about 37 percent; the
    // slope runs on beyond it.
    double radius;
};

constexpr Hill kHills[] = {
    {30, 40, 18, 25},
    {85, 80, 12, 20},
    {70, 30, -6, 15},
};

void check(Ozra::ErrorStatus status) {
    if (status != Ozra::eOk) throw std::runtime_error("database status " + std::to_string(status));
}

double groundHeight(double x, double y) {
    double height = 0;
    for (const Hill& hill : kHills) {
        const double distance = std::hypot(x - hill.x, y - hill.y) / hill.radius;
        // Every hill adds its share at every point, fading smoothly with no edge. The first alone
        // gives 18 at its centre and about 6.6 at 25 from it; the hollow's negative height lowers
        // the sum.
        height += hill.height * std::exp(-distance * distance);
    }
    return height;
}

KxGePoint3dArray groundPoints() {
    KxGePoint3dArray points;
    for (int row = 0; row < kPointsPerSide; ++row) {
        // The column runs fastest, so the points come row by row, 25 at a time. Their number, 625,
        // must equal the product of the two sizes that addGround gives the mesh.
        for (int column = 0; column < kPointsPerSide; ++column) {
            const double x = column * kSpacing;
            const double y = row * kSpacing;
            points.append(KxGePoint3d(x, y, groundHeight(x, y)));
        }
    }
    return points;
}

void addGround(KxDbDatabase& db) {
    KxDbObjectId modelSpace;
    check(KxDbOpened<KxDbBlockTable>(db.blockTableId(), KxDb::kForRead)
              ->getAt("*MODEL_SPACE", modelSpace));
    KxDbOpened<KxDbPolygonMesh> ground(
        new KxDbPolygonMesh(KxDb::kSimpleMesh, kPointsPerSide, kPointsPerSide, groundPoints()));
    check(KxDbOpened<KxDbBlockTableRecord>(modelSpace, KxDb::kForWrite)
              ->appendKxDbEntity(ground.get()));
}

/// The active viewport looks at the middle of the site from the south-west and above.
void lookFromSouthWest(KxDbDatabase& db) {
    constexpr double kMargin = 10;
    // The range leaves room around the ground, which stays above -6 and peaks close to 18; deeper
    // or higher entries in kHills may need wider limits.
    constexpr double kLowest = -10;
    constexpr double kHighest = 20;
    check(db.setExtmin({-kMargin, -kMargin, kLowest}));
    check(db.setExtmax({kSide + kMargin, kSide + kMargin, kHighest}));
    KxDbObjectId active;
    check(KxDbOpened<KxDbSymbolTable>(db.viewportTableId(), KxDb::kForRead)
              ->getAt("*ACTIVE", active));
    KxDbOpened<KxDbViewportTableRecord> view(active, KxDb::kForWrite);
    view->setTarget({kSide / 2, kSide / 2, 0});
    view->setViewDirection({-1, -1, 1});
    view->setCenterPoint({0, 0});
    // Seen along its diagonal, the site is about 170 across, which fits the width of 216 set
    // below.
    view->setHeight(kSide * 1.2);
    view->setWidth(kSide * 1.8);
}

}  // namespace

int main(int count, char** arguments) {
    if (count != 2) {
        std::fputs("usage: make_terrain FILE\n", stderr);
        return 2;
    }
    int exitCode = 0;
    kxdbStartUp();
    try {
        // Declared inside the try block, so that the database is gone before the library shuts
        // down, even after an exception.
        KxDbDatabase db;
        addGround(db);
        lookFromSouthWest(db);
        constexpr int kDecimals = 6;
        check(db.dxfOut(arguments[1], kDecimals));
    } catch (const std::runtime_error& error) {
        std::fprintf(stderr, "make_terrain: %s\n", error.what());
        exitCode = 1;
    }
    kxdbShutDown();
    return exitCode;
}
