#pragma once

#include "geometry/curves/curve.h"
#include "geometry/foundation/point_entity.h"

class KxGeImpPointOnCurve3d;

/// A parameter on a curve, with the point and derivatives there. It follows the curve's changes,
/// and does not own the curve.
template <class Space>
class KxGePointOnCurveIn : public Space::PointEnt {
public:
    using Imp = KxGeImpPointOnCurve3d;
    using Point = typename Space::Point;
    using Vector = typename Space::Vector;
    using Curve = typename Space::Curve;
    using PointOnCurve = typename Space::PointOnCurve;

    explicit KxGePointOnCurveIn(KxGeBinding binding) : Space::PointEnt(binding) {}
    /// On the X axis.
    KxGePointOnCurveIn();
    explicit KxGePointOnCurveIn(const Curve& curve, double param = 0);

    /// Null after the curve was deleted.
    const Curve* curve() const;
    double parameter() const;
    PointOnCurve& setCurve(const Curve& curve);
    PointOnCurve& setParameter(double param);

    /// A curve or parameter that is given is also kept.
    Point point() const;
    Point point(double param);
    Point point(const Curve& curve, double param);
    /// Of the orders 1 to 3.
    Vector deriv(int order) const;
    Vector deriv(int order, double param);
    Vector deriv(int order, const Curve& curve, double param);
};

class KxGePointOnCurve3d : public KxGePointOnCurveIn<KxGeSpace3d> {
public:
    using KxGePointOnCurveIn::KxGePointOnCurveIn;
};

class KxGePointOnCurve2d : public KxGePointOnCurveIn<KxGeSpace2d> {
public:
    using KxGePointOnCurveIn::KxGePointOnCurveIn;
};
