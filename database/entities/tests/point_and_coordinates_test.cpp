/*
 * Checks how ECS points, arcs, scanned polylines and point symbols come out in world space, and
 * how a point entity keeps, transforms and files its properties. The free conversion, arc and scan
 * functions are called directly on small tables of input and expected output. The drawing tests
 * set the symbol mode and size on the fixture's database first, then let a point draw into a
 * recorder and compare the recorded primitives. Several cases use a downward normal, whose ECS
 * negates x and z but leaves y alone.
 */
#include <sstream>

#include "database/entities/tests/entity_fixture.h"
#include "database/include/database.h"
#include "database/include/entity_coordinates.h"
#include "database/include/entity_helpers.h"
#include "database/include/extents.h"
#include "database/include/line.h"
#include "database/include/point.h"
#include "database/include/polyline_2d.h"
#include "database/vectorize/tests/recording_draw.h"
#include "geometry/curves/circular_arc.h"
#include "geometry/foundation/scale.h"

namespace {

using namespace Ozra;
using Points = EntityTest;

KxGePoint3d worldOf(const KxGeVector3d& normal, const KxGePoint3d& ecsPoint) {
    const double in[3] = {ecsPoint.x, ecsPoint.y, ecsPoint.z};
    const double axis[3] = {normal.x, normal.y, normal.z};
    double out[3] = {};
    EXPECT_TRUE(kxdbEcs2Wcs(in, out, axis, false));
    return {out[0], out[1], out[2]};
}

TEST(EntityCoordinates, FollowTheArbitraryAxisRule) {
    // The two normals lie on either side of 1/64 = 0.015625. Y x (0.01, 0, 1) is (1, 0, -0.01),
    // close to world X, while Z x (0.02, 0, 1) is (0, 0.02, 0), world Y once normalised. A slight
    // change of tilt thus swings the x axis by about a quarter turn.
    const KxGeVector3d nearlyUp(0.01, 0, 1);
    const KxGeVector3d tilted(0.02, 0, 1);
    const struct {
        KxGeVector3d normal;
        KxGePoint3d ecs;
        KxGePoint3d world;
    } cases[] = {
        {KxGeVector3d::kZAxis, {1, 2, 3}, {1, 2, 3}},
        {{0, 0, -1}, {-1, 2, -3}, {1, 2, 3}},
        // Below 1/64 in x and y, the x axis comes from world Y, else from world Z.
        {nearlyUp,
         {1, 0, 0},
         KxGePoint3d::kOrigin + KxGeVector3d::kYAxis.crossProduct(nearlyUp).normal()},
        {tilted,
         {1, 0, 0},
         KxGePoint3d::kOrigin + KxGeVector3d::kZAxis.crossProduct(tilted).normal()},
    };
    for (const auto& [normal, ecs, world] : cases) {
        SCOPED_TRACE(testing::PrintToString(normal));
        EXPECT_SAME_PLACE(worldOf(normal, ecs), world);
        // The arrays may be the same.
        double point[3] = {world.x, world.y, world.z};
        const double axis[3] = {normal.x, normal.y, normal.z};
        // Input and output share storage here, so a conversion that wrote x before reading it for
        // y and z would fail.
        EXPECT_TRUE(kxdbWcs2Ecs(point, point, axis, true));
        EXPECT_SAME_PLACE(KxGePoint3d(point[0], point[1], point[2]), ecs);
    }
}

// A simple polyline has one height, so its elevation 7 replaces the vertex heights 4 and -2. A
// curve-fitted one keeps the height of each vertex.
TEST_F(Points, PolylineScanTakesTheElevationOfASimpleOne) {
    const KxGePoint3dArray points{{0, 0, 4}, {1, 0, -2}};
    const struct {
        KxDb::Poly2dType type;
        KxGePoint3dArray scanned;
    } cases[] = {
        {KxDb::k2dSimplePoly, {{0, 0, 7}, {1, 0, 7}}},
        {KxDb::k2dFitCurvePoly, points},
    };
    for (const auto& [type, scanned] : cases) {
        const KxDb2dPolyline polyline(type, points, 7);
        // The point already in the array must survive, which shows that scanning appends instead
        // of clearing. The bulges start empty and gain one entry per vertex.
        KxGePoint3dArray found{{9, 9, 9}};
        KxGeDoubleArray bulges;
        EXPECT_EQ(kxdbScanPline(&polyline, found, bulges), eOk);
        KxGePoint3dArray expected{{9, 9, 9}};
        for (const KxGePoint3d& point : scanned) expected.append(point);
        EXPECT_EQ(found, expected);
        EXPECT_EQ(bulges.length(), 2);
    }
    KxGePoint3dArray none;
    KxGeDoubleArray bulges;
    // The temporary polyline lives until the end of the full expression, so the raw pointer stays
    // valid during the scan.
    EXPECT_EQ(kxdbScanPline(std::make_unique<KxDb2dPolyline>().get(), none, bulges), eOk);
    EXPECT_TRUE(none.isEmpty());
}

TEST_F(Points, MadePolylinesAndCustomClasses) {
    KxDb2dPolyline* made = nullptr;
    ASSERT_EQ(kxdbMakePline(KxGePoint3dArray(), made), eOk);
    // The polyline comes back through a raw pointer that the caller has to delete. The assertion
    // above returns early on failure, so the owner is built after a successful call.
    const std::unique_ptr<KxDb2dPolyline> empty(made);
    EXPECT_EQ(empty->normal(), KxGeVector3d::kZAxis);
    KxGePoint3dArray points;
    KxGeDoubleArray bulges;
    kxdbScanPline(empty.get(), points, bulges);
    EXPECT_TRUE(points.isEmpty());

    EXPECT_FALSE(kxdbIsCustomObject(KxDbObjectId()));
    EXPECT_FALSE(kxdbIsCustomObject(append(new KxDbLine({0, 0, 0}, {1, 0, 0}))));
}

// Each row lacks one thing: the height is 0, the end lies straight above the start along the
// normal and leaves no chord in the plane, or the normal has no direction.
TEST(EntityCoordinates, ArcNeedsAHeightAChordAndANormal) {
    const struct {
        KxGePoint3d end;
        double height;
        KxGeVector3d normal;
    } cases[] = {
        {{10, 0, 0}, 0, KxGeVector3d::kZAxis},
        {{0, 0, 5}, 2, KxGeVector3d::kZAxis},
        {{10, 0, 0}, 2, {0, 0, 0}},
    };
    for (const auto& [end, height, normal] : cases) {
        KxGeCircArc3d arc;
        EXPECT_EQ(kxdbMakeArc({0, 0, 0}, end, height, normal, arc), eDegenerateGeometry);
    }
    KxGeCircArc3d arc;
    ASSERT_EQ(kxdbMakeArc({0, 0, 0}, {10, 0, 0}, 5, {0, 0, -1}, arc), eOk);
    // The points are in the coordinate system of the normal, whose x axis is world -X.
    EXPECT_SAME_PLACE(arc.endPoint(), KxGePoint3d(-10, 0, 0));
    // A height of 5 over a chord of 10 is a half circle of radius 5 about (-5, 0, 0). It runs
    // counterclockwise about its normal, so seen from above it goes clockwise through (-5, -5, 0).
    EXPECT_TRUE(arc.isOn(KxGePoint3d(-5, -5, 0)));
}

/// The offsets from the point of the ends of each line that a point draws in its viewport.
std::string symbolOf(const test::RecordingViewportDraw& draw, const KxGePoint3d& center) {
    // The result is compared as text, so expected strings must match the stream's default number
    // format, and numbers such as a radius follow the points: "circle (0,0,0) 0.125;".
    std::ostringstream out;
    for (const test::Primitive& primitive : draw.primitives) {
        out << primitive.kind;
        for (const KxGePoint3d& point : primitive.points) {
            const KxGeVector3d offset = point - center;
            out << " (" << offset.x << "," << offset.y << "," << offset.z << ")";
        }
        for (const double number : primitive.numbers) out << " " << number;
        out << ";";
    }
    return out.str();
}

// Modes add up: 34 is 32 + 2, a circle with a plus, and 65 is 64 + 1, a square round nothing. With
// a set size of 0.25 the plus reaches 0.25 each way and the circle has half that as its radius.
// With a share, the plus is as wide as the share itself: 10 % of 100 is 10, so each arm is 5.
TEST_F(Points, ViewportSymbolFollowsTheModeAndSize) {
    const KxGePoint3d center(1, 2, 3);
    const struct {
        int16_t pdmode;
        double pdsize;
        std::string symbol;
    } cases[] = {
        {34, 0.25,
         "circle (0,0,0) 0.125;polyline (-0.25,0,0) (0.25,0,0);polyline (0,-0.25,0) (0,0.25,0);"},
        {65, 2, "polyline (-1,-1,0) (-1,1,0) (1,1,0) (1,-1,0) (-1,-1,0);"},
        {1, 2, ""},
        {0, 2, "polyline (0,0,0) (0,0,0);"},
        {4, 2, "polyline (0,0,0) (0,1,0);"},
        // A share of the viewport's height of 100: 5 % when no size is set, else the percentage.
        {2, 0, "polyline (-2.5,0,0) (2.5,0,0);polyline (0,-2.5,0) (0,2.5,0);"},
        {2, -10, "polyline (-5,0,0) (5,0,0);polyline (0,-5,0) (0,5,0);"},
    };
    for (const auto& [pdmode, pdsize, symbol] : cases) {
        SCOPED_TRACE(pdmode);
        db.setPdmode(pdmode);
        db.setPdsize(pdsize);
        KxDbPoint point(center);
        test::RecordingViewportDraw draw;
        point.viewportDraw(&draw);
        EXPECT_EQ(symbolOf(draw, center), symbol);
    }
}

TEST_F(Points, ViewportCrossIsDrawnAtThePointsHeight) {
    db.setPdmode(3);
    db.setPdsize(1);
    KxDbPoint point({1, 2, 3});
    point.setThickness(2);
    test::RecordingViewportDraw draw;
    point.viewportDraw(&draw);
    ASSERT_EQ(draw.kinds(), "polyline polyline");
    // This differs from the square root of one half, about 0.707107, in the fifth decimal, so the
    // two are not interchangeable in a close comparison.
    constexpr double kReach = 0.7071635669330316;
    EXPECT_SAME_PLACE(draw.primitives[1].points[0], KxGePoint3d(1 - kReach, 2 + kReach, 3));
    EXPECT_SAME_PLACE(draw.primitives[1].points[1], KxGePoint3d(1 + kReach, 2 - kReach, 3));
    // Thickness travels as a trait of the stroke; the stroke's own points stay at z = 3.
    EXPECT_EQ(draw.primitives[0].traits.thickness, 2);
    EXPECT_EQ(draw.primitives[0].traits.linetype,
              db.imp()->header().standardRecords().continuousLinetype);
}

// With the normal along world Z the rotation of 0.5 has no effect on the symbol. With the downward
// normal the arm turns by -0.5 within the ECS, then x is negated: about (-0.878, -0.479, 0).
TEST_F(Points, ViewportSymbolTurnsOnlyOutOfThePlan) {
    db.setPdmode(2);
    db.setPdsize(1);
    const double turn = 0.5;
    for (const KxGeVector3d& normal : {KxGeVector3d::kZAxis, KxGeVector3d(0, 0, -1)}) {
        SCOPED_TRACE(testing::PrintToString(normal));
        KxDbPoint point({1, 2, 3});
        point.setNormal(normal);
        point.setEcsRotation(turn);
        test::RecordingViewportDraw draw;
        point.viewportDraw(&draw);
        ASSERT_EQ(draw.kinds(), "polyline polyline");
        // The ECS of the downward normal has world -X for its x axis.
        const KxGeVector3d arm = normal == KxGeVector3d::kZAxis
                                     ? KxGeVector3d(1, 0, 0)
                                     : KxGeVector3d(-std::cos(-turn), std::sin(-turn), 0);
        EXPECT_SAME_PLACE(draw.primitives[0].points[1], KxGePoint3d(1, 2, 3) + arm);
        // A transform pushed for the turned symbol must be popped again, or it would apply to
        // whatever is drawn next.
        EXPECT_EQ(draw.sink.transforms.depth(), 0u);
    }
}

// A refused normal leaves the old one in place, and an accepted one is stored at its given length,
// not normalised.
TEST_F(Points, NormalMustHaveALength) {
    KxDbPoint point({1, 2, 3});
    EXPECT_EQ(point.setNormal({0, 0, 1e-6}), eDegenerateGeometry);
    EXPECT_EQ(point.normal(), KxGeVector3d::kZAxis);
    ASSERT_EQ(point.setNormal({0, 0, 2}), eOk);
    EXPECT_EQ(point.normal(), KxGeVector3d(0, 0, 2));
}

TEST_F(Points, TransformScalesAThicknessThatIsThere) {
    for (const double thickness : {1.5, 1e-11}) {
        KxDbPoint point({1, 2, 3});
        point.setThickness(thickness);
        point.setEcsRotation(0.5);
        // The refused scale must not touch the point: had y been doubled here, the next scale
        // would give 8 instead of 4.
        EXPECT_EQ(point.transformBy(KxGeScale3d(1, 2, 1)), eCannotScaleNonUniformly);
        ASSERT_EQ(point.transformBy(KxGeScale3d(2)), eOk);
        // A thickness of 1e-11 counts as none and stays as it is, while 1.5 becomes 3.
        EXPECT_EQ(point.thickness(), thickness > 1 ? 2 * thickness : thickness);
        EXPECT_EQ(point.position(), KxGePoint3d(2, 4, 6));
        EXPECT_EQ(point.ecsRotation(), 0.5);
    }
}

TEST_F(Points, ExtentsReachAlongTheThickness) {
    KxDbPoint point({1, 2, 3});
    KxDbExtents extents;
    ASSERT_EQ(point.getGeomExtents(extents), eOk);
    EXPECT_EQ(extents.maxPoint(), KxGePoint3d(1, 2, 3));
    point.setThickness(4);
    // The extents are reused, and thickness 4 along the default normal lifts the top from z = 3 to
    // 7.
    ASSERT_EQ(point.getGeomExtents(extents), eOk);
    EXPECT_EQ(extents.minPoint(), KxGePoint3d(1, 2, 3));
    EXPECT_EQ(extents.maxPoint(), KxGePoint3d(1, 2, 7));
}

TEST_F(Points, GroupsLeaveOutWhatIsAtItsDefault) {
    const KxDbObjectId id = append(new KxDbPoint({1, 2, 3}));
    EXPECT_EQ(groupsOf(*KxDbOpened<>(id, KxDb::kForRead)),
              entityGroups({{100, "KxDbPoint"}, {10, KxGePoint3d(1, 2, 3)}}));
    // Groups that were not written must read back as their defaults.
    roundTrip<KxDbPoint>(id, [](const KxDbPoint& read) { EXPECT_EQ(read.thickness(), 0); });

    KxDbPoint* tilted = new KxDbPoint({1, 2, 3});
    tilted->setThickness(-2);
    tilted->setNormal({0, 1, 0});
    tilted->setEcsRotation(0.25);
    roundTrip(tilted, [](const KxDbPoint& read) {
        EXPECT_EQ(read.thickness(), -2);
        EXPECT_EQ(read.normal(), KxGeVector3d::kYAxis);
        EXPECT_NEAR(read.ecsRotation(), 0.25, 1e-12);
    });
}

}  // namespace
