#pragma once

#include "geometry/curves/curve.h"

class KxGeImpOffsetCurve3d;

/// A base curve moved sideways by a constant distance: to the left, seen from the normal's side,
/// when that is positive. The base is referred to, never changed, and must outlive the offset.
template <class Space>
class KxGeOffsetCurveIn : public Space::Curve {
public:
    using Imp = KxGeImpOffsetCurve3d;
    using Curve = typename Space::Curve;

    explicit KxGeOffsetCurveIn(KxGeBinding binding) : Curve(binding) {}

    const Curve* curve() const;
    double offsetDistance() const;
    /// Whether the parameter runs with that of the base.
    bool paramDirection() const;
    /// Drops the transformation and the reversal.
    KxGeOffsetCurveIn& setCurve(const Curve& baseCurve);
    KxGeOffsetCurveIn& setOffsetDistance(double distance);
};

class KxGeOffsetCurve2d : public KxGeOffsetCurveIn<KxGeSpace2d> {
public:
    using KxGeOffsetCurveIn::KxGeOffsetCurveIn;
    KxGeOffsetCurve2d(const KxGeCurve2d& baseCurve, double offsetDistance);

    /// What is applied to the offset of the base.
    KxGeMatrix2d transformation() const;
};

class KxGeOffsetCurve3d : public KxGeOffsetCurveIn<KxGeSpace3d> {
public:
    using KxGeOffsetCurveIn::KxGeOffsetCurveIn;
    KxGeOffsetCurve3d(const KxGeCurve3d& baseCurve, const KxGeVector3d& planeNormal,
                      double offsetDistance);

    KxGeVector3d normal() const;
    KxGeOffsetCurve3d& setNormal(const KxGeVector3d& planeNormal);
    /// What is applied to the offset of the base.
    KxGeMatrix3d transformation() const;
};
