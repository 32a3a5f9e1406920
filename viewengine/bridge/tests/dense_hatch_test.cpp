// A hatch whose lines lie closer than the device's pixels fills the display list with the area
// that they cover, not with the lines; one whose lines lie apart still files each line.

#include <chrono>

#include "database/annotation/tests/nested_squares_hatch.h"
#include "database/core/database_impl.h"
#include "database/include/opened.h"
#include "database/include/symbol_tables.h"
#include "platform/canvas/image_surface.h"
#include "viewengine/bridge/tests/bridge_fixture.h"

using namespace test;

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kDxfPrecision = 16;

class DenseHatchTest : public testing::Test {
protected:
    DenseHatchTest() {
        dwgSetModuleFileDir((platform::programFolder() + "/").c_str());
        dwgInit();
    }
    ~DenseHatchTest() override { dwgTerm(); }

    /// A drawing of one hatch of nested squares, read back as the viewer reads it.
    Drawing nestedSquares(int loops, double spacing) const {
        const std::string path = folder.file("squares.dxf");
        {
            KxDbDatabase db;
            {
                const KxDbOpened<KxDbBlockTableRecord> space(db.imp()->modelSpaceBlockId(),
                                                             KxDb::kForWrite);
                const KxDbOpened<KxDbHatch> hatch(nestedSquaresHatch(loops, spacing));
                EXPECT_EQ(space->appendKxDbEntity(hatch.get()), Ozra::eOk);
            }
            EXPECT_EQ(db.updateExt(), Ozra::eOk);
            EXPECT_EQ(db.dxfOut(path.c_str(), kDxfPrecision), Ozra::eOk);
        }
        DwgRecord* dwg = dxfLoad(path.c_str(), nullptr, 0);
        if (dwg) dwgDrawingExtents(dwg);
        return Drawing(dwg);
    }

    /// The drawables that the display list holds after the drawing's first picture at its
    /// extents, and how long that picture took.
    int drawablesOf(const Drawing& dwg, double& seconds) const {
        canvas::ImageSurface surface{canvas::Image(kWidth + 1, kHeight + 1)};
        const VelithDevLocal local{&surface, &surface, &surface, {0, 0, kWidth, kHeight},
                                   0,        0,        nullptr};
        DevRecord* dev = devVelithNew(&local);
        EXPECT_TRUE(dev);
        if (!dev) return -1;
        MapRecord* map = mapNew3D(nullptr, devGetMap(dev));
        const Rect2 whole{0, 0, kWidth, kHeight};
        mapSetWindow(map, &whole);
        ViewRecord* view = viewDwgNew(dwg.get(), dev, map);
        EXPECT_EQ(viewDwgExtents(view), DWG_OK);
        const auto start = std::chrono::steady_clock::now();
        VelithDLSetPopulate(view, 1);
        VelithDLSetValid(view, 0);
        EXPECT_EQ(viewDwgDraw(view), DWG_OK);
        VelithDLSetValid(view, 1);
        VelithDLSetPopulate(view, 0);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const int drawables = VelithDLDrawableCount(view);
        viewDwgFree(view);
        mapFree(map);
        devFree(dev);
        return drawables;
    }

    ScratchFolder folder;
};

TEST_F(DenseHatchTest, AThousandIslandsFileTheirAreaAtOnce) {
    // Some 140 million hatch lines, a thousandth of a pixel apart.
    constexpr double kMostSeconds = 20;
    const Drawing dwg = nestedSquares(kMostNestedLoops, kNestedHatchSpacing);
    ASSERT_TRUE(dwg);
    double seconds = 0;
    const int drawables = drawablesOf(dwg, seconds);
    EXPECT_GT(drawables, 0);
    // Each ring is a face of a few triangles.
    EXPECT_LE(drawables, 8 * kMostNestedLoops);
    EXPECT_LT(seconds, kMostSeconds);
}

TEST_F(DenseHatchTest, LinesThatLieApartAreFiledOneByOne) {
    // Lines some ten pixels apart, on two rings and a square in the middle.
    constexpr int kLoops = 3;
    constexpr double kSpacing = 30;
    const Drawing dwg = nestedSquares(kLoops, kSpacing);
    ASSERT_TRUE(dwg);
    KxDbHatch* made = nestedSquaresHatch(kLoops, kSpacing);
    ASSERT_EQ(made->evaluateHatch(), Ozra::eOk);
    const int lines = made->numHatchLines();
    delete made;
    double seconds = 0;
    EXPECT_GE(drawablesOf(dwg, seconds), lines);
}

}  // namespace
