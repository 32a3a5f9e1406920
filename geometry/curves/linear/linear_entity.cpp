// The envelopes of lines, rays and segments.

#include "geometry/curves/line.h"
#include "geometry/curves/line_segment.h"
#include "geometry/curves/linear_entity_impl.h"
#include "geometry/curves/ray.h"
#include "geometry/foundation/plane.h"
#include "geometry/foundation/plane_impl.h"

template <class Space>
typename Space::Point KxGeLinearEntIn<Space>::pointOnLine() const {
    return Space::lower(impOf(*this).pointOnLine());
}

template <class Space>
typename Space::Vector KxGeLinearEntIn<Space>::direction() const {
    return Space::lower(impOf(*this).direction());
}

template <class Space>
void KxGeLinearEntIn<Space>::getLine(typename Space::Line& line) const {
    impOf(*this).getLine(impOf(line));
}

template <class Space>
bool KxGeLinearEntIn<Space>::isParallelTo(const LinearEnt& other, const KxGeTol& tol) const {
    return impOf(*this).isParallelTo(impOf(other), tol);
}

template <class Space>
bool KxGeLinearEntIn<Space>::isPerpendicularTo(const LinearEnt& other, const KxGeTol& tol) const {
    return impOf(*this).isPerpendicularTo(impOf(other), tol);
}

template <class Space>
bool KxGeLinearEntIn<Space>::isColinearTo(const LinearEnt& other, const KxGeTol& tol) const {
    return impOf(*this).isColinearTo(impOf(other), tol);
}

template <class Space>
bool KxGeLinearEntIn<Space>::intersectWith(const LinearEnt& other, typename Space::Point& point,
                                           const KxGeTol& tol) const {
    KxGePoint3d crossing = Space::lift(point);
    const bool found = impOf(*this).intersectWithLine(impOf(other), crossing, tol);
    if (found || Space::kDimension == 3) point = Space::lower(crossing);
    return found;
}

template <class Space>
bool KxGeLinearEntIn<Space>::overlap(const LinearEnt& other, LinearEnt*& result,
                                     const KxGeTol& tol) const {
    Imp* common = nullptr;
    const bool found = impOf(*this).overlap(impOf(other), common, tol);
    result = static_cast<LinearEnt*>(Space::handOver(common));
    return found;
}

template class KxGeLinearEntIn<KxGeSpace2d>;
template class KxGeLinearEntIn<KxGeSpace3d>;

bool KxGeLinearEnt3d::isOn(const KxGePlane& plane, const KxGeTol& tol) const {
    return impOf(*this).isOn(impOf(plane), tol);
}

bool KxGeLinearEnt3d::isParallelTo(const KxGePlanarEnt& plane, const KxGeTol& tol) const {
    return impOf(*this).isParallelTo(impOf(plane), tol);
}

bool KxGeLinearEnt3d::isPerpendicularTo(const KxGePlanarEnt& plane, const KxGeTol& tol) const {
    return impOf(*this).isPerpendicularTo(impOf(plane), tol);
}

void KxGeLinearEnt3d::getPerpPlane(const KxGePoint3d& point, KxGePlane& plane) const {
    impOf(*this).getPerpPlane(point, impOf(plane));
}

bool KxGeLinearEnt3d::intersectWith(const KxGePlanarEnt& plane, KxGePoint3d& point,
                                    const KxGeTol& tol) const {
    return impOf(*this).intersectWithPlane(impOf(plane), point, tol);
}

bool KxGeLinearEnt3d::projIntersectWith(const KxGeLinearEnt3d& other, const KxGeVector3d& direction,
                                        KxGePoint3d& onThis, KxGePoint3d& onOther,
                                        const KxGeTol& tol) const {
    return impOf(*this).projIntersectWith(impOf(other), direction, onThis, onOther, tol);
}

void KxGeLinearEnt2d::getPerpLine(const KxGePoint2d& point, KxGeLine2d& line) const {
    line.set(point, direction().perpVector());
}

template <class Space, class Self, bool kStartBounded, bool kEndBounded>
KxGeBoundedAs<Space, Self, kStartBounded, kEndBounded>::KxGeBoundedAs()
    : KxGeBoundedAs(Point::kOrigin, Vector::kXAxis) {}

template <class Space, class Self, bool kStartBounded, bool kEndBounded>
KxGeBoundedAs<Space, Self, kStartBounded, kEndBounded>::KxGeBoundedAs(const Point& point,
                                                                      const Vector& direction)
    : KxGeBoundedAs(KxGeBinding::owning(new KxGeImpLinearEnt3d(
          Space::lift(point), Space::lift(direction), kStartBounded, kEndBounded))) {}

template <class Space, class Self, bool kStartBounded, bool kEndBounded>
KxGeBoundedAs<Space, Self, kStartBounded, kEndBounded>::KxGeBoundedAs(const Point& first,
                                                                      const Point& second)
    : KxGeBoundedAs(first, second - first) {}

template <class Space, class Self, bool kStartBounded, bool kEndBounded>
Self& KxGeBoundedAs<Space, Self, kStartBounded, kEndBounded>::set(const Point& point,
                                                                  const Vector& direction) {
    impOf(*this).set(Space::lift(point), Space::lift(direction), kStartBounded, kEndBounded);
    return static_cast<Self&>(*this);
}

template <class Space, class Self, bool kStartBounded, bool kEndBounded>
Self& KxGeBoundedAs<Space, Self, kStartBounded, kEndBounded>::set(const Point& first,
                                                                  const Point& second) {
    return set(first, second - first);
}

template class KxGeBoundedAs<KxGeSpace2d, KxGeLine2d, false, false>;
template class KxGeBoundedAs<KxGeSpace3d, KxGeLine3d, false, false>;
template class KxGeBoundedAs<KxGeSpace2d, KxGeRay2d, true, false>;
template class KxGeBoundedAs<KxGeSpace3d, KxGeRay3d, true, false>;
template class KxGeBoundedAs<KxGeSpace2d, KxGeLineSeg2d, true, true>;
template class KxGeBoundedAs<KxGeSpace3d, KxGeLineSeg3d, true, true>;

template <class Space>
typename Space::LineSeg& KxGeLineSegIn<Space>::set(const Curve& curve1, const Curve& curve2,
                                                   double& param1, double& param2, bool& success) {
    impOf(*this).set(impOf(curve1), impOf(curve2), param1, param2, success);
    return static_cast<LineSeg&>(*this);
}

template <class Space>
typename Space::LineSeg& KxGeLineSegIn<Space>::set(const Curve& curve, const Point& point,
                                                   double& param, bool& success) {
    impOf(*this).set(impOf(curve), Space::lift(point), param, success);
    return static_cast<LineSeg&>(*this);
}

template <class Space>
typename Space::Point KxGeLineSegIn<Space>::startPoint() const {
    return Space::lower(impOf(*this).startPoint());
}

template <class Space>
typename Space::Point KxGeLineSegIn<Space>::midPoint() const {
    return Space::lower(impOf(*this).midPoint());
}

template <class Space>
typename Space::Point KxGeLineSegIn<Space>::endPoint() const {
    return Space::lower(impOf(*this).endPoint());
}

template <class Space>
typename Space::Point KxGeLineSegIn<Space>::baryComb(double weight) const {
    return Space::lower(impOf(*this).baryComb(weight));
}

template <class Space>
double KxGeLineSegIn<Space>::length() const {
    const KxGeInterval range = impOf(*this).interval();
    return length(range.lowerBound(), range.upperBound());
}

template class KxGeLineSegIn<KxGeSpace2d>;
template class KxGeLineSegIn<KxGeSpace3d>;

// Never destroyed, so that objects which are linked to them may go in any order at exit.
const KxGeLine2d& KxGeLine2d::kXAxis = *new KxGeLine2d(KxGePoint2d::kOrigin, KxGeVector2d::kXAxis);
const KxGeLine2d& KxGeLine2d::kYAxis = *new KxGeLine2d(KxGePoint2d::kOrigin, KxGeVector2d::kYAxis);
const KxGeLine3d& KxGeLine3d::kXAxis = *new KxGeLine3d(KxGePoint3d::kOrigin, KxGeVector3d::kXAxis);
const KxGeLine3d& KxGeLine3d::kYAxis = *new KxGeLine3d(KxGePoint3d::kOrigin, KxGeVector3d::kYAxis);
const KxGeLine3d& KxGeLine3d::kZAxis = *new KxGeLine3d(KxGePoint3d::kOrigin, KxGeVector3d::kZAxis);
const KxGeImpLinearEnt3d& KxGeImpLinearEnt3d::kXAxis = impOf(KxGeLine3d::kXAxis);
const KxGeImpLinearEnt3d& KxGeImpLinearEnt3d::kYAxis = impOf(KxGeLine3d::kYAxis);
const KxGeImpLinearEnt3d& KxGeImpLinearEnt3d::kZAxis = impOf(KxGeLine3d::kZAxis);
