#pragma once

#include <functional>
#include <utility>

#include "geometry/foundation/kernel/vector.h"

/// A real function of several variables, each between bounds.
class NmMultiFunction {
public:
    using Callback = std::function<double(const NmVector&)>;

    enum LineSearchStatus {
        kMinimizerFailed = 4,
        kMovedToMinimum = 5,
        kNoDecrease = 6,
        /// The bounds leave nothing of the direction.
        kBlocked = 7,
        kFullStep = 8,
    };

    NmMultiFunction() = default;
    NmMultiFunction(Callback value, const NmVector& lower, const NmVector& upper)
        : m_lower(lower), m_upper(upper), m_value(std::move(value)) {}
    virtual ~NmMultiFunction() = default;

    int dimension() const { return m_lower.length(); }
    double value(const NmVector& point) const { return m_value(point); }

    /// Moves the point downhill along the direction, from which it first drops the components that
    /// the bounds block. `result` is the value reached.
    virtual LineSearchStatus lineSearch(NmVector& point, NmVector& direction, double& result,
                                        double tolerance) const;

protected:
    NmVector m_lower;
    NmVector m_upper;

private:
    Callback m_value;
};

/// A function of several variables whose gradient is known too.
class NmDiffMultiFunction : public NmMultiFunction {
public:
    using GradientCallback = std::function<NmVector(const NmVector&)>;

    NmDiffMultiFunction() = default;
    NmDiffMultiFunction(Callback value, GradientCallback gradient, const NmVector& lower,
                        const NmVector& upper)
        : NmMultiFunction(std::move(value), lower, upper), m_gradient(std::move(gradient)) {}

    NmVector gradient(const NmVector& point) const { return m_gradient(point); }

    LineSearchStatus lineSearch(NmVector& point, NmVector& direction, double& result,
                                double tolerance) const override;
    /// Moves the point to a local minimum within the bounds, by conjugate gradients. False when the
    /// iteration limit was reached.
    bool minimize(NmVector& point, double& result, double tolerance) const;

private:
    void clampToBounds(NmVector& point) const;
    double longestStep(const NmVector& point, NmVector& direction, double tolerance) const;

    GradientCallback m_gradient;
};
