/*
 * Tests lines, rays, segments, points on curves and planes through their public classes, in the
 * plane and in space. Some tests compare a result with one obtained another way: closest points
 * with dense samples, overlaps with spans computed from minimum and maximum. The others use small
 * figures whose answers can be worked out by hand. Raw pointers returned by splitting and
 * projecting are taken over by unique pointers at once.
 */
#include "geometry/curves/tests/curve_checks.h"
#include "geometry/foundation/point_sets.h"

TEST(Line, ClosestPointsBeatDenseSamples) {
    RandomGeometry random;
    for (int i = 0; i < 100; ++i) {
        const KxGeLineSeg3d first(random.point(), random.point());
        const KxGeLineSeg3d second(random.point(), random.point());
        KxGePoint3d onSecond;
        const KxGePoint3d onFirst = first.closestPointTo(second, onSecond);
        EXPECT_TRUE(first.isOn(onFirst) && second.isOn(onSecond));
        // Samples can at best reach the true minimum, so the computed distance must not exceed the
        // least sampled one; 1e-12 leaves room for rounding.
        EXPECT_LE(onFirst.distanceTo(onSecond), leastOver(first, [&](const KxGePoint3d& p) {
                                                    return second.distanceTo(p);
                                                }) + 1e-12);
    }
}

TEST(Line, OnlySpaceLearnsTheCrossingOfCarriersThatMiss) {
    KxGePoint3d point;
    // The carriers cross at x = 3, but the first segment ends at x = 2. The answer is false, yet
    // the point in space is still written.
    EXPECT_FALSE(
        segment({0, 0, 0}, {2, 0, 0}).intersectWith(segment({3, -1, 0}, {3, 1, 0}), point));
    EXPECT_EQ(point, KxGePoint3d(3, 0, 0));
    KxGePoint2d flat(7, 7);
    const KxGeLineSeg2d upright(KxGePoint2d(3, -1), KxGePoint2d(3, 1));
    // In the plane a miss leaves the caller's point as it was, which the start value (7, 7) makes
    // visible.
    EXPECT_FALSE(KxGeLineSeg2d().intersectWith(upright, flat));
    EXPECT_EQ(flat, KxGePoint2d(7, 7));
    EXPECT_TRUE(KxGeRay2d().intersectWith(upright, flat));
    EXPECT_EQ(flat, KxGePoint2d(3, 0));
}

TEST(Line, OverlapIsTheIntersectionOfTheSpans) {
    const KxGeLineSeg3d base = segment({1, 0, 0}, {3, 0, 0});
    for (double from = 0; from <= 4; from += 0.5) {
        for (double to = 0; to <= 4; to += 0.5) {
            // A segment without length has no direction to compare.
            if (from == to) continue;
            const KxGeLineSeg3d other = segment({from, 0, 0}, {to, 0, 0});
            // From 2 to 4 gives low 2 and high 3, an overlap. From 0 to 1 gives 1 and 1, a single
            // touching point. From 0 to 0.5 gives low above high, nothing in common. Steps of 0.5
            // are exact in binary, so comparing with == is reliable.
            const double low = std::max(1.0, std::min(from, to));
            const double high = std::min(3.0, std::max(from, to));
            const KxGeCurveCurveInt3d common(base, other);
            EXPECT_EQ(common.numIntPoints(), low == high) << from << ' ' << to;
            ASSERT_EQ(common.overlapCount(), low < high) << from << ' ' << to;
            if (low >= high) continue;
            KxGeInterval ours;
            KxGeInterval theirs;
            common.getOverlapRanges(0, ours, theirs);
            // The base runs as x = 1 + 2t, so x from 2 to 3 is the parameter range 0.5 to 1.
            EXPECT_EQ(ours, KxGeInterval((low - 1) / 2, (high - 1) / 2));
            EXPECT_NEAR(theirs.length() * other.length(), high - low, 1e-12);
            EXPECT_EQ(common.overlapDirection(), from < to);
        }
    }
}

TEST(Line, PiecesAndProjectionsKeepKindAndExtent) {
    KxGeCurve2d* before = nullptr;
    KxGeCurve2d* after = nullptr;
    KxGeRay2d().getSplitCurves(2, before, after);
    const std::unique_ptr<KxGeCurve2d> owners[] = {std::unique_ptr<KxGeCurve2d>(before),
                                                   std::unique_ptr<KxGeCurve2d>(after)};
    // The cast to a reference throws if the bounded piece is not a segment.
    EXPECT_EQ(dynamic_cast<KxGeLineSeg2d&>(*before).endPoint(), KxGePoint2d(2, 0));
    EXPECT_EQ(after->type(), KxGe::kRay2d);

    KxGeRay3d ray(KxGePoint3d(1, 0, 5), KxGeVector3d::kXAxis);
    // Reversing moves the bounded end to the upper side of the interval; the shadow must still
    // start at x = 1 and run towards larger x.
    ray.reverseParam();
    const std::unique_ptr<KxGeEntity3d> shadow(ray.orthoProject(KxGePlane::kXYPlane));
    EXPECT_TRUE(shadow->isOn({1, 0, 0}) && shadow->isOn({9, 0, 0}));
    EXPECT_FALSE(shadow->isOn({0.5, 0, 0}));
}

TEST(Line, TangentSegmentsTouchCircles) {
    const KxGeCircArc2d unit;
    KxGeLineSeg2d tangent;
    bool success = false;
    double param = 1;
    // Two tangents from (0, 5) touch the circle, near the angles 0.2 and 2.94; the start value 1
    // is nearer to the first. There y is 1/5 and x is the root of 1 - 0.04.
    tangent.set(unit, KxGePoint2d(0, 5), param, success);
    EXPECT_TRUE(success);
    EXPECT_EQ(tangent.endPoint(), KxGePoint2d(std::sqrt(0.96), 0.2));

    double params[] = {1.3, 1.8};
    tangent.set(unit, KxGeCircArc2d({5, 0}, 1), params[0], params[1], success);
    EXPECT_TRUE(success);
    // The upper outer tangent touches both circles at a quarter turn, close to 1.3 and 1.8. Its
    // middle has y = 1, while the inner tangents pass through y = 0 and the lower one through y =
    // -1.
    EXPECT_EQ(tangent.midPoint(), KxGePoint2d(2.5, 1));
    EXPECT_EQ(tangent.type(), KxGe::kLineSeg2d);
}

TEST(PointOnCurve, FollowsItsCurveAndKeepsItsOwnTransform) {
    auto circle = std::make_unique<KxGeCircArc3d>();
    KxGePointOnCurve3d onCircle;
    EXPECT_EQ(onCircle.point(2.5), KxGePoint3d(2.5, 0, 0));
    EXPECT_EQ(onCircle.point(*circle, kHalfPi), KxGePoint3d(0, 1, 0));
    // The point refers to the circle instead of holding a copy, so it moves out to the new radius.
    circle->setRadius(2);
    KxGePointOnCurve3d lifted = onCircle;
    lifted.translateBy({0, 0, 5});
    EXPECT_EQ(lifted.point(), KxGePoint3d(0, 2, 5));
    EXPECT_EQ(onCircle.deriv(1), KxGeVector3d(-2, 0, 0));
    circle.reset();
    // Destroying the circle detaches the point, which then reports no curve.
    EXPECT_EQ(onCircle.curve(), nullptr);
}

TEST(PlaneAndCurve, MeetAndMirror) {
    const KxGePlane wall(KxGePoint3d(0.5, 0, 0), KxGeVector3d::kXAxis);
    int count = 0;
    KxGePoint3d points[2];
    EXPECT_TRUE(KxGeCircArc3d().intersectWith(wall, count, points[0], points[1]));
    EXPECT_EQ(count, 2);
    // Either crossing may come first, so the sign of y is left open.
    EXPECT_NEAR(std::abs(points[0].y), std::sqrt(0.75), 1e-12);
    EXPECT_EQ(ellipse(0.25, 1).closestPointToPlane(wall, points[0]), KxGePoint3d(0.25, 0, 0));
    EXPECT_TRUE(KxGeRay3d().intersectWith(wall, points[0]));
    EXPECT_EQ(points[0], KxGePoint3d(0.5, 0, 0));

    KxGeLineSeg3d common;
    const KxGeBoundedPlane upright(KxGePoint3d(0.5, 0.25, -1), KxGeVector3d(0, 3, 0),
                                   KxGeVector3d(0, 0, 2));
    ASSERT_TRUE(KxGeBoundedPlane().intersectWith(upright, common));
    // The upright patch covers y from 0.25 to 3.25, and the default patch ends at y = 1.
    EXPECT_NEAR(common.length(), 0.75, 1e-12);

    KxGeLine3d fitted;
    EXPECT_TRUE(KxGeUtil::getLineDefinedBy(densePoints(common), fitted, 1e-10));
    EXPECT_TRUE(fitted.isColinearTo(common));
    // Mirroring in a line of space is a half turn about it: around x = 0.5, z = 0, the point (1,
    // 7, 1) goes to (0, 7, -1).
    EXPECT_EQ(KxGeMatrix3d::mirroring(fitted) * KxGePoint3d(1, 7, 1), KxGePoint3d(0, 7, -1));
    EXPECT_EQ(KxGePoint2d(1, 2).mirror(KxGeLine2d::kYAxis), KxGePoint2d(-1, 2));
}
