/*
 * Tests the implementation classes behind lines, rays and segments, where one type covers all
 * three and its interval tells which ends are bounded. The tests first fix how constructors,
 * reversal and splitting set parameters, because later ones read results as parameters. They then
 * cover closest points, offsets, projections and intersections, including a sweep over pairs of
 * stretches of the X axis that checks overlaps against plain interval arithmetic. Objects that
 * come back as raw pointers are owned by unique pointers, and are cast down where a test needs the
 * derived class.
 */
#include "geometry/curves/curve_intersection_impl.h"
#include "geometry/curves/linear_entity_impl.h"
#include "geometry/curves/point_on_curve_impl.h"
#include "geometry/curves/tests/curve_checks.h"
#include "geometry/foundation/plane_impl.h"
#include "geometry/foundation/point_entity_impl.h"

namespace {

KxGeImpLinearEnt3d segmentImp(const KxGePoint3d& start, const KxGePoint3d& end) {
    return {start, end, true, true};
}

}  // namespace

TEST(LinearEntity, ConstructorsPlaceBoundedEndsAtZeroAndOne) {
    const KxGeImpLinearEnt3d endOnly(KxGePoint3d::kOrigin, KxGeVector3d::kIdentity, false, true);
    EXPECT_FALSE(endOnly.interval().isBoundedBelow());
    EXPECT_EQ(endOnly.interval().upperBound(), 1);
    EXPECT_EQ(endOnly.type(KxGe::kPublicView), KxGe::kRay3d);
    // Without a point and a vector the bounded upper end sits at parameter 0, not at 1 as above.
    const KxGeImpLinearEnt3d natural(false, true);
    EXPECT_EQ(natural.interval().upperBound(), 0);
    // The foot of the perpendicular lies at x = 5, past the end of the segment, so the answer is
    // clamped to (2, 0, 0). The open line below has no end to stop at and returns the foot itself.
    EXPECT_EQ(segmentImp({}, {2, 0, 0}).closestPointTo(KxGePoint3d(5, 5, 0)), KxGePoint3d(2, 0, 0));
    EXPECT_EQ(KxGeImpLinearEnt3d::openLine({}, KxGeVector3d(2, 0, 0))
                  .closestPointTo(KxGePoint3d(5, 5, 0)),
              KxGePoint3d(5, 0, 0));
    // One unit of parameter is 2 long, and false means walking backwards: 1 - 3/2 = -0.5. The
    // result passes the lower bound 0 without being clamped.
    EXPECT_EQ(KxGeImpLinearEnt3d(KxGePoint3d::kOrigin, KxGeVector3d(0, 2, 0), true, true)
                  .paramAtLength(1, 3, false, 0),
              -0.5);
}

TEST(LinearEntity, ParameterBeyondAnEndCountsWithinTheTolerance) {
    const KxGeImpLinearEnt3d along({}, KxGeVector3d(2, 0, 0), true, true);
    // The entity is 2 long per unit of parameter, so the two excesses are 2e-11 and 2e-10 in
    // space. One is accepted and the other is not.
    EXPECT_TRUE(along.isOn(1 + 1e-11));
    EXPECT_FALSE(along.isOn(1 + 1e-10));
    // Comparisons with NaN are false, so a range test written as a rejection of values outside
    // would let it through; it must count as off the entity.
    EXPECT_FALSE(along.isOn(double{NAN}));

    KxGeImpLinearEnt3d ray({1, 0, 0}, KxGeVector3d::kXAxis, true, false);
    ray.reverseParam();
    EXPECT_FALSE(ray.interval().isBoundedBelow());
    EXPECT_EQ(ray.interval().upperBound(), 0);
    // Reversal negates the parameter: what was at 3 is now at -3, still the point (4, 0, 0).
    EXPECT_EQ(ray.evalPoint(-3), KxGePoint3d(4, 0, 0));
}

TEST(LinearEntity, SplitAndBlockFollowTheInterval) {
    KxGeImpCurve3d* first = nullptr;
    KxGeImpCurve3d* second = nullptr;
    const KxGeImpLinearEnt3d piece = segmentImp({}, {2, 0, 0});
    // A split at the end would leave a piece without length, so no pieces are made and both
    // pointers are null.
    piece.getSplitCurves(1, first, second);
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(second, nullptr);
    piece.getSplitCurves(0.5, first, second);
    const std::unique_ptr<KxGeImpCurve3d> owners[] = {std::unique_ptr<KxGeImpCurve3d>(first),
                                                      std::unique_ptr<KxGeImpCurve3d>(second)};
    ASSERT_TRUE(first && second);
    // Both pieces get their own parameters from 0 to 1, so the cut at x = 1 is parameter 1 of the
    // first and 0 of the second.
    EXPECT_EQ(first->evalPoint(1), KxGePoint3d(1, 0, 0));
    EXPECT_EQ(second->evalPoint(0), KxGePoint3d(1, 0, 0));
    EXPECT_EQ(second->evalPoint(1), KxGePoint3d(2, 0, 0));

    KxGePoint3d lowest;
    KxGePoint3d highest;
    KxGeImpLinearEnt3d::openLine({}, KxGeVector3d(1, 1, 0))
        .boundBlock(3, false)
        .getMinMaxPoints(lowest, highest);
    // An open end is cut off at 1e12 to keep the block finite, and the z direction, in which the
    // line has no extent, is widened to 1e-8.
    EXPECT_EQ(lowest.x, -1e12);
    EXPECT_EQ(highest.y, 1e12);
    EXPECT_NEAR(highest.z, 1e-8, 1e-20);
}

TEST(LinearEntity, SkewAndParallelPairsAnswerInClosedForm) {
    const KxGeImpLinearEnt3d first = KxGeImpLinearEnt3d::openLine({}, KxGeVector3d::kXAxis);
    const KxGeImpLinearEnt3d skew = KxGeImpLinearEnt3d::openLine({0, 1, 1}, KxGeVector3d::kYAxis);
    KxGePoint3d point;
    // The lines pass each other at distance 1, above the origin, so there is no crossing but a
    // unique pair of closest points.
    EXPECT_FALSE(first.intersectWithLine(skew, point));
    KxGePoint3d onSkew;
    EXPECT_EQ(first.closestPointToLine(skew, onSkew), KxGePoint3d::kOrigin);
    EXPECT_EQ(onSkew, KxGePoint3d(0, 0, 1));

    bool sameDirection = true;
    // The segments cover 0 to 1 and 4 to 5 and do not touch; the question is whether their
    // carriers coincide. The second runs towards smaller x, so the flag must be changed from its
    // start value.
    EXPECT_TRUE(segmentImp({}, {1, 0, 0})
                    .unboundedOverlap(segmentImp({5, 0, 0}, {4, 0, 0}), sameDirection));
    EXPECT_FALSE(sameDirection);

    KxGeImpPointOnCurve3d foot(first);
    const KxGeImpLinearEnt3d piece = segmentImp({}, {2, 0, 0});
    // The foot at x = 5 is beyond the segment and is refused, not clamped. The next foot, x = 1,
    // is halfway along the length of 2.
    EXPECT_FALSE(piece.getNormalPoint({5, 1, 0}, foot));
    EXPECT_TRUE(piece.getNormalPoint({1, 7, 0}, foot));
    EXPECT_EQ(foot.parameter(), 0.5);

    const std::unique_ptr<KxGeImpEntity3d> offset(
        first.exactOffset(2, KxGeVector3d::kZAxis, nullptr, nullptr, KxGe::kOffsetCrvExtFillet));
    // Looking against the Z axis, a positive distance goes to the left of the X axis, to y = 2.
    // The offset of an open line is open too, so x = 7 is on it.
    EXPECT_TRUE(static_cast<KxGeImpCurve3d&>(*offset).isOn(KxGePoint3d(7, 2, 0)));
}

// Two segments on one line seen from the side meet where end meets end, at either end.
TEST(LinearEntity, ProjectionsOnOneLineMeetEndToEnd) {
    const KxGeVector3d sight = KxGeVector3d::kZAxis;
    const struct {
        KxGePoint3d start;
        KxGePoint3d end;
        bool meet;
        KxGePoint3d onThis;
    } cases[] = {
        {{1, 0, 3}, {2, 0, 3}, true, {1, 0, 0}}, {{-1, 0, 3}, {0, 0, 3}, true, {0, 0, 0}},
        {{2, 0, 3}, {1, 0, 3}, true, {1, 0, 0}}, {{0, 0, 3}, {-1, 0, 3}, true, {0, 0, 0}},
        {{3, 0, 3}, {2, 0, 3}, false, {}},
    };
    const KxGeImpLinearEnt3d base = segmentImp({}, {1, 0, 0});
    for (const auto& [start, end, meet, onThis] : cases) {
        KxGePoint3d ours;
        KxGePoint3d theirs;
        ASSERT_EQ(base.projIntersectWith(segmentImp(start, end), sight, ours, theirs), meet)
            << start.x << ' ' << end.x;
        if (!meet) continue;
        EXPECT_EQ(ours, onThis);
        // Each result stays on its own entity: the second point has the same x but keeps z = 3.
        EXPECT_EQ(theirs, onThis + KxGeVector3d(0, 0, 3));
    }
}

// A projection keeps the parameters of the entity, whatever its interval.
TEST(LinearEntity, ProjectionKeepsTheInterval) {
    const KxGeImpPlanarEnt floor(KxGePoint3d::kOrigin, KxGeVector3d::kZAxis);
    const KxGeVector3d slant(1, 0, 2);
    // Neither direction, (1, 1, 2) here nor (1, 1, 1) of the ray, is parallel to the slant, so
    // both images remain linear and the cast below holds.
    KxGeImpLinearEnt3d piece = segmentImp({0, 0, 1}, {1, 1, 3});
    piece.setInterval(KxGeInterval(2, 5));
    KxGeImpLinearEnt3d ray({1, 2, 3}, KxGeVector3d(1, 1, 1), true, false);
    ray.reverseParam();
    for (const KxGeImpLinearEnt3d* source : {&piece, &ray}) {
        const std::unique_ptr<KxGeImpEntity3d> image(source->project(floor, slant));
        const auto& shadow = static_cast<const KxGeImpLinearEnt3d&>(*image);
        EXPECT_EQ(shadow.interval(), source->interval());
        // Projection is affine, so equal parameters must match outside the interval as well. At 0
        // the ray is at (1, 2, 3), and taking off 1.5 times the slant gives (-0.5, 2, 0).
        for (const double param : {-7.0, 0.0, 2.0, 3.5, 5.0})
            EXPECT_EQ(shadow.evalPoint(param),
                      source->evalPoint(param).project(KxGePlane::kXYPlane, slant));
    }
    // A segment along the direction of projection collapses to one point, so another kind of
    // entity comes back.
    const std::unique_ptr<KxGeImpEntity3d> dot(
        segmentImp({0, 0, 1}, {0, 0, 3}).project(floor, KxGeVector3d::kZAxis));
    ASSERT_EQ(dot->type(), KxGe::kPosition3d);
    EXPECT_EQ(static_cast<KxGeImpPosition3d&>(*dot).point(), KxGePoint3d::kOrigin);
}

// Moving or exchanging the curves of a computed intersection keeps what was found.
TEST(LinearEntity, IntersectionObjectKeepsItsOverlaps) {
    const KxGeImpLinearEnt3d first = segmentImp({}, {2, 0, 0});
    const KxGeImpLinearEnt3d second = segmentImp({1, 0, 0}, {3, 0, 0});
    KxGeImpCurveCurveInt3d common(first, second, KxGeVector3d::kZAxis);
    ASSERT_EQ(common.overlapCount(), 1);
    // The common stretch is x from 1 to 2. That is 0 to 0.5 on the second segment, which now comes
    // first, and 0.5 to 1 on the other.
    common.changeCurveOrder();
    ASSERT_EQ(common.overlapCount(), 1);
    KxGeInterval ranges[2];
    KxGePoint3d ends[2];
    bool sameDirection = false;
    common.overlapRanges(0, ranges[0], ranges[1], ends[0], ends[1], sameDirection);
    EXPECT_EQ(ranges[0], KxGeInterval(0, 0.5));
    EXPECT_EQ(ranges[1], KxGeInterval(0.5, 1));
    common.transformBy(KxGeMatrix3d::translation({0, 0, 4}));
    ASSERT_EQ(common.overlapCount(), 1);
    common.overlapRanges(0, ranges[0], ranges[1], ends[0], ends[1], sameDirection);
    EXPECT_EQ(ends[0], KxGePoint3d(1, 0, 4));
    EXPECT_EQ(ends[1], KxGePoint3d(2, 0, 4));
}

namespace {

/// A stretch of the X axis: from `start` towards `end`, each end open when it is infinite.
struct AxisStretch {
    double start;
    double end;

    // Builds the entity from a finite end, since an infinite one cannot be its origin. For a start
    // of minus infinity and an end of 2 it makes a ray from x = 2 towards smaller x and reverses
    // it, so it runs upwards and is bounded above. A finite stretch uses its whole length as the
    // vector, which puts its end at parameter 1.
    KxGeImpLinearEnt3d entity() const {
        const bool reversed = !std::isfinite(start);
        const double from = reversed ? end : start;
        const double toward = reversed ? start : end;
        const double step = std::isfinite(toward) ? toward - from : std::copysign(1, toward);
        KxGeImpLinearEnt3d line({from, 0, 0}, KxGeVector3d(step, 0, 0), true,
                                std::isfinite(toward));
        if (reversed) line.reverseParam();
        // With both ends infinite there is no finite origin to start from, so the line is set
        // afresh through the world origin, pointing towards `end`.
        if (!std::isfinite(start) && !std::isfinite(end))
            line.set(KxGePoint3d::kOrigin, KxGeVector3d(std::copysign(1, end), 0, 0), false, false);
        return line;
    }
    double low() const { return std::min(start, end); }
    double high() const { return std::max(start, end); }
};

}  // namespace

// What two stretches of one line have in common is the intersection of their spans on it.
TEST(LinearEntity, OverlapsOfSegmentsRaysAndLinesAreTheCommonSpans) {
    constexpr double kInf = INFINITY;
    const double ends[] = {-kInf, 0, 1, 2, 3, kInf};
    std::vector<AxisStretch> stretches;
    for (const double start : ends) {
        for (const double end : ends) {
            // Both orders of two ends are kept, which gives 30 stretches covering both directions.
            if (start != end) stretches.push_back({start, end});
        }
    }
    for (const AxisStretch& first : stretches) {
        for (const AxisStretch& second : stretches) {
            SCOPED_TRACE(testing::Message() << first.start << ' ' << first.end << " with "
                                            << second.start << ' ' << second.end);
            const KxGeImpLinearEnt3d ours = first.entity();
            const KxGeImpLinearEnt3d theirs = second.entity();
            const double low = std::max(first.low(), second.low());
            const double high = std::min(first.high(), second.high());
            KxGeCurveIntData record;
            ours.intersectWith(theirs, KxGeVector3d::kZAxis, record);
            ASSERT_EQ(record.numOverlap(), low < high ? 1 : 0);
            ASSERT_EQ(record.numIntPoints(), low == high ? 1 : 0);
            // Each stretch has low below high, so the larger low is not plus infinity and the
            // smaller high is not minus infinity. Equality therefore means a finite point where
            // the two touch.
            if (low == high) {
                EXPECT_EQ(record.intPnt(0), KxGePoint3d(low, 0, 0));
                continue;
            }
            if (!(low < high)) continue;
            KxGeInterval ranges[2];
            KxGePoint3d points[2];
            bool sameDirection = false;
            record.getOverlap(0, ranges[0], ranges[1], points[0], points[1], sameDirection);
            // Stretches 0 to 2 and 3 to 1 share 1 to 2 but run against each other, so the flag is
            // false for them.
            EXPECT_EQ(sameDirection, (first.end > first.start) == (second.end > second.start));
            std::vector<double> finiteEnds;
            // An infinite end of the common span must show up as an open bound in both ranges, so
            // it is left out of the expected values.
            for (const double end : {low, high}) {
                if (std::isfinite(end)) finiteEnds.push_back(end);
            }
            for (const int side : {0, 1}) {
                const KxGeImpLinearEnt3d& entity = side == 0 ? ours : theirs;
                std::vector<double> reached;
                if (ranges[side].isBoundedBelow())
                    reached.push_back(entity.evalPoint(ranges[side].lowerBound()).x);
                if (ranges[side].isBoundedAbove())
                    reached.push_back(entity.evalPoint(ranges[side].upperBound()).x);
                // An entity that runs towards smaller x reaches the larger x at its lower bound;
                // sorting removes that difference before comparing.
                std::ranges::sort(reached);
                EXPECT_EQ(reached, finiteEnds) << side;
            }
        }
    }
}

// An open end of a linear entity leaves the caller's point alone, in the plane and in space.
TEST(LinearEntity, OpenEndsOfTheInterval) {
    KxGeInterval range;
    KxGePoint2d flatEnds[] = {{7, 7}, {7, 7}};
    KxGeRay2d({1, 1}, KxGeVector2d(1, 0)).getInterval(range, flatEnds[0], flatEnds[1]);
    EXPECT_EQ(flatEnds[0], KxGePoint2d(1, 1));
    EXPECT_EQ(flatEnds[1], KxGePoint2d(7, 7));
    KxGePoint3d ends[] = {{7, 7, 7}, {7, 7, 7}};
    KxGeRay3d({1, 1, 1}, KxGeVector3d::kXAxis).getInterval(range, ends[0], ends[1]);
    EXPECT_EQ(ends[0], KxGePoint3d(1, 1, 1));
    EXPECT_EQ(ends[1], KxGePoint3d(7, 7, 7));

    KxGeLine3d line;
    // A line refuses to be bounded and stays open at both ends, whereas a segment accepts the new
    // interval and moves its start to x = 0.25.
    EXPECT_FALSE(line.setInterval(KxGeInterval(0, 1)));
    line.getInterval(range);
    EXPECT_TRUE(range.isUnBounded());
    KxGeLineSeg3d piece;
    EXPECT_TRUE(piece.setInterval(KxGeInterval(0.25, 0.5)));
    EXPECT_EQ(piece.startPoint(), KxGePoint3d(0.25, 0, 0));
}
