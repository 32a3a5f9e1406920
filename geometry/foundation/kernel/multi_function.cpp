/*
 * Searches for a low point within a box of bounds, with or without a gradient. A line search
 * treats the function as one of a single step length: it tries the longest step allowed, halves it
 * until the value no longer exceeds the start, and lets a one-variable minimizer finish between
 * the steps already tried. With a gradient, directions that do not descend are refused first.
 * Above that, minimize chains line searches, and the status of each decides whether the next
 * direction keeps any memory of the last.
 */
#include "geometry/foundation/kernel/multi_function.h"

#include <cfloat>
#include <cmath>

#include "geometry/foundation/constants.h"
#include "geometry/foundation/kernel/real_function.h"

namespace {

/// The line of one search.
struct NmLine {
    NmVector origin;
    NmVector direction;

    NmVector at(double step) const { return origin + nmScaleVector(step, direction); }
};

double nmLineValue(const NmMultiFunction& function, const NmLine& line, double step) {
    return function.value(line.at(step));
}

// By the chain rule, the slope per unit of step is the gradient's dot product with the direction:
// gradient (2, 0) along (-1, 0) gives -2.
double nmLineSlope(const NmDiffMultiFunction& function, const NmLine& line, double step) {
    return function.gradient(line.at(step)).dot(line.direction);
}

/// Finite, so that halving it comes to an end.
double unlimitedStep(double tolerance) {
    return std::min(1 / tolerance, DBL_MAX);
}

bool hasVanished(const NmVector& direction, double tolerance) {
    return direction.maxAbs() <= 2 * tolerance;
}

/// Whether the value changed by little for the distance moved in each variable.
bool hasLevelledOut(const NmVector& move, double change, double tolerance) {
    return std::ranges::all_of(move, [=](double distance) {
        // With tolerance 0.01, a move of 1 accepts a change of up to 0.005. A variable that has
        // not moved accepts only a change of exactly 0.
        return tolerance * std::abs(distance) >= 2 * std::abs(change);
    });
}

}  // namespace

NmMultiFunction::LineSearchStatus NmMultiFunction::lineSearch(NmVector& point, NmVector& direction,
                                                              double& result,
                                                              double tolerance) const {
    const double leeway = 10 * tolerance;
    const double start = value(point);
    result = start;
    double limit = unlimitedStep(tolerance);
    for (int i = 0; i < dimension(); ++i) {
        if (point[i] < m_lower[i] + tolerance && direction[i] < 0) direction[i] = 0;
        if (point[i] > m_upper[i] - tolerance && direction[i] > 0) direction[i] = 0;
        if (std::abs(direction[i]) < tolerance) continue;
        for (const double bound : {m_lower[i] - leeway, m_upper[i] + leeway}) {
            // The bound behind the point gives a negative reach and is skipped. From 0.5 along
            // 0.25, with upper bound 1 and tolerance 0.001, the reach is (1.01 - 0.5) / 0.25 =
            // 2.04.
            const double reach = (bound - point[i]) / direction[i];
            if (reach >= 0) limit = std::min(limit, reach);
        }
    }
    if (hasVanished(direction, tolerance)) return kBlocked;

    const NmLine line{point, direction};
    const NmRealFunction along([&](double step) { return nmLineValue(*this, line, step); }, 0,
                               limit);
    double step = limit;
    result = along.value(step);
    while (result >= start && step > std::max(tolerance, 0.0)) {
        step /= 2;
        result = along.value(step);
    }
    if (step < 2 * tolerance) return kNoDecrease;

    // Decided before the minimizer runs, since that takes step and limit by reference. After
    // halving, the values at 0 and at limit are not below start while the one at step is, so a
    // minimum is enclosed.
    const bool fullStep = step == limit;
    double from = 0;
    if (!fullStep && !along.minimizeBracketed(from, step, limit, result, tolerance))
        return kMinimizerFailed;
    point = line.at(step);
    return fullStep ? kFullStep : kMovedToMinimum;
}

void NmDiffMultiFunction::clampToBounds(NmVector& point) const {
    for (int i = 0; i < dimension(); ++i)
        point[i] = std::min(std::max(point[i], m_lower[i]), m_upper[i]);
}

// Also drops from the direction the components that have no room.
double NmDiffMultiFunction::longestStep(const NmVector& point, NmVector& direction,
                                        double tolerance) const {
    double limit = unlimitedStep(tolerance);
    for (int i = 0; i < dimension(); ++i) {
        if (direction[i] == 0) continue;
        const double room = direction[i] > 0 ? m_upper[i] - point[i] : point[i] - m_lower[i];
        // A variable already at its bound is dropped; if kept, it would shrink the step of all the
        // others to almost nothing. Room 0.5 for a component of -0.25 caps the step at 2.
        if (room >= tolerance) {
            limit = std::min(limit, room / std::abs(direction[i]));
        } else {
            direction[i] = 0;
        }
    }
    return limit;
}

NmMultiFunction::LineSearchStatus NmDiffMultiFunction::lineSearch(NmVector& point,
                                                                  NmVector& direction,
                                                                  double& result,
                                                                  double tolerance) const {
    constexpr double kRoundingNoise = 100 * KxGe::kMachineEpsilon;
    clampToBounds(point);
    const double start = value(point);
    result = start;
    // Must come before the line copies the direction, because it zeroes components.
    const double limit = longestStep(point, direction, tolerance);
    if (hasVanished(direction, tolerance)) return kBlocked;

    const NmLine line{point, direction};
    const NmDiffRealFunction along([&](double step) { return nmLineValue(*this, line, step); },
                                   [&](double step) { return nmLineSlope(*this, line, step); }, 0,
                                   limit);
    // Written as a negation so that a NaN slope is refused too.
    if (!(along.derivative(0) < 0)) return kNoDecrease;

    double step = limit;
    double longerStep = limit;
    double reached = along.value(step);
    const bool fullStep = reached < start;
    while (start < reached) {
        // A rise this small beside the two values cannot be told from rounding. The trial values
        // go to `reached`, so `result` still holds the start value on this return.
        const bool onlyNoise =
            reached - start < (std::abs(start) + std::abs(reached)) * kRoundingNoise;
        if (step < KxGe::kMachineEpsilon || onlyNoise) return kNoDecrease;
        longerStep = step;
        step /= 2;
        reached = along.value(step);
    }

    double from = 0;
    result = reached;
    if (!fullStep && !along.minimizeBracketed(from, step, longerStep, result, tolerance))
        return kMinimizerFailed;
    point = line.at(step);
    // Rounding in origin + step * direction can carry a variable just past its bound.
    clampToBounds(point);
    return fullStep ? kFullStep : kMovedToMinimum;
}

bool NmDiffMultiFunction::minimize(NmVector& point, double& result, double tolerance) const {
    clampToBounds(point);
    double lastValue = value(point);
    NmVector lastDescent = nmNegated(gradient(point));
    NmVector conjugate = lastDescent;

    for (int iteration = 0; iteration < KxGe::kIterationLimit; ++iteration) {
        const NmVector lastPoint = point;
        // A copy, because the line search zeroes blocked components that the conjugate direction
        // keeps for later rounds.
        NmVector direction = conjugate;
        const LineSearchStatus status = lineSearch(point, direction, result, tolerance);
        if (!std::isfinite(result)) return false;
        if (status == kBlocked || hasLevelledOut(point - lastPoint, result - lastValue, tolerance))
            return true;

        lastValue = value(point);
        const NmVector descent = nmNegated(gradient(point));
        if (status == kFullStep) {
            // A full step ended at the limit, not at a minimum along the line, so the old
            // direction is dropped and steepest descent starts afresh.
            conjugate = descent;
        } else {
            const double lastSizeSqrd = lastDescent.dot(lastDescent);
            if (lastSizeSqrd == 0) return true;
            // The Polak-Ribière rule: going from descent (2, 0) to (0, 1) gives the factor 1 / 4,
            // and a conjugate of (2, 0) becomes (0.5, 1).
            conjugate = descent + nmScaleVector((descent - lastDescent).dot(descent) / lastSizeSqrd,
                                                conjugate);
        }
        lastDescent = descent;
    }
    return false;
}
