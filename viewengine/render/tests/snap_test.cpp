/*
 * Checks which point a cursor snaps to, for lines, circles, faces and inserted blocks. Each test
 * adds entities to the fixture's drawing and calls snapAt, which first picks the entities near the
 * cursor and then asks for the best point among them. Picking and snapping use the fixture's view,
 * so the cursor must lie close to drawn geometry even when the point sought is far away.
 */
#include "viewengine/render/tests/test_view.h"

using namespace test;

namespace {

class Snap : public ViewTest {
protected:
    /// What the cursor snaps to at a point of the drawing.
    std::optional<Vec3> snapAt(const Vec3& cursor, SnapMode mode, const Vec3* reference = nullptr) {
        constexpr int kAperture = 10;
        constexpr int kCapacity = 8;
        SnapRequest request{};
        request.mode = mode;
        request.pickPoint = cursor;
        // The pick rectangle is built around this pixel, so the conversion has to come first.
        map3DToPix(map, &cursor, &request.cursorPixel);
        request.pickRect = tarvos::rectAround(request.cursorPixel, kAperture, kAperture);
        DwgEntId ids[kCapacity];
        int32_t viewports[kCapacity];
        const int count =
            viewPickByRect(view, PICK_TOUCHING, &request.pickRect, kCapacity, ids, viewports);
        // Any result but 1 counts as no snap and gives an empty optional.
        if (viewPickSnapByList(view, &request, reference, count, ids, viewports) != 1) return {};
        return request.snapPoint;
    }
};

auto snapsTo(const Vec3& point) {
    return testing::Optional(isAt(point));
}

TEST_F(Snap, FindsThePointsOfLines) {
    add(dwg, line({100, 100, 0}, {300, 300, 0}));
    add(dwg, line({100, 200, 0}, {200, 100, 0}));
    // The diagonals y = x and x + y = 300 cross at 150,150. The foot of the perpendicular from
    // this reference onto y = x is 250,250.
    const Vec3 reference{300, 200, 0};
    EXPECT_THAT(snapAt({153, 148, 0}, SNAP_INTERSECTION), snapsTo({150, 150, 0}));
    EXPECT_THAT(snapAt({280, 282, 0}, SNAP_ENDPOINT), snapsTo({300, 300, 0}));
    EXPECT_THAT(snapAt({280, 282, 0}, SNAP_MIDPOINT), snapsTo({200, 200, 0}));
    EXPECT_THAT(snapAt({280, 282, 0}, SNAP_NEAREST), snapsTo({281, 281, 0}));
    EXPECT_THAT(snapAt({280, 282, 0}, SNAP_PERPENDICULAR, &reference), snapsTo({250, 250, 0}));
    EXPECT_EQ(snapAt({20, 300, 0}, SNAP_ENDPOINT), std::nullopt);
}

TEST_F(Snap, FindsThePointsOfACircle) {
    add(dwg, entity(DWG_ENT_CIRCLE, [](DwgEntRecord& e) { e.circle = {{200, 200, 0}, 100}; }));
    const Vec3 reference{300, 300, 0};
    // The cursor is on the circumference, about 100 from the centre, since the circle is picked by
    // its curve.
    EXPECT_THAT(snapAt({220, 298, 0}, SNAP_CENTRE), snapsTo({200, 200, 0}));
    EXPECT_THAT(snapAt({220, 298, 0}, SNAP_QUADRANT), snapsTo({200, 300, 0}));
    // Tangents from 300,300 touch the circle at 300,200 and 200,300; the cursor is nearer the
    // first.
    EXPECT_THAT(snapAt({298, 220, 0}, SNAP_TANGENT, &reference), snapsTo({300, 200, 0}));
}

TEST_F(Snap, TakesTheEdgeOfAFaceThatWasHit) {
    add(dwg, entity(DWG_ENT_3DFACE, [](DwgEntRecord& e) {
            e.face.corners[0] = {100, 100, 0};
            e.face.corners[1] = {300, 100, 0};
            e.face.corners[2] = {300, 300, 0};
            e.face.corners[3] = {100, 300, 0};
        }));
    // The cursor is by the top edge, so only that edge's ends and middle are candidates.
    EXPECT_THAT(snapAt({250, 298, 0}, SNAP_ENDPOINT), snapsTo({300, 300, 0}));
    EXPECT_THAT(snapAt({250, 298, 0}, SNAP_MIDPOINT), snapsTo({200, 300, 0}));
    EXPECT_THAT(snapAt({102, 250, 0}, SNAP_MIDPOINT), snapsTo({100, 200, 0}));
}

TEST_F(Snap, FindsTheCentreOfAMirroredCircleInTheWorld) {
    add(dwg, entity(DWG_ENT_CIRCLE, [](DwgEntRecord& e) {
            // An extrusion along negative z mirrors x, so the centre stored at -200,200 lies at
            // 200,200 in the world.
            e.header.extrusion = {0, 0, -1};
            e.circle = {{-200, 200, 0}, 100};
        }));
    devClear(dev);
    viewDwgDraw(view);
    EXPECT_TRUE(isInked(300, 200) && isInked(100, 200));
    EXPECT_THAT(snapAt({298, 200, 0}, SNAP_CENTRE), snapsTo({200, 200, 0}));
}

TEST_F(Snap, GivesAPointInABlockInWorldCoordinates) {
    DwgEntRecord insert = insertOf(addBlock(dwg, "PART", {line({0, 0, 0}, {50, 0, 0})}));
    insert.insert.insertion = {100, 100, 0};
    insert.insert.scale = {2, 2, 2};
    add(dwg, insert);
    // The block's end at 50,0 is scaled by 2 and moved by 100,100, which gives 200,100.
    EXPECT_THAT(snapAt({190, 102, 0}, SNAP_ENDPOINT), snapsTo({200, 100, 0}));
}

}  // namespace
