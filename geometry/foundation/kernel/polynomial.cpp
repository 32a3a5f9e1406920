/*
 * Finds the distinct real roots of a polynomial by peeling them off from the outside. Apart from
 * the formulas for degrees 1 and 2, Newton's method runs inwards from beyond the root bound on
 * both sides, each root found is divided out, and bisection helps where Newton's method finds
 * nothing but the sign changes. Division passes rounding errors on to the quotient, so the roots
 * are polished on the undivided polynomial before near duplicates are merged.
 */
#include "geometry/foundation/kernel/polynomial.h"

#include <algorithm>
#include <cmath>

#include "geometry/foundation/constants.h"
#include "geometry/foundation/kernel/real_function.h"

namespace {

constexpr double kExactRoot = 1e-36;
// Looser than kExactRoot, for a root where the curve turns without crossing zero.
constexpr double kTouchingRoot = 1e-24;

struct NewtonPoint {
    double x;
    double value;
    double slope;
};

bool areClose(double a, double b, double fraction) {
    return std::abs(a - b) <= fraction * std::max(std::abs(a), std::abs(b)) + kNmTolerance;
}

bool bisect(const NmPolynomial& polynomial, double a, double b, double& root) {
    return NmRealFunction([&](double x) { return polynomial.value(x); }, a, b).findRoot(root, 0);
}

/// Complex roots can turn Newton's method away from real ones. Where the polynomial crosses zero,
/// it has the other sign than far to the right at a turning point, or far to the left.
bool findCrossing(const NmPolynomial& polynomial, double& root) {
    if (polynomial.degree() <= 0) return false;
    const double beyond = polynomial.rootBound() + 1;
    NmVector starts;
    // The recursion through realRoots ends because each derivative has one degree less. That call
    // empties the vector, so the far left start is appended afterwards. For x^2 - 1 the turning
    // point 0 has value -1 and the right end 2 has value 3, which encloses the root 1.
    polynomial.derivative().realRoots(starts);
    starts.append(-beyond);
    return std::ranges::any_of(
        starts, [&](double start) { return bisect(polynomial, start, beyond, root); });
}

}  // namespace

void NmPolynomial::trimLeading(double tolerance) {
    while (m_degree > 0 && std::abs(m_coefficients[m_degree]) <= tolerance) --m_degree;
    clearDerived();
}

double NmPolynomial::value(double x) const {
    double result = 0;
    double slope = 0;
    evaluate(x, result, slope);
    return result;
}

void NmPolynomial::evaluate(double x, double& result, double& slope) const {
    result = 0;
    slope = 0;
    for (int power = m_degree; power >= 0; --power) {
        // The slope goes first because it needs the result from before this power is added. For
        // x^2 at 3, slope and result run through (0, 1), (1, 3) and (6, 9).
        slope = x * slope + result;
        result = x * result + m_coefficients[power];
    }
}

double NmPolynomial::valueBySignedParts(double x) const {
    double positive = 0;
    double negative = 0;
    double raised = 1;
    for (int power = 0; power <= m_degree; ++power) {
        const double term = m_coefficients[power] * raised;
        (term > 0 ? positive : negative) += term;
        raised *= x;
    }
    return positive + negative;
}

NmPolynomial NmPolynomial::derivative() const {
    NmPolynomial result(std::max(m_degree - 1, 0));
    for (int power = 1; power <= m_degree; ++power)
        result.coefficient(power - 1) = power * m_coefficients[power];
    return result;
}

NmPolynomial NmPolynomial::deflate(double root, double& remainder) const {
    NmPolynomial quotient(std::max(m_degree - 1, 0));
    remainder = 0;
    for (int power = m_degree; power >= 0; --power) {
        // Each running value is also the next coefficient of the quotient. Dividing x^2 - 3x + 2
        // by the root 1 gives 1, -2 and the remainder 0, hence x - 2.
        remainder = root * remainder + m_coefficients[power];
        if (power > 0) quotient.coefficient(power - 1) = remainder;
    }
    return quotient;
}

double NmPolynomial::rootBound() const {
    if (m_degree <= 0) return 0;
    return NmVector(m_degree, m_coefficients.data()).maxAbs() / std::abs(m_coefficients[m_degree]);
}

bool NmPolynomial::newtonFromOutside(double& x) const {
    constexpr double kClearlyMultiple = 1.5;
    constexpr double kCaution = 0.9;
    enum { kPlain, kAccelerated, kOvershot } mode = kPlain;
    // The zeros keep the sign tests below from firing in the first pass, which has no earlier
    // point to compare with.
    NewtonPoint last{x + 1, 0, 0};
    double lastStep = 4 * std::abs(x);
    double factor = 1;

    for (int iteration = 0; iteration < KxGe::kIterationLimit; ++iteration) {
        NewtonPoint now{x, 0, 0};
        evaluate(x, now.value, now.slope);
        if (!std::isfinite(now.value)) return false;
        if (x == last.x || now.value == last.value || std::abs(now.value) < kExactRoot) return true;

        const bool passedRoot = now.value * last.value < 0;
        // The first overshoot returns to the last point and goes on with plain steps. A second one
        // ends the search: by bisection if the value changed sign, otherwise by whether the curve
        // comes close enough to zero here.
        if (passedRoot || now.slope * last.slope < 0) {
            if (mode == kOvershot && passedRoot) return bisect(*this, last.x, now.x, x);
            if (mode == kOvershot) return std::abs(now.value) < kTouchingRoot;
            mode = kOvershot;
            now = last;
            x = last.x;
        }
        if (now.slope == 0) return false;
        const double step = -now.value / now.slope;
        if (step == 0) return true;

        // Near a root of multiplicity m each plain step is (m - 1) / m of the one before.
        if (mode == kPlain) {
            // At a double root each plain step is half the one before, so shrinkage is 0.5 and the
            // factor 2. That exceeds 1.5, and from then on steps are 0.9 * 2 = 1.8 times as long,
            // a little short of the root.
            const double shrinkage = 1 - std::abs(step / lastStep);
            factor = shrinkage == 0 ? 1 : 1 / shrinkage;
            if (factor > kClearlyMultiple) mode = kAccelerated;
            factor *= kCaution;
        }
        x += mode == kAccelerated ? factor * step : step;
        last = now;
        lastStep = step;
    }
    return false;
}

bool NmPolynomial::polishRoot(double& x) const {
    const NmPolynomial slopes = derivative();
    NewtonPoint last{x + 1, 0, 0};
    for (int iteration = 0; iteration < KxGe::kIterationLimit; ++iteration) {
        const NewtonPoint now{x, valueBySignedParts(x), slopes.value(x)};
        if (std::abs(now.value) < kExactRoot || x == last.x) return true;
        // A flip of sign means that the last step passed the root or a turning point; the point
        // reached is then accepted.
        if (now.value * last.value < 0 || now.slope * last.slope < 0) return true;
        if (now.slope == 0) return false;
        last = now;
        x -= now.value / now.slope;
    }
    return false;
}

int NmPolynomial::outerRoots(double& lowest, double& highest) const {
    if (m_degree <= 0) return 0;
    highest = rootBound() + 1;
    lowest = -highest;
    int found = newtonFromOutside(lowest) ? kFromBelow : 0;
    // A polynomial of degree 1 has one root, so the search from below is enough.
    if (m_degree > 1 && newtonFromOutside(highest)) found |= kFromAbove;
    return found;
}

NmVector NmPolynomial::quadraticRoots() const {
    const double product = m_coefficients[0] / m_coefficients[2];
    const double mean = -m_coefficients[1] / (2 * m_coefficients[2]);
    const double discriminant = mean * mean - product;
    if (!(discriminant >= -kNmTolerance)) return {};
    if (discriminant < kNmTolerance) return {mean};

    // The root of greater magnitude suffers no cancellation; the other follows from the product.
    const double spread = std::sqrt(discriminant);
    // For x^2 - 3x + 2 the mean is 1.5, the spread 0.5 and the product 2: the greater root is 2
    // and the other 2 / 2 = 1.
    if (mean >= 0) return {product / (mean + spread), mean + spread};
    return {mean - spread, product / (mean - spread)};
}

NmVector NmPolynomial::rootsByDeflation() const {
    constexpr double kPossiblySame = 1e-4;
    NmVector roots;
    NmPolynomial rest = *this;
    const auto take = [&](double root) {
        double remainder = 0;
        roots.append(root);
        rest = rest.deflate(root, remainder);
    };
    double lowest = 0;
    double highest = 0;
    for (;;) {
        int found = rest.outerRoots(lowest, highest);
        if (!found && findCrossing(rest, lowest)) found = kFromBelow;
        if (!found) return roots;
        // Dividing out the lowest root leaves the highest a root of the quotient, so one round can
        // take both. Each take lowers the degree, which ends the loop.
        if (found & kFromBelow) take(lowest);
        // A lone root is reached from both sides. If there are two, the next round has the other.
        const bool repeated = (found & kFromBelow) && areClose(lowest, highest, kPossiblySame);
        if ((found & kFromAbove) && !repeated) take(highest);
    }
}

void NmPolynomial::realRoots(NmVector& roots) const {
    // A double root is known to about half the digits.
    constexpr double kSameRoot = 1e-7;
    NmPolynomial trimmed = *this;
    trimmed.trimLeading(kNmTolerance);
    roots.setLength(0);
    if (trimmed.m_degree <= 0) return;
    if (trimmed.m_degree == 1) {
        roots.append(-m_coefficients[0] / m_coefficients[1]);
        return;
    }
    if (m_degree == 2) {
        roots = quadraticRoots();
        return;
    }

    NmVector polished;
    for (double root : trimmed.rootsByDeflation()) {
        // `roots` is still empty here, as the polished ones are copied over only after all have
        // passed.
        if (!polishRoot(root)) return;
        const auto isSame = [&](double known) { return areClose(known, root, kSameRoot); };
        if (std::ranges::none_of(polished, isSame)) polished.append(root);
    }
    roots = polished;
}
