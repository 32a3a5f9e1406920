/*
 * Checks curves that are chained from several components and measured by length along the chain.
 * The tests cover components without length, chains cut to an interval, projection, hatch lines,
 * walks by length, common planes and intersections. Most expected values come from adding up
 * component lengths, which turns a chain parameter into a point on one component. The components
 * are local objects that the chain refers to by pointer, so the tests declare them before it.
 */
#include <cmath>
#include <memory>

#include "geometry/curves/composite_curve.h"
#include "geometry/curves/hatch_lines.h"
#include "geometry/curves/offset_curve.h"
#include "geometry/curves/tests/curve_checks.h"

// Chains with components of no length, pieces of chains, and components that cannot be projected.

namespace {

bool isFinite(const KxGeVector3d& vector) {
    return std::isfinite(vector.x) && std::isfinite(vector.y) && std::isfinite(vector.z);
}

TEST(CompositeLimits, ComponentsWithoutLengthArePassedOver) {
    const KxGePoint3d corner(1, 2, 0);
    KxGeLineSeg3d dot(corner, corner);
    KxGeLineSeg3d run(corner, KxGePoint3d(3, 2, 0));
    KxGeLineSeg3d tail(KxGePoint3d(3, 2, 0), KxGePoint3d(3, 2, 0));
    KxGeCompositeCurve3d chain(KxGeVoidPointerArray{&dot, &run, &tail});
    KxGeInterval range;
    chain.getInterval(range);
    EXPECT_EQ(range.length(), 2);
    // The parameters 0 and 2 fall on the joints with the dots, where a component without length
    // has no direction to offer. The derivative has to come from the segment between them, which
    // is 2 long and runs along x.
    for (const double param : {0.0, 0.5, 2.0}) {
        KxGeVector3dArray derivatives;
        const KxGePoint3d point = chain.evalPoint(param, 1, derivatives);
        EXPECT_EQ(point, KxGePoint3d(1 + param, 2, 0)) << param;
        ASSERT_EQ(derivatives.length(), 1);
        EXPECT_EQ(derivatives[0], KxGeVector3d::kXAxis) << param;
    }

    // Nothing but points: the chain stays where they are, with finite derivatives.
    KxGeCompositeCurve3d dots(KxGeVoidPointerArray{&dot, &dot});
    // Two orders are requested because a scale by the component's length would divide by zero here
    // and spread to both.
    KxGeVector3dArray derivatives;
    EXPECT_EQ(dots.evalPoint(0, 2, derivatives), corner);
    for (const KxGeVector3d& derivative : derivatives) EXPECT_TRUE(isFinite(derivative));
    EXPECT_EQ(dots.closestPointTo(KxGePoint3d(5, 5, 5)), corner);
}

TEST(CompositeLimits, APieceAnswersOnlyWithItsOwnPoints) {
    KxGeLineSeg3d first(KxGePoint3d(0, 0, 0), KxGePoint3d(4, 0, 0));
    KxGeLineSeg3d second(KxGePoint3d(4, 0, 0), KxGePoint3d(4, 4, 0));
    KxGeCompositeCurve3d chain(KxGeVoidPointerArray{&first, &second});
    // The whole chain is 4 + 4 = 8 long. The piece from 1 to 6 starts at (1, 0, 0) and ends 2
    // units up the second segment, at (4, 2, 0).
    chain.setInterval(KxGeInterval(1, 6));
    EXPECT_EQ(chain.closestPointTo(KxGePoint3d(-3, 0, 0)), KxGePoint3d(1, 0, 0));
    EXPECT_EQ(chain.closestPointTo(KxGePoint3d(4, 9, 0)), KxGePoint3d(4, 2, 0));
    KxGePointOnCurve3d onChain;
    KxGePointOnCurve3d onLine;
    // The full chain would come nearest to this line between y = 3 and y = 4; the piece stops at y
    // = 2, so its end must answer.
    chain.getClosestPointTo(KxGeLineSeg3d(KxGePoint3d(4, 3, 1), KxGePoint3d(4, 5, 1)), onChain,
                            onLine);
    EXPECT_EQ(onChain.point(), KxGePoint3d(4, 2, 0));
}

TEST(CompositeLimits, ProjectionLeavesOutWhatCannotBeProjected) {
    KxGeLineSeg3d straight(KxGePoint3d(0, 0, 1), KxGePoint3d(2, 0, 1));
    // The bend starts at (2, 0, 1), just where the straight segment ends, so the chain has no gap.
    const KxGeCircArc3d bend(KxGePoint3d(2, 1, 1), KxGeVector3d::kZAxis, KxGeVector3d::kYAxis * -1,
                             1, 0, kHalfPi);
    KxGeOffsetCurve3d shifted(bend, KxGeVector3d::kZAxis, 0.5);
    KxGeCompositeCurve3d chain(KxGeVoidPointerArray{&straight, &shifted});
    const std::unique_ptr<KxGeEntity3d> image(
        chain.project(KxGePlane::kXYPlane, KxGeVector3d::kZAxis));
    ASSERT_TRUE(image);
    const auto& curve = dynamic_cast<const KxGeCurve3d&>(*image);
    KxGeInterval range;
    KxGePoint3d start;
    KxGePoint3d end;
    curve.getInterval(range, start, end);
    EXPECT_EQ(start, KxGePoint3d(0, 0, 0));
    // The image ends where the straight segment does, which shows that the offset curve was left
    // out instead of making the whole projection fail.
    EXPECT_EQ(end, KxGePoint3d(2, 0, 0));
}

TEST(CompositeLimits, HatchLinesPassOverComponentsWithoutLength) {
    KxGeLineSeg2d dot(KxGePoint2d(0, 0), KxGePoint2d(0, 0));
    KxGeLineSeg2d down(KxGePoint2d(0, 0), KxGePoint2d(0, -2));
    KxGeCompositeCurve2d chain(KxGeVoidPointerArray{&dot, &down});
    KxGeHatch hatch({0, 0}, {1, 0}, 1, KxGeVoidPointerArray{&chain});
    int first = 0;
    int last = 0;
    ASSERT_TRUE(hatch.getIndexRange(first, last));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 2);
}

TEST(CompositeParameters, LengthsAlongTheChainAndRatiosOfTheirPieces) {
    KxGeLineSeg3d alone(KxGePoint3d(0, 0, 0), KxGePoint3d(5, 0, 0));
    // A chain of one component takes over that component's own range, 2 to 3, and doesn't start
    // again from 0.
    alone.setInterval(KxGeInterval(2, 3));
    KxGeInterval range;
    KxGeCompositeCurve3d(KxGeVoidPointerArray{&alone}).getInterval(range);
    EXPECT_EQ(range.lowerBound(), 2);
    EXPECT_EQ(range.upperBound(), 3);

    // Lengths 3, pi and 5; the arc has a local range of pi / 2, so its ratio is 1 / 2.
    KxGeLineSeg3d first(KxGePoint3d(-3, 0, 0), KxGePoint3d(0, 0, 0));
    KxGeCircArc3d bend(KxGePoint3d(0, 2, 0), KxGeVector3d::kZAxis, -KxGeVector3d::kYAxis, 2, 0,
                       kHalfPi);
    KxGeLineSeg3d last(KxGePoint3d(2, 2, 0), KxGePoint3d(2, 7, 0));
    KxGeCompositeCurve3d chain(KxGeVoidPointerArray{&first, &bend, &last});
    chain.getInterval(range);
    EXPECT_NEAR(range.upperBound(), 8 + kPi, 1e-12);
    KxGeVector3dArray derivatives;
    // The parameter lies halfway along the bend, at the local angle pi / 4, so the point is 2 *
    // sin(pi / 4) to the right of the centre and 2 * cos(pi / 4) below it.
    const KxGePoint3d middle = chain.evalPoint(3 + kHalfPi, 2, derivatives);
    EXPECT_EQ(middle, KxGePoint3d(std::sqrt(2.0), 2 - std::sqrt(2.0), 0));
    // Measured by length, the first derivative is a unit vector: the arc's own speed 2 times the
    // ratio 1 / 2. The second scales with the square of the ratio, 2 * 1 / 4 = 0.5, which is the
    // curvature of radius 2.
    EXPECT_NEAR(derivatives[0].length(), 1, 1e-12);
    EXPECT_NEAR(derivatives[1].length(), 0.5, 1e-12);
    EXPECT_NEAR(chain.evalPoint(3 + kPi + 1).y, 3, 1e-12);

    // Reversed, the chain runs the same points backwards over the same range.
    KxGeCompositeCurve3d reversed(chain);
    reversed.reverseParam();
    KxGeInterval backwards;
    reversed.getInterval(backwards);
    EXPECT_EQ(backwards.lowerBound(), range.lowerBound());
    EXPECT_NEAR(backwards.upperBound(), range.upperBound(), 1e-12);
    // A parameter on the reversed chain is matched with the upper bound minus it on the original.
    // The value 5.0 falls on the joint between the last segment and the bend, and the two outer
    // values are the chain's ends.
    for (const double param : {0.0, 1.0, 4.0, 5.0, 6.5, 8 + kPi})
        EXPECT_EQ(reversed.evalPoint(param), chain.evalPoint(range.upperBound() - param)) << param;
}

TEST(CompositeQueries, WalksLengthsAcrossJointsAndCutsItsEnds) {
    KxGeLineSeg3d first(KxGePoint3d(0, 0, 0), KxGePoint3d(3, 0, 0));
    KxGeLineSeg3d second(KxGePoint3d(3, 0, 0), KxGePoint3d(3, 4, 0));
    KxGeCompositeCurve3d chain(KxGeVoidPointerArray{&first, &second});
    EXPECT_NEAR(chain.length(1, 6), 5, 1e-12);
    EXPECT_EQ(chain.paramAtLength(2, 0), 2);
    // The joint lies at 3, so walking back 4 from 6 crosses onto the first segment. The next call
    // takes the same walk with a positive length and the flag set to false.
    EXPECT_NEAR(chain.paramAtLength(6, -4), 2, 1e-12);
    EXPECT_NEAR(chain.paramAtLength(6, 4, false), 2, 1e-12);
    // A walk that is longer than the chain stops at its end, 3 + 4 = 7, or at 0 in the other
    // direction.
    EXPECT_EQ(chain.paramAtLength(1, 50), 7);
    EXPECT_EQ(chain.paramAtLength(6, -50), 0);

    // Equally far from both: the earlier component answers.
    EXPECT_EQ(chain.closestPointTo(KxGePoint3d(4, -1, 0)), KxGePoint3d(3, 0, 0));

    const KxGeInterval inside(1, 7);
    KxGeVoidPointerArray pieces;
    KxGeIntArray isNew;
    // The interval cuts the first component, so that piece is a new curve. The second is covered
    // whole and is handed back as the very object the chain was made from.
    ASSERT_TRUE(chain.explode(pieces, isNew, &inside));
    ASSERT_EQ(pieces.length(), 2);
    EXPECT_EQ(isNew[0], 1);
    EXPECT_EQ(isNew[1], 0);
    // Only the piece marked as new belongs to the caller; the other is the local segment, which
    // must not be deleted.
    const std::unique_ptr<KxGeCurve3d> cut(static_cast<KxGeCurve3d*>(pieces[0]));
    KxGeInterval range;
    KxGePoint3d start;
    KxGePoint3d end;
    cut->getInterval(range, start, end);
    EXPECT_EQ(start, KxGePoint3d(1, 0, 0));
    EXPECT_EQ(end, KxGePoint3d(3, 0, 0));
    EXPECT_EQ(pieces[1], &second);
}

TEST(CompositeQueries, APlaneMustHoldEveryComponent) {
    KxGeLineSeg3d along(KxGePoint3d(-1, 0, 0), KxGePoint3d(1, 0, 0));
    KxGeLineSeg3d across(KxGePoint3d(1, 0, 0), KxGePoint3d(1, 1, 0));
    KxGeCircArc3d upright(KxGePoint3d(1, 1, 1), KxGeVector3d::kXAxis, 1);
    KxGeCircArc3d flat(KxGePoint3d(1, 2, 0), KxGeVector3d::kZAxis, 1);
    KxGePlane plane;
    // A single segment fits many planes, so the plane has to come from both together. A circle
    // brings its own plane, and the other component must then lie in it.
    EXPECT_TRUE(KxGeCompositeCurve3d(KxGeVoidPointerArray{&along, &across}).isPlanar(plane));
    EXPECT_TRUE(plane.normal().isParallelTo(KxGeVector3d::kZAxis));
    EXPECT_TRUE(KxGeCompositeCurve3d(KxGeVoidPointerArray{&along, &flat}).isPlanar(plane));
    // The upright circle lies in the plane x = 1, which the segment along x merely crosses.
    EXPECT_FALSE(KxGeCompositeCurve3d(KxGeVoidPointerArray{&along, &upright}).isPlanar(plane));
    EXPECT_FALSE(KxGeCompositeCurve3d(KxGeVoidPointerArray{&flat, &upright}).isPlanar(plane));
}

TEST(CompositeIntersections, JointsOfAChainWithItselfAreNoCrossings) {
    // The sides run head to tail round the square and close at the origin, so each corner is an
    // end of two components.
    KxGeLineSeg3d sides[] = {{KxGePoint3d(0, 0, 0), KxGePoint3d(2, 0, 0)},
                             {KxGePoint3d(2, 0, 0), KxGePoint3d(2, 2, 0)},
                             {KxGePoint3d(2, 2, 0), KxGePoint3d(0, 2, 0)},
                             {KxGePoint3d(0, 2, 0), KxGePoint3d(0, 0, 0)}};
    const KxGeCompositeCurve3d square(
        KxGeVoidPointerArray{&sides[0], &sides[1], &sides[2], &sides[3]});
    EXPECT_EQ(KxGeCurveCurveInt3d(square, square, KxGeVector3d::kZAxis).numIntPoints(), 0);

    // The chain runs along the other segment from x = 1 to its corner, and leaves it upwards.
    const KxGeCompositeCurve3d corner(KxGeVoidPointerArray{&sides[0], &sides[1]});
    const KxGeLineSeg3d floor(KxGePoint3d(1, 0, 0), KxGePoint3d(3, 0, 0));
    const KxGeCurveCurveInt3d found(corner, floor, KxGeVector3d::kZAxis);
    // The overlap begins at x = 1, where the floor itself starts, and that end adds no point. Just
    // the corner at (2, 0, 0), where the curves part, is reported.
    ASSERT_EQ(found.numIntPoints(), 1);
    EXPECT_EQ(found.intPoint(0), KxGePoint3d(2, 0, 0));
    KxGe::KxGeXConfig configs[2];
    found.getIntConfigs(0, configs[0], configs[1]);
    EXPECT_EQ(configs[0], KxGe::kXConfigCommonOutLeft);
    ASSERT_EQ(found.overlapCount(), 1);
    KxGeInterval onCorner;
    KxGeInterval onFloor;
    found.getOverlapRanges(0, onCorner, onFloor);
    // The chain starts at x = 0 and is measured by length, so the shared stretch from x = 1 to x =
    // 2 has the same numbers as parameters.
    EXPECT_NEAR(onCorner.lowerBound(), 1, 1e-12);
    EXPECT_NEAR(onCorner.upperBound(), 2, 1e-12);
}

}  // namespace
