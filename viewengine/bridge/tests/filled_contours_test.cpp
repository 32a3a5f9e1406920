// A solid hatch with islands goes to the display-list device as one figure of contours, which
// leaves its islands open on the screen, in the list's replay and to a pick.

#include <memory>
#include <vector>

#include "database/core/database_impl.h"
#include "database/include/hatch.h"
#include "database/include/opened.h"
#include "database/include/symbol_tables.h"
#include "platform/canvas/image_surface.h"
#include "viewengine/bridge/tests/bridge_fixture.h"

using namespace test;

namespace {

// Also the drawing window the fixture sets, so one drawing unit covers one pixel and the probe
// points need no scaling.
constexpr int kWidth = 400;
constexpr int kHeight = 200;
constexpr int kDxfPrecision = 16;

using Outline = std::vector<KxGePoint2d>;

/// A band with two islands. The figure's way out from its first corner to the second island
/// crosses the first one.
const Outline kBand{{0, 0}, {300, 0}, {300, 100}, {0, 100}};
const Outline kTallIsland{{50, 10}, {100, 10}, {100, 90}, {50, 90}};
// The line from the band's corner (0, 0) to this outline's first point (250, 70) passes (75, 21),
// which lies inside the tall island.
const Outline kFarIsland{{250, 70}, {200, 70}, {200, 30}, {250, 30}};
// Moves the band to 50..350 by 50..150, which leaves 50 pixels of background on every side.
constexpr double kOffset = 50;

class FilledContoursTest : public testing::Test {
protected:
    FilledContoursTest() {
        dwgSetModuleFileDir((platform::programFolder() + "/").c_str());
        dwgInit();
        // One pixel more each way, because the device's rectangle counts 0 and 400 (or 200) as
        // pixels of its own.
        surface = std::make_unique<canvas::ImageSurface>(canvas::Image(kWidth + 1, kHeight + 1));
        // The device gets the bare pointer of one surface in all three places, so the surface has
        // to outlive the device.
        const VelithDevLocal local{
            surface.get(), surface.get(), surface.get(), {0, 0, kWidth, kHeight}, 0, 0, nullptr};
        dev = devVelithNew(&local);
        map = mapNew3D(nullptr, devGetMap(dev));
        const Rect2 whole{0, 0, kWidth, kHeight};
        mapSetWindow(map, &whole);
    }
    // The view goes first, since it was made from the drawing, device and map. The drawing is
    // reset by hand because members are destroyed only after this body, which would be after
    // `dwgTerm`. `view` is null if `drawBand` did not get that far.
    ~FilledContoursTest() override {
        if (view) viewDwgFree(view);
        mapFree(map);
        devFree(dev);
        dwg.reset();
        dwgTerm();
    }

    /// A drawing of the solid band, read back as the viewer reads it, drawn into the list.
    void drawBand() {
        const std::string path = folder.file("band.dxf");
        {
            KxDbDatabase db;
            KxDbOpened<KxDbBlockTableRecord> space(db.imp()->modelSpaceBlockId(), KxDb::kForWrite);
            KxDbOpened<KxDbHatch> hatch(new KxDbHatch);
            ASSERT_EQ(space->appendKxDbEntity(hatch.get()), Ozra::eOk);
            const KxGeDoubleArray noBulges;
            hatch->appendLoop(KxDbHatch::kLoopExternal, placed(kBand), noBulges);
            hatch->appendLoop(0, placed(kTallIsland), noBulges);
            hatch->appendLoop(0, placed(kFarIsland), noBulges);
            hatch->setPattern(KxDbHatch::kPatternStandard, "SOLID");
            ASSERT_EQ(hatch->evaluateHatch(), Ozra::eOk);
            // Both objects are open for writing, so they are closed before the database is written
            // out.
            hatch.close();
            space.close();
            ASSERT_EQ(db.dxfOut(path.c_str(), kDxfPrecision), Ozra::eOk);
        }
        dwg = Drawing(dxfLoad(path.c_str(), nullptr, 0));
        ASSERT_TRUE(dwg);
        view = viewDwgNew(dwg.get(), dev, map);
        ViewControl control{};
        viewGetViewControl(view, &control);
        control.fill = 1;
        viewSetViewControl(view, &control);
        // The list is populated only during this draw and marked valid after it; the replay and
        // the picks then work from what was recorded.
        VelithDLSetPopulate(view, 1);
        VelithDLSetValid(view, 0);
        ASSERT_EQ(viewDwgDraw(view), DWG_OK);
        VelithDLSetValid(view, 1);
        VelithDLSetPopulate(view, 0);
    }

    static KxGePoint2dArray placed(const Outline& outline) {
        KxGePoint2dArray points;
        for (const KxGePoint2d& point : outline)
            points.append({point.x + kOffset, point.y + kOffset});
        // Repeats the first corner to close the loop, so four corners give five points. The
        // outline must not be empty.
        points.append(points.first());
        return points;
    }

    /// The pixel of a point of the band, before it was placed.
    canvas::Color pixelAt(double x, double y) const {
        // Rows count downwards while y counts upwards: (75, 21) is read at column 125, row 129.
        return surface->image().at(int(x + kOffset), int(kHeight - (y + kOffset)));
    }

    int picksAt(double x, double y) const {
        constexpr double kHalfSide = 1;
        const double column = x + kOffset;
        const double row = kHeight - (y + kOffset);
        const Rect2 around{column - kHalfSide, row - kHalfSide, column + kHalfSide,
                           row + kHalfSide};
        // Room for two ids, so that a second hit could show in the count where one is expected.
        DwgEntId ids[2];
        int32_t viewports[2];
        return devVelithPickRectFromDL(dev, &around, 2, ids, viewports);
    }

    ScratchFolder folder;
    std::unique_ptr<canvas::ImageSurface> surface;
    DevRecord* dev = nullptr;
    MapRecord* map = nullptr;
    Drawing dwg;
    ViewRecord* view = nullptr;
};

TEST_F(FilledContoursTest, ABandWithIslandsIsOneDrawableThatLeavesTheIslandsOpen) {
    drawBand();
    EXPECT_EQ(VelithDLDrawableCount(view), 1);
    // The corner pixel lies outside the band, which starts 50 pixels in.
    const canvas::Color background = surface->image().at(0, 0);
    const struct {
        double x, y;
        bool isFilled;
    } places[] = {
        {25, 50, true},   {150, 50, true}, {275, 50, true},   {75, 50, false},
        {225, 50, false}, {75, 21, false}, {150, 120, false},
    };
    // A copy, because the replay draws on the same surface.
    const canvas::Image first = surface->image().copy(surface->image().bounds());
    for (const auto& [x, y, isFilled] : places) {
        EXPECT_EQ(pixelAt(x, y) != background, isFilled) << x << ", " << y;
    }

    VelithDLDraw(view);
    for (int row = 0; row <= kHeight; ++row) {
        for (int column = 0; column <= kWidth; ++column) {
            ASSERT_EQ(surface->image().at(column, row), first.at(column, row))
                << column << ", " << row;
        }
    }
    for (const auto& [x, y, isFilled] : places) {
        EXPECT_EQ(picksAt(x, y), isFilled ? 1 : 0) << x << ", " << y;
    }
}

}  // namespace
