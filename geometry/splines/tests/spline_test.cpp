/*
 * Checks splines, fitted curves, polylines, discrete grids and knot vectors on small examples
 * whose results can be worked out by hand or compared with an untouched copy. Four forms of one
 * cubic, each running over [0, 4], pass through a shared fixture that keeps the original beside an
 * editable curve. After an edit, a helper samples the edited curve and compares it with the
 * original at equal or mapped parameters, so shape and parametrisation are tested together. The
 * later tests use fixed numbers for seams, joints, weights, tolerances and cached samples.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "geometry/curves/elliptic_arc.h"
#include "geometry/curves/intersection_record.h"
#include "geometry/curves/linear_entity_impl.h"
#include "geometry/curves/point_on_curve_impl.h"
#include "geometry/splines/cubic_spline.h"
#include "geometry/splines/discrete_spline.h"
#include "geometry/splines/discrete_spline_impl.h"
#include "geometry/splines/nurb_curve_impl.h"

namespace {

using std::numbers::pi;
using Nurb = KxGeImpNurbCurve3d;
using Values = KxGeDoubleArray;

constexpr double kClose = 1e-8;
const KxGePoint3dArray kWave{{0, 0, 0}, {1, 2, 0}, {3, -1, 1}, {4, 3, 0}, {6, 0, 2}, {7, 1, 0}};
const KxGePoint3dArray kLoop{{0, 0, 0}, {2, 0, 0}, {3, 2, 0}, {1, 3, 0}, {-1, 2, 0}, {0, 0, 0}};

Nurb plain() {
    return {3, Values{0, 0, 0, 0, 1, 2.5, 4, 4, 4, 4}, kWave, false};
}
// The weights differ from point to point, so a forgotten division by the weight would show.
Nurb rational() {
    return {3, Values{0, 0, 0, 0, 1, 2.5, 4, 4, 4, 4}, kWave, Values{1, 2, 0.5, 3, 1, 2}, false};
}
// One knot for each point and no repeated ends: the knots run once round, which makes the period
// 4. The first and last points of kLoop coincide.
Nurb periodic() {
    return {3, Values{0, 1, 1.5, 2.5, 3, 4}, kLoop, true};
}
// The end has single knots 4, 5, 6, 7 in place of four copies of 4. At degree 3 with six points
// the curve still ends at the knot with index 6, which is 4.
Nurb halfClamped() {
    return {3, Values{0, 0, 0, 0, 1, 2.5, 4, 5, 6, 7}, kWave, false};
}

/// The first curve, over its interval, against the second at the parameters that the map gives.
template <class Map = std::identity>
testing::AssertionResult follows(const Nurb& curve, const KxGeImpCurve3d& model, Map map = {}) {
    // Both ends are sampled. Being odd, the number puts no sample at the middle of the interval.
    constexpr int kSteps = 37;
    if (curve.isEmpty()) return testing::AssertionFailure() << "empty";
    for (int i = 0; i <= kSteps; ++i) {
        const double param = std::lerp(curve.startParam(), curve.endParam(), double(i) / kSteps);
        const double off = curve.evalPoint(param).distanceTo(model.evalPoint(map(param)));
        // The negated comparison also fails for a NaN distance, which a plain test for "too far"
        // would let pass.
        if (!(off < kClose)) return testing::AssertionFailure() << off << " off at " << param;
    }
    return testing::AssertionSuccess();
}

// The parameter is a function, called anew for each test. The member order matters, because curve
// is copied from original.
class EveryNurb : public testing::TestWithParam<Nurb (*)()> {
protected:
    const Nurb original = GetParam()();
    Nurb curve = original;
};

INSTANTIATE_TEST_SUITE_P(Forms, EveryNurb, testing::Values(plain, rational, periodic, halfClamped));

TEST_P(EveryNurb, AllEvaluatorsAgreeAndDerivativesMatchDifferences) {
    constexpr double kStep = 1e-5;
    // No parameter is nearer than 0.1 to a knot of any form, so the points one step to either side
    // stay in the same polynomial span.
    for (const double param : {0.2, 1.2, 2.7, 3.9}) {
        KxGeVector3dArray at;
        KxGeVector3dArray before;
        KxGeVector3dArray after;
        const KxGePoint3d point = curve.evalPoint(param, 3, at);
        EXPECT_EQ(curve.evalPoint(param), point);
        EXPECT_EQ(curve.evalCannonPoint(param), point);
        EXPECT_EQ(curve.evalPntInForwardDiffBasis(param), point);
        // This must come before the differences below, since these two calls fill before and
        // after.
        const KxGeVector3d chord =
            curve.evalPoint(param + kStep, 2, after) - curve.evalPoint(param - kStep, 2, before);
        // Each derivative is checked against the central difference of the one below it: points
        // give the first, first derivatives the second, second derivatives the third.
        const KxGeVector3d differences[] = {chord, after[0] - before[0], after[1] - before[1]};
        for (int i = 0; i < 3; ++i)
            EXPECT_LT((differences[i] / (2 * kStep) - at[i]).length(), 1e-5 * at[i].length());
    }
}

TEST_P(EveryNurb, KnotsAndDegreeChangeWithoutTheShape) {
    // The insertions add up on one curve: 0.3 and 3.7 are new knots, 1.0 is an inner knot already,
    // and 0.0 is the start.
    for (const double knot : {0.3, 1.0, 3.7, 0.0})
        EXPECT_TRUE(follows(curve.insertKnot(knot, 2), original)) << knot;
    // Nine copies are more than a cubic can use. The request must leave at least one knot at 2,
    // because the removal below takes one away.
    EXPECT_TRUE(follows(curve.insertKnot(2, 9), original));
    const int count = curve.numKnots();
    EXPECT_TRUE(follows(curve.removeKnot(2), original));
    EXPECT_EQ(curve.numKnots(), count - 1);
    EXPECT_TRUE(follows(curve.elevateDegree(2), original));
    EXPECT_TRUE(follows(Nurb(original).elevateDegree(1), original));
    // A factor common to all weights cancels when the point is divided by its weight.
    EXPECT_TRUE(follows(curve.makeRational(2), original));
}

TEST_P(EveryNurb, SplitsTrimsReversesAndJoins) {
    // 1.0 is a knot in all four forms, 1.7 lies inside a span in each.
    for (const double param : {1.0, 1.7}) {
        KxGeImpCurve3d* halves[2] = {};
        curve.getSplitCurves(param, halves[0], halves[1]);
        // The halves belong to the caller. The cast relies on a split spline giving splines.
        const std::unique_ptr<Nurb> first(static_cast<Nurb*>(halves[0]));
        const std::unique_ptr<Nurb> second(static_cast<Nurb*>(halves[1]));
        EXPECT_EQ(first->interval(), KxGeInterval(0, param));
        // The pieces keep the parameters of the whole, so the joined curve is compared without a
        // map. Joining changes first itself, and its interval then reaches the old end.
        EXPECT_TRUE(follows(first->joinWith(*second), original));
        EXPECT_EQ(first->interval(), original.interval());
    }
    // Reversal mirrors parameters within the knot range: with knots from 0 to 4, parameter 1 of
    // the reversed curve is parameter 3 of the original.
    const double sum = curve.knots().startParam() + curve.knots().endParam();
    Nurb reversed = original;
    reversed.reverseParam();
    EXPECT_TRUE(follows(reversed, original, [&](double param) { return sum - param; }));

    curve.setInterval({0.5, 2.5});
    // setInterval narrows the curve in use; hardTrim then cuts the definition down to it, which is
    // why the domain is checked afterwards.
    EXPECT_TRUE(follows(curve.hardTrim(), original));
    EXPECT_EQ(curve.domain(), KxGeInterval(0.5, 2.5));
}

// A piece keeps its place on the curve when the curve turns round.
TEST_P(EveryNurb, ReversingAPieceKeepsThatPiece) {
    curve.setInterval({0.5, 2.5});
    const Nurb piece = curve;
    // The sum comes from the whole knot range and not from the piece: 0 + 4 = 4, so [0.5, 2.5]
    // turns into [1.5, 3.5]. Using the ends of the piece would give 3 and leave the interval where
    // it was.
    const double sum = curve.knots().startParam() + curve.knots().endParam();
    curve.reverseParam();
    EXPECT_EQ(curve.interval(), KxGeInterval(sum - 2.5, sum - 0.5));
    EXPECT_TRUE(follows(curve, piece, [&](double param) { return sum - param; }));

    // Its segments are 3 and 4 long, so its knots are 0, 3, 7 and the sum is 7. The interval [1,
    // 5] becomes [2, 6], and parameter 6 is the old parameter 1.
    KxGeImpPolyline3d line({{0, 0, 0}, {3, 0, 0}, {3, 4, 0}});
    line.setInterval({1, 5});
    line.reverseParam();
    EXPECT_EQ(line.interval(), KxGeInterval(2, 6));
    EXPECT_EQ(line.evalPoint(6), KxGePoint3d(1, 0, 0));
}

TEST_P(EveryNurb, DefinitionDataGivesTheSameCurveAgain) {
    int degree = 0;
    bool isRational = false;
    bool isPeriodic = false;
    KxGeKnotVector knots;
    KxGePoint3dArray points;
    Values weights;
    // Making the curve rational first gives each form a list of weights, so one constructor can
    // rebuild all four.
    curve.makeRational(1).getDefinitionData(degree, isRational, isPeriodic, knots, points, weights);
    // This holds for the periodic form too, although it was made from six knots for six points.
    // The constructor therefore has to accept a periodic curve in this longer form as well.
    EXPECT_EQ(knots.length(), points.length() + degree + 1);
    EXPECT_TRUE(follows(Nurb(degree, knots, points, weights, isPeriodic), original));
}

TEST_P(EveryNurb, MeasuresAndFindsPoints) {
    const double length = curve.length(0.5, 3, 1e-10);
    // The inner polyline samples the curve and has the curve's parameters as knots. Built again
    // from its points alone, it has running chord lengths as knots, so its end parameter is the
    // total length.
    EXPECT_NEAR(length,
                KxGeImpPolyline3d(KxGeImpPolyline3d(curve, {0.5, 3}, 1e-6).fitPoints()).endParam(),
                1e-4);
    EXPECT_NEAR(curve.paramAtLength(0.5, length, true, 1e-10), 3, kClose);
    EXPECT_NEAR(curve.paramAtLength(3, length, false, 1e-10), 0.5, kClose);
    double param = 0;
    ASSERT_TRUE(curve.isOn(curve.evalPoint(1.3), param));
    EXPECT_NEAR(param, 1.3, kClose);
    // The shift is along z, which need not be square to the curve, so the true distance may be
    // less than 0.01.
    const KxGePoint3d off = curve.evalPoint(1.3) + KxGeVector3d(0, 0, 0.01);
    EXPECT_FALSE(curve.isOn(off));
    EXPECT_LE(curve.distanceTo(off), 0.01 + kClose);
    // A closest point is sought through many evaluations, in the power basis.
    EXPECT_TRUE(curve.evalMode());
}

TEST_P(EveryNurb, ForwardDifferencesStepToTheCurvesPoints) {
    const int degree = curve.degree();
    // One parameter in each span; only the span it selects matters, as the march begins at that
    // span's first knot.
    for (const double param : {0.2, 1.2, 2.7, 3.9}) {
        KxGeEvalDataNurbCrv& record = curve.spanAt(param);
        const double start = record.localKnot(degree);
        const double width = record.localKnot(degree + 1) - start;
        // Starts at 1 so that the product below is unchanged for a curve without weights.
        double weight = 1;
        const KxGePoint3d startPoint = original.evalPoint(start, &weight);
        const KxGeVector3d atStart = startPoint.asVector() * weight;
        std::vector<double> runs(static_cast<std::size_t>(record.forwardDifferenceCount()));
        record.forwardDifferencesInto(start, runs);
        // Built once for the span; each step size below is then applied without building again.
        record.buildForwardDifferences(start);
        for (const double share : {0.0, 0.3, 0.75, 1.0}) {
            // Marching takes as many steps as the degree. For a cubic on the span [1, 2.5] a share
            // of 1 gives steps of 0.5, and three of them reach 2.5.
            const double step = share * width / degree;
            record.stepForwardDifferences(step);
            // The expected point is taken from original, because the record of curve is in the
            // middle of its march.
            const KxGePoint3d expected = original.evalCannonPoint(start + degree * step);
            EXPECT_LT(record.forwardDifferencePoint().distanceTo(expected), kClose) << param;

            // The runs give the same differences, in the homogeneous coordinates.
            std::array<double, 4> sum = {atStart.x, atStart.y, atStart.z, weight};
            // Level k has one coefficient for each power from k to the degree, so a cubic has 3 +
            // 2 + 1 = 6 for each coordinate. The runs of the coordinates follow one another.
            const int perCoordinate = degree * (degree + 1) / 2;
            for (int c = 0; c < record.dimension(); ++c) {
                const double* run = &runs[static_cast<std::size_t>(c * perCoordinate)];
                double binomial = 1;
                for (int level = 1; level <= degree; ++level) {
                    // Newton's formula: the value after degree steps is the sum of the differences
                    // weighted by binomials. For a cubic the factor runs 3, 3, 1, each found from
                    // the last.
                    binomial = binomial * (degree - level + 1) / level;
                    double difference = 0;
                    for (int power = level; power <= degree; ++power)
                        difference += *run++ * std::pow(step, power);
                    sum[static_cast<std::size_t>(c)] += binomial * difference;
                }
            }
            // The sums are homogeneous, so a rational curve still needs the division by its
            // marched weight.
            const double divisor = curve.isRational() ? sum[3] : 1;
            const KxGePoint3d marched(sum[0] / divisor, sum[1] / divisor, sum[2] / divisor);
            EXPECT_LT(marched.distanceTo(expected), kClose) << param;
        }
    }
}

TEST_P(EveryNurb, EvaluatorsSharingASpanLeaveItIntact) {
    // Each evaluator works in the record's table; none may spoil the span for the next.
    using Evaluator = KxGePoint3d (*)(const Nurb&, double);
    const Evaluator evaluators[] = {
        [](const Nurb& c, double t) { return c.evalPntInForwardDiffBasis(t); },
        [](const Nurb& c, double t) { return c.evalPoint(t); },
        [](const Nurb& c, double t) { return c.evalCannonPoint(t); },
        [](const Nurb& c, double t) {
            KxGeVector3dArray derivatives;
            return c.evalPoint(t, 2, derivatives);
        },
    };
    // All sixteen ordered pairs are tried, since one evaluator may leave the table in a state that
    // troubles just one of the others.
    for (const Evaluator first : evaluators) {
        for (const Evaluator second : evaluators) {
            const Nurb fresh = original;
            // 1.1 and 1.3 lie in the same span in all four forms, so the second call meets what
            // the first one left.
            first(curve, 1.1);
            EXPECT_LT(second(curve, 1.3).distanceTo(fresh.evalCannonPoint(1.3)), kClose);
            // Flipping the mode between pairs lets the evaluators meet each other in both modes.
            curve.setEvalMode(!curve.evalMode());
        }
    }
}

TEST_P(EveryNurb, PointsOnTheCurveFollowItsEdits) {
    // Stays bound to curve through all the edits below, so anything it has cached must give way
    // when the curve changes.
    KxGeImpPointOnCurve3d onCurve(curve, 1.7);
    const auto expectAgrees = [&](const char* edit) {
        for (const double param : {1.7, 0.4, 3.2}) {
            KxGeVector3dArray derivatives;
            // Expected values come from a new copy, not from the record that is under test.
            const KxGePoint3d point = Nurb(curve).evalPoint(param, 3, derivatives);
            // Higher derivatives first, so that a rational record's cache is filled out of turn.
            for (const int order : {2, 3, 1}) {
                const KxGeVector3d wanted = derivatives[order - 1];
                EXPECT_LT((onCurve.deriv(order, param) - wanted).length(),
                          kClose * (1 + wanted.length()))
                    << edit << " order " << order << " at " << param;
            }
            EXPECT_LT(onCurve.point(param).distanceTo(point), kClose) << edit << " at " << param;
        }
    };
    expectAgrees("none");
    // Inserting a knot keeps the shape and tells nobody.
    curve.insertKnot(1.75, 2);
    expectAgrees("insertKnot");
    curve.setControlPointAt(2, {2, 2, 2});
    expectAgrees("setControlPointAt");
    // Weights must exist before one can be set, and some forms have none.
    curve.makeRational(2).setWeightAt(3, 0.5);
    expectAgrees("setWeightAt");
    curve.elevateDegree(1);
    expectAgrees("elevateDegree");
}

TEST_P(EveryNurb, SplitsAtKnotsOfEveryMultiplicity) {
    curve.insertKnot(2.5, 2);
    // Three cases: 1.0 is a single knot, 2.5 has just been given more copies, and 1.7 is no knot.
    for (const double param : {1.0, 2.5, 1.7}) {
        KxGeImpCurve3d* halves[2] = {};
        curve.getSplitCurves(param, halves[0], halves[1]);
        const std::unique_ptr<Nurb> first(static_cast<Nurb*>(halves[0]));
        const std::unique_ptr<Nurb> second(static_cast<Nurb*>(halves[1]));
        // Stops here if a half is missing, as both are dereferenced below.
        ASSERT_TRUE(first && second) << param;
        EXPECT_TRUE(follows(*first, original)) << param;
        EXPECT_TRUE(follows(*second, original)) << param;
        // The pieces meet at the curve's point, each clamped there.
        const KxGePoint3d point = original.evalPoint(param);
        const KxGePoint3d ends[] = {first->controlPointAt(first->numControlPoints() - 1),
                                    second->controlPointAt(0)};
        for (const KxGePoint3d& end : ends) EXPECT_LT(end.distanceTo(point), kClose) << param;
        // As many equal knots as the order make the curve start or end in its outermost control
        // point, which is why the ends above can be read from the control points.
        EXPECT_EQ(first->knots().multiplicityAt(first->numKnots() - 1), first->order());
        EXPECT_EQ(second->knots().multiplicityAt(0), second->order());
        EXPECT_EQ(second->interval().upperBound(), original.interval().upperBound());
    }
}

TEST(Nurb, PeriodicCurvesWrapAndTrimAcrossTheSeam) {
    const Nurb loop = periodic();
    EXPECT_EQ(loop.evalPoint(1.25 + 4e3), loop.evalPoint(1.25));
    // One period of 4 back from 1.25, so the wrap must also work below zero.
    EXPECT_EQ(loop.evalPoint(-2.75), loop.evalPoint(1.25));
    Nurb piece = loop;
    // The end lies before the start, so the piece runs over the seam: 1 is read as 1 + 4 = 5.
    EXPECT_TRUE(follows(piece.hardTrimByParams(3.5, 1), loop));
    EXPECT_EQ(piece.interval(), KxGeInterval(3.5, 5));

    Nurb closed = plain();
    double period = 0;
    EXPECT_TRUE(closed.makePeriodic().isPeriodic(period));
    // plain() goes first so that the comparison covers its own interval; its ends, (0, 0, 0) and
    // (7, 1, 0), do not meet.
    EXPECT_TRUE(follows(plain(), closed));
    EXPECT_FALSE(closed.makeOpen().isClosed());
}

// One copy of a knot of multiplicity order() goes where both sides meet with one weight, and
// copies beyond the order always go; the ends of an ordinary curve stay.
TEST(Nurb, KnotsAreRemovedOnlyWhereTheShapeStays) {
    // Two cubic pieces that meet at (4, 3, 0), each clamped at 2.
    const Values joint{0, 0, 0, 0, 2, 2, 2, 2, 4, 4, 4, 4};
    const KxGePoint3dArray meeting{{0, 0, 0}, {1, 2, 0}, {3, -1, 1}, {4, 3, 0},
                                   {4, 3, 0}, {6, 0, 2}, {7, 1, 0},  {8, 0, 0}};
    KxGePoint3dArray apart = meeting;
    // Now the curve jumps at 2, and no single control point could serve both sides.
    apart[4] = {5, 3, 0};
    KxGePoint3dArray withUnused = meeting;
    // With five copies of 2 this point has no span to act on, so dropping it cannot change the
    // shape. Thirteen knots end as eleven: the surplus copy goes, and one more because the sides
    // meet.
    withUnused.insertAt(4, {9, 9, 9});
    const Values oneWeight{1, 2, 1, 3, 3, 1, 2, 1};
    // The sides still meet in space but with weights 3 and 1, and one control point cannot carry
    // both.
    const Values twoWeights{1, 2, 1, 3, 1, 1, 2, 1};
    const struct {
        const char* name;
        Nurb curve;
        double knot;
        int knotsLeft;
    } cases[] = {
        {"meeting", Nurb(3, joint, meeting, false), 2, 11},
        {"apart", Nurb(3, joint, apart, false), 2, 12},
        {"one weight", Nurb(3, joint, meeting, oneWeight, false), 2, 11},
        {"two weights", Nurb(3, joint, meeting, twoWeights, false), 2, 12},
        {"start", Nurb(3, joint, meeting, false), 0, 12},
        {"end", Nurb(3, joint, meeting, false), 4, 12},
        {"not a knot", Nurb(3, joint, meeting, false), 1, 12},
        {"beyond the order",
         Nurb(3, Values{0, 0, 0, 0, 2, 2, 2, 2, 2, 4, 4, 4, 4}, withUnused, false), 2, 11},
    };
    for (const auto& [name, model, knot, knotsLeft] : cases) {
        Nurb curve = model;
        curve.removeKnot(knot);
        EXPECT_EQ(curve.numKnots(), knotsLeft) << name;
        // Each removed knot must take a control point with it, or the definition no longer fits
        // together.
        EXPECT_EQ(curve.numKnots(), curve.numControlPoints() + curve.order()) << name;
        EXPECT_TRUE(follows(curve, model)) << name;
    }
}

// Opened, a periodic curve is the ordinary curve of one period, clamped at its seam.
TEST(Nurb, APeriodicCurveOpensAtItsSeam) {
    Nurb simpleSeam = periodic();
    simpleSeam.makeNonPeriodic();
    double period = 0;
    EXPECT_FALSE(simpleSeam.isPeriodic(period));
    // The inner knots stay as they were, and each end is filled up to four copies.
    EXPECT_EQ(simpleSeam.knots().values(), (Values{0, 0, 0, 0, 1, 1.5, 2.5, 3, 4, 4, 4, 4}));
    EXPECT_TRUE(follows(simpleSeam, periodic()));

    // This curve was clamped before it was closed, so its seam has a different past from the
    // single knots above.
    Nurb closed = plain();
    closed.makePeriodic();
    Nurb opened = closed;
    opened.makeNonPeriodic();
    EXPECT_TRUE(follows(opened, closed));
    EXPECT_EQ(opened.numKnots(), opened.numControlPoints() + opened.order());
    EXPECT_EQ(opened.knots().multiplicityAt(0), opened.order());
    EXPECT_EQ(opened.knots().multiplicityAt(opened.numKnots() - 1), opened.order());
    EXPECT_EQ(opened.controlPointAt(0), closed.evalPoint(closed.startParam()));
}

// The second curve takes the first one's weight at the joint, whatever the scale of its own.
TEST(Nurb, JoinedPiecesOfOtherWeightsKeepTheirShapes) {
    // The plain() rows give weights to one half and none to the other, in either order, so the
    // join must bring both to one form.
    const struct {
        Nurb model;
        double firstScale;
        double secondScale;
    } cases[] = {{rational(), 1, 3}, {rational(), 0.5, 1}, {plain(), 0, 2}, {plain(), 2, 0}};
    for (const auto& [model, firstScale, secondScale] : cases) {
        KxGeImpCurve3d* halves[2] = {};
        model.getSplitCurves(1.7, halves[0], halves[1]);
        const std::unique_ptr<Nurb> first(static_cast<Nurb*>(halves[0]));
        const std::unique_ptr<Nurb> second(static_cast<Nurb*>(halves[1]));
        // A scale of 0 leaves that piece as it was.
        if (firstScale != 0) first->makeRational(firstScale);
        if (secondScale != 0) second->makeRational(secondScale);
        EXPECT_TRUE(follows(first->joinWith(*second), model)) << firstScale << " " << secondScale;
    }
}

TEST(Nurb, DefinitionsThatDoNotFitAreEmptyAndSafe) {
    const Values knots{0, 0, 0, 0, 1, 2.5, 4, 4, 4, 4};
    // Degree 2 would need 9 knots and has 10, -5 is no degree, INT32_MAX overflows when one is
    // added, and one weight cannot serve six points.
    for (const Nurb& curve :
         {Nurb(2, knots, kWave, false), Nurb(-5, knots, kWave, true),
          Nurb(INT32_MAX, knots, kWave, false), Nurb(3, knots, kWave, Values{1}, false)}) {
        KxGePoint3dArray points;
        Values params;
        curve.getSamplePoints(0, 1, 0.1, points, params);
        EXPECT_TRUE(points.isEmpty());
        EXPECT_EQ(curve.evalPoint(0.5), KxGePoint3d::kOrigin);
        EXPECT_EQ(curve.evalCannonPoint(0.5), KxGePoint3d::kOrigin);
        EXPECT_EQ(curve.evalPntInForwardDiffBasis(0.5), KxGePoint3d::kOrigin);
        // An index of -1 stands for no span; callers of spanAt on an empty curve get this record
        // back.
        EXPECT_EQ(curve.spanAt(0.5).spanIndex(), -1);
        EXPECT_EQ(curve.length(0, 1, 1e-9), 0);
        KxGeImpPointOnCurve3d onCurve(curve, 0.5);
        EXPECT_EQ(onCurve.point(), KxGePoint3d::kOrigin);
        Nurb source = curve;
        EXPECT_EQ(KxGeImpDiscreteSpline3d(source, 0.1).numGridPoints(), 0);
    }
}

TEST(Nurb, UnclampedKnotsAreClamped) {
    const Nurb curve(3, Values{0, 1, 2, 3, 4, 5, 6, 7},
                     {{0, 0, 0}, {6, 6, 0}, {12, 0, 0}, {18, 0, 0}}, false);
    // At degree 3 these eight knots carry a curve only over [3, 4], so clamping drops the outer
    // ones. The new first control point is where the curve began: (P0 + 4 P1 + P2) / 6 = (36 / 6,
    // 24 / 6) = (6, 4).
    EXPECT_EQ(curve.knots().values(), (Values{3, 3, 3, 3, 4, 4, 4, 4}));
    EXPECT_EQ(curve.controlPointAt(0), KxGePoint3d(6, 4, 0));
}

TEST(Nurb, AnEllipseIsExactAndCrowdedEndsAreMeasured) {
    const KxGeNurbCurve2d circle(KxGeEllipArc2d({1, 1}, {1, 0}, {0, 1}, 2, 2));
    EXPECT_EQ(circle.type(), KxGe::kNurbCurve2d);
    EXPECT_EQ(circle.numControlPoints(), 9);
    // Radius 2 gives a circumference of 4 pi. The point below is 5 from the centre (1, 1), hence 3
    // from the circle.
    EXPECT_NEAR(circle.length(0, 2 * pi), 4 * pi, kClose);
    EXPECT_NEAR(circle.distanceTo(KxGePoint2d(4, 5)), 3, kClose);

    // The heavy middle weight crowds the parameter towards the ends: the speed is 40 at 0 and
    // about 0.19 at 0.5, though the path is a straight line of length 2. Evenly spaced samples
    // would measure it badly.
    const Nurb crowded(2, Values{0, 0, 0, 1, 1, 1}, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}},
                       Values{1, 20, 1}, false);
    EXPECT_NEAR(crowded.length(0, 1, 1e-9), 2, 1e-6);
    // A length beyond the end stops at the end parameter.
    EXPECT_NEAR(crowded.paramAtLength(0, 50, true, 1e-9), 1, kClose);
}

TEST(Nurb, CornersAreFoundExplodedAndIntersected) {
    // Taken from a polyline, the spline has the running length as its parameter, so the corner
    // lies at 3.
    const Nurb corner(KxGeImpPolyline3d({{0, 0, 0}, {3, 0, 0}, {3, 4, 0}}));
    Values params;
    ASSERT_TRUE(corner.getParamsOfG1Discontinuity(params));
    EXPECT_EQ(params, Values{3});
    KxGeVoidPointerArray pieces;
    KxGeIntArray isNew;
    ASSERT_TRUE(corner.explode(pieces, isNew, nullptr));
    EXPECT_EQ(pieces.length(), 2);
    // The array holds untyped pointers that the caller owns, and they need their type back before
    // they can be deleted.
    for (void* piece : pieces) delete static_cast<KxGeImpCurve3d*>(piece);

    KxGeCurveIntData record;
    // The line is y = x - 1. It crosses the first leg at (1, 0) and the second at (3, 2).
    corner.intersectWith(
        KxGeImpLinearEnt3d(KxGePoint3d(0, -1, 0), KxGePoint3d(4, 3, 0), true, true),
        KxGeVector3d::kZAxis, record);
    EXPECT_EQ(record.numIntPoints(), 2);
}

TEST(Nurb, TheDerivativeCurveHoldsTheDerivatives) {
    for (const Nurb& curve : {plain(), periodic()}) {
        Nurb second;
        curve.getDerivativeCurve(2, second);
        KxGeVector3dArray derivatives;
        curve.evalPoint(1.2, 2, derivatives);
        // The points of the derived curve are vectors in disguise, so evaluating it must match the
        // second derivative, stored at index 1.
        EXPECT_LT((second.evalPoint(1.2).asVector() - derivatives[1]).length(), kClose);
    }
}

TEST(Fitting, CurvesPassThroughTheirPoints) {
    KxGePoint3dArray repeated = kWave;
    // Doubles both end points. The expected parameters come from kWave without the doubles, so a
    // repeated point must not take up any parameter length.
    repeated.insertAt(0, kWave.first()).append(kWave.last());
    const KxGeVector3dArray tangents{{1, 0, 0},  {1, 1, 0},  {0, 1, 0},
                                     {-1, 0, 0}, {0, -1, 0}, {1, 0, 0}};
    const KxGeTol tol;
    // The pairs hold references to the points, which is sound because those arrays live at
    // namespace scope.
    const std::pair<Nurb, const KxGePoint3dArray&> cases[] = {
        {Nurb(repeated, tol), kWave},
        {Nurb(kWave, KxGeVector3d::kYAxis, {}, true, false, tol), kWave},
        {Nurb(kLoop, tangents, tol, true), kLoop},
        {Nurb(3, KxGeImpPolyline3d(repeated), false), kWave},
        {Nurb(9, KxGeImpPolyline3d(kWave), false), kWave},
        {Nurb(3, KxGeImpPolyline3d(kLoop), true), kLoop},
    };
    for (const auto& [curve, points] : cases) {
        EXPECT_GE(curve.degree(), 3);
        // Its knots are the running chord lengths, the parameters at which the fits must meet
        // their points: the second point of kWave is due at the square root of 5.
        const KxGeImpPolyline3d chords(points);
        for (int i = 0; i < points.length(); ++i)
            EXPECT_EQ(curve.evalPoint(chords.knotAt(i)), points[i]);
    }
    EXPECT_TRUE(cases[1].first.isInterpolating());
    // Two equal points span no length, yet the fit must still be that point.
    EXPECT_EQ(Nurb(KxGePoint3dArray{{1, 2, 3}, {1, 2, 3}}, tol).evalPoint(0.5),
              KxGePoint3d(1, 2, 3));
}

TEST(Fitting, AToleranceMovesTheCurveButNotTheData) {
    KxGeTol loose;
    loose.setEqualPoint(0.1);
    const Nurb curve(kWave, loose);
    KxGePoint3d point;
    ASSERT_TRUE(curve.getFitPointAt(2, point));
    EXPECT_EQ(point, kWave[2]);
    // The lower bound shows that the tolerance was used at all, the upper one that it was kept.
    EXPECT_GT(curve.distanceTo(point), 0.01);
    EXPECT_LE(curve.distanceTo(point), 0.1 + kClose);
}

TEST(Fitting, EditsRefitAndSamplesApproximate) {
    KxGeCubicSplineCurve3d spline(kWave);
    EXPECT_TRUE(spline.setFitPointAt(2, {3, 5, 5}).isOn({3, 5, 5}));

    const Nurb model = rational();
    const KxGeImpFitData3d samples(model, 1e-9);
    KxGeVector3dArray tangents;
    samples.getFitTangents(tangents);
    // The samples carry the curve's own parameters as knots, so the refitted curve can be compared
    // at equal parameters. Sampling at 1e-9 leaves room below the 1e-8 that follows allows.
    EXPECT_TRUE(
        follows(Nurb(samples.knots(), samples.fitPoints(), tangents, KxGeTol(), false), model));
}

TEST(Polyline, EvaluatesSamplesAndSplits) {
    const KxGePolyline3d line(KxGePoint3dArray{{0, 0, 0}, {3, 0, 0}, {3, 4, 0}, {3, 4, 0}});
    // The line ends at 3 + 4 = 7, so 8 runs one unit past it. The last two vertices coincide, so
    // the direction must come from the last segment that has length.
    EXPECT_EQ(line.evalPoint(8), KxGePoint3d(3, 5, 0));
    EXPECT_EQ(line.paramOf({3, 2, 0}), 5);
    // -1 reports a point that is not on the line.
    EXPECT_EQ(line.paramOf({1, 1, 0}), -1);
    // Knots that are a curve's parameters: the distance along a segment is not a parameter.
    const KxGeImpPolyline3d samples(Values{0, 10, 20}, {{0, 0, 0}, {3, 0, 0}, {3, 4, 0}});
    // The point is halfway along the second segment, so it lies halfway between 10 and 20; adding
    // the distance 2 would give 12.
    EXPECT_EQ(samples.paramOf({3, 2, 0}), 15);
    EXPECT_EQ(line.projClosestPointTo({1, -1, 9}, KxGeVector3d::kZAxis), KxGePoint3d(1, 0, 0));
    KxGePoint3dArray points;
    Values params;
    line.getSamplePoints(0.5, 5, 1, points, params);
    // Straight segments need no points between, so only the two ends and the vertex at 3 remain.
    EXPECT_EQ(params, (Values{0.5, 3, 5}));

    KxGeCurve3d* halves[2] = {};
    line.getSplitCurves(3, halves[0], halves[1]);
    EXPECT_EQ(halves[0]->evalPoint(3), KxGePoint3d(3, 0, 0));
    // The second half counts its length from 0 again, unlike the halves of a spline: parameter 2
    // here was 5 on the whole line.
    EXPECT_EQ(halves[1]->evalPoint(2), KxGePoint3d(3, 2, 0));
    for (const KxGeCurve3d* half : halves) delete half;
}

TEST(SampleCache, FollowsAMoveAndGoesWithAChange) {
    Nurb curve = plain();
    KxGePoint3dArray points;
    Values params;
    KxGeVector3dArray tangents;
    curve.getSamplePoints(0, 4, 0.01, points, params);
    curve.translateBy({1, 0, 0});
    EXPECT_EQ(curve.numMembers(KxGeLinkName::kSamplePoints), 1);
    // Asks for coarser samples than the first call and for tangents, which that call did not
    // request, so stored samples must serve a different question.
    curve.getSamplePoints(0, 4, 0.1, points, params, &tangents);
    EXPECT_EQ(points.first(), KxGePoint3d(1, 0, 0));
    EXPECT_EQ(tangents.length(), points.length());
    // A new control point changes the shape, so moving the stored samples along would not do and
    // they must go.
    curve.setControlPoint(1, {});
    EXPECT_EQ(curve.numMembers(KxGeLinkName::kSamplePoints), 0);
}

TEST(DiscreteSpline, GridPointsLieOnTheCurveAlsoAfterAMove) {
    for (Nurb model : {plain(), rational()}) {
        KxGeNurbCurve3d curve(KxGeBinding::borrowing(model));
        KxGeDiscreteSpline3d grid(curve, 0.1);
        // Grid and curve are moved separately by the same vector, so the points can lie on the
        // curve only if the grid follows its own move.
        grid.translateBy({1, 2, 3});
        curve.translateBy({1, 2, 3});
        // evalPointArray writes through a bare pointer, so the buffer must be sized from the grid
        // beforehand.
        std::vector<KxGePoint3d> points(grid.numGridPoints());
        ASSERT_EQ(grid.evalPointArray(points.data()), grid.numGridPoints());
        EXPECT_GT(grid.numGridPoints(), 2 * grid.numFitPoints());
        for (const KxGePoint3d& point : points) EXPECT_LT(curve.distanceTo(point), kClose);
    }
}

TEST(DiscreteSpline, StepsFollowTheDeviationAndTheCurvature) {
    // x = 4 t^2 over [0, 1]: the second derivative is 8 throughout.
    Nurb bend(KxGePoint3dArray{{0, 0, 0}, {0, 1.0 / 3, 0}, {4.0 / 3, 2.0 / 3, 0}, {4, 1, 0}});
    KxGeImpDiscreteSpline3d grid(bend, 0.5);
    EXPECT_TRUE(bend.evalMode());
    EXPECT_EQ(grid.numGridPoints(), 6);
    grid.setDeviation(0.6);
    // Steps are whole numbers, so a somewhat looser deviation may leave the count as it was.
    EXPECT_EQ(grid.numGridPoints(), 6);
    grid.setDeviation(1.5);
    EXPECT_EQ(grid.numGridPoints(), 4);
    grid.setDeviation(4e-6);
    EXPECT_EQ(grid.numGridPoints(), 1001);

    // At degree 1 there is no curvature to follow, so the first row needs just its four vertices,
    // however small the deviation.
    const struct {
        Nurb curve;
        int gridPoints;
    } straight[] = {
        {Nurb(1, KxGeKnotVector(Values{0, 0, 1, 2, 3, 3}),
              KxGePoint3dArray{{0, 0, 0}, {2, 0, 0}, {3, 2, 0}, {1, 3, 0}}, false),
         4},
        {Nurb(5, KxGeKnotVector(Values{0, 0, 0, 0, 0, 0, 2, 2, 2, 2, 2, 2}), kWave, false), 2},
    };
    for (auto [curve, gridPoints] : straight)
        EXPECT_EQ(KxGeImpDiscreteSpline3d(curve, 1e-6).numGridPoints(), gridPoints);
}

TEST(DiscreteSpline, RangesOfIntervalsEndAtTheirFitPoint) {
    Nurb model = plain();
    const KxGeImpDiscreteSpline3d grid(model, 0.01);
    ASSERT_EQ(grid.numIntervals(), 3);
    std::vector<KxGePoint3d> points(static_cast<std::size_t>(grid.numGridPoints()));
    // Neighbouring intervals share a fit point that each of them counts, so one is taken off for
    // the pair.
    const int count = grid.numGridPointsAt(1) + grid.numGridPointsAt(2) - 1;
    EXPECT_EQ(grid.numGridPointsAt(1, 2), count);
    EXPECT_EQ(grid.evalPointArray(1, 2, points.data()), count);
    EXPECT_EQ(points[static_cast<std::size_t>(count - 1)], grid.fitPointAt(3));
    EXPECT_EQ(points[0], grid.fitPointAt(1));
    // Below the first interval, beyond the last index 2, and in falling order: each range is
    // refused as a whole.
    for (const auto& [first, last] : {std::pair{-1, 0}, {0, 3}, {2, 0}})
        EXPECT_EQ(grid.evalPointArray(first, last, points.data()), 0) << first << " " << last;

    EXPECT_EQ(grid.evalPoint(1.5), KxGePoint3d::kOrigin);
    // The pointers serve as markers to show that a grid does not split and leaves the outputs
    // alone. Nothing is allocated, so nothing is deleted.
    KxGeImpCurve3d* halves[2] = {&model, &model};
    grid.getSplitCurves(1.5, halves[0], halves[1]);
    EXPECT_EQ(halves[0], &model);
    EXPECT_EQ(halves[1], &model);
}

TEST(KnotVector, SplitsJoinsAndKeepsItsOrder) {
    KxGeKnotVector first;
    KxGeKnotVector second;
    // Each piece is closed with its own two copies of the split value, whatever the number of
    // copies in the source.
    EXPECT_EQ(KxGeKnotVector(Values{0, 0, 1, 2, 2}).split(1, &first, 2, &second, 2), 2);
    EXPECT_EQ(first.values(), (Values{0, 0, 1, 1}));
    EXPECT_EQ(second.values(), (Values{1, 1, 2, 2}));
    EXPECT_EQ(first.append(second, 3).values(), (Values{0, 0, 1.5, 1.5, 1.5, 2, 2}));
    // Inserting in any order keeps the knots sorted as -1, 0, 1, 3. Reversal mirrors them about
    // the sum of the ends, 2, so 0 becomes 2 while -1 and 3 change places.
    EXPECT_EQ(KxGeKnotVector(Values{0, 1}).insert(3).insert(-1).reverse().values(),
              (Values{-1, 1, 2, 3}));
}

}  // namespace
