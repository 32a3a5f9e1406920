/*
 * Builds the general surface queries on the virtual getClosestPointTo operations. Each query runs
 * a search into fresh point objects, checks the shared error variable, and only then reads the
 * results. Distances go through closestPointTo, so a surface that overrides a search changes the
 * dependent answers too. Membership has a second path for the simple kinds, which invert and
 * re-evaluate the point.
 */
#include "geometry/surfaces/surface_impl.h"

#include "geometry/curves/point_on_curve_impl.h"
#include "geometry/surfaces/point_on_surface_impl.h"

namespace {

// Negative, so it cannot be mistaken for a real distance, which is zero or more.
constexpr double kNoDistance = -1;

// The outcome lives in a shared variable, so ask straight after the search, before another
// operation can change it.
bool searchFailed() {
    return KxGe::gLastError == 1;
}

// These kinds are tested in isOn by a round trip through paramOf and evalPoint; other kinds go
// through the closest point search.
bool isAnalytic(KxGe::EntityId kind) {
    switch (kind) {
        case KxGe::kPlane:
        case KxGe::kBoundedPlane:
        case KxGe::kSphere:
        case KxGe::kCylinder:
        case KxGe::kTorus:
        case KxGe::kCone:
            return true;
        default:
            return false;
    }
}

template <class Other>
double distanceBetween(const KxGeImpSurface& surface, const Other& other, const KxGeTol& tol) {
    KxGePoint3d onOther;
    const KxGePoint3d onSurface = surface.closestPointTo(other, onOther, tol);
    return searchFailed() ? kNoDistance : onSurface.distanceTo(onOther);
}

// PointOnOther cannot be deduced from the arguments. It stands first so that callers need to name
// only that one, matching it to a surface or a curve.
template <class PointOnOther, class Other>
KxGePoint3d closestPair(const KxGeImpSurface& surface, const Other& other, KxGePoint3d& onOther,
                        const KxGeTol& tol) {
    PointOnOther foundOnOther;
    KxGeImpPointOnSurface foundOnSurface;
    surface.getClosestPointTo(other, foundOnOther, foundOnSurface, tol);
    // Leaves before onOther is written, so the caller's point keeps its value after a failure.
    if (searchFailed()) return KxGePoint3d::kOrigin;
    onOther = foundOnOther.point3d();
    return foundOnSurface.point();
}

}  // namespace

bool KxGeImpSurface::isEqualTo(const KxGeImpEntity3d& other, const KxGeTol&) const {
    // The kind is compared first because the cast holds only if the other entity is a surface too.
    return other.type() == type() &&
           static_cast<const KxGeImpSurface&>(other).isNormalReversed() == isNormalReversed();
}

bool KxGeImpSurface::isOn(const KxGePoint3d& point, const KxGeTol& tol) const {
    KxGePoint2d param;
    return isOn(point, param, tol);
}

bool KxGeImpSurface::isOn(const KxGePoint3d& point, KxGePoint2d& param, const KxGeTol& tol) const {
    if (isAnalytic(type())) {
        param = paramOf(point, tol);
        // Both tests are needed: a point may evaluate back to itself and still have a parameter
        // beyond the limits of a partial surface.
        return evalPoint(param.x, param.y).isEqualTo(point, tol) &&
               isWithinEnvelope(param.x, param.y, tol);
    }
    KxGeImpPointOnSurface closest;
    getClosestPointTo(point, closest, tol);
    // The failure test comes first, since the point object holds no found position after a failed
    // search.
    if (searchFailed() || !closest.isOn(point, tol)) return false;
    param = closest.parameter();
    return true;
}

KxGePoint2d KxGeImpSurface::paramOf(const KxGePoint3d& point, const KxGeTol& tol) const {
    KxGeImpPointOnSurface closest;
    getClosestPointTo(point, closest, tol);
    // A failed search shows only in KxGe::gLastError, not in the returned parameter.
    return closest.parameter();
}

KxGePoint3d KxGeImpSurface::closestPointTo(const KxGeImpSurface& other, KxGePoint3d& onOther,
                                           const KxGeTol& tol) const {
    return closestPair<KxGeImpPointOnSurface>(*this, other, onOther, tol);
}

KxGePoint3d KxGeImpSurface::closestPointTo(const KxGeImpCurve3d& curve, KxGePoint3d& onCurve,
                                           const KxGeTol& tol) const {
    return closestPair<KxGeImpPointOnCurve3d>(*this, curve, onCurve, tol);
}

KxGePoint3d KxGeImpSurface::closestPointTo(const KxGePoint3d& point, const KxGeTol& tol) const {
    KxGeImpPointOnSurface closest;
    getClosestPointTo(point, closest, tol);
    return searchFailed() ? KxGePoint3d::kOrigin : closest.point();
}

double KxGeImpSurface::distanceTo(const KxGeImpSurface& other, const KxGeTol& tol) const {
    return distanceBetween(*this, other, tol);
}

double KxGeImpSurface::distanceTo(const KxGeImpCurve3d& curve, const KxGeTol& tol) const {
    return distanceBetween(*this, curve, tol);
}

double KxGeImpSurface::distanceTo(const KxGePoint3d& point, const KxGeTol& tol) const {
    const KxGePoint3d closest = closestPointTo(point, tol);
    // On failure closest is the origin, which would pass for an answer: for (3, 4, 0) it would
    // give a distance of 5.
    return searchFailed() ? kNoDistance : point.distanceTo(closest);
}

KxGeImpSurface& KxGeImpSurface::reverseNormal() {
    m_normalReversed = !m_normalReversed;
    // Sent after the flip, so that listeners who look at the surface see the new sense.
    notifyModified();
    return *this;
}

bool KxGeImpSurface::isWithinEnvelope(double u, double v, const KxGeTol&) const {
    KxGeInterval uRange;
    KxGeInterval vRange;
    getEnvelope(uRange, vRange);
    return uRange.contains(u) && vRange.contains(v);
}

KxGeImpPointOnSurface& KxGeImpSurface::setPoint(KxGeImpPointOnSurface& result,
                                                const KxGePoint2d& param,
                                                const KxGePoint3d& point) const {
    // setSurface comes first because it drops any earlier transform, leaving the known point in
    // this surface's own space.
    return result.setSurface(*this).setPoint(param, point);
}
