/*
 * Pins down how elliptical arcs treat angles and parameters, and how transforms and points on an
 * arc follow from that. The angle tests cover an end below the start, reversal, reduction of a
 * parameter, and huge or non-finite input. The later tests compare an arc before and after scaling
 * or a matrix, and check derivatives against the formulas for the ellipse. Each test builds its
 * own arcs, so their order does not matter.
 */
#include "geometry/curves/elliptic_arc_impl.h"
#include "geometry/curves/point_on_curve_impl.h"
#include "geometry/curves/tests/curve_checks.h"

TEST(ArcAngles, EndIsRaisedByWholeTurns) {
    KxGeEllipArc3d arc;
    // The end 1 lies below the start 5, so one turn is added and it becomes about 7.28.
    arc.setAngles(5, 1);
    EXPECT_EQ(arc.startAng(), 5);
    EXPECT_DOUBLE_EQ(arc.endAng(), 1 + kTwoPi);
    // Equal angles stay an empty range and do not become a full turn.
    arc.setAngles(1, 1);
    EXPECT_EQ(arc.endAng(), 1);
    EXPECT_FALSE(arc.isClosed());
    KxGeTol loose;
    // The tolerance of 10 is wider than the whole circle, so the ends of the three-quarter arc
    // count as equal points. The arc must still be open, which means that the angles decide and
    // not the distance.
    loose.setEqualPoint(10);
    EXPECT_FALSE(ellipse(1, 1, 0, 3 * kHalfPi).isClosed(loose));
    EXPECT_TRUE(ellipse(1, 1).isClosed());
}

TEST(ArcAngles, ReversalKeepsTheRangeAndTurnsTheNormal) {
    KxGeImpEllipArc3d quarter(KxGePoint3d::kOrigin, KxGeVector3d::kXAxis, KxGeVector3d::kYAxis, 1,
                              1, 0, kHalfPi);
    quarter.reverseParam();
    EXPECT_DOUBLE_EQ(quarter.angleOffset(), kHalfPi);
    EXPECT_EQ(quarter.interval().lowerBound(), 0);
    EXPECT_EQ(quarter.interval().upperBound(), kHalfPi);
    // The ends have changed places while the bounds stayed the same: parameter 0 gives the old
    // end, and a quarter turn gives the old start.
    EXPECT_EQ(quarter.evalPoint(0), KxGePoint3d(0, 1, 0));
    EXPECT_EQ(quarter.evalPoint(kHalfPi), KxGePoint3d(1, 0, 0));
    EXPECT_EQ(quarter.normal(), -KxGeVector3d::kZAxis);
}

TEST(ArcAngles, NormalizeTakesTheNearerRepresentative) {
    const KxGeImpEllipArc3d quarter(KxGePoint3d::kOrigin, KxGeVector3d::kXAxis,
                                    KxGeVector3d::kYAxis, 1, 1, 0, kHalfPi);
    const struct {
        double given;
        // The range ends at about 1.571. For 5 the excess is 3.43, but 5 less a turn is -1.28,
        // only 1.28 below the range, so that is taken. For 3 the excess is 1.43 against 3.28
        // below, so it stays. The result may thus lie outside the range.
        double expected;
    } cases[] = {{kTwoPi + 0.1, 0.1}, {3, 3}, {5, 5 - kTwoPi}, {-kTwoPi + 1, 1}, {1, 1}};
    for (const auto& [given, expected] : cases) {
        double param = given;
        quarter.normalizeParam(param);
        EXPECT_NEAR(param, expected, 1e-12) << given;
    }
}

// Whatever a file holds, the number of turns comes by division and not by a loop.
TEST(ArcAngles, AbsurdAnglesReturnAtOnce) {
    for (const double bad : {1e300, -1e300, double{INFINITY}, -double{INFINITY}, double{NAN}}) {
        KxGeImpEllipArc3d arc;
        arc.setAngles(0, bad);
        arc.setAngles(bad, 0);
        arc.reverseParam();
        double param = bad;
        arc.normalizeParam(param);
        double value = bad;
        KxGeImpEllipArc3d::wrapAngleIntoRange(0, 1, value, 0);
        KxGeImpEllipArc3d other(KxGePoint3d::kOrigin, KxGeVector3d::kXAxis, KxGeVector3d::kYAxis, 1,
                                1, bad, bad);
        other.reverseParam();
        // Written as a negated `<`, because comparisons with NaN are false and `EXPECT_GE` would
        // fail on a NaN bound.
        EXPECT_FALSE(arc.interval().upperBound() < arc.interval().lowerBound()) << bad;
    }
    // At this size adding a single turn is lost in rounding, yet the end must not stay below the
    // start.
    KxGeImpEllipArc3d huge(KxGePoint3d::kOrigin, KxGeVector3d::kXAxis, KxGeVector3d::kYAxis, 1, 1,
                           1e300, 1);
    EXPECT_GE(huge.interval().upperBound(), huge.interval().lowerBound());
}

TEST(ArcTransforms, KeepUnitAxesAndPositiveRadii) {
    KxGeImpEllipArc3d arc(KxGePoint3d(1, 2, 0), KxGeVector3d::kXAxis, KxGeVector3d::kYAxis, 2, 1,
                          0.5, 2);
    const KxGePoint3d pivot(3, -1, 1);
    const KxGePoint3d before = arc.evalPoint(1);
    const double length = arc.length(0.5, 2, 1e-10);
    // The radii take the factor without its sign, 2 to 4 and 1 to 2. The mirrored point below
    // shows that the sign is not lost.
    arc.scaleBy(-2, pivot);
    EXPECT_EQ(arc.majorRadius(), 4);
    EXPECT_EQ(arc.minorRadius(), 2);
    EXPECT_NEAR(arc.length(0.5, 2, 1e-10), 2 * length, 1e-8);
    EXPECT_EQ(arc.evalPoint(1), pivot + (before - pivot) * -2);

    arc.transformBy(KxGeMatrix3d::scaling(0.5));
    EXPECT_EQ(arc.majorRadius(), 2);
    EXPECT_NEAR(arc.majorAxis().length(), 1, 1e-15);

    // A stretch along x only, in line with the arc's axes. The image keeps the same parameter.
    KxGeMatrix3d stretch;
    stretch.entry[0][0] = 3;
    const KxGePoint3d image = stretch * arc.evalPoint(1.2);
    arc.transformBy(stretch);
    EXPECT_EQ(arc.evalPoint(1.2), image);
}

// A point stored by a closest-point search, and a point seen through a matrix, both derive
// from the parameter at which they stand.
TEST(ArcEvaluation, DerivativesFollowTheStoredParameter) {
    const KxGeImpEllipArc3d arc(KxGePoint3d(1, 0, 0), KxGeVector3d::kXAxis, KxGeVector3d::kYAxis, 2,
                                1);
    KxGeImpPointOnCurve3d onArc(arc, 2.5);
    // Evaluating at 2.5 first leaves values in the record, which would show up below if the search
    // did not replace them.
    onArc.point();
    arc.getClosestPointTo(KxGePoint3d(4, 4, 0), onArc);
    const double param = onArc.parameter();
    EXPECT_EQ(onArc.deriv(1), KxGeVector3d(-2 * std::sin(param), std::cos(param), 0));
    EXPECT_EQ(onArc.deriv(2), KxGeVector3d(-2 * std::cos(param), -std::sin(param), 0));

    KxGeImpPointOnCurve3d seen(arc, 1);
    const KxGeMatrix3d lift = KxGeMatrix3d::translation({0, 0, 5});
    seen.transformBy(lift);
    EXPECT_EQ(seen.point(), lift * arc.evalPoint(1));
    // A translation moves the point but leaves the derivative alone.
    EXPECT_EQ(seen.deriv(1), arc.tangentAt(1));
}
