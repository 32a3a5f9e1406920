/*
 * Puts lines, circles, arcs, polylines, rays, construction lines and points through filing, DXF
 * input with gaps or damage, queries and transforms. Many checks rest on pointAt, which samples a
 * curve at shares of its parameter range; the samples then serve as the measure for extents,
 * tangents and transformed curves. planarPair derives one kind of polyline from the other, so that
 * expectAlike can put the same questions to both. Entities made with new pass to the fixture or to
 * a unique_ptr.
 */
#include "database/entities/circle_impl.h"
#include "database/entities/tests/entity_fixture.h"
#include "database/entities/unbounded_line_impl.h"
#include "database/include/arc.h"
#include "database/include/circle.h"
#include "database/include/ellipse.h"
#include "database/include/entity_helpers.h"
#include "database/include/line.h"
#include "database/include/point.h"
#include "database/include/polyline.h"
#include "database/include/polyline_2d.h"
#include "database/include/ray.h"
#include "database/include/xline.h"
#include "database/vectorize/tests/recording_draw.h"
#include "geometry/curves/circular_arc.h"
#include "geometry/foundation/plane.h"
#include "geometry/foundation/scale.h"

namespace {

using namespace Ozra;
using KxGe::kHalfPi;
using KxGe::kPi;
using Curves = EntityTest;

// The length of (1, -2, 2) is 3, so this is a unit vector. It lies along no axis, so a mix-up of
// plane and world coordinates shows in the results.
const KxGeVector3d kTilted = KxGeVector3d(1, -2, 2) / 3;

// Share 0 is the start and 1 the end. On a line of length 5, whose parameters run from 0 to 5, a
// share of 0.5 asks for parameter 2.5.
KxGePoint3d pointAt(const KxDbCurve& curve, double share) {
    double start = 0;
    double end = 0;
    curve.getStartParam(start);
    curve.getEndParam(end);
    KxGePoint3d point;
    EXPECT_EQ(curve.getPointAtParam(start + share * (end - start), point), eOk);
    return point;
}

/// The planar polylines through the same points and bulges in the plane of a normal.
std::pair<std::unique_ptr<KxDb2dPolyline>, std::unique_ptr<KxDbPolyline>> planarPair(
    const KxGeVector3d& normal) {
    const KxGePoint3dArray points{{0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {-3, 8, 0}};
    // A bulge is the tangent of a quarter of the arc's angle, and its sign gives the direction. So
    // 1.7 is an arc of about 238 degrees, more than half a turn, 0 is a straight segment and -0.4
    // bends the other way.
    const KxGeDoubleArray bulges{1.7, 0, -0.4, 0.2};
    auto heavy =
        std::make_unique<KxDb2dPolyline>(KxDb::k2dSimplePoly, points, 2, true, 0, 0, &bulges);
    heavy->setNormal(normal);
    auto light = std::make_unique<KxDbPolyline>();
    // heavy still owns the polyline and is returned below, so the conversion must neither delete
    // it nor take it over.
    KxDbEntity* source = heavy.get();
    EXPECT_EQ(light->convertFrom(source, false), eOk);
    return {std::move(heavy), std::move(light)};
}

// Curves with both a start and an end parameter, which pointAt divides into shares.
std::vector<std::unique_ptr<KxDbCurve>> sampleCurves() {
    auto [heavy, light] = planarPair(kTilted);
    std::vector<std::unique_ptr<KxDbCurve>> curves;
    curves.push_back(std::move(heavy));
    curves.push_back(std::move(light));
    curves.emplace_back(new KxDbLine({1, 2, 3}, {4, -6, 8}));
    curves.emplace_back(new KxDbCircle({1, 2, 3}, kTilted, 4));
    // The start angle 5 is greater than the end angle 2, so the arc passes angle 0 and its
    // parameters run from 5 to 2 + 2 pi, about 8.28.
    curves.emplace_back(new KxDbArc({1, 2, 3}, kTilted, 4, 5, 2));
    return curves;
}

TEST_F(Curves, SurviveFiling) {
    auto* line = new KxDbLine({1, 2, 3}, {4, 5, 6});
    line->setThickness(-2);
    line->setNormal(kTilted);
    roundTrip(line, [](const KxDbLine& read) {
        EXPECT_EQ(read.endPoint(), KxGePoint3d(4, 5, 6));
        EXPECT_EQ(read.thickness(), -2);
        EXPECT_EQ(read.normal(), kTilted);
    });
    roundTrip(new KxDbArc({1, 2, 3}, kTilted, 4, -kHalfPi, 1), [](const KxDbArc& read) {
        EXPECT_EQ(read.center(), KxGePoint3d(1, 2, 3));
        // The start angle -pi/2 is stored as the same direction within one turn, 3 pi/2.
        EXPECT_DOUBLE_EQ(read.startAngle(), 3 * kHalfPi);
    });
    roundTrip(new KxDbCircle({1, 2, 3}, {0, 0, -1}, 4), [](const KxDbCircle& read) {
        // The centre is written in the system of the normal, so with (0, 0, -1) the world point
        // (1, 2, 3) comes out as (-1, 2, -3).
        EXPECT_EQ(groupsOf(read)[3], (DxfGroup{10, KxGePoint3d(-1, 2, -3)}));
    });
    auto* point = new KxDbPoint({1, 2, 3});
    point->setThickness(4);
    roundTrip(point, [](const KxDbPoint& read) { EXPECT_EQ(read.thickness(), 4); });
    auto* ray = new KxDbRay;
    // The setter divides by the length 5, so (0, 3, 4) is kept as (0, 0.6, 0.8).
    ray->setUnitDir({0, 3, 4});
    roundTrip(ray,
              [](const KxDbRay& read) { EXPECT_EQ(read.unitDir(), KxGeVector3d(0, 0.6, 0.8)); });
}

TEST_F(Curves, BadGroupsChangeNothing) {
    const DxfGroup start{10, KxGePoint3d(7, 7, 7)};
    KxDbLine line({1, 0, 0}, {2, 0, 0});
    // The start point has been read by the time the end turns out to be missing, so it must not be
    // stored before all groups are known to be good.
    EXPECT_EQ(readEntity(line, {{100, "KxDbLine"}, start}), eMissingDxfCode);
    EXPECT_EQ(readEntity(line, {{100, "KxDbLine"}, start, {40, 1.0}}), eInvalidDxfCode);
    EXPECT_EQ(line.startPoint(), KxGePoint3d(1, 0, 0));
    KxDbXline xline;
    EXPECT_EQ(readEntity(xline, {{100, "KxDbXline"}, start, {40, 1.0}}), eInvalidResBuf);
}

/// The groups of a line from its own subclass marker on.
DxfGroups lineGroups(const KxDbLine& line, bool withDefaults) {
    struct WithDefaults : DxfRecorder {
        bool includesDefaultValues() const override { return true; }
    } withDefaultsRecorder;
    DxfRecorder plainRecorder;
    // Both recorders exist for the whole function, so the reference stays valid whichever one is
    // chosen.
    DxfRecorder& recorder = withDefaults ? withDefaultsRecorder : plainRecorder;
    line.dxfOutFields(&recorder);
    // Drops the groups that come before the line's own part. Without the marker the result would
    // be empty, and the comparison would fail.
    const auto marker = std::ranges::find(recorder.groups, DxfGroup{100, "KxDbLine"});
    return DxfGroups(marker, recorder.groups.end());
}

TEST_F(Curves, LineWritesOnlyWhatIsNotADefault) {
    const DxfGroup marker{100, "KxDbLine"};
    const DxfGroup start{10, KxGePoint3d(1, 2, 3)};
    const DxfGroup end{11, KxGePoint3d(4, 5, 6)};
    const DxfGroup upright{210, KxGePoint3d(0, 0, 1)};
    KxDbLine line({1, 2, 3}, {4, 5, 6});
    // Negative zero equals zero, so it counts as the default and no group 39 is written.
    line.setThickness(-0.0);
    EXPECT_EQ(lineGroups(line, false), (DxfGroups{marker, start, end}));
    // Asking for defaults adds the normal but not the zero thickness.
    EXPECT_EQ(lineGroups(line, true), (DxfGroups{marker, start, end, upright}));
    line.setThickness(2);
    EXPECT_EQ(lineGroups(line, false), (DxfGroups{marker, {39, 2.0}, start, end}));

    // A file may give the zero vector, which stays what it is.
    ASSERT_EQ(readEntity(line, {marker, start, end, {210, KxGePoint3d(0, 0, 0)}}), eOk);
    EXPECT_EQ(line.normal(), KxGeVector3d(0, 0, 0));
    // The groups had no thickness, so reading puts the default 0 in place of the earlier 2.
    EXPECT_EQ(line.thickness(), 0);
    // The setter is stricter than the DXF reader: it refuses a vector this short, and the zero
    // vector from the file stays.
    EXPECT_EQ(line.setNormal({0, 0, 1e-6}), eDegenerateGeometry);
    EXPECT_EQ(line.normal(), KxGeVector3d(0, 0, 0));
}

TEST_F(Curves, QueriesAgreeWithEachOther) {
    for (const auto& curve : sampleCurves()) {
        SCOPED_TRACE(curve->isA()->name());
        KxDbExtents sampled;
        // Sampling can miss an extreme point slightly. On the circle of radius 4 the steps are 2
        // pi / 4000, so the error is about 1e-6, well under the tolerance.
        for (int i = 0; i <= 4000; ++i) sampled.addPoint(pointAt(*curve, i / 4000.0));
        KxDbExtents extents;
        ASSERT_EQ(curve->getGeomExtents(extents), eOk);
        EXPECT_LT(extents.minPoint().distanceTo(sampled.minPoint()), 1e-3);
        EXPECT_LT(extents.maxPoint().distanceTo(sampled.maxPoint()), 1e-3);

        // Share 1 is left out because the tangent check looks a little further along, which would
        // pass the end. On a closed curve the end is also the start, so its distance would be
        // ambiguous.
        for (const double share : {0.0, 0.1, 0.4, 0.6, 0.9}) {
            const KxGePoint3d point = pointAt(*curve, share);
            double distance = 0;
            KxGePoint3d found;
            KxGeVector3d tangent;
            ASSERT_EQ(curve->getDistAtPoint(point, distance), eOk);
            ASSERT_EQ(curve->getPointAtDist(distance, found), eOk);
            EXPECT_SAME_PLACE(found, point);
            ASSERT_EQ(curve->getFirstDeriv(point, tangent), eOk);
            // The reference direction is the short chord to a point 1e-5 of the range further on.
            // On the circle it differs from the tangent by about 3e-5, so 1e-3 leaves room.
            EXPECT_LT(tangent.angleTo(pointAt(*curve, share + 1e-5) - point), 1e-3);
        }
    }
}

// Returns void because the ASSERT macros need that. A failed one ends only this call, and the
// caller goes on to the next normal.
void expectAlike(const KxDbCurve& heavy, const KxDbCurve& light) {
    double heavyEnd = 0;
    double lightEnd = 0;
    ASSERT_EQ(heavy.getEndParam(heavyEnd), eOk);
    ASSERT_EQ(light.getEndParam(lightEnd), eOk);
    ASSERT_EQ(heavyEnd, lightEnd);

    // Steps of 0.25 are exact in binary, so the sum gathers no rounding error and the loop also
    // reaches whole parameters.
    for (double param = 0; param <= heavyEnd; param += 0.25) {
        SCOPED_TRACE(param);
        KxGePoint3d heavyPoint;
        KxGePoint3d lightPoint;
        ASSERT_EQ(heavy.getPointAtParam(param, heavyPoint), eOk);
        ASSERT_EQ(light.getPointAtParam(param, lightPoint), eOk);
        EXPECT_SAME_PLACE(heavyPoint, lightPoint);

        double heavyDistance = 0;
        double lightDistance = 0;
        ASSERT_EQ(heavy.getDistAtParam(param, heavyDistance), eOk);
        ASSERT_EQ(light.getDistAtParam(param, lightDistance), eOk);
        EXPECT_NEAR(heavyDistance, lightDistance, 1e-9);

        double foundParam = 0;
        // Turns the distance back into a parameter, so the two queries must be inverses, on arcs
        // as well as on straight segments.
        ASSERT_EQ(heavy.getParamAtDist(heavyDistance, foundParam), eOk);
        EXPECT_NEAR(foundParam, param, 1e-9);

        KxGeVector3d heavyTangent;
        KxGeVector3d lightTangent;
        ASSERT_EQ(heavy.getFirstDeriv(param, heavyTangent), eOk);
        ASSERT_EQ(light.getFirstDeriv(param, lightTangent), eOk);
        EXPECT_LT(heavyTangent.angleTo(lightTangent), 1e-6);
    }
    double heavyArea = 0;
    double lightArea = 0;
    ASSERT_EQ(heavy.getArea(heavyArea), eOk);
    ASSERT_EQ(light.getArea(lightArea), eOk);
    EXPECT_NEAR(heavyArea, lightArea, 1e-9);
    // Two areas of zero would also agree, so this makes sure that there is something to compare.
    EXPECT_GT(heavyArea, 1);
}

TEST_F(Curves, BothPlanarPolylinesAnswerAlike) {
    // The tilted normal, the one along x and the one pointing down give three different plane
    // systems for the same points and bulges.
    for (const KxGeVector3d& normal : {kTilted, KxGeVector3d(1, 0, 0), KxGeVector3d(0, 0, -1)}) {
        SCOPED_TRACE(testing::PrintToString(normal));
        const auto [heavy, light] = planarPair(normal);
        expectAlike(*heavy, *light);
    }
}

TEST_F(Curves, FollowAMirroringSimilarity) {
    // Factors of -2, 2 and 2 have one size, so circles stay circles, but the single minus sign
    // reverses handedness.
    const KxGeMatrix3d xform =
        KxGeMatrix3d::rotation(0.7, kTilted, {1, 1, 1}) * KxGeMatrix3d(KxGeScale3d(-2, 2, 2));
    for (const auto& curve : sampleCurves()) {
        SCOPED_TRACE(curve->isA()->name());
        // Taken before any transform. The refused one must leave the curve alone, or the mapped
        // samples would miss it later.
        const KxGePoint3d samples[] = {pointAt(*curve, 0.1), pointAt(*curve, 0.6)};
        EXPECT_EQ(curve->transformBy(KxGeScale3d(1, 2, 1)), eCannotScaleNonUniformly);
        ASSERT_EQ(curve->transformBy(xform), eOk);
        double param = 0;
        // A point off the curve gives an error, so eOk alone shows that the mapped sample lies on
        // it. The parameter is not compared.
        for (const KxGePoint3d& point : samples)
            EXPECT_EQ(curve->getParamAtPoint(xform * point, param), eOk);
    }
}

TEST_F(Curves, ComeBackUnderTheInverse) {
    // One negative factor makes this a mirror. Applying the inverse mirrors again, so the
    // direction of each curve comes back too, and equal shares must give equal points.
    const KxGeMatrix3d xform = KxGeMatrix3d::translation({3, -1, 2}) *
                               KxGeMatrix3d::rotation(1.1, {1, 2, -1}, {0, 4, 0}) *
                               KxGeMatrix3d(KxGeScale3d(3, -3, 3));
    for (const auto& curve : sampleCurves()) {
        SCOPED_TRACE(curve->isA()->name());
        std::vector<KxGePoint3d> before;
        for (const double share : {0.0, 0.3, 0.7, 1.0}) before.push_back(pointAt(*curve, share));
        ASSERT_EQ(curve->transformBy(xform), eOk);
        ASSERT_EQ(curve->transformBy(xform.inverse()), eOk);
        size_t i = 0;
        for (const double share : {0.0, 0.3, 0.7, 1.0}) {
            EXPECT_SAME_PLACE(pointAt(*curve, share), before[i++]) << share;
        }
    }

    // A ray is checked through its base point and direction instead of sampled shares. The
    // direction has to come back with length 1 although the matrix scales by 3.
    KxDbRay ray;
    ray.setBasePoint({1, 1, 1});
    ray.setUnitDir(kTilted);
    ASSERT_EQ(ray.transformBy(xform), eOk);
    ASSERT_EQ(ray.transformBy(xform.inverse()), eOk);
    EXPECT_SAME_PLACE(ray.basePoint(), KxGePoint3d(1, 1, 1));
    EXPECT_SAME_PLACE(ray.unitDir(), kTilted);
}

TEST_F(Curves, LineKeepsToItsSegment) {
    KxDbLine line({0, 0, 0}, {3, 4, 0});
    KxGePoint3d point;
    double param = 0;
    // The segment is 5 long and its parameter is the distance from the start, so going over by
    // 1e-7 is already refused.
    EXPECT_EQ(line.getPointAtParam(5.0000001, point), eInvalidInput);
    EXPECT_EQ(line.getParamAtPoint({1.5, 2, 1e-9}, param), eInvalidInput);
    // The point lies 1e-9 off the line and is refused, yet the parameter of the nearest point,
    // half of 5, is still handed back.
    EXPECT_EQ(param, 2.5);

    line.setThickness(-2);
    KxDbVoidPtrArray copies;
    ASSERT_EQ(kxdbGetTransformedEntities(&line, KxGeScale3d(1, 2, 3), copies), eOk);
    // The array holds plain pointers, so the copy needs an owner here.
    const std::unique_ptr<KxDbLine> copy(static_cast<KxDbLine*>(copies.first()));
    EXPECT_EQ(copy->endPoint(), KxGePoint3d(3, 8, 0));
    // The thickness is a vector (0, 0, -2) that the scale turns into (0, 0, -6); the copy is
    // expected to hold its length, 6.
    EXPECT_EQ(copy->thickness(), 6);
}

TEST_F(Curves, ArcOfEqualAnglesHasNoLengthButDrawsAFullTurn) {
    KxDbArc arc({}, 2, 1, 1);
    double end = 0;
    arc.getEndParam(end);
    // The end parameter equals the start angle 1, so the parameter range is empty, while the
    // recorded sweep below is a full turn.
    EXPECT_EQ(end, 1);
    test::RecordingDraw draw;
    arc.worldDraw(&draw);
    ASSERT_EQ(draw.kinds(), "arc");
    EXPECT_EQ(draw.primitives[0].numbers[1], 2 * kPi);
}

TEST_F(Curves, CircleParametersGoRoundOnce) {
    KxDbCircle circle({1, 2, 3}, {0, 0, -1}, 1);
    EXPECT_EQ(circle.imp<KxDbImpCircle>()->ecsCenter(), KxGePoint3d(-1, 2, -3));
    KxGePoint3d early;
    KxGePoint3d late;
    // Parameters below 0 are accepted and wrap round: -pi/2 and 3 pi/2 name the same place.
    ASSERT_EQ(circle.getPointAtParam(-kHalfPi, early), eOk);
    ASSERT_EQ(circle.getPointAtParam(3 * kHalfPi, late), eOk);
    EXPECT_SAME_PLACE(early, late);
    KxGePoint3d start;
    ASSERT_EQ(circle.getStartPoint(start), eOk);
    ASSERT_EQ(circle.getPointAtParam(2 * kPi, late), eOk);
    EXPECT_SAME_PLACE(late, start);
    double param = 0;
    ASSERT_EQ(circle.getParamAtDist(-1, param), eOk);
    // With radius 1 a distance equals an angle, so going back by 1 from the start ends at 2 pi -
    // 1.
    EXPECT_DOUBLE_EQ(param, 2 * kPi - 1);

    // A new plane keeps the centre where it was in the world.
    ASSERT_EQ(circle.setNormal(kTilted), eOk);
    EXPECT_SAME_PLACE(circle.center(), KxGePoint3d(1, 2, 3));
    EXPECT_EQ(circle.setRadius(0), eDegenerateGeometry);
    EXPECT_EQ(circle.radius(), 1);
}

TEST_F(Curves, CircleFromAFileKeepsItsRadiusAndCopiesUnevenlyAsAnEllipse) {
    KxDbCircle circle({}, KxGeVector3d::kZAxis, 2);
    EXPECT_EQ(readEntity(circle, {{100, "KxDbCircle"}, {10, KxGePoint3d()}, {40, -3.0}}), eOk);
    // The setter refuses a radius of 0, but the DXF reader stores what the file gives, even a
    // negative value.
    EXPECT_EQ(circle.radius(), -3);

    KxDbCircle thick({}, KxGeVector3d::kZAxis, 2);
    thick.setThickness(5);
    KxDbExtents extents;
    ASSERT_EQ(thick.getGeomExtents(extents), eOk);
    EXPECT_SAME_PLACE(extents.minPoint(), KxGePoint3d(-2, -2, 0));
    // The thickness 5 along the z axis raises the top of the box from 0 to 5.
    EXPECT_SAME_PLACE(extents.maxPoint(), KxGePoint3d(2, 2, 5));

    KxDbEntity* copy = nullptr;
    // Stretching y alone leaves no circle, so the copy is an entity of another class, which the
    // caller owns.
    ASSERT_EQ(thick.getTransformedCopy(KxGeScale3d(1, 2, 1), copy), eOk);
    const std::unique_ptr<KxDbEntity> owned(copy);
    EXPECT_TRUE(copy->isKindOf(KxDbEllipse::desc()));
}

TEST_F(Curves, ArcAnglesStayWithinATurn) {
    KxDbArc arc({}, 2, -kHalfPi, 2 * kPi);
    EXPECT_DOUBLE_EQ(arc.startAngle(), 3 * kHalfPi);
    // A full turn is brought back to 0, as angles are kept below 2 pi.
    EXPECT_EQ(arc.endAngle(), 0);

    arc.setEndAngle(kHalfPi);
    double start = 0;
    double end = 0;
    double area = 0;
    arc.getStartParam(start);
    arc.getEndParam(end);
    arc.getArea(area);
    EXPECT_DOUBLE_EQ(start, 3 * kHalfPi);
    // The end angle pi/2 lies before the start 3 pi/2, so a turn is added to the end parameter.
    // The sweep is then half a turn, and half the area of a circle of radius 2 is 2 pi.
    EXPECT_DOUBLE_EQ(end, 5 * kHalfPi);
    EXPECT_DOUBLE_EQ(area, 2 * kPi);

    // A missing end angle changes neither angle.
    EXPECT_EQ(
        readEntity(
            arc,
            {{100, "KxDbCircle"}, {10, KxGePoint3d()}, {40, 1.0}, {100, "KxDbArc"}, {50, 1.0}}),
        eMissingDxfCode);
    // The start angle 1 was read before the gap was noticed, so the old 3 pi/2 shows that both
    // angles are stored together or not at all.
    EXPECT_DOUBLE_EQ(arc.startAngle(), 3 * kHalfPi);
    EXPECT_DOUBLE_EQ(arc.endAngle(), kHalfPi);
}

TEST_F(Curves, MirroredArcCoversTheMirroredPoints) {
    KxDbArc arc({}, 1, 0, kHalfPi);
    ASSERT_EQ(arc.transformBy(KxGeScale3d(-1, 1, 1)), eOk);
    EXPECT_EQ(arc.normal(), KxGeVector3d::kZAxis);
    // The mirror sends (1, 0) to (-1, 0) and keeps (0, 1). The normal stays, so the arc still runs
    // counterclockwise, and start and end change places: 0 to 90 degrees becomes 90 to 180.
    EXPECT_NEAR(arc.startAngle(), kHalfPi, 1e-12);
    EXPECT_NEAR(arc.endAngle(), kPi, 1e-12);
}

TEST_F(Curves, DamagedValuesFromAFileDoNoHarm) {
    constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
    // The square of this value overflows to infinity, so computing a length from it gives no
    // finite number.
    constexpr double kHuge = 1e300;
    const KxGePoint3d nowhere(kNan, 1, kHuge);
    const DxfGroup zeroNormal{210, KxGePoint3d(0, 0, 0)};
    const struct {
        KxDbCurve* curve;
        DxfGroups groups;
    } cases[] = {
        {new KxDbLine,
         {{100, "KxDbLine"}, {10, nowhere}, {11, KxGePoint3d(kHuge, 0, 0)}, zeroNormal}},
        {new KxDbCircle, {{100, "KxDbCircle"}, {10, nowhere}, {40, kNan}, zeroNormal}},
        {new KxDbArc,
         {{100, "KxDbCircle"},
          {10, KxGePoint3d()},
          {40, -kHuge},
          {100, "KxDbArc"},
          {50, kHuge},
          {51, kNan}}},
        {new KxDbXline, {{100, "KxDbXline"}, {10, nowhere}, {11, KxGePoint3d(kNan, kNan, kNan)}}},
    };
    const KxGeMatrix3d turn = KxGeMatrix3d::rotation(1, KxGeVector3d::kYAxis);
    for (const auto& [curve, groups] : cases) {
        // Takes over the plain pointer of the case, so each curve is freed at the end of its turn.
        const std::unique_ptr<KxDbCurve> owned(curve);
        SCOPED_TRACE(curve->isA()->name());
        // The status is ignored, and so are the results below. The test only asks that each call
        // returns.
        readEntity(*curve, groups);
        test::RecordingDraw draw;
        curve->worldDraw(&draw);
        KxDbExtents extents;
        curve->getGeomExtents(extents);
        KxGePoint3d point;
        KxGeVector3d derivative;
        double value = 0;
        curve->getPointAtParam(0.5, point);
        curve->getParamAtPoint({1, 1, 1}, value);
        // Subtracting 2 pi from 1e300 changes nothing in a double, so a loop that took off one
        // turn at a time would never end.
        curve->getParamAtDist(kHuge, value);
        curve->getFirstDeriv(kNan, derivative);
        curve->getArea(value);
        curve->transformBy(turn);
    }
}

TEST_F(Curves, OnlyAConstructionLineRunsBackward) {
    KxDbRay ray;
    KxDbXline xline;
    double param = 0;
    // Both curves start at the origin and point along +z, so this point lies 2 behind the start:
    // off the ray, but at parameter -2 of the construction line.
    EXPECT_EQ(ray.getParamAtPoint({0, 0, -2}, param), eInvalidInput);
    EXPECT_EQ(xline.getParamAtPoint({0, 0, -2}, param), eOk);
    EXPECT_EQ(param, -2);
}

TEST_F(Curves, RayMeetsAnArcWithinWhatIsNotExtended) {
    // The arc covers the side of the circle where x is negative, while the ray leaves the origin
    // towards positive x, so they do not meet as they are. Extending the ray backward adds (-2,
    // 0), completing the circle adds (2, 0), and extending both gives the two points.
    const KxDbArc leftHalf({}, 2, kHalfPi, 3 * kHalfPi);
    KxDbRay ray;
    ray.setUnitDir({1, 0, 0});
    const std::pair<KxDb::Intersect, int> cases[] = {{KxDb::kOnBothOperands, 0},
                                                     {KxDb::kExtendThis, 1},
                                                     {KxDb::kExtendArg, 1},
                                                     {KxDb::kExtendBoth, 2}};
    for (const auto& [kind, count] : cases) {
        // New for each case, so that the count does not include points from earlier ones.
        KxGePoint3dArray points;
        EXPECT_TRUE(ray.imp()->intersectWith(leftHalf, kind, points));
        EXPECT_EQ(points.length(), count) << kind;
    }
}

TEST_F(Curves, ArcOfAHeightRunsFromStartToEnd) {
    // The chord is 10 long, so a height of 2 gives less than half a circle and 7 gives more. The
    // sign picks the side of the chord.
    for (const double height : {2.0, -7.0}) {
        KxGeCircArc3d arc;
        ASSERT_EQ(kxdbMakeArc({0, 0, 0}, {10, 0, 0}, height, KxGeVector3d::kZAxis, arc), eOk);
        EXPECT_SAME_PLACE(arc.startPoint(), KxGePoint3d(0, 0, 0));
        EXPECT_SAME_PLACE(arc.endPoint(), KxGePoint3d(10, 0, 0));
        // Halfway along the chord the arc is the full height away: at y = -2 for the height 2, and
        // at y = 7 for -7.
        EXPECT_TRUE(arc.isOn(KxGePoint3d(5, -height, 0)));
    }
}

TEST_F(Curves, PointIsADotOnlyOnTheDefinitionLayer) {
    // Open for write during the whole test, because the layer is changed between the two drawings.
    const KxDbOpened<KxDbPoint> point(append(new KxDbPoint({1, 2, 3})), KxDb::kForWrite);
    test::RecordingDraw draw;
    EXPECT_FALSE(point->worldDraw(&draw));
    point->setLayer(addRecord<KxDbLayerTableRecord>(db.layerTableId(), "DEFPOINTS"));
    EXPECT_TRUE(point->worldDraw(&draw));
    // One recorder serves both calls, so the single polyline shows that the first call drew
    // nothing.
    EXPECT_EQ(draw.kinds(), "polyline");
}

}  // namespace
