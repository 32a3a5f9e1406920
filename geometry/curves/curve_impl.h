#pragma once

#include "geometry/foundation/entity_impl.h"
#include "geometry/foundation/interval.h"

/// Base of every curve's implementation, with the generic algorithms that a curve inherits where
/// it has nothing better.
class KxGeImpCurve3d : public KxGeImpEntity3d {
public:
    ~KxGeImpCurve3d() override;

    bool isOn(const KxGePoint3d& point, const KxGeTol& tol = KxGeContext::gTol) const override;
    virtual bool isOn(double param, const KxGeTol& tol = KxGeContext::gTol) const;
    virtual void getInterval(KxGeInterval& interval) const = 0;
    virtual void getInterval(KxGeInterval& interval, KxGePoint3d& start, KxGePoint3d& end) const;
    virtual KxGePoint3d closestPointTo(const KxGeImpCurve3d& other, KxGePoint3d& onOther,
                                       const KxGeTol& tol = KxGeContext::gTol) const;
    virtual KxGePoint3d closestPointTo(const KxGePoint3d& point,
                                       const KxGeTol& tol = KxGeContext::gTol) const;
    virtual double paramOf(const KxGePoint3d& point, const KxGeTol& tol = KxGeContext::gTol) const;
    virtual bool isPlanar(KxGeImpPlanarEnt& plane, const KxGeTol& tol = KxGeContext::gTol) const;
    virtual KxGePoint3d evalPoint(double param) const;

protected:
    using KxGeImpEntity3d::KxGeImpEntity3d;
};
