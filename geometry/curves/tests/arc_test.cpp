/*
 * Checks circular and elliptic arcs in two ways: against closed forms, and against dense samples
 * of randomly made arcs. The closed forms cover bulges, lengths, flat ellipses, inscribed circles
 * and fillets. The random tests ask for properties that must hold for any arc, such as a box that
 * contains each sampled point. A last group feeds zero, huge, infinite and NaN values to many
 * operations and mainly requires that they return.
 */
#include "geometry/curves/tests/curve_checks.h"

// As a factor, the bulge is the height of the arc over half the chord: 1 on a chord of 4 gives
// height 2. As a height it is taken directly, giving 1. A positive bulge lies to the right of the
// chord's direction, and 0 gives the chord itself.
TEST(Arc, BulgeIsAFactorOrAHeight) {
    const struct {
        double bulge;
        bool isHeight;
        KxGePoint2d middle;
    } cases[] = {
        {1, false, {2, -2}}, {1, true, {2, -1}}, {-0.5, false, {2, 1}}, {0, false, {2, 0}}};
    for (const auto& [bulge, isHeight, middle] : cases) {
        const KxGeCircArc2d arc({0, 0}, {4, 0}, bulge, isHeight);
        EXPECT_EQ(arc.startPoint(), KxGePoint2d(0, 0));
        // Half the end angle is the middle because these arcs start at angle 0.
        EXPECT_EQ(arc.evalPoint(arc.endAng() / 2), middle);
        EXPECT_EQ(arc.endPoint(), KxGePoint2d(4, 0));
    }
}

TEST(Arc, PassesThroughThreePointsFarFromTheOrigin) {
    RandomGeometry random;
    for (int i = 0; i < 200; ++i) {
        const KxGePoint3d base = random.point(5e6);
        const KxGePoint3d points[] = {base + random.vector(9), base + random.vector(9),
                                      base + random.vector(9)};
        const KxGeCircArc3d arc(points[0], points[1], points[2]);
        // Near 5e6 neighbouring doubles lie about 1e-9 apart, so the summed error of three points
        // is allowed 1e-7.
        EXPECT_LT(arc.startPoint().distanceTo(points[0]) + arc.distanceTo(points[1]) +
                      arc.endPoint().distanceTo(points[2]),
                  1e-7);
    }
}

TEST(Arc, MeasuresHaveTheirClosedForms) {
    const KxGeEllipArc3d oval = ellipse(2, 1);
    constexpr double kPerimeter = 9.688448220548;
    EXPECT_NEAR(oval.length(0, kTwoPi), kPerimeter, 1e-9);
    // The four quarters of an ellipse are equally long, so three quarters of the perimeter end at
    // three quarters of the turn.
    EXPECT_NEAR(oval.paramAtLength(0, kPerimeter * 0.75), 3 * kHalfPi, 1e-8);
    // The arc is far shorter than 50, and the answer is then the parameter the walk started from.
    EXPECT_EQ(ellipse(2, 1, 0, 1).paramAtLength(0.5, 50), 0.5);
    // From 1 to 0.5 the length runs forwards through the end of the turn, which gives kTwoPi - 0.5
    // and not 0.5.
    EXPECT_NEAR(KxGeCircArc3d().length(1, 0.5), kTwoPi - 0.5, 1e-12);
    EXPECT_EQ(oval.closestPointTo({0.5, 0, 0}), KxGePoint3d(2.0 / 3, std::sqrt(8) / 3, 0));
    EXPECT_EQ(oval.closestPointTo(oval.evalPoint(kPi / 4)), oval.evalPoint(kPi / 4));

    KxGePoint3dArray points;
    KxGeDoubleArray params;
    oval.getSamplePoints(0, kTwoPi, 0.5, points, params);
    ASSERT_EQ(points.length(), 34);
    for (int i = 0; i < points.length(); ++i) EXPECT_EQ(points[i], oval.evalPoint(params[i]));
}

TEST(Arc, ClosestPointsBeatDenseSamples) {
    RandomGeometry random;
    for (int i = 0; i < 300; ++i) {
        const KxGeEllipArc3d arc = randomEllipticArc(random);
        const KxGePoint3d point = random.point(3);
        EXPECT_TRUE(arc.isOn(arc.closestPointTo(point)));
        // A sample can't be nearer than the true nearest point, so the arc's distance may exceed
        // the sampled least by no more than rounding.
        EXPECT_LE(arc.distanceTo(point),
                  leastOver(arc, [&](const KxGePoint3d& p) { return p.distanceTo(point); }) + 1e-9);
        const KxGeVector3d along = random.vector(4);
        // For even i the direction loses its part along the normal, so that half of the segments
        // run parallel to the arc's plane.
        const KxGeLineSeg3d line(point, i % 2 ? along : along.orthoProject(arc.normal()));
        EXPECT_LE(arc.distanceTo(line),
                  leastOver(arc, [&](const KxGePoint3d& p) { return line.distanceTo(p); }) + 0.02)
            << i;
    }
}

TEST(Arc, BlocksAndProjectionsHoldEveryPoint) {
    RandomGeometry random;
    for (int i = 0; i < 100; ++i) {
        const KxGeEllipArc3d arc = randomEllipticArc(random);
        const KxGeBoundBlock3d oriented = arc.boundBlock();
        const KxGeBoundBlock3d aligned = arc.orthoBoundBlock();
        const KxGePlane screen(random.point(), random.vector());
        // Leaning a little from the normal keeps the direction from running along the plane, which
        // it would then never meet.
        const KxGeVector3d direction = screen.normal() + random.vector(0.5);
        const std::unique_ptr<KxGeEntity3d> image(arc.project(screen, direction));
        const KxGePoint3dArray points = densePoints(arc, 20);
        const KxGePoint3dArray images = densePoints(dynamic_cast<KxGeCurve3d&>(*image), 20);
        for (int k = 0; k < points.length(); ++k) {
            EXPECT_TRUE(oriented.contains(points[k]) && aligned.contains(points[k]));
            // The two lists are matched by index, which works because a projected arc keeps its
            // parameters.
            EXPECT_EQ(images[k], points[k].project(screen, direction));
        }
    }
}

TEST(Arc, FlatEllipseIsItsSegment) {
    KxGePoint3d lowest;
    KxGePoint3d highest;
    ellipse(2, 0).orthoBoundBlock().getMinMaxPoints(lowest, highest);
    EXPECT_NEAR(highest.x - lowest.x, 4, 1e-7);
    KxGeEntity3d* simpler = nullptr;
    // With minor radius 0 the point is x = 2 * cos(angle). From kHalfPi to 4 it goes from 0 to -2
    // and part of the way back, so the segment spans 0 to -2 and its middle is -1.
    ASSERT_TRUE(ellipse(2, 0, kHalfPi, 4).isDegenerate(simpler));
    // The simpler entity is a new object that the caller has to delete.
    const std::unique_ptr<KxGeEntity3d> owner(simpler);
    EXPECT_EQ(dynamic_cast<KxGeLineSeg3d&>(*simpler).midPoint(), KxGePoint3d(-1, 0, 0));
}

// In a right triangle with sides 3, 4 and 5 the inscribed radius is (3 + 4 - 5) / 2 = 1, which
// puts the centre at (1, 1, 0).
TEST(Arc, InscribedCircleTouchesThreeSides) {
    KxGeCircArc3d circle;
    double params[] = {0.5, 0.5, 0.5};
    bool success = false;
    circle.set(segment({0, 0, 0}, {4, 0, 0}), segment({4, 0, 0}, {0, 3, 0}),
               segment({0, 3, 0}, {0, 0, 0}), params[0], params[1], params[2], success);
    EXPECT_TRUE(success);
    EXPECT_EQ(circle.center(), KxGePoint3d(1, 1, 0));
}

TEST(Arc, AbsurdNumbersEndEveryOperation) {
    for (const double bad : {0.0, 1e300, -1e300, double{INFINITY}, double{NAN}}) {
        // Each arc is taken as a copy because reverseParam changes it.
        for (KxGeEllipArc3d arc : {ellipse(bad, 1), ellipse(2, 1, bad, 1), ellipse(2, 1, 0, bad)}) {
            KxGePoint3dArray points;
            KxGeDoubleArray params;
            arc.reverseParam();
            arc.getSamplePoints(arc.startAng(), arc.endAng(), bad, points, params);
            // However small or meaningless the tolerance, the number of samples stays bounded.
            EXPECT_LE(points.length(), 1501);
            arc.boundBlock();
            arc.distanceTo(KxGePoint3d(1, 2, 3));
            arc.distanceTo(ellipse(1, 3));
            arc.distanceTo(KxGeLine3d::kZAxis);
            arc.paramAtLength(0, bad);
            KxGeCurveCurveInt3d(arc, ellipse(1, 3)).numIntPoints();
        }
    }
}

TEST(CircularArc, AFilletTouchesBothLines) {
    const KxGeLineSeg3d first = segment({4, 0, 0}, {0, 0, 0});
    const KxGeLineSeg3d second = segment({0, 0, 0}, {0, 4, 0});
    double params[] = {0.5, 0.5};
    bool success = false;
    KxGeCircArc3d fillet;
    fillet.set(first, second, 1, params[0], params[1], success);
    ASSERT_TRUE(success);
    EXPECT_EQ(fillet.center(), KxGePoint3d(1, 1, 0));
    // The circle touches the first line at (1, 0, 0), which is 3 of 4 units from its start at x =
    // 4, and the second at (0, 1, 0), 1 of 4 units along.
    EXPECT_NEAR(params[0], 0.75, 1e-9);
    EXPECT_NEAR(params[1], 0.25, 1e-9);
}
