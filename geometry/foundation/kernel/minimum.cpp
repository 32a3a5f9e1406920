#include <cmath>
#include <optional>

#include "geometry/foundation/kernel/real_function.h"

namespace {

constexpr int kMaxPasses = 44;

bool takeEnd(double end, double valueAtEnd, double& x, double& fx) {
    x = end;
    fx = valueAtEnd;
    return true;
}

bool takeLowerEnd(double a, double fa, double b, double fb, double& x, double& fx) {
    return fb < fa ? takeEnd(b, fb, x, fx) : takeEnd(a, fa, x, fx);
}

/// Three points, of which the inner has the lowest value.
struct Bracket {
    double& a;
    double& x;
    double& b;
    double fa;
    double& fx;
    double fb;

    /// The vertex of the parabola through the three, kept away from the ends.
    double trialPoint() const {
        const double toEnd = b - a;
        const double toInner = x - a;
        const double innerTerm = toEnd * (fx - fa);
        const double endTerm = toInner * (fb - fa);
        const double vertex =
            a - 0.5 * (toEnd * innerTerm - toInner * endTerm) / (endTerm - innerTerm);
        const double trial = std::min(std::max(vertex, (a + x) / 2), (x + b) / 2);
        if (trial > a && trial < b && trial != x) return trial;
        // The parabola has nothing new to say, so the wider side is halved.
        return x - a > b - x ? (a + x) / 2 : (x + b) / 2;
    }

    /// Makes the trial point the inner one when it is lower.
    bool accept(double trial, double value) {
        if (!(value < fx)) return false;
        moveEnd(trial < x, x, fx);
        x = trial;
        fx = value;
        return true;
    }

    void moveEnd(bool upper, double to, double value) {
        (upper ? b : a) = to;
        (upper ? fb : fa) = value;
    }

    /// The far end, when it lies so much farther from the inner point than the near one that the
    /// parabolas will only ever approach from the near side.
    std::optional<double> lopsidedProbe() const {
        constexpr double kLopsided = 8;
        const double below = x - a;
        const double above = b - x;
        if (above > kLopsided * below) return x + below;
        if (below > kLopsided * above) return x - above;
        return std::nullopt;
    }
};

}  // namespace

double NmRealFunction::startPoint(double a, double fa, double x, double b, double fb,
                                  double tolerance) const {
    if (x > a && x < b) return x;
    if (fa < fb - tolerance) return goldenPoint(a, b);
    return fb < fa - tolerance ? goldenPoint(b, a) : (a + b) / 2;
}

bool NmRealFunction::minimize(double& a, double& x, double& b, double& fx, double tolerance) const {
    const double fa = value(a);
    const double fb = value(b);
    x = startPoint(a, fa, x, b, fb, tolerance);
    fx = value(x);
    if (fx < std::min(fa, fb) - tolerance) return minimizeBracketed(a, x, b, fx, tolerance);
    return takeLowerEnd(a, fa, b, fb, x, fx);
}

bool NmRealFunction::minimizeBracketed(double& a, double& x, double& b, double& fx,
                                       double tolerance) const {
    Bracket bracket{a, x, b, value(a), fx, value(b)};
    if (!(x > a && x < b)) x = (a + b) / 2;
    fx = value(x);
    if (bracket.fa <= fx || bracket.fb <= fx)
        return takeLowerEnd(a, bracket.fa, b, bracket.fb, x, fx);

    for (int pass = 0; pass < kMaxPasses; ++pass) {
        const double trial = bracket.trialPoint();
        const double atTrial = value(trial);
        if (!bracket.accept(trial, atTrial)) {
            bracket.moveEnd(trial >= x, trial, atTrial);
            const double halfway = (x + trial) / 2;
            bracket.accept(halfway, value(halfway));
        }
        // A probe as near on the far side brings that end in, or finds a lower point.
        if (const std::optional<double> probe = bracket.lopsidedProbe()) {
            const double atProbe = value(*probe);
            if (!bracket.accept(*probe, atProbe)) bracket.moveEnd(*probe > x, *probe, atProbe);
        }
        if (bracket.fa - fx < tolerance && bracket.fb - fx < tolerance) return true;
    }
    return false;
}

bool NmDiffRealFunction::minimizeBracketed(double& a, double& x, double& b, double& fx,
                                           double tolerance) const {
    double slopeA = derivative(a);
    double slopeB = derivative(b);
    if (slopeA > -tolerance || slopeB < tolerance) {
        const double fa = value(a);
        const double fb = value(b);
        if (std::abs(fa) > tolerance || std::abs(fb) > tolerance)
            return takeLowerEnd(a, fa, b, fb, x, fx);
    }

    const double flatEnough = std::max(-slopeA, slopeB) * tolerance;
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        // The slope vanishes nearer the end where it is gentler; `a` is never a start point.
        x = startPoint(a, -slopeA, a, b, slopeB, tolerance);
        const double slope = derivative(x);
        if (std::abs(slope) < flatEnough || b - a < tolerance) break;
        if (slope * slopeA <= 0) {
            b = x;
            slopeB = slope;
        } else {
            a = x;
            slopeA = slope;
        }
    }
    fx = value(x);
    return true;
}

bool NmDiffRealFunction::minimize(double& a, double& x, double& b, double& fx,
                                  double tolerance) const {
    const double fa = value(a);
    const double fb = value(b);
    x = startPoint(a, fa, x, b, fb, tolerance);
    fx = value(x);
    if (fx < std::min(fa, fb) - tolerance) return minimizeBracketed(a, x, b, fx, tolerance);
    if (fx > std::max(fa, fb) - tolerance) return takeLowerEnd(a, fa, b, fb, x, fx);

    // The start point lies between the ends in value. Slopes are taken away from the lower end.
    const bool lowerAtA = fa - tolerance < fx && fx < fb + tolerance;
    const double lowEnd = lowerAtA ? a : b;
    const double lowValue = lowerAtA ? fa : fb;
    const auto fallsAt = [&](double at) {
        return (lowerAtA ? derivative(at) : -derivative(at)) <= -tolerance;
    };

    if (fallsAt(x)) {
        if (!minimizeBracketed(a, x, b, fx, tolerance)) return false;
        return fx > lowValue ? takeEnd(lowEnd, lowValue, x, fx) : true;
    }
    if (!fallsAt(lowEnd)) return takeEnd(lowEnd, lowValue, x, fx);
    (lowerAtA ? b : a) = x;
    return minimizeBracketed(a, x, b, fx, tolerance);
}

bool NmDiffRealFunction::minimizeInInterval(double& x, double& fx, double tolerance) const {
    double a = m_low;
    double b = m_high;
    return minimize(a, x, b, fx, tolerance);
}
