/*
 * Checks points on curves: the default point, curvature, equality, and what a copy shares with its
 * source. A point combines a curve, a parameter and a transform of its own, and point() is
 * expected to reflect all three.
 */
#include "geometry/curves/elliptic_arc_impl.h"
#include "geometry/curves/linear_entity_impl.h"
#include "geometry/curves/point_on_curve_impl.h"
#include "geometry/curves/tests/curve_checks.h"

TEST(PointOnCurve, StandsOnTheXAxisUntilToldOtherwise) {
    KxGePointOnCurve3d onAxis;
    EXPECT_EQ(onAxis.parameter(), 0);
    EXPECT_EQ(onAxis.point(), KxGePoint3d::kOrigin);
    EXPECT_EQ(onAxis.deriv(1), KxGeVector3d::kXAxis);
    EXPECT_EQ(onAxis.curve(), &KxGeLine3d::kXAxis);
    EXPECT_EQ(KxGePointOnCurve2d().curve(), &KxGeLine2d::kXAxis);
    EXPECT_EQ(onAxis.setParameter(2.5).point(), KxGePoint3d(2.5, 0, 0));
}

TEST(PointOnCurve, CurvatureIsThatOfTheCurve) {
    // Starts at 7 so that the 0 expected of a straight line must have been written by the call.
    double curvature = 7;
    EXPECT_TRUE(KxGeImpPointOnCurve3d(KxGeImpLinearEnt3d::kXAxis, 3).curvature(curvature));
    EXPECT_EQ(curvature, 0);
    const KxGeImpLinearEnt3d dot(KxGePoint3d(1, 1, 1), KxGeVector3d::kIdentity, true, true);
    EXPECT_FALSE(KxGeImpPointOnCurve3d(dot, 0.5).curvature(curvature));
    EXPECT_EQ(curvature, 0);
    const KxGeEllipArc3d circle = ellipse(4, 4);
    KxGeImpPointOnCurve3d onCircle(impOf(circle), 1);
    EXPECT_TRUE(onCircle.curvature(curvature));
    EXPECT_DOUBLE_EQ(curvature, 0.25);
    // One full turn further along is the same place on the circle, so the two points are equal.
    EXPECT_TRUE(onCircle.isEqualTo(KxGeImpPointOnCurve3d(impOf(circle), 1 + kTwoPi)));
    EXPECT_FALSE(onCircle.isEqualTo(KxGeImpPointOnCurve3d(impOf(circle), 2)));
}

// The transform belongs to the point, and a copy has a transform of its own.
TEST(PointOnCurve, CopiesOwnTheirTransforms) {
    KxGeImpPointOnCurve3d lifted(KxGeImpLinearEnt3d::kXAxis, 1);
    lifted.translateBy({0, 0, 5});
    EXPECT_EQ(lifted.point(), KxGePoint3d(1, 0, 5));
    KxGeImpPointOnCurve3d copy(lifted);
    copy.translateBy({0, 0, 5});
    EXPECT_EQ(copy.point(), KxGePoint3d(1, 0, 10));
    EXPECT_EQ(lifted.point(), KxGePoint3d(1, 0, 5));
    EXPECT_FALSE(copy.isEqualTo(lifted));
    EXPECT_EQ(KxGeImpLinearEnt3d::kXAxis.evalPoint(1), KxGePoint3d(1, 0, 0));
    const KxGeImpLinearEnt3d other = KxGeImpLinearEnt3d::openLine({}, KxGeVector3d::kYAxis);
    // setCurve keeps the parameter 1 but drops the lift by 5; otherwise the point would be (0, 1,
    // 5).
    EXPECT_EQ(lifted.setCurve(other).point(), KxGePoint3d(0, 1, 0));
}
