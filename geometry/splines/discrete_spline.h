#pragma once

#include "geometry/splines/nurb_curve.h"

class KxGeImpDiscreteSpline3d;

/// A B-spline as a grid of points within a chordal deviation, which are produced by additions
/// alone. It cannot be evaluated at a parameter.
class KxGeDiscreteSpline3d : public KxGeSplineEnt3d {
public:
    using Imp = KxGeImpDiscreteSpline3d;

    explicit KxGeDiscreteSpline3d(KxGeBinding binding) : KxGeSplineEnt3d(binding) {}
    KxGeDiscreteSpline3d(KxGeNurbCurve3d& curve, double deviation);
    KxGeDiscreteSpline3d(int degree, const KxGeKnotVector& knots,
                         const KxGePoint3dArray& controlPoints, bool isPeriodic, double deviation);
    KxGeDiscreteSpline3d(int degree, const KxGeKnotVector& knots,
                         const KxGePoint3dArray& controlPoints, const KxGeDoubleArray& weights,
                         bool isPeriodic, double deviation);

    double deviation() const;
    KxGeDiscreteSpline3d& setDeviation(double deviation);
    /// The fit points are those at the distinct knots, between which the intervals lie.
    int numFitPoints() const;
    KxGePoint3d fitPointAt(int index) const;
    int numIntervals() const;
    int numGridPointsAt(int interval) const;
    int numGridPointsAt(int first, int last) const;
    int numGridPoints() const;
    /// The array must have room for the grid points. Answers their number.
    int evalPointArray(KxGePoint3d* points) const;
    int evalPointArray(int first, int last, KxGePoint3d* points) const;
};
