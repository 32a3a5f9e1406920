#pragma once

#include "geometry/foundation/kernel/vector.h"

/// The equation a cos^2 t + b cos t sin t + c sin^2 t + d cos t + e sin t + f = 0 in the angle t.
class NmTrigEquation {
public:
    NmTrigEquation() = default;
    NmTrigEquation(double d, double e, double f, double tolerance)
        : NmTrigEquation(0, 0, 0, d, e, f, tolerance) {}
    NmTrigEquation(double a, double b, double c, double d, double e, double f, double tolerance)
        : m_cosCos(a),
          m_cosSin(b),
          m_sinSin(c),
          m_cos(d),
          m_sin(e),
          m_constant(f),
          m_tolerance(tolerance) {}

    void evaluate(double angle, double& value, double& slope) const;
    /// By Newton's method. False when the iteration limit was reached.
    bool refineRoot(double& angle) const;
    /// The solutions of one turn, not brought into any range. None when the angle does not matter.
    void solve(NmVector& angles) const;
    void solveCosSin(NmVector& cosines, NmVector& sines) const;

private:
    NmVector solveLinear() const;
    NmVector solveDoubleAngle() const;
    NmVector solveQuartic() const;
    double middleOfZeroRun(double angle, double step) const;

    double m_cosCos = 0;
    double m_cosSin = 0;
    double m_sinSin = 0;
    double m_cos = 0;
    double m_sin = 0;
    double m_constant = 0;
    double m_tolerance = kNmTolerance;
};
