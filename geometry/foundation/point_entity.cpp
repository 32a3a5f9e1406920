/*
 * Implements the one-point entities of the plane and of space over a shared implementation that
 * stores a point in space. The public classes reach it through impOf, and the planar ones convert
 * with to3d on the way in and to2d on the way out. Each change is stored first and reported
 * afterwards.
 */
#include "geometry/foundation/point_entity.h"

#include "geometry/foundation/point_entity_impl.h"
#include "geometry/foundation/xy_plane.h"

using KxGe::to2d;
using KxGe::to3d;

KxGeImpPosition3d& KxGeImpPosition3d::operator=(const KxGeImpPosition3d& other) {
    // The base part is assigned first; set then stores the point and reports it like any other new
    // value.
    KxGeImpPointEnt3d::operator=(other);
    return set(other.m_point);
}

bool KxGeImpPosition3d::isEqualTo(const KxGeImpEntity3d& other, const KxGeTol& tol) const {
    // The type test must come first, as the cast below is valid only for another position.
    return other.type() == type() &&
           m_point.isEqualTo(static_cast<const KxGeImpPosition3d&>(other).m_point, tol);
}

KxGeImpEntity3d& KxGeImpPosition3d::transformBy(const KxGeMatrix3d& matrix) {
    m_point.transformBy(matrix);
    notifyTransformed(matrix);
    return *this;
}

KxGeImpEntity3d& KxGeImpPosition3d::translateBy(const KxGeVector3d& offset) {
    m_point += offset;
    // The point has already moved; the matrix is built only to describe the move to the
    // notification.
    notifyTransformed(KxGeMatrix3d::translation(offset));
    return *this;
}

KxGeImpPosition3d& KxGeImpPosition3d::set(const KxGePoint3d& point) {
    m_point = point;
    notifyModified();
    return *this;
}

KxGePoint3d KxGePointEnt3d::point3d() const {
    return impOf(*this).point();
}

KxGePoint2d KxGePointEnt2d::point2d() const {
    return to2d(impOf(*this).point());
}

KxGePosition3d::KxGePosition3d(const KxGePoint3d& point)
    : KxGePointEnt3d(KxGeBinding::owning(new Imp(point))) {}

KxGePosition3d& KxGePosition3d::set(const KxGePoint3d& point) {
    impOf(*this).set(point);
    return *this;
}

KxGePosition2d::KxGePosition2d(const KxGePoint2d& point)
    : KxGePointEnt2d(KxGeBinding::owning(new Imp(to3d(point)))) {}

KxGePosition2d& KxGePosition2d::set(const KxGePoint2d& point) {
    impOf(*this).set(to3d(point));
    return *this;
}
