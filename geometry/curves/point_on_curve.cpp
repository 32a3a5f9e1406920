/*
 * Forwards the public point-on-curve calls to the implementation object, for the plane and for
 * space from one template. Arguments go in through `impOf`, and results come back through
 * `Space::lower` or `Space::show`. The implementation keeps the curve, the parameter and the
 * values computed there, so nothing is cached at this level.
 */
#include "geometry/curves/point_on_curve.h"

#include "geometry/curves/curve_impl.h"
#include "geometry/curves/line.h"
#include "geometry/curves/point_on_curve_impl.h"

template <class Space>
KxGePointOnCurveIn<Space>::KxGePointOnCurveIn() : KxGePointOnCurveIn(Space::Line::kXAxis) {}

template <class Space>
KxGePointOnCurveIn<Space>::KxGePointOnCurveIn(const Curve& curve, double param)
    : KxGePointOnCurveIn(KxGeBinding::owning(new Imp(impOf(curve), param))) {}

// `show` passes null through, which is how a deleted curve reaches the caller as null.
template <class Space>
const typename Space::Curve* KxGePointOnCurveIn<Space>::curve() const {
    return static_cast<const Curve*>(Space::show(impOf(*this).curve()));
}

template <class Space>
double KxGePointOnCurveIn<Space>::parameter() const {
    return impOf(*this).parameter();
}

template <class Space>
typename Space::PointOnCurve& KxGePointOnCurveIn<Space>::setCurve(const Curve& curve) {
    impOf(*this).setCurve(impOf(curve));
    return static_cast<PointOnCurve&>(*this);
}

template <class Space>
typename Space::PointOnCurve& KxGePointOnCurveIn<Space>::setParameter(double param) {
    impOf(*this).setParameter(param);
    return static_cast<PointOnCurve&>(*this);
}

template <class Space>
typename Space::Point KxGePointOnCurveIn<Space>::point() const {
    return Space::lower(impOf(*this).point());
}

template <class Space>
typename Space::Point KxGePointOnCurveIn<Space>::point(double param) {
    return setParameter(param).point();
}

// Passing the curve that is already held keeps a transform set earlier, because the
// implementation's `setCurve` then returns at once.
template <class Space>
typename Space::Point KxGePointOnCurveIn<Space>::point(const Curve& curve, double param) {
    return setCurve(curve).point(param);
}

template <class Space>
typename Space::Vector KxGePointOnCurveIn<Space>::deriv(int order) const {
    return Space::lower(impOf(*this).deriv(order));
}

template <class Space>
typename Space::Vector KxGePointOnCurveIn<Space>::deriv(int order, double param) {
    return setParameter(param).deriv(order);
}

template <class Space>
typename Space::Vector KxGePointOnCurveIn<Space>::deriv(int order, const Curve& curve,
                                                        double param) {
    return setCurve(curve).deriv(order, param);
}

// The template bodies are in this source file, so users of the header link against these two
// instantiations.
template class KxGePointOnCurveIn<KxGeSpace2d>;
template class KxGePointOnCurveIn<KxGeSpace3d>;
