/*
 * Integrates a function of one variable numerically in two independent ways. One refines a
 * trapezoid sum until the Simpson values derived from it agree; the running sum lives in the
 * function object, so levels must be requested in order from 1 over the same interval. The other
 * splits the interval recursively, comparing a panel's Gauss sum with those of its halves, and
 * passes one state through the calls to hold the running estimate, the error and the limits on
 * work.
 */
#include <cmath>
#include <cstdint>

#include "geometry/foundation/constants.h"
#include "geometry/foundation/kernel/real_function.h"

double NmRealFunction::trapezoidStep(double a, double b, int level) const {
    constexpr int kDeepestLevel = 32;
    if (level <= 1) return m_trapezoidSum = 0.5 * (b - a) * (value(a) + value(b));
    if (level > kDeepestLevel) return m_trapezoidSum;

    // Level 2 adds one midpoint, level 3 two, level 4 four. For x squared from 0 to 1, level 1
    // gives 0.5 and level 2 gives 0.5 * (0.5 + 0.25) = 0.375, from which the caller's Simpson
    // value is (1.5 - 0.5) / 3 = 1/3.
    const int64_t points = int64_t{1} << (level - 2);
    const double spacing = (b - a) / static_cast<double>(points);
    if (std::abs(spacing) < kNmTolerance) return m_trapezoidSum;
    double sum = 0;
    for (int64_t i = 0; i < points; ++i) sum += value(a + (static_cast<double>(i) + 0.5) * spacing);
    return m_trapezoidSum = 0.5 * (m_trapezoidSum + spacing * sum);
}

int NmRealFunction::rombergIntegrate(double a, double b, double& result, int maxSteps,
                                     double tolerance) const {
    // Coarser sums may agree by chance.
    constexpr int kFewestSteps = 5;
    double lastTrapezoid = 0;
    double lastSimpson = 0;
    for (int step = 1; step <= maxSteps; ++step) {
        const double trapezoid = trapezoidStep(a, b, step);
        if (!std::isfinite(trapezoid)) break;
        const double simpson = (4 * trapezoid - lastTrapezoid) / 3;
        if (step >= kFewestSteps &&
            std::abs(simpson - lastSimpson) <= tolerance * std::abs(lastSimpson)) {
            result = simpson;
            return step;
        }
        lastTrapezoid = trapezoid;
        lastSimpson = simpson;
    }
    // One more than the limit signals failure; the result is left as it was.
    return maxSteps + 1;
}

struct NmRealFunction::Integration {
    static constexpr int kEvaluationsPerPanel = 8;
    static constexpr int kDepthOverBudget = 7;

    double tolerance;
    double troublePoint;
    int maxDepth = 31;
    int budget = 2048;
    int evaluations = 0;
    double estimate = 0;
    double errorSum = 0;
    bool failed = false;
};

// The four-point Gauss-Legendre mean of the function over an interval.
double NmRealFunction::gaussMean(double center, double width) const {
    constexpr struct {
        double offset;
        double weight;
    } kNodePairs[] = {{0.169990521792428, 0.326072577431273},
                      {0.4305681557970265, 0.173927422568727}};

    double mean = 0;
    for (const auto& [offset, weight] : kNodePairs)
        mean += weight * (value(center - offset * width) + value(center + offset * width));
    return mean;
}

double NmRealFunction::integratePanel(Integration& state, int depth, double a, double b,
                                      double previous) const {
    // Halving a panel divides the rule's error by 2 to the 8th.
    constexpr double kGainOfHalving = 256;
    // After a failure, pending panels return their parent's value without evaluating the function
    // again.
    if (state.failed) return previous;

    const double middle = (a + b) / 2;
    const double halfWidth = (b - a) / 2;
    const double left = halfWidth * gaussMean((a + middle) / 2, halfWidth);
    const double right = halfWidth * gaussMean((middle + b) / 2, halfWidth);
    state.evaluations += Integration::kEvaluationsPerPanel;
    const double change = left + right - previous;
    // Swaps the parent's value for this panel with the refined one, so the total stays an estimate
    // of the whole integral.
    state.estimate += change;

    const double error = std::abs(change) / kGainOfHalving;
    const bool finite = std::isfinite(error);
    // The allowance halves with each depth, as the panel width does, so two halves together get no
    // more than their parent for the same estimate.
    if (finite && error <= std::ldexp(state.tolerance * std::abs(state.estimate), -depth)) {
        state.errorSum += error;
    } else if (!finite || depth >= state.maxDepth) {
        state.failed = true;
        state.troublePoint = a;
    } else if (state.evaluations < state.budget) {
        const double refinedRight = integratePanel(state, depth + 1, middle, b, right);
        return refinedRight + integratePanel(state, depth + 1, a, middle, left);
    } else {
        // At 8 evaluations a panel, the 256th reaches the first budget of 2048. A panel that
        // misses the tolerance then is kept as it is, and later ones that miss it at depth 7 or
        // more fail the integration.
        state.budget *= 2;
        state.maxDepth = Integration::kDepthOverBudget;
        state.troublePoint = a;
        state.errorSum += error;
    }
    return left + right;
}

bool NmRealFunction::integrate(double a, double b, double& result, double tolerance, double& error,
                               double& troublePoint) const {
    Integration state{.tolerance = tolerance, .troublePoint = a};
    result = integratePanel(state, 1, a, b, 0);
    troublePoint = state.troublePoint;
    if (state.failed) return false;
    // The error reported is at least the rounding error of the result itself.
    error = std::max(state.errorSum, std::abs(result) * KxGe::kMachineEpsilon);
    return true;
}
