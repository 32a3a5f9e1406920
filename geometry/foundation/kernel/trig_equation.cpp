/*
 * Finds the angles at which a quadratic expression in the cosine and sine of one angle is zero.
 * solve checks which coefficients are negligible and picks a closed form for the linear terms, the
 * same closed form in the doubled angle, or a quartic. The quartic's roots are then polished by
 * Newton steps on the original equation.
 */
#include "geometry/foundation/kernel/trig_equation.h"

#include <algorithm>
#include <cmath>

#include "geometry/foundation/constants.h"
#include "geometry/foundation/kernel/polynomial.h"

namespace {

/// The solver's half turn, which is pi to twelve digits.
constexpr double kHalfTurn = 3.14159265359;

/// Takes the angle from whichever of the two is the better conditioned.
double angleOf(double cosine, double sine) {
    // The smaller of a unit pair is at most about 0.71, where acos and asin are not steep and
    // rounding cannot leave their domain. Cosine -0.8 with sine -0.6 gives kHalfTurn + 0.6435,
    // about 3.785.
    if (std::abs(sine) > std::abs(cosine)) return sine < 0 ? -std::acos(cosine) : std::acos(cosine);
    return cosine < 0 ? kHalfTurn - std::asin(sine) : std::asin(sine);
}

}  // namespace

void NmTrigEquation::evaluate(double angle, double& value, double& slope) const {
    const double sine = std::sin(angle);
    const double cosine = std::cos(angle);
    value = sine * (m_sinSin * sine + m_sin) +
            cosine * (m_cosSin * sine + m_cosCos * cosine + m_cos) + m_constant;
    slope = cosine * (2 * (m_sinSin - m_cosCos) * sine + m_sin) +
            (cosine * cosine - sine * sine) * m_cosSin - sine * m_cos;
}

// Around a flat root the value rounds to 0 over a whole stretch.
double NmTrigEquation::middleOfZeroRun(double angle, double step) const {
    double end = angle;
    for (int iteration = 0; iteration < KxGe::kIterationLimit; ++iteration) {
        double value = 0;
        double slope = 0;
        evaluate(end + step, value, slope);
        if (value != 0) break;
        end += step;
    }
    return (angle + end) / 2;
}

bool NmTrigEquation::refineRoot(double& angle) const {
    // These starts keep the stop tests quiet in the first pass: lastAngle is 1 away, and a
    // lastValue of 0 neither equals a nonzero value nor gives a negative product.
    double lastAngle = angle + 1;
    double lastValue = 0;
    double step = 0;
    for (int iteration = 0; iteration < KxGe::kIterationLimit; ++iteration) {
        double value = 0;
        double slope = 0;
        evaluate(angle, value, slope);
        if (value == 0) {
            if (step != 0) angle = middleOfZeroRun(angle, step / 2);
            return true;
        }
        if (angle == lastAngle || value == lastValue || value * lastValue < 0) return true;
        // At a touching root the slope is all rounding, and a step would lead anywhere.
        if (std::abs(slope) <= m_tolerance) return std::abs(value) <= m_tolerance;
        lastAngle = angle;
        lastValue = value;
        step = value / slope;
        angle -= step;
    }
    return false;
}

NmVector NmTrigEquation::solveLinear() const {
    const double amplitude = std::hypot(m_cos, m_sin);
    const double level = m_constant / amplitude;
    // Negated so that NaN, which 0 / 0 gives when all three coefficients are 0, also ends without
    // solutions.
    if (!(std::abs(level) <= 1 + m_tolerance)) return {};
    const double phase = angleOf(m_cos / amplitude, m_sin / amplitude);
    // The equation now reads cos(t - phase) = -level. Near level -1 or 1 its two solutions fall
    // together, and one is returned.
    if (std::abs(level) > 1 - m_tolerance) return {level < 0 ? phase : phase + kHalfTurn};
    const double spread = std::acos(-level);
    return {phase + spread, phase - spread};
}

NmVector NmTrigEquation::solveDoubleAngle() const {
    // Twice the equation, using cos^2 t = (1 + cos 2t) / 2, sin^2 t = (1 - cos 2t) / 2 and cos t
    // sin t = sin 2t / 2.
    const NmTrigEquation doubled(m_cosCos - m_sinSin, m_cosSin,
                                 m_cosCos + m_sinSin + 2 * m_constant, m_tolerance);
    const NmVector halves = nmScaleVector(0.5, doubled.solveLinear());
    NmVector angles = halves;
    // A full turn of the doubled angle is half a turn of t, so each solution recurs a half turn
    // on.
    for (const double angle : halves) angles.append(angle + kHalfTurn);
    return angles;
}

// In z = tan(t / 2), where a half turn is the root at infinity.
NmVector NmTrigEquation::solveQuartic() const {
    // Both the equation's value at a half turn and the coefficient of z^4. When it vanishes, the
    // quartic loses that root, which is then appended by hand.
    const double atHalfTurn = m_cosCos - m_cos + m_constant;
    NmPolynomial quartic(NmVector{m_cosCos + m_cos + m_constant, 2 * (m_cosSin + m_sin),
                                  2 * (2 * m_sinSin - m_cosCos + m_constant),
                                  2 * (m_sin - m_cosSin), atHalfTurn});
    quartic.trimLeading(m_tolerance);
    NmVector tangents;
    quartic.realRoots(tangents);

    NmVector angles;
    if (std::abs(atHalfTurn) < m_tolerance) angles.append(kHalfTurn);
    for (const double tangent : tangents) angles.append(2 * std::atan(tangent));
    for (double& angle : angles) {
        // One root that does not converge discards all the angles.
        if (!refineRoot(angle)) return {};
    }
    return angles;
}

void NmTrigEquation::solve(NmVector& angles) const {
    if (NmVector{m_cosCos, m_cosSin, m_sinSin}.maxAbs() <= m_tolerance) {
        angles = solveLinear();
    } else if (NmVector{m_cos, m_sin}.maxAbs() < m_tolerance) {
        angles = solveDoubleAngle();
    } else {
        angles = solveQuartic();
    }
}

void NmTrigEquation::solveCosSin(NmVector& cosines, NmVector& sines) const {
    NmVector angles;
    solve(angles);
    cosines = angles.mapped([](double angle) { return std::cos(angle); });
    sines = angles.mapped([](double angle) { return std::sin(angle); });
}
