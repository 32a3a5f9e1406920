#pragma once

#include <algorithm>
#include <functional>
#include <utility>

#include "geometry/foundation/kernel/vector.h"

/// A real function of one variable over an interval, with its roots, minima and integrals. The
/// callback carries its own data, as a lambda does. Every search ends, whatever the values.
class NmRealFunction {
public:
    using Callback = std::function<double(double)>;

    NmRealFunction(Callback value, double a, double b)
        : m_low(std::min(a, b)), m_high(std::max(a, b)), m_value(std::move(value)) {}
    virtual ~NmRealFunction() = default;

    double value(double x) const { return m_value(x); }

    /// By bisection. False when the ends have the same strict sign.
    virtual bool findRoot(double& root, double a, double b, double tolerance) const;
    bool findRoot(double& root, double tolerance) const {
        return findRoot(root, m_low, m_high, tolerance);
    }

    /// A local minimum between a and b, which may be an end. `x` is the start, when it lies
    /// inside, and then the result, with the value `fx`; the ends close in. False when the
    /// iteration limit was reached.
    virtual bool minimize(double& a, double& x, double& b, double& fx, double tolerance) const;
    virtual bool minimizeBracketed(double& a, double& x, double& b, double& fx,
                                   double tolerance) const;

    /// The trapezoid sum after `level` refinements; the levels must be asked for in turn from 1.
    double trapezoidStep(double a, double b, int level) const;
    /// Simpson's rule on ever finer trapezoid sums. Answers the steps taken, or maxSteps + 1,
    /// with the result untouched, when the relative tolerance was not met.
    int rombergIntegrate(double a, double b, double& result, int maxSteps, double tolerance) const;
    /// Adaptive Gauss-Legendre quadrature to a relative tolerance. On failure the result is the
    /// last estimate and `troublePoint` is where refinement stopped.
    bool integrate(double a, double b, double& result, double tolerance, double& error,
                   double& troublePoint) const;

protected:
    /// The share of the better end in a trial point.
    static constexpr double kGoldenMajor = 0.618034;
    static constexpr double kGoldenMinor = 0.381966;
    static double goldenPoint(double nearer, double farther) {
        return kGoldenMajor * nearer + kGoldenMinor * farther;
    }

    double startPoint(double a, double fa, double x, double b, double fb, double tolerance) const;

    double m_low;
    double m_high;

private:
    struct Integration;

    double integratePanel(Integration& state, int depth, double a, double b, double previous) const;
    double gaussMean(double center, double width) const;

    Callback m_value;
    mutable double m_trapezoidSum = 0;
};

/// A real function whose derivative is known too.
class NmDiffRealFunction : public NmRealFunction {
public:
    NmDiffRealFunction(Callback value, Callback derivative, double a, double b)
        : NmRealFunction(std::move(value), a, b), m_derivative(std::move(derivative)) {}

    double derivative(double x) const { return m_derivative(x); }

    using NmRealFunction::findRoot;
    /// By Newton's method from a, else by bisection. A root without a sign change is not reported.
    bool findRoot(double& root, double a, double b, double tolerance) const override;
    bool newtonInInterval(double& x, double a, double b, double tolerance) const;
    /// Stores the roots in [a, b] from position `count` on. The flags say whether a root at that
    /// end has been stored.
    void collectRoots(double a, double b, NmVector& roots, int& count, bool& aDone, bool& bDone,
                      double tolerance) const;
    /// The roots over the function's interval in ascending order, searched in that many pieces.
    /// `scale` is the size of the function's values.
    void findRoots(int pieces, NmVector& roots, double scale) const;

    bool minimize(double& a, double& x, double& b, double& fx, double tolerance) const override;
    bool minimizeBracketed(double& a, double& x, double& b, double& fx,
                           double tolerance) const override;
    /// Over the function's own interval.
    virtual bool minimizeInInterval(double& x, double& fx, double tolerance) const;

private:
    class RootSearch;

    Callback m_derivative;
};
