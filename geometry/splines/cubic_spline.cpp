/*
 * Presents a NURBS implementation as a cubic spline for the plane and for space. Each constructor
 * defined here builds the implementation object and hands it to asCubicSpline(), which wraps it
 * for the base class. There is only a three-dimensional implementation, so arguments are lifted on
 * the way in and results lowered on the way out. The accessors hold no state of their own and
 * forward to that object.
 */
#include "geometry/splines/cubic_spline.h"

#include "geometry/splines/nurb_curve_impl.h"

namespace {

// Takes over the curve: the binding owns it afterwards. The entity type is the 3d one for both
// spaces.
KxGeBinding asCubicSpline(KxGeImpNurbCurve3d* curve) {
    curve->setEvalMode(true);
    return KxGeBinding::owning(curve, KxGe::kCubicSplineCurve3d);
}

}  // namespace

template <class Space>
KxGeCubicSplineCurveIn<Space>::KxGeCubicSplineCurveIn() : Base(asCubicSpline(new Imp())) {}

template <class Space>
KxGeCubicSplineCurveIn<Space>::KxGeCubicSplineCurveIn(const Points& fitPoints, const KxGeTol& tol)
    : Base(asCubicSpline(new Imp(Space::lift(fitPoints), tol))) {}

template <class Space>
KxGeCubicSplineCurveIn<Space>::KxGeCubicSplineCurveIn(const Points& fitPoints,
                                                      const Vector& startDeriv,
                                                      const Vector& endDeriv, const KxGeTol& tol)
    : Base(asCubicSpline(new Imp(Space::lift(fitPoints), Space::lift(startDeriv),
                                 Space::lift(endDeriv), true, true, tol))) {}

// The signature has no tolerance, so the global one applies.
template <class Space>
KxGeCubicSplineCurveIn<Space>::KxGeCubicSplineCurveIn(const KxGeKnotVector& fitParams,
                                                      const Points& fitPoints,
                                                      const KxGeArray<Vector>& firstDerivs,
                                                      bool isPeriodic)
    : Base(asCubicSpline(new Imp(fitParams, Space::lift(fitPoints), Space::lift(firstDerivs),
                                 KxGeContext::gTol, isPeriodic))) {}

template <class Space>
KxGeCubicSplineCurveIn<Space>::KxGeCubicSplineCurveIn(const typename Space::Curve& curve,
                                                      double epsilon)
    : Base(asCubicSpline(new Imp(impOf(curve), epsilon))) {}

template <class Space>
int KxGeCubicSplineCurveIn<Space>::numFitPoints() const {
    return impOf(*this).numFitPoints();
}

template <class Space>
auto KxGeCubicSplineCurveIn<Space>::fitPointAt(int index) const -> Point {
    KxGePoint3d point;
    impOf(*this).getFitPointAt(index, point);
    return Space::lower(point);
}

template <class Space>
auto KxGeCubicSplineCurveIn<Space>::firstDerivAt(int index) const -> Vector {
    KxGeVector3d deriv;
    impOf(*this).getFitTangentAt(index, deriv);
    return Space::lower(deriv);
}

// The downcast holds only if the object really is the concrete class of its space, so the template
// should not be instantiated as an object by itself. It lets calls be chained on the concrete
// type.
template <class Space>
auto KxGeCubicSplineCurveIn<Space>::setFitPointAt(int index, const Point& point)
    -> CubicSplineCurve& {
    impOf(*this).setFitPointAt(index, Space::lift(point));
    return static_cast<CubicSplineCurve&>(*this);
}

template <class Space>
auto KxGeCubicSplineCurveIn<Space>::setFirstDerivAt(int index, const Vector& deriv)
    -> CubicSplineCurve& {
    impOf(*this).setFitTangentAt(index, Space::lift(deriv));
    return static_cast<CubicSplineCurve&>(*this);
}

// The member templates are defined in this source and are not visible to users of the header. A
// further space needs its own line here, or its users fail to link.
template class KxGeCubicSplineCurveIn<KxGeSpace2d>;
template class KxGeCubicSplineCurveIn<KxGeSpace3d>;
