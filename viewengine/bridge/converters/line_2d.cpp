/*
 * Offsets lines in plan and finds where they cross. A vertical line has no slope, so it is flagged
 * and its intercept is an x instead of a y, which each calculation has to tell apart. offset()
 * moves the base and the intercept together, because intersect() uses both.
 */
#include "viewengine/bridge/converters/line_2d.h"

#include <cmath>

#include "viewengine/model/vector_operators.h"

namespace {

constexpr double kVerticalTolerance = 1e-5;

}  // namespace

DwgLine2d::DwgLine2d(const Vec3& base, double angle, bool isVertical, double slope)
    : m_base(base),
      m_angle(angle),
      m_isVertical(isVertical),
      m_slope(slope),
      m_intercept(isVertical ? base.x : base.y - slope * base.x) {}

DwgLine2d DwgLine2d::fromPoints(const Vec3& first, const Vec3& second) {
    const double dx = second.x - first.x;
    const double dy = second.y - first.y;
    const double angle = std::atan2(dy, dx);
    if (dy == 0) return {first, angle, false, 0};
    // Both tests must hold: a tiny segment with dx and dy of 1e-6 passes the first, but its ratio
    // is 1, so it keeps its slope.
    const bool isVertical =
        std::abs(dx) < kVerticalTolerance && std::abs(dx / dy) < kVerticalTolerance;
    return {first, angle, isVertical, isVertical ? 0 : dy / dx};
}

DwgLine2d DwgLine2d::fromPointAngle(const Vec3& point, double angle) {
    const bool isVertical = std::abs(std::cos(angle)) < kVerticalTolerance;
    return {point, angle, isVertical, isVertical ? 0 : std::tan(angle)};
}

DwgLine2d& DwgLine2d::offset(double distance) {
    const double sine = std::sin(m_angle);
    const double cosine = std::cos(m_angle);
    // At angle 0 the y intercept rises by the distance; for a vertical line pointing up, the x
    // intercept falls by it.
    m_intercept += m_isVertical ? -distance / sine : distance / cosine;
    m_base.x -= sine * distance;
    m_base.y += cosine * distance;
    return *this;
}

bool DwgLine2d::isParallelTo(const DwgLine2d& other) const {
    if (m_isVertical || other.m_isVertical) return m_isVertical == other.m_isVertical;
    return std::abs(m_slope - other.m_slope) <= tarvos::kNegligible;
}

Vec3 DwgLine2d::intersect(const DwgLine2d& other) const {
    // Also keeps the division below from a slope difference near zero.
    if (isParallelTo(other)) return m_base;
    if (m_isVertical) {
        return {m_intercept, other.m_slope * m_intercept + other.m_intercept, m_base.z};
    }
    const double x = other.m_isVertical
                         ? other.m_intercept
                         : (m_intercept - other.m_intercept) / (other.m_slope - m_slope);
    return {x, m_slope * x + m_intercept, m_base.z};
}
