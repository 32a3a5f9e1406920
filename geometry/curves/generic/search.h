#pragma once

#include <functional>
#include <optional>

#include "geometry/curves/curve_impl.h"
#include "geometry/foundation/constants.h"
#include "geometry/foundation/kernel/vector.h"

// What the searches along curves share.

namespace KxGe {

/// The most steps that Newton's method takes on a curve.
inline constexpr int kNewtonLimit = 44;
/// What is left of zero after a few roundings.
inline constexpr double kRoundingNoise = 5 * kMachineEpsilon;

}  // namespace KxGe

/// Keeps the first of the nearest candidates that it is offered.
template <class Candidate>
class KxGeNearest {
public:
    void offer(const Candidate& candidate, double distance) {
        if (m_found && !(distance < m_distance)) return;
        m_found = true;
        m_distance = std::isnan(distance) ? INFINITY : distance;
        m_value = candidate;
    }

    bool found() const { return m_found; }
    const Candidate& value() const { return m_value; }
    double distance() const { return m_distance; }

private:
    Candidate m_value{};
    double m_distance = INFINITY;
    bool m_found = false;
};

/// The ends of equal pieces of an interval. An open end stands a fixed way off.
class KxGeGrid {
public:
    KxGeGrid(const KxGeInterval& interval, int pieces);

    double low() const { return m_low; }
    double high() const { return m_high; }
    double step() const { return (m_high - m_low) / m_pieces; }
    double operator[](int index) const {
        return index == m_pieces ? m_high : m_low + index * step();
    }

private:
    double m_low;
    double m_high;
    int m_pieces;
};

/// The bounds of the ends that have one, the lower first.
NmVector kxgeBoundsOf(const KxGeInterval& interval);
double kxgeClampedTo(const KxGeInterval& interval, double value);
/// The interval with its open ends closed at the reach on either side of 0.
KxGeInterval kxgeClosedAt(const KxGeInterval& interval, double reach);
/// The two factors with which the axes come nearest to the vector.
NmVector kxgeResolveAlong(const KxGeVector3d& vector, const KxGeVector3d& axis1,
                          const KxGeVector3d& axis2, double tolerance);

using KxGeSampleFunction =
    std::function<double(const KxGePoint3d& point, const KxGeVector3d& tangent)>;
/// Of the parameters at which the function vanishes, as far as coarse samples of the curve tell,
/// the one that is nearest to the start; the start itself when there is none.
double kxgeNearestSampledRoot(const KxGeImpCurve3d& curve, double start,
                              const KxGeSampleFunction& function);
