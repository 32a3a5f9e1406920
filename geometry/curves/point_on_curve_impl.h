#pragma once

#include "geometry/foundation/point_entity_impl.h"

class KxGeImpCurve3d;

/// A parameter on a curve, with the point and derivatives there computed on demand.
class KxGeImpPointOnCurve3d : public KxGeImpPointEnt3d {
public:
    KxGeImpPointOnCurve3d();
    ~KxGeImpPointOnCurve3d() override;

    KxGeImpPointOnCurve3d* copy() const override;
    bool isEqualTo(const KxGeImpEntity3d& other,
                   const KxGeTol& tol = KxGeContext::gTol) const override;
    KxGeImpEntity3d& transformBy(const KxGeMatrix3d& matrix) override;
    KxGePoint3d point() const override;

    KxGeImpPointOnCurve3d& setCurve(const KxGeImpCurve3d& curve);
    KxGeImpPointOnCurve3d& setParameter(double param);
};
