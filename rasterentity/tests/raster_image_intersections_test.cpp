/*
 * Intersects a raster image's frame with lines, circles, polylines and a construction line, and
 * checks the conversion of a bulge to an arc on its own. The fixture holds one image outside the
 * database whose frame runs from (0, 0) to (10, 5) in the plane z = 0, and the expected points
 * follow from that rectangle. meet() runs the plain form of the call and returns its points, while
 * the form with a plane is called directly. Polylines are appended to the database first and
 * opened again for reading.
 */
#include "database/entities/tests/entity_fixture.h"
#include "database/include/circle.h"
#include "database/include/line.h"
#include "database/include/polyline_2d.h"
#include "database/include/polyline_3d.h"
#include "database/include/vertex_2d.h"
#include "database/include/xline.h"
#include "geometry/curves/circular_arc.h"
#include "geometry/foundation/plane.h"
#include "rasterentity/include/curve_inputs.h"
#include "rasterentity/include/raster_image.h"
#include "rasterentity/tests/started_module.h"

namespace {

class ImageIntersections : public EntityTest {
protected:
    ImageIntersections() {
        startRasterModule();
        // The boundary takes in the whole 100 by 50 pixels, so the frame is the full rectangle
        // spanned by u and v.
        KxGeVector2d size(100, 50);
        m_image.setClipBoundaryToWholeImage(size);
        m_image.setOrientation({0, 0, 0}, {10, 0, 0}, {0, 5, 0});
    }

    std::vector<KxGePoint3d> meet(const KxDbEntity& other, KxDb::Intersect kind) const {
        KxGePoint3dArray points;
        EXPECT_EQ(m_image.intersectWith(&other, kind, points), Ozra::eOk);
        return {points.begin(), points.end()};
    }

    /// A polyline in model space of vertices with their bulges.
    KxDbObjectId addPolyline(const std::vector<std::pair<KxGePoint3d, double>>& vertices,
                             bool closed) {
        auto* polyline = new KxDb2dPolyline;
        // A bulge belongs to the segment that starts at its vertex, so the last one counts only
        // when the polyline is closed.
        for (const auto& [position, bulge] : vertices)
            polyline->appendVertex(new KxDb2dVertex(position, bulge));
        if (closed) polyline->makeClosed();
        return append(polyline);
    }

    KxDbRasterImage m_image;
};

}  // namespace

TEST(CurveInputs, BulgeGivesTheArcFromStartToEnd) {
    KxGeCircArc3d half;
    // A bulge is the tangent of a quarter of the arc's angle: 1 is tan 45, hence a half circle,
    // whose radius is half the chord of 2. Start and end lie at z = 3, and the centre has to stay
    // at that height.
    ASSERT_EQ(bulgeSegmentToArc({0, 0, 3}, {2, 0, 3}, 1, {0, 0, 1}, half), Ozra::eOk);
    EXPECT_SAME_PLACE(half.center(), KxGePoint3d(1, 0, 3));
    EXPECT_NEAR(half.radius(), 1, 1e-12);
    EXPECT_SAME_PLACE(half.startPoint(), KxGePoint3d(0, 0, 3));
    EXPECT_SAME_PLACE(half.endPoint(), KxGePoint3d(2, 0, 3));
    EXPECT_SAME_PLACE(half.normal(), KxGeVector3d(0, 0, 1));

    KxGeCircArc3d clockwise;
    // A negative bulge turns the normal over instead of swapping the ends, so the arc still runs
    // from start to end. The radius is 1.25 about (1, -0.75), which puts the top at y = 0.5.
    bulgeSegmentToArc({0, 0, 0}, {2, 0, 0}, -0.5, {0, 0, 1}, clockwise);
    EXPECT_SAME_PLACE(clockwise.normal(), KxGeVector3d(0, 0, -1));
    EXPECT_SAME_PLACE(clockwise.startPoint(), KxGePoint3d(0, 0, 0));
    EXPECT_SAME_PLACE(clockwise.endPoint(), KxGePoint3d(2, 0, 0));
    // Clockwise from left to right is over the top, by half the half chord.
    const double middle = (clockwise.startAng() + clockwise.endAng()) / 2;
    EXPECT_SAME_PLACE(clockwise.evalPoint(middle), KxGePoint3d(1, 0.5, 0));
}

TEST_F(ImageIntersections, LineMeetsTheFrameOnlyWhereItReachesUnlessExtended) {
    const KxDbLine crossing({5, 2, 0}, {15, 2, 0});
    const std::vector<KxGePoint3d> onRightEdge = {{10, 2, 0}};
    EXPECT_EQ(meet(crossing, KxDb::kOnBothOperands), onRightEdge);
    const KxDbLine shortOne({5, 2, 0}, {8, 2, 0});
    EXPECT_TRUE(meet(shortOne, KxDb::kOnBothOperands).empty());
    // The image is the "this" of the call, so extending it does not help a line that ends inside
    // the frame at x = 8. Extending the line makes it cross both the left and the right edge.
    EXPECT_TRUE(meet(shortOne, KxDb::kExtendThis).empty());
    EXPECT_EQ(meet(shortOne, KxDb::kExtendArg).size(), 2u);
}

TEST_F(ImageIntersections, CircleAroundACornerCutsBothItsEdges) {
    const KxDbCircle circle({0, 0, 0}, {0, 0, 1}, 1);
    const std::vector<KxGePoint3d> points = meet(circle, KxDb::kOnBothOperands);
    ASSERT_EQ(points.size(), 2u);
    // The circle cuts the edges at (1, 0) and (0, 1). Only the distance from the corner is
    // checked, so the order of the points is left open.
    for (const KxGePoint3d& point : points) EXPECT_NEAR(point.distanceTo({0, 0, 0}), 1, 1e-9);
}

TEST_F(ImageIntersections, PolylineArcSegmentIsMetAsAnArc) {
    // From inside the frame to outside, clockwise: the arc's top, one above the chord, crosses.
    const KxDbObjectId id = addPolyline({{{8, 2, 0}, -0.5}, {{12, 2, 0}, 0}}, false);
    const std::vector<KxGePoint3d> points =
        meet(*KxDbOpened<KxDb2dPolyline>(id, KxDb::kForRead), KxDb::kOnBothOperands);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_NEAR(points[0].x, 10, 1e-9);
    // The chord itself would cross the right edge at y = 2. The arc rises by 0.5 times the half
    // chord of 2, so its top is at (10, 3), and this value tells the arc from the chord.
    EXPECT_NEAR(points[0].y, 3, 1e-9);
}

TEST_F(ImageIntersections, ClosedPolylineIsMetAlsoOnItsClosingSegment) {
    const KxDbObjectId id =
        addPolyline({{{8, 1, 0}, 0}, {{12, 1, 0}, 0}, {{12, 4, 0}, 0}, {{8, 4, 0}, 0}}, true);
    const KxDbOpened<KxDb2dPolyline> polyline(id, KxDb::kForRead);
    // The crossings are (10, 1) on the first segment and (10, 4) on the third. The segment at x =
    // 12 lies outside the frame and the one at x = 8 inside it, so neither adds a point.
    EXPECT_EQ(meet(*polyline, KxDb::kOnBothOperands).size(), 2u);
}

TEST_F(ImageIntersections, StraightPolylineAndOtherEntitiesMeetTheFrameEdges) {
    const KxDbObjectId id =
        append(new KxDb3dPolyline(KxDb::k3dSimplePoly, {{-1, 1, 0}, {5, 1, 0}, {5, 7, 0}}));
    // The first segment enters through the left edge at (0, 1) and the second leaves through the
    // top at (5, 5). The lists are compared whole, so the points must come in the order of the
    // polyline.
    const std::vector<KxGePoint3d> crossings = {{0, 1, 0}, {5, 5, 0}};
    EXPECT_EQ(meet(*KxDbOpened<KxDb3dPolyline>(id, KxDb::kForRead), KxDb::kOnBothOperands),
              crossings);

    // A construction line is no kind that the image knows: it is handed the frame's edges, and
    // its answer is the image's.
    KxDbXline line;
    line.setBasePoint({2, 2, 0});
    line.setUnitDir({1, 0, 0});
    KxGePoint3dArray points;
    // This is the frame's right edge as a line of its own. Only the status is compared with the
    // image's answer; the points are not looked at.
    KxDbLine edge({10, 0, 0}, {10, 5, 0});
    const Ozra::ErrorStatus own = line.intersectWith(&edge, KxDb::kOnBothOperands, points);
    EXPECT_EQ(m_image.intersectWith(&line, KxDb::kOnBothOperands, points), own);
}

TEST_F(ImageIntersections, PlaneFormMeetsWhatCrossesTheFrameSeenAlongTheNormal) {
    // A line above the image crosses its right edge only when seen from above.
    const KxDbLine above({5, 2, 3}, {15, 2, 3});
    KxGePoint3dArray points;
    ASSERT_EQ(m_image.intersectWith(&above, KxDb::kOnBothOperands,
                                    KxGePlane(KxGePoint3d::kOrigin, KxGeVector3d::kZAxis), points),
              Ozra::eOk);
    ASSERT_EQ(points.length(), 1);
    // The point is reported in the image's plane at z = 0, not at the line's height of 3.
    EXPECT_SAME_PLACE(points[0], KxGePoint3d(10, 2, 0));
    EXPECT_TRUE(meet(above, KxDb::kOnBothOperands).empty());
}
