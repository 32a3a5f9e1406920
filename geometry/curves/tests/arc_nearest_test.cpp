/*
 * Checks the nearest point, tangent and normal foot of circles and ellipses against results worked
 * out by hand. The inputs lean on ties and limits: a query at the centre, feet that fall outside
 * the arc's range, and points off its plane. One test instead compares two descriptions of the
 * same ellipse with each other at random queries.
 */
#include <cmath>
#include <optional>

#include "geometry/curves/tests/curve_checks.h"

// Nearest points of arcs to points, worked out by hand.

TEST(ArcNearest, HandWorkedFeetAndEnds) {
    const double root2 = std::sqrt(2.0);
    const KxGeEllipArc3d quarter(KxGePoint3d::kOrigin, KxGeVector3d::kXAxis, KxGeVector3d::kYAxis,
                                 1, 1, 0, kHalfPi);
    const struct {
        KxGeEllipArc3d arc;
        KxGePoint3d query;
        KxGePoint3d nearest;
    } cases[] = {
        {quarter, {2, 2, 5}, {1 / root2, 1 / root2, 0}},
        {quarter, {0, 0, 0}, {1, 0, 0}},
        {ellipse(2, 1), {0.5, 0, 0}, {2.0 / 3, std::sqrt(8.0) / 3, 0}},
        {ellipse(2, 1), {0, 0.5, 0}, {0, 1, 0}},
        {ellipse(2, 1, kPi, kTwoPi), {0, 0.5, 0}, {0, -1, 0}},
        {ellipse(1.2, 1, 10 * kPi / 9, 17 * kPi / 9),
         {0, 0.5, 0},
         {1.2 * std::cos(10 * kPi / 9), std::sin(10 * kPi / 9), 0}},
        {ellipse(2, 1), {root2, 1 / root2, 0}, {root2, 1 / root2, 0}},
        {ellipse(2, 1), {3, 0, 0}, {2, 0, 0}},
        {ellipse(2, 1), {-0.1, 0, 0}, {-2.0 / 3 * 0.2, std::sqrt(1 - std::pow(0.2 / 3, 2)), 0}},
    };
    for (const auto& [arc, query, nearest] : cases) {
        const KxGePoint3d found = arc.closestPointTo(query);
        EXPECT_NEAR(found.distanceTo(nearest), 0, 1e-12)
            << query.x << " " << query.y << " -> " << found.x << " " << found.y;
    }
}

TEST(ArcNearest, AxesMayBeStoredEitherWay) {
    // The same ellipse twice. Swapping the axes and negating one shifts the angle by a quarter
    // turn, so the range shifts by kHalfPi as well.
    const KxGeEllipArc3d upright(KxGePoint3d(1, 2, 3), KxGeVector3d::kXAxis, KxGeVector3d::kYAxis,
                                 1, 2, 0.3, 5);
    const KxGeEllipArc3d turned(KxGePoint3d(1, 2, 3), KxGeVector3d::kYAxis, -KxGeVector3d::kXAxis,
                                2, 1, 0.3 - kHalfPi, 5 - kHalfPi);
    RandomGeometry random;
    for (int i = 0; i < 100; ++i) {
        const KxGePoint3d query = KxGePoint3d(1, 2, 3) + random.vector(3);
        EXPECT_NEAR(upright.closestPointTo(query).distanceTo(turned.closestPointTo(query)), 0, 1e-9)
            << i;
    }
    // The query stands straight above the centre, where no angle is nearer than another; the
    // answer is 0 although the range starts at 0.3.
    EXPECT_EQ(upright.paramOf(KxGePoint3d(1, 2, 7)), 0);
    EXPECT_FALSE(upright.isInside(upright.evalPoint(1)));
    EXPECT_TRUE(upright.isInside(KxGePoint3d(1.1, 2.2, 3)));
}

TEST(ArcNearest, TangentsAndNormalFeetOfCircles) {
    const KxGeCircArc3d half(KxGePoint3d(1, 1, 0), KxGeVector3d::kZAxis, KxGeVector3d::kXAxis, 2, 0,
                             kPi);
    KxGeLine3d line;
    ASSERT_TRUE(half.tangent(KxGePoint3d(1, 3, 0), line));
    EXPECT_TRUE(line.direction().isParallelTo(KxGeVector3d::kXAxis));
    EXPECT_TRUE(line.isOn(KxGePoint3d(-4, 3, 0)));
    // Neither point lies on the curve: one is above the centre, the other is one unit above the
    // top of the arc.
    EXPECT_FALSE(half.tangent(KxGePoint3d(1, 1, 7), line));
    EXPECT_FALSE(half.tangent(KxGePoint3d(1, 3, 1), line));

    const struct {
        KxGePoint3d query;
        std::optional<KxGePoint3d> foot;
    } cases[] = {
        {{1, 5, 0}, KxGePoint3d(1, 3, 0)},  {{1, 0.5, 0}, KxGePoint3d(1, 3, 0)},
        {{1, -5, 0}, KxGePoint3d(1, 3, 0)}, {{1, 1, 0}, std::nullopt},
        {{1, 5, 1}, std::nullopt},
    };
    for (const auto& [query, foot] : cases) {
        KxGePointOnCurve3d onArc(half);
        EXPECT_EQ(half.getNormalPoint(query, onArc), foot.has_value()) << query.y;
        if (foot) {
            EXPECT_EQ(onArc.point(), *foot) << query.y;
        }
    }
}
