/*
 * Forwards the public discrete spline to its implementation object, which the binding owns.
 * Constructors do the costly work of preparing the grid, and the evaluation calls then only read
 * it out. A caller asks for the number of grid points, provides the array and has it filled.
 */
#include "geometry/splines/discrete_spline.h"

#include "geometry/splines/discrete_spline_impl.h"

// The curve is not const because preparation switches its evaluation mode. Its data is copied, so
// it need not outlive the spline.
KxGeDiscreteSpline3d::KxGeDiscreteSpline3d(KxGeNurbCurve3d& curve, double deviation)
    : KxGeSplineEnt3d(KxGeBinding::owning(new Imp(impOf(curve), deviation))) {}

KxGeDiscreteSpline3d::KxGeDiscreteSpline3d(int degree, const KxGeKnotVector& knots,
                                           const KxGePoint3dArray& controlPoints, bool isPeriodic,
                                           double deviation)
    : KxGeSplineEnt3d(
          KxGeBinding::owning(new Imp(degree, knots, controlPoints, isPeriodic, deviation))) {}

KxGeDiscreteSpline3d::KxGeDiscreteSpline3d(int degree, const KxGeKnotVector& knots,
                                           const KxGePoint3dArray& controlPoints,
                                           const KxGeDoubleArray& weights, bool isPeriodic,
                                           double deviation)
    : KxGeSplineEnt3d(KxGeBinding::owning(
          new Imp(degree, knots, controlPoints, weights, isPeriodic, deviation))) {}

double KxGeDiscreteSpline3d::deviation() const {
    return impOf(*this).deviation();
}

int KxGeDiscreteSpline3d::numFitPoints() const {
    return impOf(*this).numFitPoints();
}

int KxGeDiscreteSpline3d::numIntervals() const {
    return impOf(*this).numIntervals();
}

int KxGeDiscreteSpline3d::numGridPoints() const {
    return impOf(*this).numGridPoints();
}

KxGePoint3d KxGeDiscreteSpline3d::fitPointAt(int index) const {
    return impOf(*this).fitPointAt(index);
}

int KxGeDiscreteSpline3d::numGridPointsAt(int interval) const {
    return impOf(*this).numGridPointsAt(interval);
}

// Both bounds are interval indices and are inclusive. Points shared by neighbours count once:
// intervals of 3 and 2 steps give 6 points. A range that does not fit gives 0.
int KxGeDiscreteSpline3d::numGridPointsAt(int first, int last) const {
    return impOf(*this).numGridPointsAt(first, last);
}

int KxGeDiscreteSpline3d::evalPointArray(KxGePoint3d* points) const {
    return impOf(*this).evalPointArray(points);
}

int KxGeDiscreteSpline3d::evalPointArray(int first, int last, KxGePoint3d* points) const {
    return impOf(*this).evalPointArray(first, last, points);
}

// The number of grid points can change here, so arrays sized earlier must be checked against the
// new count before the next evaluation.
KxGeDiscreteSpline3d& KxGeDiscreteSpline3d::setDeviation(double deviation) {
    impOf(*this).setDeviation(deviation);
    return *this;
}
