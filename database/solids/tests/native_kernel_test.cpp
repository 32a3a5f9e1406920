/*
 * Runs the kernel's own geometry routines on small inputs and compares the results with values
 * that can be worked out by hand. The tests go from point sets, clipping and angles to ellipses,
 * entities made from curves, and the way a curve passes a point. They share no state, so they can
 * run in any order. Routines that return a new object hand it to the caller, so each such result
 * goes straight into a unique_ptr. The ellipse tests read their entity through one helper, which
 * gathers its out-parameters into a struct.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "database/include/arc.h"
#include "database/include/circle.h"
#include "database/include/ellipse.h"
#include "database/include/line.h"
#include "database/solids/kernel/ellipses.h"
#include "database/solids/kernel/handles.h"
#include "database/solids/kernel/intersections.h"
#include "database/solids/kernel/point_geometry.h"
#include "geometry/curves/circular_arc.h"
#include "geometry/curves/elliptic_arc.h"
#include "geometry/curves/line_segment.h"

namespace {

using KxGe::kPi;
using KxGe::kTwoPi;

TEST(PointSets, ArePlanarLinearOrNeither) {
    // The last point of the second set lies 2e-7 off the plane of the other three, that of the
    // third set 5e-8. The two cases thus enclose the tolerance within which a set still counts as
    // planar.
    const struct {
        std::vector<KxGePoint3d> points;
        KxDb::Planarity planarity;
    } cases[] = {
        {{{0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {3, 3, 0}}, KxDb::kLinear},
        {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 2e-7}}, KxDb::kNonPlanar},
        {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 5e-8}}, KxDb::kPlanar},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.planarity);
        KxGePoint3d base;
        KxGeVector3d normal;
        EXPECT_EQ(pointSetPlanarity(each.points, base, normal), each.planarity);
        EXPECT_NEAR(normal.length(), 1, 1e-12);
        // Points on one line leave the plane open. Any unit normal square to their direction (1,
        // 1, 0) will do, so the dot product is checked and not a fixed vector.
        if (each.planarity == KxDb::kLinear) {
            EXPECT_NEAR(normal.dotProduct(KxGeVector3d(1, 1, 0)), 0, 1e-12);
        }
    }

    // Two points are reported as linear, but base and normal keep the values they came with. A
    // caller must not read them as results after so short a set.
    KxGePoint3d base(7, 7, 7);
    KxGeVector3d normal(7, 7, 7);
    const KxGePoint3d two[] = {{0, 0, 0}, {1, 0, 0}};
    EXPECT_EQ(pointSetPlanarity(two, base, normal), KxDb::kLinear);
    EXPECT_EQ(base, KxGePoint3d(7, 7, 7));
    EXPECT_EQ(normal, KxGeVector3d(7, 7, 7));
}

TEST(LinesInBoxes, AreClippedTolerantly) {
    const KxGePoint3d minimum(0, 0, 0);
    const KxGePoint3d maximum(1, 1, 1);
    KxGePoint3d start;
    KxGePoint3d end;
    // A segment that ends just outside is kept whole.
    ASSERT_TRUE(clipLineToBox({0.5, 0.5, 0.5}, {1 + 1e-8, 0.5, 0.5}, minimum, maximum, start, end,
                              KxDbLineKind::kSegment));
    // The end lies 1e-8 beyond the face x = 1, and the bound here is tighter than that, so the
    // point returned has to be on the face itself.
    EXPECT_NEAR(end.x, 1, 1e-12);
    // A line along an axis is bounded by the others only.
    ASSERT_TRUE(clipLineToBox({0.5, 0.5, -3}, {0.5, 0.5, -2}, minimum, maximum, start, end,
                              KxDbLineKind::kLine));
    // Both given points lie below the box, but as a line without ends they cross it from z = 0 to
    // z = 1. The results keep the direction of the input, so start is the lower one.
    EXPECT_NEAR(start.z, 0, 1e-12);
    EXPECT_NEAR(end.z, 1, 1e-12);
    // This line is x - y = 2. Where it reaches x = 1 it is already at y = -1, so it misses the
    // box.
    EXPECT_FALSE(
        clipLineToBox({2, 0, 0}, {3, 1, 0}, minimum, maximum, start, end, KxDbLineKind::kLine));
    // The same two points as above, now with ends: the segment stops at z = -2, short of the box,
    // so the kind alone changes the answer.
    EXPECT_FALSE(clipLineToBox({0.5, 0.5, -3}, {0.5, 0.5, -2}, minimum, maximum, start, end,
                               KxDbLineKind::kSegment));
}

TEST(Angles, AreReducedAndClamped) {
    EXPECT_DOUBLE_EQ(normalizeAngle(-0.5), kTwoPi - 0.5);
    // Beyond [-1, 1] std::acos has no real result. The argument is taken as the nearest limit: 1.5
    // as 1, which gives 0, and -1.5 as -1, which gives pi.
    EXPECT_DOUBLE_EQ(clampedAcos(1.5), 0);
    EXPECT_DOUBLE_EQ(clampedAcos(-1.5), kPi);
    // From X to -Y, counterclockwise about Z, is three quarters of a turn. The result is expected
    // in the range of a full turn, not as -pi / 2.
    EXPECT_NEAR(signedAngleAbout(KxGeVector3d::kZAxis, KxGeVector3d::kXAxis, {0, -1, 0}),
                3 * kPi / 2, 1e-12);
}

TEST(NativeEllipses, RefuseWhatIsNoEllipse) {
    const KxGeVector3d z = KxGeVector3d::kZAxis;
    const KxGeVector3d x(2, 0, 0);
    // In order: no normal, no major axis, a sweep of only 5e-8, a major axis of length 2 that
    // leaves the plane by 4e-7, one that leaves it by 1e-7 and is tolerated, and a sweep of more
    // than a full turn.
    const struct {
        KxGeVector3d normal;
        KxGeVector3d majorAxis;
        double start;
        double end;
        bool isMade;
    } cases[] = {
        {{0, 0, 0}, x, 0, 1, false},    {z, {0, 0, 0}, 0, 1, false},   {z, x, 1, 1.00000005, false},
        {z, {2, 0, 4e-7}, 0, 1, false}, {z, {2, 0, 1e-7}, 0, 1, true}, {z, x, 0, 7, true},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.end);
        std::unique_ptr<KxGeEllipArc3d> arc(static_cast<KxGeEllipArc3d*>(modelerCreateEllipse(
            false, {}, each.normal, each.majorAxis, 0.5, each.start, each.end, 1)));
        EXPECT_EQ(arc != nullptr, each.isMade);
        // A sweep from 0 to 7 is longer than a turn of about 6.283. It is cut to one turn and not
        // refused.
        if (arc && each.end > kTwoPi) {
            EXPECT_DOUBLE_EQ(arc->endAng(), kTwoPi);
        }
    }
}

/// What an ellipse entity tells of itself.
struct EllipseData {
    Ozra::ErrorStatus status = Ozra::eOk;
    KxGePoint3d center;
    KxGeVector3d normal;
    KxGeVector3d majorAxis;
    double ratio = 0;
    double start = 0;
    double end = 0;
};

EllipseData dataOf(const KxDbEllipse& ellipse) {
    EllipseData data;
    // The status travels with the values, so that a test can assert on it before it reads the
    // rest.
    data.status =
        ellipse.get(data.center, data.normal, data.majorAxis, data.ratio, data.start, data.end);
    return data;
}

TEST(EntitiesFromCurves, AnEllipseWithTheLongerMinorAxisLeavesTheCallersCurveAsItIs) {
    // The radius is 1 along X and 2 along Y, so the curve's first axis is the shorter one. The
    // entity has to exchange the axes, which gives a ratio of 1 / 2 and a major axis of length 2
    // along Y.
    KxGeEllipArc3d tall({0, 0, 0}, KxGeVector3d::kXAxis, KxGeVector3d::kYAxis, 1, 2, 0, kTwoPi);
    std::unique_ptr<KxDbEntity> ellipse(
        modelerMakeEntityFromCurve(false, &tall, false, false, nullptr, false));
    const KxDbEllipse* made = KxDbEllipse::cast(ellipse.get());
    ASSERT_NE(made, nullptr);
    const EllipseData data = dataOf(*made);
    ASSERT_EQ(data.status, Ozra::eOk);
    EXPECT_NEAR(data.ratio, 0.5, 1e-12);
    // Either direction along Y describes the same ellipse, hence the absolute value.
    EXPECT_NEAR(std::abs(data.majorAxis.y), 2, 1e-12);
    EXPECT_DOUBLE_EQ(tall.majorRadius(), 1);
    EXPECT_EQ(tall.majorAxis(), KxGeVector3d::kXAxis);
}

TEST(EntitiesFromCurves, FaceTheNormalThatTheyAreGiven) {
    const KxGeVector3d down(0, 0, -1);
    const KxGeLineSeg3d segment(KxGePoint3d(0, 0, 0), KxGePoint3d(1, 0, 0));
    // Without a given normal the line takes the Z axis. The segment is a const object, so the call
    // must not write through this pointer.
    std::unique_ptr<KxDbEntity> line(modelerMakeEntityFromCurve(
        false, const_cast<KxGeLineSeg3d*>(&segment), false, false, nullptr, false));
    ASSERT_NE(KxDbLine::cast(line.get()), nullptr);
    EXPECT_EQ(KxDbLine::cast(line.get())->normal(), KxGeVector3d::kZAxis);

    KxGeCircArc3d quarter({0, 0, 0}, KxGeVector3d::kZAxis, KxGeVector3d::kXAxis, 1, 0, kPi / 2);
    std::unique_ptr<KxDbEntity> arc(
        modelerMakeEntityFromCurve(false, &quarter, false, false, &down, false));
    const KxDbArc* madeArc = KxDbArc::cast(arc.get());
    ASSERT_NE(madeArc, nullptr);
    EXPECT_EQ(madeArc->normal(), down);
    // About -Z, angles are counted from -X, with Y still at a quarter turn. The ends (1, 0, 0) and
    // (0, 1, 0) therefore lie at pi and pi / 2, and they change places because the sense of the
    // turn is reversed.
    EXPECT_NEAR(madeArc->startAngle(), kPi / 2, 1e-9);
    EXPECT_NEAR(madeArc->endAngle(), kPi, 1e-9);

    KxGeCircArc3d full({0, 0, 0}, KxGeVector3d::kZAxis, 2);
    std::unique_ptr<KxDbEntity> circle(
        modelerMakeEntityFromCurve(false, &full, false, false, &down, false));
    ASSERT_NE(KxDbCircle::cast(circle.get()), nullptr);
    EXPECT_EQ(KxDbCircle::cast(circle.get())->normal(), down);

    KxGeEllipArc3d part({0, 0, 0}, KxGeVector3d::kXAxis, KxGeVector3d::kYAxis, 2, 1, 0.5, 2);
    std::unique_ptr<KxDbEntity> ellipse(
        modelerMakeEntityFromCurve(false, &part, false, false, &down, false));
    const KxDbEllipse* madeEllipse = KxDbEllipse::cast(ellipse.get());
    ASSERT_NE(madeEllipse, nullptr);
    const EllipseData data = dataOf(*madeEllipse);
    ASSERT_EQ(data.status, Ozra::eOk);
    EXPECT_EQ(data.normal, down);
    // An ellipse counts from its major axis, which stays as it was. Reversing the normal turns a
    // parameter t into 2 pi - t and exchanges the ends: 0.5 to 2 becomes about 4.283 to 5.783.
    EXPECT_NEAR(data.start, kTwoPi - 2, 1e-9);
    EXPECT_NEAR(data.end, kTwoPi - 0.5, 1e-9);
}

TEST(CurveSides, AreAbsentAtTheEndOfAnOpenCurve) {
    const KxGeLineSeg3d open(KxGePoint3d(0, 0, 0), KxGePoint3d(1, 0, 0));
    const KxGeVector3d across = KxGeVector3d::kYAxis;
    // The parameter 0.5e-5 is not quite the start of the segment but counts as such, so there is
    // nothing before it. The side after it is square to the across direction and so runs along.
    const KxDbCurveSides nearStart =
        classifyCurveSegments(open, 0.5e-5, 0, 1, {false, false}, {false, false}, across, {});
    EXPECT_EQ(nearStart[0], kSideAbsent);
    EXPECT_EQ(nearStart[1], kSideAlong);

    const KxGeCircArc3d circle({0, 0, 0}, KxGeVector3d::kZAxis, 1);
    // At (1, 0, 0) the circle comes from below the X axis and leaves above it.
    const KxDbCurveSides onCircle =
        classifyCurveSegments(circle, 0, 0, kTwoPi, {false, false}, {false, false}, across, {});
    // A closed curve has both sides even at parameter 0, as the one before it is found at the
    // other end of the range, just short of 2 pi.
    EXPECT_EQ(onCircle[0], kSideLeavesAgainst);
    EXPECT_EQ(onCircle[1], kSideLeavesTowards);
}

}  // namespace
