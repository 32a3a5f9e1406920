/*
 * Hands each spline query and edit of the public class to a 3D implementation object, reached
 * through impOf(*this), so that 2D and 3D splines share one set of algorithms. Points pass through
 * Space::lower on the way out and Space::lift on the way in, while counts, knots and parameters
 * pass unchanged.
 */
#include "geometry/splines/spline_entity.h"

#include "geometry/splines/spline_entity_impl.h"

template <class Space>
bool KxGeSplineEntIn<Space>::isRational() const {
    return impOf(*this).isRational();
}

template <class Space>
int KxGeSplineEntIn<Space>::degree() const {
    return impOf(*this).degree();
}

template <class Space>
int KxGeSplineEntIn<Space>::order() const {
    return impOf(*this).order();
}

template <class Space>
bool KxGeSplineEntIn<Space>::hasFitData() const {
    return impOf(*this).hasFitData();
}

template <class Space>
int KxGeSplineEntIn<Space>::numKnots() const {
    return impOf(*this).numKnots();
}

template <class Space>
const KxGeKnotVector& KxGeSplineEntIn<Space>::knots() const {
    // The reference is to the implementation's own vector, so a later setKnotAt shows through it.
    return impOf(*this).knots();
}

template <class Space>
int KxGeSplineEntIn<Space>::numControlPoints() const {
    return impOf(*this).numControlPoints();
}

template <class Space>
double KxGeSplineEntIn<Space>::startParam() const {
    return impOf(*this).startParam();
}

template <class Space>
double KxGeSplineEntIn<Space>::endParam() const {
    return impOf(*this).endParam();
}

template <class Space>
auto KxGeSplineEntIn<Space>::startPoint() const -> Point {
    return Space::lower(impOf(*this).startPoint());
}

template <class Space>
auto KxGeSplineEntIn<Space>::endPoint() const -> Point {
    return Space::lower(impOf(*this).endPoint());
}

template <class Space>
double KxGeSplineEntIn<Space>::knotAt(int index) const {
    return impOf(*this).knotAt(index);
}

template <class Space>
int KxGeSplineEntIn<Space>::continuityAtKnot(int index, const KxGeTol& tol) const {
    return impOf(*this).continuityAtKnot(index, tol);
}

template <class Space>
auto KxGeSplineEntIn<Space>::controlPointAt(int index) const -> Point {
    return Space::lower(impOf(*this).controlPointAt(index));
}

template <class Space>
auto KxGeSplineEntIn<Space>::setKnotAt(int index, double value) -> SplineEnt& {
    impOf(*this).setKnotAt(index, value);
    // The downcast is valid only because the object really is the space's SplineEnt, which derives
    // from this template.
    return static_cast<SplineEnt&>(*this);
}

template <class Space>
auto KxGeSplineEntIn<Space>::setControlPointAt(int index, const Point& point) -> SplineEnt& {
    impOf(*this).setControlPointAt(index, Space::lift(point));
    return static_cast<SplineEnt&>(*this);
}

// The member bodies live in this source file, so other sources can link only to the spaces
// instantiated here; another space needs its own line.
template class KxGeSplineEntIn<KxGeSpace2d>;
template class KxGeSplineEntIn<KxGeSpace3d>;
