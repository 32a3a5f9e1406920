#pragma once

#include "geometry/curves/curve.h"

class KxGeImpCompositeCurve3d;

/// A chain of curves under one parameter: the length along the chain, or, for a single component,
/// that component's own. Curves with corners are exploded into smooth pieces; the others are
/// referred to, not copied, and must outlive the chain unless it owns them. The arrays hold
/// pointers to the curves' envelopes.
template <class Space>
class KxGeCompositeCurveIn : public Space::Curve {
    using Base = typename Space::Curve;

public:
    using Imp = KxGeImpCompositeCurve3d;

    explicit KxGeCompositeCurveIn(KxGeBinding binding) : Base(binding) {}
    /// The unit segment of the X axis.
    KxGeCompositeCurveIn();
    explicit KxGeCompositeCurveIn(const KxGeVoidPointerArray& curveList);
    /// Takes over the curves that are flagged.
    KxGeCompositeCurveIn(const KxGeVoidPointerArray& curveList,
                         const KxGeIntArray& isOwnerOfCurves);

    /// The caller must not delete the components.
    void getCurveList(KxGeVoidPointerArray& curveList) const;
    KxGeCompositeCurveIn& setCurveList(const KxGeVoidPointerArray& curveList);
    double globalToLocalParam(double param, int& segNum) const;
    double localToGlobalParam(double param, int segNum) const;
};

class KxGeCompositeCurve2d : public KxGeCompositeCurveIn<KxGeSpace2d> {
public:
    using KxGeCompositeCurveIn::KxGeCompositeCurveIn;
};

class KxGeCompositeCurve3d : public KxGeCompositeCurveIn<KxGeSpace3d> {
public:
    using KxGeCompositeCurveIn::KxGeCompositeCurveIn;
};
