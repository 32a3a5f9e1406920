/*
 * Checks the intersection functions of arcs against results that can be derived on paper. Planes,
 * segments and a second circle are tried on the unit circle through the public classes, which
 * return a count and up to two points. The self-crossings of an offset ellipse are read from a
 * `KxGeCurveIntData` record instead, with parameters and crossing directions for each point.
 */
#include <cmath>

#include "geometry/curves/elliptic_arc_impl.h"
#include "geometry/curves/intersection_record.h"
#include "geometry/curves/tests/curve_checks.h"

// Where arcs meet planes, lines, circles and their own offsets, worked out by hand.

namespace {

// Half the chord of the unit circle at distance 0.5 from its centre: 1 - 0.25 = 0.75 under the
// root.
const double kRoot75 = std::sqrt(0.75);

TEST(ArcCrossings, PlanesAndLinesMeetTheUnitCircle) {
    const KxGeCircArc3d circle;
    // Starts at -1, so the check for 0 proves that the call writes the count even when it returns
    // false.
    int count = -1;
    KxGePoint3d first;
    KxGePoint3d second;
    // The circle lies in this plane, so there are no separate points to report.
    EXPECT_FALSE(circle.intersectWith(KxGePlane::kXYPlane, count, first, second));
    EXPECT_EQ(count, 0);
    ASSERT_TRUE(circle.intersectWith(KxGePlane(KxGePoint3d(1, 0, 0), KxGeVector3d::kXAxis), count,
                                     first, second));
    EXPECT_EQ(count, 1);
    EXPECT_EQ(first, KxGePoint3d(1, 0, 0));

    // In turn: a full chord, a segment that starts inside the circle and leaves it once, the axis
    // through the centre, and a segment that pierces the circle's plane on the circumference.
    const struct {
        KxGeLineSeg3d line;
        std::vector<KxGePoint3d> points;
    } cases[] = {
        {segment({-2, 0.5, 0}, {2, 0.5, 0}), {{kRoot75, 0.5, 0}, {-kRoot75, 0.5, 0}}},
        {segment({0, 0.5, 0}, {2, 0.5, 0}), {{kRoot75, 0.5, 0}}},
        {segment({0, 0, -3}, {0, 0, 3}), {}},
        {segment({1, 0, 5}, {1, 0, -5}), {{1, 0, 0}}},
    };
    for (const auto& [line, points] : cases) {
        const bool meets = circle.intersectWith(line, count, first, second);
        EXPECT_EQ(meets, !points.empty());
        // This has to stop the test on a mismatch, since the count bounds the loop over the
        // two-element `found`.
        ASSERT_EQ(count, static_cast<int>(points.size()));
        const KxGePoint3d found[] = {first, second};
        for (int i = 0; i < count; ++i) {
            const bool listed = std::ranges::any_of(
                points, [&](const KxGePoint3d& point) { return point == found[i]; });
            EXPECT_TRUE(listed) << found[i].x << " " << found[i].y << " " << found[i].z;
        }
    }
}

TEST(ArcCrossings, CirclesMeetOnTheirRadicalLine) {
    const KxGeCircArc3d left;
    const KxGeCircArc3d right(KxGePoint3d(1, 0, 0), KxGeVector3d::kZAxis, 1);
    int count = 0;
    KxGePoint3d first;
    KxGePoint3d second;
    ASSERT_TRUE(left.intersectWith(right, count, first, second));
    ASSERT_EQ(count, 2);
    // Minimum and maximum are taken because the order of the two points is not part of the check.
    EXPECT_NEAR(std::min(first.y, second.y), -kRoot75, 1e-15);
    EXPECT_NEAR(std::max(first.y, second.y), kRoot75, 1e-15);
    EXPECT_NEAR(first.x, 0.5, 1e-15);
    EXPECT_NEAR(second.x, 0.5, 1e-15);
    const KxGeCircArc3d inner(KxGePoint3d::kOrigin, KxGeVector3d::kZAxis, 0.5);
    EXPECT_FALSE(left.intersectWith(inner, count, first, second));
    EXPECT_EQ(count, 0);
}

TEST(ArcCrossings, AnEllipseOffsetPastItsCurvatureCrossesItselfOnItsMajorAxis) {
    const KxGeEllipArc3d oval = ellipse(3, 1);
    const KxGeImpEllipArc3d& arc = impOf(oval);
    const struct {
        double offset;
        int points;
    } cases[] = {{0.5, 2}, {2, 0}, {-0.5, 0}};
    for (const auto& [offset, points] : cases) {
        KxGeCurveIntData record;
        EXPECT_EQ(arc.intersectSelf(record, KxGeVector3d::kZAxis, offset, KxGeContext::gTol),
                  points > 0);
        ASSERT_EQ(record.numIntPoints(), points) << offset;
        for (int i = 0; i < points; ++i) {
            const KxGePoint3d crossing = record.intPnt(i);
            EXPECT_NEAR(crossing.y, 0, 1e-12);
            double params[2];
            record.getIntParams(i, params[0], params[1]);
            for (const double param : params) {
                const KxGePoint3d onArc = oval.evalPoint(param);
                EXPECT_NEAR(onArc.distanceTo(crossing), offset, 1e-12);
            }
            KxGe::KxGeXConfig configs[2];
            record.getIntConfigs(i, configs[0], configs[1]);
            // One branch crosses each way, and joining the flags accepts them in either order.
            EXPECT_EQ(configs[0] | configs[1],
                      KxGe::kXConfigCrossLeftToRight | KxGe::kXConfigCrossRightToLeft);
        }
    }
}

}  // namespace
