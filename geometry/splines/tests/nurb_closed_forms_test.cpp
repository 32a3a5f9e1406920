/*
 * Checks NURB curves for position, tangent, length and bounding block against an independent
 * evaluator and against circular arcs. randomSpline draws a Recurrence, curveOf turns it into the
 * library's curve, and the tests compare the two at sampled parameters or look for curve points
 * outside a block. The generators have fixed seeds, and the order of draws matters: one test
 * relies on the fifth spline of its sequence.
 */
#include <gtest/gtest.h>

#include <numbers>
#include <random>

#include "geometry/curves/elliptic_arc_impl.h"
#include "geometry/splines/nurb_curve_impl.h"

// B-splines held against answers that come from elsewhere: the textbook recurrence of the basis
// functions, and circles written as rational quadratics.

namespace {

using std::numbers::pi;
using Nurb = KxGeImpNurbCurve3d;
using Values = KxGeDoubleArray;

/// A B-spline in homogeneous coordinates, evaluated straight from the recurrence of Cox and de
/// Boor, with the derivative of the basis from the same recurrence one degree lower.
struct Recurrence {
    int degree;
    std::vector<double> knots;
    std::vector<KxGeVector3d> points;
    std::vector<double> weights;

    /// N(i, p) at t, for knot spans closed on the left.
    double basis(int i, int p, double t) const {
        // The half-open span makes exactly one function of degree 0 equal to 1 inside the knot
        // range. At the very last knot all of them are 0, the weight sum in at() would be 0 too,
        // and so the tests sample below the end.
        if (p == 0) return knots[i] <= t && t < knots[i + 1] ? 1 : 0;
        return share(i, p, t) * basis(i, p - 1, t) +
               (1 - share(i + 1, p, t)) * basis(i + 1, p - 1, t);
    }
    double basisDerivative(int i, double t) const {
        // For degree 1 on knots 0, 0, 1, 1 the first function gives 1 * (0 - 1) = -1 and the
        // second 1 * (1 - 0) = 1, the slopes of 1 - t and t.
        return degree * (ratio(i, degree) * basis(i, degree - 1, t) -
                         ratio(i + 1, degree) * basis(i + 1, degree - 1, t));
    }
    /// The point and the first derivative.
    std::pair<KxGePoint3d, KxGeVector3d> at(double t) const {
        KxGeVector3d sum;
        KxGeVector3d sumDerivative;
        double weight = 0;
        double weightDerivative = 0;
        for (int i = 0; i < int(points.size()); ++i) {
            const double value = basis(i, degree, t);
            const double slope = basisDerivative(i, t);
            // The points are stored without their weights, so the weight is multiplied in here,
            // once for the value and once for the slope.
            sum += points[i] * (weights[i] * value);
            sumDerivative += points[i] * (weights[i] * slope);
            weight += weights[i] * value;
            weightDerivative += weights[i] * slope;
        }
        const KxGeVector3d point = sum / weight;
        // This is the quotient rule for sum / weight, with the point already divided: (A' - C *
        // w') / w.
        return {KxGePoint3d::kOrigin + point, (sumDerivative - point * weightDerivative) / weight};
    }

private:
    double share(int i, int p, double t) const {
        const double width = knots[i + p] - knots[i];
        // Over repeated knots the width is 0. The basis function that this factor multiplies is
        // then 0 as well, so the 0 returned here only avoids the division.
        return width > 0 ? (t - knots[i]) / width : 0;
    }
    double ratio(int i, int p) const {
        const double width = knots[i + p] - knots[i];
        return width > 0 ? 1 / width : 0;
    }
};

Recurrence randomSpline(std::mt19937& random) {
    std::uniform_int_distribution<int> degrees(1, 5);
    std::uniform_real_distribution<double> unit(0, 1);
    std::uniform_real_distribution<double> coordinate(-10, 10);
    Recurrence spline{degrees(random), {}, {}, {}};
    // Gives 0 to 6 inner knots. With degree 3 and count 6 there are 2 of them, between four zeros
    // and four ones, which makes the 6 + 3 + 1 = 10 knots the spline needs.
    const int count = spline.degree + 1 + int(unit(random) * 7);
    spline.knots.assign(spline.degree + 1, 0.0);
    std::vector<double> inner;
    while (int(inner.size()) < count - spline.degree - 1) {
        const double knot = unit(random);
        // Some knots repeat, up to the degree, so that the curve keeps at least a point.
        const int repeats = std::min(1 + int(unit(random) * 1.5 * spline.degree),
                                     count - spline.degree - 1 - int(inner.size()));
        // At least one knot goes in on each turn, since the degree and the number still wanted are
        // both 1 or more, so the loop ends.
        inner.insert(inner.end(), std::min(repeats, spline.degree), knot);
    }
    std::ranges::sort(inner);
    spline.knots.insert(spline.knots.end(), inner.begin(), inner.end());
    spline.knots.insert(spline.knots.end(), spline.degree + 1, 1.0);
    for (int i = 0; i < count; ++i) {
        spline.points.emplace_back(coordinate(random), coordinate(random), coordinate(random));
        // Weights lie between 0.2 and 4.2. Being positive, they keep the denominator away from
        // zero and the curve within the hull of its control points.
        spline.weights.push_back(0.2 + 4 * unit(random));
    }
    return spline;
}

/// The spline's numbers in the library's arrays.
struct Definition {
    Values knots;
    KxGePoint3dArray points;
    Values weights;

    explicit Definition(const Recurrence& spline) {
        for (const double knot : spline.knots) knots.append(knot);
        for (const KxGeVector3d& point : spline.points) points.append(KxGePoint3d::kOrigin + point);
        for (const double weight : spline.weights) weights.append(weight);
    }
};

Nurb curveOf(const Recurrence& spline) {
    const Definition definition(spline);
    return {spline.degree, definition.knots, definition.points, definition.weights, false};
}

TEST(NurbClosedForms, RandomCurvesFollowTheRecurrence) {
    constexpr int kCurves = 60;
    constexpr int kParams = 15;
    std::mt19937 random(20261228);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int i = 0; i < kCurves; ++i) {
        const Recurrence spline = randomSpline(random);
        // Both evaluation modes are held to the same answer, each on a fresh curve, so that
        // nothing kept from one mode can serve the other.
        for (const bool powerBasis : {false, true}) {
            Nurb curve = curveOf(spline);
            curve.setEvalMode(powerBasis);
            for (int j = 0; j < kParams; ++j) {
                const double t = unit(random);
                const auto [point, tangent] = spline.at(t);
                KxGeVector3dArray derivatives;
                // The tolerance grows with the size of the point and the tangent; closely spaced
                // knots can make the tangent very long, and rounding grows with it.
                const double scale = 1 + point.asVector().length() + tangent.length();
                SCOPED_TRACE(testing::Message() << "curve " << i << " at " << t);
                EXPECT_LT(curve.evalPoint(t).distanceTo(point), 1e-9 * scale);
                EXPECT_LT(curve.evalPoint(t, 1, derivatives).distanceTo(point), 1e-9 * scale);
                EXPECT_LT((derivatives[0] - tangent).length(), 1e-7 * scale);
            }
        }
    }
}

/// How far the point lies outside the box, 0 inside.
double outside(const KxGeImpBoundBlock3d& block, const KxGePoint3d& point) {
    KxGePoint3d low;
    KxGePoint3d high;
    block.getMinMaxPoints(low, high);
    // Starting from 0 discards the negative differences of a point inside. The result is the
    // largest excess along one axis, not a distance: a point 3 beyond in x and 4 beyond in y gives
    // 4.
    double worst = 0;
    for (unsigned axis = 0; axis < 3; ++axis)
        worst = std::max({worst, low[axis] - point[axis], point[axis] - high[axis]});
    return worst;
}

// The box of a curve is tightened by the hull of its control points only where the curve keeps
// within that hull: not when a weight below zero takes it through a pole.
TEST(NurbClosedForms, AxisAlignedBlockHoldsTheCurve) {
    constexpr int kSamples = 2000;
    const KxGePoint3dArray wave{{0, 0, 0}, {1, 2, 0}, {3, -1, 1}, {4, 3, 0}, {6, 0, 2}, {7, 1, 0}};
    for (const double weight : {2.0, -0.3, -2.0}) {
        const Nurb curve(3, Values{0, 0, 0, 0, 1, 2.5, 4, 4, 4, 4}, wave,
                         Values{1, weight, 1, 1, 1, 1}, false);
        const KxGeImpBoundBlock3d block = curve.boundBlock(3, false);
        for (int i = 0; i <= kSamples; ++i) {
            const double t = std::lerp(curve.startParam(), curve.endParam(), double(i) / kSamples);
            const KxGePoint3d point = curve.evalPoint(t);
            // The tolerance is relative, since with a negative weight the curve can run very far
            // from the origin.
            EXPECT_LE(outside(block, point), 1e-9 * (1 + point.asVector().length()))
                << weight << " at " << t;
        }
    }
}

// The long form that a closed curve hands out is, read by the recurrence, the same closed curve.
TEST(NurbClosedForms, DefinitionOfAClosedCurveFollowsTheRecurrence) {
    const KxGePoint3dArray loop{{0, 0, 0}, {2, 0, 1}, {3, 2, 0}, {1, 3, 0}, {-1, 2, 2}, {0, 0, 0}};
    for (const int degree : {2, 3}) {
        // The closed form takes as many knots as points, six each. The knots run from 0 to 4, so
        // the period is 4, and the last point and weight repeat the first.
        const Nurb closed(degree, Values{0, 1, 1.5, 2.5, 3, 4}, loop, Values{1, 2, 1, 0.5, 1, 1},
                          true);
        int outDegree = 0;
        bool isRational = false;
        bool isPeriodic = false;
        KxGeKnotVector knots;
        KxGePoint3dArray points;
        Values weights;
        closed.getDefinitionData(outDegree, isRational, isPeriodic, knots, points, weights);
        ASSERT_TRUE(isPeriodic);
        Recurrence spline{outDegree, {}, {}, {}};
        for (int i = 0; i < knots.length(); ++i) spline.knots.push_back(knots[i]);
        for (const KxGePoint3d& point : points) spline.points.push_back(point.asVector());
        for (const double weight : weights) spline.weights.push_back(weight);
        // In the long form the curve is defined from the knot at index degree to the one equally
        // far from the end; the knots outside only support the basis functions. The distance
        // between the two must be the period.
        const double start = knots[outDegree];
        const double end = knots[knots.length() - outDegree - 1];
        EXPECT_NEAR(end - start, 4, 1e-12);
        for (int i = 0; i < 40; ++i) {
            // Samples sit in the middle of 40 equal steps, the first at 0.05 after the start, so
            // the end, where the recurrence yields nothing, is not reached.
            const double t = start + (end - start) * (i + 0.5) / 40;
            EXPECT_LT(closed.evalPoint(t).distanceTo(spline.at(t).first), 1e-9) << t;
        }
    }
}

// Unclamped knots define the curve only between the degree-th knot from each end.
TEST(NurbClosedForms, UnclampedDefinitionsFollowTheRecurrence) {
    // The using-declaration makes the method public in this struct, so that the test can call it.
    struct Reclamped : Nurb {
        using Nurb::setFromUnclampedLongFormat;
    };
    const Recurrence spline{3,
                            {0, 1, 2, 3.5, 4, 5, 6, 7.5, 8},
                            {{0, 0, 0}, {6, 6, 0}, {12, 0, 3}, {18, 2, 0}, {20, -4, 1}},
                            {1, 2, 0.5, 1.5, 1}};
    // The names refer to members of a temporary Definition, which the const reference keeps alive
    // to the end of the test.
    const auto& [knots, points, weights] = Definition(spline);
    Reclamped curve;
    curve.setFromUnclampedLongFormat(3, knots, points, &weights);
    // Five points of degree 3 have 9 knots, and the curve is defined from knot 3 to knot 5, from
    // 3.5 to 5. Each end is repeated to multiplicity 4, and only the 4 between them remains as an
    // inner knot.
    ASSERT_EQ(curve.knots().values(), (Values{3.5, 3.5, 3.5, 3.5, 4, 5, 5, 5, 5}));
    EXPECT_EQ(curve.interval(), KxGeInterval(3.5, 5));
    for (int i = 0; i < 30; ++i) {
        const double t = 3.5 + 1.5 * (i + 0.5) / 30;
        EXPECT_LT(curve.evalPoint(t).distanceTo(spline.at(t).first), 1e-12) << t;
    }
    // Without weights the result must be non-rational, even though the same object held a rational
    // curve before.
    curve.setFromUnclampedLongFormat(3, knots, points, nullptr);
    EXPECT_FALSE(curve.isRational());
    // Degree 4 with five points would need ten knots; the nine given must leave the curve empty,
    // not with its former data.
    curve.setFromUnclampedLongFormat(4, knots, points, &weights);
    EXPECT_TRUE(curve.isEmpty());
}

TEST(NurbClosedForms, QuarterCircleAsARationalQuadratic) {
    // The middle weight is the cosine of half the arc's angle, cos(45°). At 0.5 the basis is 1/4,
    // 1/2, 1/4, so x = (0.25 + 0.3536) / (0.5 + 0.3536) = 0.7071, a point on the circle.
    const double half = std::sqrt(0.5);
    const Nurb quarter(2, Values{0, 0, 0, 1, 1, 1}, {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
                       Values{1, half, 1}, false);
    for (int i = 0; i <= 50; ++i)
        EXPECT_NEAR(quarter.evalPoint(i / 50.0).asVector().length(), 1, 1e-14) << i;
    EXPECT_LT(quarter.evalPoint(0.5).distanceTo({half, half, 0}), 1e-15);
    KxGeVector3dArray derivatives;
    quarter.evalPoint(0, 1, derivatives);
    // At the start the derivative is degree * w1 / w0 * (P1 - P0) = 2 * 0.7071 * (0, 1, 0), which
    // is the square root of 2 in y.
    EXPECT_LT((derivatives[0] - KxGeVector3d(0, std::sqrt(2.0), 0)).length(), 1e-14);

    EXPECT_NEAR(quarter.length(0, 1, 1e-12), pi / 2, 1e-10);
    // Half of the quarter's length, measured forward from the start or backward from the end, must
    // reach the same middle parameter by symmetry.
    EXPECT_NEAR(quarter.paramAtLength(0, pi / 4, true, 1e-12), 0.5, 1e-9);
    EXPECT_NEAR(quarter.paramAtLength(1, pi / 4, false, 1e-12), 0.5, 1e-9);
    // The nearest point lies on the line to the centre: 2 * sqrt(2) from the origin less the
    // radius 1, about 1.828.
    EXPECT_NEAR(quarter.distanceTo({2, 2, 0}), 2 * std::sqrt(2.0) - 1, 1e-9);
    double param = 0;
    EXPECT_TRUE(quarter.isOn({std::cos(0.3), std::sin(0.3), 0}, param));
}

TEST(NurbClosedForms, ArcsBecomeQuarterSegments) {
    const struct {
        double end;
        // Each segment spans at most a quarter turn and shares its end points with its neighbours,
        // so n segments have 2n + 1 points: 1.5 pi takes 3 segments and 7 points, and 0.3 still
        // takes one with 3.
        int points;
    } cases[] = {{pi / 2, 3}, {pi, 5}, {1.5 * pi, 7}, {2 * pi, 9}, {0.3, 3}};
    for (const auto& [end, count] : cases) {
        const Nurb arc(KxGeImpEllipArc3d({}, {1, 0, 0}, {0, 1, 0}, 1, 1, 0, end));
        ASSERT_EQ(arc.numControlPoints(), count) << end;
        EXPECT_EQ(arc.numKnots(), count + 3);
        for (int i = 0; i < arc.numKnots(); ++i) {
            // The knots are angles of the arc, so the curve at a knot must lie at that very angle.
            const double angle = arc.knotAt(i);
            EXPECT_LT(arc.evalPoint(angle).distanceTo({std::cos(angle), std::sin(angle), 0}),
                      1e-14);
        }
        // Even points lie on the circle and weigh 1. Odd ones are the corners between them and
        // weigh the cosine of half a segment's angle: for pi with 5 points that is cos(pi / 4).
        for (int i = 0; i < count; ++i)
            EXPECT_NEAR(arc.weightAt(i), i % 2 == 0 ? 1 : std::cos(end / (count - 1)), 1e-15);
    }
}

/// The worst miss of the block over an even sampling of the curve that shares no parameter with the
/// sampler's halvings: how far outside the box, or whether outside the oriented block at all.
double worstMiss(const Nurb& curve, bool oriented, int sampleCount) {
    constexpr double kOffGrid = 0.37;
    constexpr double kRelativeTolerance = 1e-9;
    const KxGeImpBoundBlock3d block = curve.boundBlock(3, oriented);
    double worst = 0;
    for (int i = 0; i < sampleCount; ++i) {
        const double t =
            std::lerp(curve.startParam(), curve.endParam(), (i + kOffGrid) / sampleCount);
        const KxGePoint3d point = curve.evalPoint(t);
        const double tolerance = kRelativeTolerance * (1 + point.asVector().length());
        // The tolerance is already taken off here, so callers can compare the result with exactly
        // 0. The oriented block has no such distance and yields just 0 or 1.
        const double miss = oriented ? (block.contains(point, tolerance) ? 0 : 1)
                                     : std::max(0.0, outside(block, point) - tolerance);
        worst = std::max(worst, miss);
    }
    return worst;
}

// A rational quartic whose weights crowd a sharp turn into the first knot spans, between the
// first samples of the bounding block: the turn lay 2.2 units outside the block.
TEST(NurbClosedForms, BlockHoldsAFastTurnOfARationalCurve) {
    constexpr int kSeed = 7;
    constexpr int kCurve = 4;
    constexpr int kSamples = 20000;
    std::mt19937 random(kSeed);
    // Four splines are drawn and discarded to reach the fifth. The asserts below confirm that it
    // is the intended one, so a change in how randomSpline draws its numbers shows up here first.
    for (int i = 0; i < kCurve; ++i) (void)randomSpline(random);
    Recurrence spline = randomSpline(random);
    ASSERT_EQ(spline.degree, 4);
    ASSERT_EQ(spline.knots.size(), 15U);
    ASSERT_NEAR(spline.knots[5], 0.0082165, 1e-7);
    for (const bool rational : {true, false}) {
        // Overwrites the weights in place, so the rational pass has to come first.
        if (!rational) spline.weights.assign(spline.weights.size(), 1.0);
        for (const bool oriented : {false, true}) {
            EXPECT_EQ(worstMiss(curveOf(spline), oriented, kSamples), 0)
                << "rational " << rational << ", oriented " << oriented;
        }
    }
}

TEST(NurbClosedForms, BlocksOfRandomRationalCurvesHoldEveryPoint) {
    constexpr int kCurves = 100;
    constexpr int kSamples = 2000;
    std::mt19937 random(20261229);
    for (int i = 0; i < kCurves; ++i) {
        const Recurrence spline = randomSpline(random);
        for (const bool oriented : {false, true}) {
            // The weights are positive, so each curve stays within its control hull, and the
            // axis-aligned pass also covers a box cut down to that hull.
            EXPECT_EQ(worstMiss(curveOf(spline), oriented, kSamples), 0)
                << "curve " << i << ", oriented " << oriented;
        }
    }
}

}  // namespace
