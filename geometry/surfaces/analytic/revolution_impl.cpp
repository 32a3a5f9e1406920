/*
 * Turns a profile about an axis to give points, circles and bounds, using a frame of center, axis,
 * reference axis and third axis with ranges for u and v. Derived classes supply the profile, the
 * scaling of radii and the projection onto the unlimited surface. The way back from a point takes
 * its offset square to the axis, reads the angle from it and wraps that into the u range. Changes
 * to the frame end in a notification, which has to follow the last field written.
 */
#include "geometry/surfaces/analytic/revolution_impl.h"

#include "geometry/curves/generic/search.h"
#include "geometry/surfaces/point_on_surface_impl.h"

KxGeFrameMotion::KxGeFrameMotion(const KxGeMatrix3d& matrix)
    : matrix(matrix), radiusScale(1), mirrors(matrix.det() < 0) {
    const KxGeVector3d unit = matrix * KxGeVector3d::kXAxis;
    // The scale stays exactly 1 for a unit vector, so transformBy can compare it with 1 and leave
    // the radii untouched.
    if (!unit.isUnitLength()) radiusScale = unit.length();
}

// The directions are normalized because the radii carry the scale; a stretched axis would apply it
// a second time when a profile is placed in space.
void KxGeFrameMotion::move(KxGePoint3d& center, KxGeVector3d& axis, KxGeVector3d& refAxis,
                           KxGeVector3d& thirdAxis) const {
    center.transformBy(matrix);
    for (KxGeVector3d* direction : {&axis, &refAxis, &thirdAxis})
        direction->transformBy(matrix).normalize();
}

// With the third axis as axis x refAxis, Du x Dv points outward, and m_normalReversed turns it
// inward. The flag is kept and the third axis is negated where the two disagree: an outer normal
// with the flag set needs the negation. The caller must take wasOuter before the frame changes.
void KxGeImpRevolution::setFrame(bool wasOuter, const KxGePoint3d& center, const KxGeVector3d& axis,
                                 const KxGeVector3d& refAxis, double startAngle, double endAngle) {
    m_center = center;
    m_axis = axis;
    m_refAxis = refAxis;
    m_thirdAxis = axis.crossProduct(refAxis).normal();
    if (wasOuter == m_normalReversed) m_thirdAxis.negate();
    setAnglesInU(startAngle, endAngle);
}

void KxGeImpRevolution::setAnglesInU(double start, double end) {
    m_uRange.set(start, end);
    notifyModified();
}

// The side depends on the third axis as well as on the flag, so a normal is evaluated instead of
// reading the flag alone.
bool KxGeImpRevolution::isOuterNormal() const {
    return KxGeImpPointOnSurface(*this).normal().dotProduct(m_refAxis) > 0;
}

bool KxGeImpRevolution::isClosedInU(const KxGeTol& tol) const {
    // Only the angles matter for closure, so a profile that starts on the axis borrows radius 1
    // rather than testing a circle of no size.
    const double radius = profileAt(0, 0).x;
    return circleAt({radius != 0 ? radius : 1, 0}).isClosed(tol);
}

KxGeImpEllipArc3d KxGeImpRevolution::circleAt(const Profile& profile) const {
    return {m_center + m_axis * profile.y,
            m_refAxis,
            m_thirdAxis,
            profile.x,
            profile.x,
            m_uRange.lowerBound(),
            m_uRange.upperBound()};
}

// Bounds are compared as plain numbers: -pi to pi and 0 to 2 pi cover the same circle but count as
// different.
bool KxGeImpRevolution::isSameRange(const KxGeInterval& first, const KxGeInterval& second,
                                    const KxGeTol& tol) {
    return std::abs(first.lowerBound() - second.lowerBound()) < tol.equalPoint() &&
           std::abs(first.upperBound() - second.upperBound()) < tol.equalPoint();
}

// The type test makes the cast valid. The centers are compared without the tolerance passed in,
// and the offset at u = 0, v = 0 checks reference axis and radius together.
bool KxGeImpRevolution::isEqualTo(const KxGeImpEntity3d& other, const KxGeTol& tol) const {
    if (other.type() != type()) return false;
    const auto& surface = static_cast<const KxGeImpRevolution&>(other);
    return m_center == surface.m_center && m_axis.isEqualTo(surface.m_axis, tol) &&
           inSpace(0, profileAt(0, 0))
               .isEqualTo(surface.inSpace(0, surface.profileAt(0, 0)), tol) &&
           isSameRange(m_uRange, surface.m_uRange, tol);
}

KxGeImpEntity3d& KxGeImpRevolution::transformBy(const KxGeMatrix3d& matrix) {
    const KxGeFrameMotion motion(matrix);
    motion.move(m_center, m_axis, m_refAxis, m_thirdAxis);
    if (motion.radiusScale != 1) scaleRadii(motion.radiusScale);
    // A mirrored frame changes its hand, which turns Du x Dv to the other side; toggling the flag
    // turns the normal back.
    if (motion.mirrors) m_normalReversed = !m_normalReversed;
    notifyTransformed(matrix);
    return *this;
}

void KxGeImpRevolution::getEnvelope(KxGeInterval& uRange, KxGeInterval& vRange) const {
    uRange = m_uRange;
    vRange = m_vRange;
}

KxGePoint3d KxGeImpRevolution::evalPoint(double u, double v) const {
    return m_center + inSpace(u, profileAt(v, 0));
}

// The first derivatives are also stored for order 0 with allOrders, while second derivatives need
// numDeriv to be 2.
void KxGeImpRevolution::store(const Values& values, int numDeriv, bool allOrders,
                              KxGePointOnSurfaceData& record) {
    if (numDeriv == 0 || allOrders) record.setPoint(values.point);
    if (numDeriv == 1 || allOrders) {
        record.setUDeriv(1, values.uDeriv1);
        record.setVDeriv(1, values.vDeriv1);
    }
    if (numDeriv == 2) {
        record.setUDeriv(2, values.uDeriv2);
        record.setVDeriv(2, values.vDeriv2);
        record.setMixedPartial(values.mixedPartial);
    }
}

void KxGeImpRevolution::storeNormal(const KxGeVector3d& direction, uint16_t flags,
                                    KxGePointOnSurfaceData& record) {
    KxGeVector3d normal = direction.normal();
    if (flags & kKxGeEvalNormalReversed) normal.negate();
    record.setNormal(normal);
}

KxGeVector3d KxGeImpRevolution::awayFromAxis(const KxGePoint3d& point, const KxGeTol& tol) const {
    // For center 0, axis y and the point (3, 4, 0) the height is 4 and the result (3, 0, 0).
    const KxGeVector3d offset = point - m_center;
    if (point.isEqualTo(m_center, tol) || offset.isParallelTo(m_axis, tol)) return {};
    return offset - m_axis.normal() * heightOf(point);
}

// On -pi to pi the angle pi meets the upper bound and pi - 2 pi the lower one, so -pi is returned.
// On 0 to pi it stays pi, since -pi is not the start.
double KxGeImpRevolution::wrapped(double angle, const KxGeInterval& range) {
    range.isPeriodicallyOn(KxGe::kTwoPi, angle);
    const bool isSeam = range.isEqualAtUpper(angle) && range.isEqualAtLower(angle - KxGe::kTwoPi);
    return isSeam ? range.lowerBound() : angle;
}

double KxGeImpRevolution::angleOf(const KxGePoint3d& point, const KxGeTol& tol) const {
    const KxGeVector3d away = awayFromAxis(point, tol);
    if (away.isZeroLength(tol)) return m_uRange.lowerBound();
    return wrapped(std::atan2(m_thirdAxis.dotProduct(away), m_refAxis.dotProduct(away)), m_uRange);
}

// The projection ignores the limits, so if it falls outside them the nearest point on the edges is
// taken, measured from the original point. A surface without edges keeps the projection.
void KxGeImpRevolution::getClosestPointTo(const KxGePoint3d& point, KxGeImpPointOnSurface& onThis,
                                          const KxGeTol& tol) const {
    const KxGePoint3d projection = projectionOf(point, tol);
    KxGeNearest<KxGePoint3d> nearest;
    if (!isOn(projection, tol)) {
        for (const auto& edge : boundary(tol)) {
            const KxGePoint3d onEdge = edge->closestPointTo(point, tol);
            nearest.offer(onEdge, onEdge.distanceTo(point));
        }
    }
    onThis.setSurface(*this).setParameter(
        paramOf(nearest.found() ? nearest.value() : projection, tol));
}

// Candidates beyond the number of output points are dropped, and outputs from count onward keep
// their old values.
bool KxGeImpRevolution::keepThoseOn(std::span<const std::optional<KxGePoint3d>> candidates,
                                    int& count, std::span<KxGePoint3d* const> points,
                                    const KxGeTol& tol) const {
    count = 0;
    for (const std::optional<KxGePoint3d>& candidate : candidates) {
        if (count < std::ssize(points) && candidate && isOn(*candidate, tol))
            *points[count++] = *candidate;
    }
    return count > 0;
}
