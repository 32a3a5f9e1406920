/*
 * Implements the public polyline classes as thin handles: a constructor allocates an
 * implementation object and passes it to the base in an owning binding, and the other methods
 * fetch that object with impOf and forward to it. The implementation works in three dimensions, so
 * the template lifts points on the way in and lowers them on the way out, and one body serves both
 * the plane and space. The augmented polyline is for space alone and forwards its arguments as
 * they are.
 */
#include "geometry/splines/polyline.h"

#include "geometry/splines/aug_polyline_impl.h"

template <class Space>
KxGePolylineIn<Space>::KxGePolylineIn() : Base(KxGeBinding::owning(new Imp())) {}

template <class Space>
KxGePolylineIn<Space>::KxGePolylineIn(const KxGeArray<Point>& points)
    : Base(KxGeBinding::owning(new Imp(Space::lift(points)))) {}

template <class Space>
KxGePolylineIn<Space>::KxGePolylineIn(const KxGeKnotVector& knots, const KxGeArray<Point>& points)
    : Base(KxGeBinding::owning(new Imp(knots, Space::lift(points)))) {}

// With no range given, the implementation samples the whole of the curve's own interval.
template <class Space>
KxGePolylineIn<Space>::KxGePolylineIn(const typename Space::Curve& curve, double approxEps)
    : Base(KxGeBinding::owning(new Imp(impOf(curve), approxEps))) {}

template <class Space>
int KxGePolylineIn<Space>::numFitPoints() const {
    return impOf(*this).numFitPoints();
}

template <class Space>
auto KxGePolylineIn<Space>::fitPointAt(int index) const -> Point {
    return Space::lower(impOf(*this).fitPointAt(index));
}

// The result is the spline base, so a call chained onto it does not see the polyline's methods.
template <class Space>
auto KxGePolylineIn<Space>::setFitPointAt(int index, const Point& point) -> Base& {
    impOf(*this).setFitPointAt(index, Space::lift(point));
    return *this;
}

// The member bodies live in this source file, so other sources can link only against the spaces
// instantiated here.
template class KxGePolylineIn<KxGeSpace2d>;
template class KxGePolylineIn<KxGeSpace3d>;

namespace {

constexpr int kBothDerivatives = 2;

}  // namespace

// Imp names the augmented implementation here, hiding the alias inherited from the polyline. Going
// through the binding constructor keeps the base from allocating a plain polyline of its own.
KxGeAugPolyline3d::KxGeAugPolyline3d() : KxGePolyline3d(KxGeBinding::owning(new Imp())) {}

KxGeAugPolyline3d::KxGeAugPolyline3d(const KxGeKnotVector& knots, const KxGePoint3dArray& points,
                                     const KxGeVector3dArray& vectors)
    : KxGePolyline3d(KxGeBinding::owning(new Imp(knots, points, vectors))) {}

KxGeAugPolyline3d::KxGeAugPolyline3d(const KxGePoint3dArray& points,
                                     const KxGeVector3dArray& vectors)
    : KxGePolyline3d(KxGeBinding::owning(new Imp(points, vectors))) {}

KxGeAugPolyline3d::KxGeAugPolyline3d(const KxGeCurve3d& curve, double from, double to,
                                     double approxEps)
    : KxGePolyline3d(
          KxGeBinding::owning(new Imp(impOf(curve), from, to, approxEps, kBothDerivatives))) {}

KxGePoint3d KxGeAugPolyline3d::getPoint(int index) const {
    return impOf(*this).getPoint(index);
}

KxGeVector3d KxGeAugPolyline3d::getVector(int index) const {
    return impOf(*this).getVector(index);
}

KxGeVector3d KxGeAugPolyline3d::getD2Vector(int index) const {
    return impOf(*this).getD2Vector(index);
}

void KxGeAugPolyline3d::getPoints(KxGePoint3dArray& points) const {
    impOf(*this).getPoints(points);
}

void KxGeAugPolyline3d::getD1Vectors(KxGeVector3dArray& vectors) const {
    impOf(*this).getD1Vectors(vectors);
}

void KxGeAugPolyline3d::getD2Vectors(KxGeVector3dArray& vectors) const {
    impOf(*this).getD2Vectors(vectors);
}

double KxGeAugPolyline3d::approxTol() const {
    return impOf(*this).approxTol();
}

// This setter and those below return the object itself, so calls can be chained.
KxGeAugPolyline3d& KxGeAugPolyline3d::setPoint(int index, const KxGePoint3d& point) {
    impOf(*this).setPoint(index, point);
    return *this;
}

KxGeAugPolyline3d& KxGeAugPolyline3d::setVector(int index, const KxGeVector3d& vector) {
    impOf(*this).setVector(index, vector);
    return *this;
}

KxGeAugPolyline3d& KxGeAugPolyline3d::setD2Vector(int index, const KxGeVector3d& vector) {
    impOf(*this).setD2Vector(index, vector);
    return *this;
}

KxGeAugPolyline3d& KxGeAugPolyline3d::setApproxTol(double tolerance) {
    impOf(*this).setApproxTol(tolerance);
    return *this;
}
