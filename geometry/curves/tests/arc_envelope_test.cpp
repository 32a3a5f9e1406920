/*
 * Checks the public arc classes for their defaults, their setters and the conversions between
 * them. Most checks compare points on the curve and not only stored fields, so a change that
 * alters radius, axes or angles must still put each parameter where it belongs. The last test also
 * covers a circle that came out of a projection and is turned into an ellipse in two ways.
 */
#include "geometry/curves/tests/curve_checks.h"

// The public arcs: defaults, setters and the forms that keep or change the parameter.

TEST(ArcEnvelope, DefaultsAndSettersKeepTheirPoints) {
    KxGeCircArc2d circle;
    EXPECT_EQ(circle.radius(), 1);
    EXPECT_EQ(circle.startAng(), 0);
    EXPECT_EQ(circle.endAng(), kTwoPi);
    EXPECT_EQ(circle.refVec(), KxGeVector2d::kXAxis);
    EXPECT_FALSE(circle.isClockWise());

    // With 1 the arc runs counterclockwise from (0, 0) to (2, 0) and so passes below the centre.
    // With -1 it runs clockwise, over (1, 1).
    KxGeCircArc2d lower(KxGePoint2d(0, 0), KxGePoint2d(2, 0), 1, false);
    EXPECT_EQ(lower.center(), KxGePoint2d(1, 0));
    EXPECT_FALSE(lower.isClockWise());
    KxGeCircArc2d upper(KxGePoint2d(0, 0), KxGePoint2d(2, 0), -1, false);
    EXPECT_TRUE(upper.isClockWise());
    EXPECT_TRUE(upper.isOn(KxGePoint2d(1, 1)));

    KxGeCircArc3d quarter(KxGePoint3d::kOrigin, KxGeVector3d::kZAxis, KxGeVector3d::kXAxis, 1, 0,
                          kHalfPi);
    const KxGePoint3d before = quarter.evalPoint(0.5);
    // The radius is stored as 2, and the sign moves each point to the opposite side of the centre.
    quarter.setRadius(-2);
    EXPECT_EQ(quarter.radius(), 2);
    EXPECT_EQ(quarter.evalPoint(0.5), KxGePoint3d::kOrigin - (before - KxGePoint3d::kOrigin) * 2);

    quarter.setAngles(3, 1);
    EXPECT_EQ(quarter.startAng(), 3);
    EXPECT_NEAR(quarter.endAng(), 1 + kTwoPi, 1e-15);
}

TEST(ArcEnvelope, ComplementKeepsTheEndsAndTurnsTheOtherWay) {
    KxGeCircArc2d quarter(KxGePoint2d(1, 2), 3, 0, kHalfPi);
    const KxGePoint2d start = quarter.startPoint();
    const KxGePoint2d end = quarter.endPoint();
    quarter.setToComplement();
    EXPECT_TRUE(quarter.isClockWise());
    EXPECT_EQ(quarter.startPoint(), start);
    EXPECT_EQ(quarter.endPoint(), end);
    EXPECT_NEAR(quarter.endAng() - quarter.startAng(), 3 * kHalfPi, 1e-15);
    // The leftmost point of the circle, which the original quarter from (4, 2) to (1, 5) does not
    // reach.
    EXPECT_TRUE(quarter.isOn(KxGePoint2d(-2, 2)));
}

TEST(ArcEnvelope, AnEllipseFromACircleKeepsOrResetsTheParameter) {
    // Projection leaves an angle offset, which the constructor keeps and `set` drops.
    const KxGeCircArc3d flat(KxGePoint3d::kOrigin, KxGeVector3d::kZAxis, KxGeVector3d::kXAxis, 1,
                             0.5, 2);
    const std::unique_ptr<KxGeEntity3d> seen(
        flat.project(KxGePlane(KxGePoint3d(0, 0, 5), KxGeVector3d::kZAxis), KxGeVector3d::kZAxis));
    // The cast to a reference throws if the projection is not a circle, so the test cannot go on
    // with a wrong type.
    const auto& circle = dynamic_cast<const KxGeCircArc3d&>(*seen);
    const KxGeEllipArc3d kept(circle);
    KxGeEllipArc3d reset;
    reset.set(circle);
    for (const double param : {0.5, 1.0, 2.0}) {
        EXPECT_EQ(kept.evalPoint(param), circle.evalPoint(param));
        // The circle starts at 0.5, so `param - 0.5` is the way covered from the start. It is
        // added to the new start angle: parameter 2 becomes 1.5 past it.
        EXPECT_EQ(reset.evalPoint(reset.startAng() + param - 0.5), circle.evalPoint(param));
    }
    EXPECT_EQ(reset.startPoint(), kept.startPoint());
    EXPECT_EQ(reset.endPoint(), kept.endPoint());

    KxGeEllipArc3d oval = ellipse(2, 1);
    // The radius becomes 3 and the major axis turns round, which carries the start point to x =
    // -3.
    oval.setMajorRadius(-3);
    EXPECT_EQ(oval.majorRadius(), 3);
    EXPECT_EQ(oval.majorAxis(), -KxGeVector3d::kXAxis);
    EXPECT_EQ(oval.startPoint(), KxGePoint3d(-3, 0, 0));
}
