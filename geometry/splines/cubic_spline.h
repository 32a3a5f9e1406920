#pragma once

#include "geometry/splines/spline_entity.h"

class KxGeImpNurbCurve3d;

/// A cubic through fit points, with given first derivatives at its ends or at every point.
template <class Space>
class KxGeCubicSplineCurveIn : public Space::SplineEnt {
    using Base = typename Space::SplineEnt;

public:
    using Imp = KxGeImpNurbCurve3d;
    using Point = typename Space::Point;
    using Vector = typename Space::Vector;
    using Points = KxGeArray<Point>;
    using CubicSplineCurve = typename Space::CubicSplineCurve;

    explicit KxGeCubicSplineCurveIn(KxGeBinding binding) : Base(binding) {}
    /// The unit segment along X, without fit points.
    KxGeCubicSplineCurveIn();
    explicit KxGeCubicSplineCurveIn(const Points& fitPoints,
                                    const KxGeTol& tol = KxGeContext::gTol);
    KxGeCubicSplineCurveIn(const Points& fitPoints, const Vector& startDeriv,
                           const Vector& endDeriv, const KxGeTol& tol = KxGeContext::gTol);
    KxGeCubicSplineCurveIn(const KxGeKnotVector& fitParams, const Points& fitPoints,
                           const KxGeArray<Vector>& firstDerivs, bool isPeriodic = false);
    /// Within epsilon of the curve. No fit points are kept.
    KxGeCubicSplineCurveIn(const typename Space::Curve& curve, double epsilon);

    int numFitPoints() const;
    Point fitPointAt(int index) const;
    CubicSplineCurve& setFitPointAt(int index, const Point& point);
    Vector firstDerivAt(int index) const;
    CubicSplineCurve& setFirstDerivAt(int index, const Vector& deriv);
};

class KxGeCubicSplineCurve2d : public KxGeCubicSplineCurveIn<KxGeSpace2d> {
public:
    using KxGeCubicSplineCurveIn::KxGeCubicSplineCurveIn;
};

class KxGeCubicSplineCurve3d : public KxGeCubicSplineCurveIn<KxGeSpace3d> {
public:
    using KxGeCubicSplineCurveIn::KxGeCubicSplineCurveIn;
};
