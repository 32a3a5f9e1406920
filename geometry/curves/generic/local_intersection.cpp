/*
 * Drives one parameter on each of two curves towards a place where the curves meet. Each round
 * evaluates both curves, solves a linear system for a step, drops negligible parts of it and
 * clamps the parameters to their ranges. A parameter that has run into both of its bounds shows
 * that Newton's method is jumping about, and the search then goes over to minimizing the distance.
 * The parameters are changed in place, so they may have moved even when the answer is false.
 */
#include "geometry/curves/generic/local_intersection.h"

#include "geometry/curves/generic/search.h"
#include "geometry/curves/point_on_curve_impl.h"
#include "geometry/foundation/kernel/conversions.h"
#include "geometry/foundation/kernel/matrix.h"
#include "geometry/foundation/kernel/multi_function.h"

namespace {

/// A curve's point, at index 0, and its derivatives.
using Jet = std::array<NmVector, 3>;

// Entries above the requested order stay empty, so order 1 must not read index 2.
Jet jetAt(KxGeImpPointOnCurve3d& walker, double param, int order, int dimension) {
    walker.setParameter(param);
    Jet jet;
    for (int i = order; i > 0; --i) jet[i] = nmVectorOf(walker.deriv(i), dimension);
    jet[0] = nmVectorOf(walker.point(), dimension);
    return jet;
}

// Order 1 asks where the two tangent lines meet. Order 2 adds rows that ask for equal tangents,
// after scaling the first curve's parameter by ratio to make the speeds comparable: tangents (2,
// 0) and (1, 0) give 2 / 4 = 0.5, and 0.5 * (2, 0) equals the second.
NmVector kxgeLocalIntersectStep(int order, const Jet& first, const Jet& second) {
    constexpr double kSolverTolerance = 1e-15;
    constexpr double kStandstill = 1e-30;
    const int dimension = first[0].length();
    double ratio = 1;
    if (order == 2) {
        const double squaredSpeed = first[1].dot(first[1]);
        // Without a speed there is no ratio to divide out. The zero step makes the caller stop and
        // judge by the gap.
        if (squaredSpeed < kStandstill) return {0, 0};
        ratio = first[1].dot(second[1]) / squaredSpeed;
    }

    NmMatrix slopes(order * dimension, 2);
    NmVector change(order * dimension);
    for (int i = 0; i < dimension; ++i) {
        slopes.at(i, 0) = ratio * first[1][i];
        slopes.at(i, 1) = -second[1][i];
        change[i] = second[0][i] - first[0][i];
        if (order == 1) continue;
        slopes.at(dimension + i, 0) = ratio * ratio * first[2][i];
        slopes.at(dimension + i, 1) = -second[2][i];
        change[dimension + i] = second[1][i] - ratio * first[1][i];
    }
    slopes.solve(change, kSolverTolerance);
    // The solution replaces the right-hand side. Its first entry is in the scaled parameter, so
    // ratio turns it back into a step of the real one.
    return {change[0] * ratio, change[1]};
}

bool secondStandsStill(const NmVector& first, const NmVector& second, double eps) {
    for (int i = 0; i < first.length(); ++i) {
        // Components in which the first tangent is negligible are skipped, which also avoids
        // dividing by zero.
        if (std::abs(first[i]) > eps && std::abs(second[i] / first[i]) > eps) return false;
    }
    return true;
}

/// One parameter of the iteration, which remembers the bounds that it ran into.
class BoundedParam {
public:
    BoundedParam(double& value, const KxGeInterval& range)
        : m_value(value), m_low(range.lowerBound()), m_high(range.upperBound()) {}

    bool isInside() const { return m_value >= m_low && m_value <= m_high; }
    bool blocks(double step) const {
        return (m_value == m_low && step < 0) || (m_value == m_high && step > 0);
    }
    bool hitBothBounds() const { return m_hitLow && m_hitHigh; }
    // The hits are noted before clamping, because afterwards the value is never outside. They add
    // up over the whole iteration.
    void move(double step) {
        m_value += step;
        m_hitLow |= m_value < m_low;
        m_hitHigh |= m_value > m_high;
        m_value = std::clamp(m_value, m_low, m_high);
    }

private:
    double& m_value;
    double m_low;
    double m_high;
    bool m_hitLow = false;
    bool m_hitHigh = false;
};

// A blocked parameter alone does not end the search, as the other may still slide along. With the
// first blocked at a step of 1, a second step of 0.5 goes on, but one of 0.00005 gives up. A
// blocked step is never zero, so the divisions are sound.
bool leadsOutside(const BoundedParam& first, const BoundedParam& second, const NmVector& step) {
    constexpr double kSideways = 1e-4;
    const bool firstBlocks = first.blocks(step[0]);
    const bool secondBlocks = second.blocks(step[1]);
    if (firstBlocks && (secondBlocks || std::abs(step[1] / step[0]) < kSideways)) return true;
    return secondBlocks && std::abs(step[0] / step[1]) < kSideways;
}

}  // namespace

bool kxgeLocalIntersect(const KxGeStretchPair& pair, int order, NmVector& params, double eps) {
    constexpr double kNegligibleShare = 0.05;
    BoundedParam param1(params[0], pair.range1);
    BoundedParam param2(params[1], pair.range2);
    if (!param1.isInside() || !param2.isInside()) return false;

    for (int iteration = 0; iteration < KxGe::kIterationLimit; ++iteration) {
        const Jet first = jetAt(pair.first, params[0], order, pair.dimension);
        const Jet second = jetAt(pair.second, params[1], order, pair.dimension);
        const NmVector between = first[0] - second[0];
        if (!std::isfinite(between.dot(between))) return false;
        const double gap = between.maxAbs();
        const double speed = std::max(first[1].maxAbs(), second[1].maxAbs());
        // For order 2 a small gap is not enough; unless a curve practically stands still, the
        // iteration runs on until the step vanishes.
        if (gap < eps && (order == 1 || speed < eps || secondStandsStill(first[1], second[1], eps)))
            return true;

        NmVector step = kxgeLocalIntersectStep(order, first, second);
        for (double& part : step) {
            // Such a part would move the point by less than a twentieth of eps. With eps 1e-6 and
            // speed 10 the limit is 5e-9.
            if (std::abs(part) < eps / speed * kNegligibleShare) part = 0;
        }
        // No further progress is possible here, so up to twice the tolerance is accepted.
        if (step[0] == 0 && step[1] == 0) return gap < 2 * eps;
        if (leadsOutside(param1, param2, step)) return false;
        param1.move(step[0]);
        param2.move(step[1]);
        if (param1.hitBothBounds() || param2.hitBothBounds())
            return kxgeMinimizeCurveGap(pair, params, eps);
    }
    return false;
}

bool kxgeRefineIntersection(const KxGeStretchPair& pair, NmVector& params, double eps) {
    return kxgeLocalIntersect(pair, 1, params, eps);
}

bool kxgeRefineTangentIntersection(const KxGeStretchPair& pair, NmVector& params, double eps) {
    if (!kxgeLocalIntersect(pair, 1, params, eps)) return false;
    // Order 2 runs on a copy, so that its failure keeps the meeting found by order 1.
    NmVector touching = params;
    if (kxgeLocalIntersect(pair, 2, touching, eps)) params = touching;
    return true;
}

bool kxgeMinimizeCurveGap(const KxGeStretchPair& pair, NmVector& params, double eps) {
    constexpr double kOpenReach = 1e10;
    const auto between = [&](const NmVector& at) {
        return pair.first.point(at[0]) - pair.second.point(at[1]);
    };
    const auto squaredGap = [&](const NmVector& at) { return between(at).lengthSqrd(); };
    const auto gradient = [&](const NmVector& at) {
        // This must come first: it moves both walkers to the parameters at which the derivatives
        // below are taken.
        const KxGeVector3d gap = between(at);
        return NmVector{2 * gap.dotProduct(pair.first.deriv(1)),
                        -2 * gap.dotProduct(pair.second.deriv(1))};
    };
    const KxGeInterval range1 = kxgeClosedAt(pair.range1, kOpenReach);
    const KxGeInterval range2 = kxgeClosedAt(pair.range2, kOpenReach);
    const NmDiffMultiFunction function(squaredGap, gradient,
                                       {range1.lowerBound(), range2.lowerBound()},
                                       {range1.upperBound(), range2.upperBound()});
    double least = 0;
    function.minimize(params, least, eps);
    // The distance at the final parameters decides, not the minimizer's own report, since a local
    // minimum need not be a meeting.
    return between(params).length() < eps;
}
