/*
 * Finds one root or all roots of a function over an interval. Bracketing narrows an interval with
 * a sign change, and Newton's method falls back on it when it strays or stalls. For all roots,
 * findRoots cuts the interval into pieces, and a recursive search splits each further until it can
 * solve for a crossing or gives up on the piece. The done flags travel with the ends that
 * neighbours share, so that a root there is stored once.
 */
#include <cmath>

#include "geometry/foundation/constants.h"
#include "geometry/foundation/kernel/real_function.h"

bool NmRealFunction::findRoot(double& root, double a, double b, double tolerance) const {
    constexpr double kNarrowest = 1000 * KxGe::kMachineEpsilon;
    double fa = value(a);
    double fb = value(b);
    if (!(fa * fb <= 0) || !std::isfinite(b - a)) return false;
    root = std::abs(fb) < std::abs(fa) ? b : a;

    while (std::abs(fa) > tolerance && std::abs(fb) > tolerance && std::abs(b - a) > kNarrowest) {
        // The trial point lies nearer the end with the smaller absolute value: between 0 and 1,
        // with the smaller at 1, it is 0.618.
        const double x = std::abs(fb) <= std::abs(fa) ? goldenPoint(b, a) : goldenPoint(a, b);
        if (x <= std::min(a, b) || x >= std::max(a, b)) break;
        root = x;
        const double fx = value(x);
        if (std::isnan(fx)) return false;
        // Replacing the end that has the sign of fx keeps the sign change between a and b. An fx
        // of 0 makes fa 0, which ends the loop.
        if (fx * fa >= 0) {
            a = x;
            fa = fx;
        } else {
            b = x;
            fb = fx;
        }
    }
    return true;
}

bool NmDiffRealFunction::findRoot(double& root, double a, double b, double tolerance) const {
    constexpr double kFlatness = 0.3;
    const auto bisectAround = [&](double x) {
        double low = x - tolerance;
        double high = x + tolerance;
        // The half width of the window grows as 1, 2, 4 times the tolerance until its ends differ
        // in sign or it covers the function's whole interval.
        for (double reach = 2 * tolerance;
             (low > m_low || high < m_high) && value(low) * value(high) > 0; reach *= 2) {
            low = std::max(x - reach, m_low);
            high = std::min(x + reach, m_high);
        }
        return NmRealFunction::findRoot(root, low, high, tolerance);
    };

    double x = a;
    for (int step = 0; step < KxGe::kIterationLimit; ++step) {
        const double fx = value(x);
        if (std::abs(fx) < tolerance) return bisectAround(x);
        const double slope = derivative(x);
        // The tangent would reach zero more than 1 / 0.3, about 3.3, interval widths away. This
        // also catches a slope of 0 before the division.
        if (std::abs(slope) * (b - a) < kFlatness * std::abs(fx)) break;
        x -= fx / slope;
        if (!(x >= a - tolerance && x <= b + tolerance)) break;
    }
    return NmRealFunction::findRoot(root, a, b, tolerance);
}

bool NmDiffRealFunction::newtonInInterval(double& x, double a, double b, double tolerance) const {
    for (int step = 0; step < KxGe::kIterationLimit; ++step) {
        const double fx = value(x);
        if (std::abs(fx) < tolerance) return true;
        const double slope = derivative(x);
        if (std::abs(slope) * (b - a) < tolerance) return false;
        const double move = -fx / slope;
        // At an end with a move outwards, clamping would only give the same x again.
        if (std::isnan(move) || (x == a && move < 0) || (x == b && move > 0)) return false;
        x = std::min(std::max(x + move, a), b);
    }
    return false;
}

/// Splits an interval until each piece has a sign change or plainly has no root.
class NmDiffRealFunction::RootSearch {
public:
    RootSearch(const NmDiffRealFunction& function, NmVector& roots, int& count, double tolerance)
        : m_function(function), m_roots(roots), m_count(count), m_tolerance(tolerance) {}

    void search(double a, double b, bool& aDone, bool& bDone) {
        const double width = b - a;
        const End left = endAt(a, width, aDone);
        const End right = endAt(b, width, bDone);
        if (!std::isfinite(left.value + left.slope + right.value + right.slope + width)) return;
        if ((aDone && bDone) || (left.slope == 0 && right.slope == 0)) return;

        const double middle = (a + b) / 2;
        const double atMiddle = m_function.value(middle);
        if (std::abs(atMiddle) < m_tolerance) {
            store(middle);
            split(a, middle, b, aDone, true, bDone);
        } else if (left.isFlatZero()) {
            // The function lies flat on zero at the left end, so only a sign change in the half
            // away from it is followed up.
            if (right.value * atMiddle < 0) storeCrossing(middle, b);
        } else if (right.isFlatZero()) {
            if (left.value * atMiddle < 0) storeCrossing(a, middle);
        } else if (left.value * right.value < 0) {
            storeCrossing(a, b);
        } else if (mayHideRoots(left, right, width)) {
            const bool nearerRight = std::abs(right.value) < std::abs(left.value);
            split(a, nearerRight ? goldenPoint(b, a) : goldenPoint(a, b), b, aDone, false, bDone);
        }
    }

private:
    struct End {
        double value;
        double slope;

        bool isFlatZero() const { return value == 0 && slope == 0; }
    };

    /// Stores the end when it is a root that has not been stored.
    End endAt(double x, double width, bool& done) {
        End end{m_function.value(x), m_function.derivative(x)};
        if (std::abs(end.value) < m_tolerance) end.value = 0;
        // A slope that would change the value by less than the tolerance across the whole piece
        // counts as 0.
        if (std::abs(end.slope) < m_tolerance / width) end.slope = 0;
        if (end.value == 0 && !std::exchange(done, true)) store(x);
        return end;
    }

    /// For ends without a sign change: whether a tangent at one crosses zero before the other.
    static bool mayHideRoots(const End& left, const End& right, double width) {
        if (left.value * right.value == 0 && left.slope * right.slope >= 0) return false;
        // Values 1 and 1 with slopes -3 and 3 over width 1 send both tangents to -2. The range
        // from -2 to 1 contains 0, so a dip between the ends may hold two roots.
        const auto [lowest, highest] =
            std::minmax({left.value, left.value + left.slope * width, right.value,
                         right.value - right.slope * width});
        return lowest <= 0 && highest >= 0;
    }

    void split(double a, double at, double b, bool& aDone, bool atDone, bool& bDone) {
        // The budget is shared by the whole recursion, so it limits the total number of splits and
        // not just the depth.
        if (at <= a || at >= b || --m_splitsLeft < 0) return;
        // `atDone` is a local flag that the first half sets when it stores the shared point, which
        // keeps the second half from storing it again.
        search(a, at, aDone, atDone);
        search(at, b, atDone, bDone);
    }

    void storeCrossing(double a, double b) {
        double x = (a + b) / 2;
        if (!m_function.newtonInInterval(x, a, b, m_tolerance)) {
            // Newton's method may have moved x before failing. The qualified call below goes
            // straight to bracketing, past the override; each caller has already seen the sign
            // change it needs.
            x = (a + b) / 2;
            m_function.NmRealFunction::findRoot(x, a, b, m_tolerance);
        }
        store(x);
    }

    void store(double root) {
        constexpr int kGrowth = 10;
        // The vector runs ahead of the count, and findRoots cuts off the spare places at the end.
        if (m_count >= m_roots.length()) m_roots.resize(m_count + kGrowth);
        m_roots[m_count++] = root;
    }

    /// Only a function that is mere rounding noise comes near this.
    static constexpr int kMaxSplits = 4096;

    const NmDiffRealFunction& m_function;
    NmVector& m_roots;
    int& m_count;
    double m_tolerance;
    int m_splitsLeft = kMaxSplits;
};

void NmDiffRealFunction::collectRoots(double a, double b, NmVector& roots, int& count, bool& aDone,
                                      bool& bDone, double tolerance) const {
    RootSearch(*this, roots, count, tolerance).search(a, b, aDone, bDone);
}

void NmDiffRealFunction::findRoots(int pieces, NmVector& roots, double scale) const {
    if (m_low == m_high) pieces = 1;
    const double width = (m_high - m_low) / pieces;
    int count = 0;
    bool startDone = false;
    for (int piece = 0; piece < pieces; ++piece) {
        // The two ends of an interval without width are one point.
        bool endDone = width == 0;
        // The last piece ends at m_high itself, which a rounded sum could miss.
        const double end = piece + 1 == pieces ? m_high : m_low + (piece + 1) * width;
        collectRoots(m_low + piece * width, end, roots, count, startDone, endDone,
                     scale * KxGe::kMachineEpsilon);
        startDone = endDone;
    }
    roots.resize(count);
    // A root in the middle of a piece is stored before those in its halves, so the order is not
    // ascending until here.
    std::sort(roots.begin(), roots.end());
}
