/*
 * Checks arcs that are built or changed in four ways: through three points, as a fillet between
 * two lines, by projection along a direction, and by a sideways offset. The tests compare the
 * resulting centre, radii, angles or points with values that follow from plain trigonometry.
 * Several go through impOf to the elliptic implementation beneath the public class, where a circle
 * has a major and a minor radius. Projections and offsets return new objects, which the tests hold
 * in a unique_ptr.
 */
#include <memory>

#include "geometry/curves/elliptic_arc_impl.h"
#include "geometry/curves/point_on_curve_impl.h"
#include "geometry/curves/tests/curve_checks.h"

// Arcs built from points, seen along a direction, or moved sideways, against hand-worked values.

TEST(ThreePointArc, TurnsAboutTheSideThatThePointsTurnTo) {
    // The normal follows the turn from p1 over p2 to p3, and the major axis points from the centre
    // to p1, so the angles start at 0. In the third case the points lie at -90, 0 and 180 degrees,
    // which gives a sweep of 270 degrees, or 3 * kHalfPi.
    const struct {
        KxGePoint3d p1, p2, p3;
        KxGeVector3d normal;
        KxGeVector3d majorAxis;
        double sweep;
    } cases[] = {
        {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, KxGeVector3d::kZAxis, KxGeVector3d::kXAxis, kPi},
        {{-1, 0, 0}, {0, 1, 0}, {1, 0, 0}, -KxGeVector3d::kZAxis, -KxGeVector3d::kXAxis, kPi},
        {{0, -1, 0},
         {1, 0, 0},
         {-1, 0, 0},
         KxGeVector3d::kZAxis,
         -KxGeVector3d::kYAxis,
         3 * kHalfPi},
    };
    for (const auto& [p1, p2, p3, normal, majorAxis, sweep] : cases) {
        const KxGeCircArc3d arc(p1, p2, p3);
        EXPECT_EQ(arc.center(), KxGePoint3d::kOrigin);
        EXPECT_NEAR(arc.radius(), 1, 1e-15);
        EXPECT_EQ(arc.normal(), normal);
        EXPECT_EQ(arc.refVec(), majorAxis);
        EXPECT_EQ(arc.startAng(), 0);
        EXPECT_NEAR(arc.endAng(), sweep, 1e-15);
        EXPECT_TRUE(arc.isOn(p2));
    }
}

// With no circle to find, the arc becomes an ellipse of minor radius 0 whose ends are p1 and p3.
// From angle 0 to pi the cosine falls from 1 to -1, so the segment is run through once. In the
// second case p2 lies beyond p1 and has no influence: the arc still goes from (2, 2, 0) to (0, 0,
// 0).
TEST(ThreePointArc, CollinearPointsGiveAFlatArcFromTheFirst) {
    const KxGePoint3d far(1e6, -2e6, 3e6);
    const KxGeVector3d along(1, 2, 3);
    const struct {
        KxGePoint3d p1, p2, p3;
    } cases[] = {
        {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}},
        {{2, 2, 0}, {5, 5, 0}, {0, 0, 0}},
        {far, far + along, far + along * 3},
    };
    for (const auto& [p1, p2, p3] : cases) {
        const KxGeCircArc3d circle(p1, p2, p3);
        const KxGeImpEllipArc3d& arc = impOf(circle);
        EXPECT_EQ(arc.startPoint(), p1);
        EXPECT_EQ(arc.endPoint(), p3);
        EXPECT_NEAR(arc.majorRadius(), p1.distanceTo(p3) / 2, 1e-9);
        EXPECT_EQ(arc.minorRadius(), 0);
        EXPECT_EQ(arc.endAngle(), kPi);
        KxGe::EntityId kind{};
        EXPECT_TRUE(arc.isDegenerate(kind));
        EXPECT_EQ(kind, KxGe::kLineSeg3d);
    }
}

// The lines y = 0 and y = 2 lie 2 apart, so a circle of radius 1 touches both from any centre with
// y = 1, and no single one can be chosen.
TEST(ThreePointArc, AFilletOfParallelLinesFailsAndChangesNothing) {
    const KxGeLineSeg3d below = segment({0, 0, 0}, {4, 0, 0});
    const KxGeLineSeg3d above = segment({4, 2, 0}, {0, 2, 0});
    KxGeCircArc3d arc(KxGePoint3d(7, 7, 7), KxGeVector3d::kZAxis, 3);
    double params[] = {0.5, 0.5};
    // Starts as true so that the call itself has to write the failure.
    bool success = true;
    arc.set(below, above, 1, params[0], params[1], success);
    EXPECT_FALSE(success);
    EXPECT_EQ(arc.center(), KxGePoint3d(7, 7, 7));
    EXPECT_EQ(arc.radius(), 3);
}

TEST(ArcProjection, KeepsEachParameterOverItsImage) {
    const KxGeCircArc3d circle;
    const struct {
        KxGePlane plane;
        KxGeVector3d direction;
    } cases[] = {
        {KxGePlane(KxGePoint3d(0, 0, 5), KxGeVector3d::kZAxis), KxGeVector3d::kZAxis},
        {KxGePlane::kXYPlane, KxGeVector3d(1, 0, 1)},
        {KxGePlane(KxGePoint3d(0, 0, 1), KxGeVector3d(1, 1, 1)), KxGeVector3d(0.2, -0.5, 1)},
    };
    for (const auto& [plane, direction] : cases) {
        const std::unique_ptr<KxGeEntity3d> image(circle.project(plane, direction));
        const auto& curve = dynamic_cast<const KxGeCurve3d&>(*image);
        // Points are compared at equal parameters, so an image of the right shape whose angles
        // start somewhere else would fail.
        for (const double param : {0.0, 1.0, 2.5, 4.0}) {
            EXPECT_EQ(curve.evalPoint(param), circle.evalPoint(param).project(plane, direction))
                << param;
        }
    }
}

// The view runs within the plane of the circle, so just the x coordinate, the cosine of the angle,
// survives. A full turn covers -1 to 1, and the quarter from 0 to kHalfPi covers 0 to 1.
TEST(ArcProjection, SeenEdgeOnIsTheSegmentOfItsReach) {
    const struct {
        double end;
        KxGePoint3d from, to;
    } cases[] = {{kTwoPi, {-1, 0, 0}, {1, 0, 0}}, {kHalfPi, {0, 0, 0}, {1, 0, 0}}};
    const KxGePlane ground(KxGePoint3d::kOrigin, KxGeVector3d::kYAxis);
    for (const auto& [end, from, to] : cases) {
        const KxGeCircArc3d arc(KxGePoint3d::kOrigin, KxGeVector3d::kZAxis, KxGeVector3d::kXAxis, 1,
                                0, end);
        const std::unique_ptr<KxGeEntity3d> image(arc.project(ground, KxGeVector3d::kYAxis));
        const auto& seen = dynamic_cast<const KxGeLineSeg3d&>(*image);
        // The segment may run either way; if it doesn't start at the expected point, it has to end
        // there.
        const bool forwards = seen.startPoint() == from;
        EXPECT_EQ(forwards ? seen.startPoint() : seen.endPoint(), from) << end;
        EXPECT_EQ(forwards ? seen.endPoint() : seen.startPoint(), to) << end;
    }
}

TEST(ArcProjection, ReverseMapFindsTheAnglesAtTheAxes) {
    const KxGeEllipArc3d oval = ellipse(2, 1);
    const KxGeImpEllipArc3d& arc = impOf(oval);
    KxGeMatrix3d stretch;
    stretch.setToScaling(3);
    const KxGeMatrix3d matrices[] = {KxGeMatrix3d::kIdentity, stretch};
    for (const KxGeMatrix3d& matrix : matrices) {
        // At the first four angles one of the two coordinates along the axes is zero, where a
        // quotient of them is zero or unbounded; 1.0 stands for the ordinary case.
        for (const double angle : {0.0, kPi, kHalfPi, -kHalfPi, 1.0}) {
            KxGeImpPointOnCurve3d found(arc);
            ASSERT_TRUE(
                arc.reverseMap(matrix * arc.evalPoint(angle), matrix, found, KxGeContext::gTol))
                << angle;
            // The remainder drops whole turns: an answer of 3 * kHalfPi for -kHalfPi differs by
            // kTwoPi and counts as equal.
            EXPECT_NEAR(std::remainder(found.parameter() - angle, kTwoPi), 0, 1e-12) << angle;
        }
        KxGeImpPointOnCurve3d untouched(arc);
        EXPECT_FALSE(arc.reverseMap(KxGePoint3d(0, 0, 9), matrix, untouched, KxGeContext::gTol));
    }
}

// A positive distance moves the arc of radius 2 towards its centre. Distance 1 leaves radius 1, -1
// gives 3, and 3 passes the centre by 1, so the radius is 1 again but the start lies on the far
// side at (-1, 0, 0).
TEST(ArcOffset, ShrinksGrowsOrTurnsThroughTheCentre) {
    const KxGeCircArc3d quarter(KxGePoint3d::kOrigin, KxGeVector3d::kZAxis, KxGeVector3d::kXAxis, 2,
                                0, kHalfPi);
    const KxGeImpEllipArc3d& circle = impOf(quarter);
    const auto offset = [&](double distance, KxGeDoubleArray& starts, KxGeDoubleArray& ends) {
        return std::unique_ptr<KxGeImpEntity3d>(
            circle.exactOffset(distance, KxGeVector3d::kZAxis, &starts, &ends,
                               KxGe::kOffsetCrvExtFillet, KxGeContext::gTol));
    };
    KxGeDoubleArray starts;
    KxGeDoubleArray ends;
    // A distance equal to the radius leaves a single point, so the result is a position and not an
    // arc.
    EXPECT_TRUE(offset(2, starts, ends)->isKindOf(KxGe::kPosition3d));

    const struct {
        double distance;
        double radius;
        KxGePoint3d start;
        int reversals;
    } cases[] = {{1, 1, {1, 0, 0}, 0}, {-1, 3, {3, 0, 0}, 0}, {3, 1, {-1, 0, 0}, 1}};
    // The case that turns through the centre adds one entry to each array and comes last, so no
    // later count depends on how its entries are cleared.
    for (const auto& [distance, radius, start, reversals] : cases) {
        const auto moved = offset(distance, starts, ends);
        const auto& arc = dynamic_cast<const KxGeImpEllipArc3d&>(*moved);
        EXPECT_EQ(arc.majorRadius(), radius);
        EXPECT_EQ(arc.minorRadius(), radius);
        EXPECT_EQ(arc.startPoint(), start);
        EXPECT_EQ(starts.length(), reversals);
        EXPECT_EQ(ends.length(), reversals);
    }
}
