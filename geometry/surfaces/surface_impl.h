#pragma once

#include "geometry/foundation/entity_impl.h"
#include "geometry/foundation/interval.h"

class KxGeImpCurve3d;
class KxGeImpPointOnCurve3d;
class KxGeImpPointOnSurface;
class KxGePointOnSurfaceData;

/// Base of every surface's implementation. The generic queries rest on the three
/// getClosestPointTo operations: a surface overrides those that it can answer.
class KxGeImpSurface : public KxGeImpEntity3d {
public:
    KxGeImpSurface* copy() const override = 0;
    /// Compares the kind and the normal's sense only.
    bool isEqualTo(const KxGeImpEntity3d& other,
                   const KxGeTol& tol = KxGeContext::gTol) const override;
    bool isOn(const KxGePoint3d& point, const KxGeTol& tol = KxGeContext::gTol) const override;
    bool isOn(const KxGePoint3d& point, KxGePoint2d& param,
              const KxGeTol& tol = KxGeContext::gTol) const;
    virtual KxGePoint2d paramOf(const KxGePoint3d& point,
                                const KxGeTol& tol = KxGeContext::gTol) const;

    /// The origin while KxGe::gLastError reports failure.
    virtual KxGePoint3d closestPointTo(const KxGeImpSurface& other, KxGePoint3d& onOther,
                                       const KxGeTol& tol = KxGeContext::gTol) const;
    virtual KxGePoint3d closestPointTo(const KxGeImpCurve3d& curve, KxGePoint3d& onCurve,
                                       const KxGeTol& tol = KxGeContext::gTol) const;
    virtual KxGePoint3d closestPointTo(const KxGePoint3d& point,
                                       const KxGeTol& tol = KxGeContext::gTol) const;

    /// A surface that cannot answer leaves the results as they are.
    virtual void getClosestPointTo(const KxGeImpSurface& /*other*/,
                                   KxGeImpPointOnSurface& /*onOther*/,
                                   KxGeImpPointOnSurface& /*onThis*/,
                                   const KxGeTol& = KxGeContext::gTol) const {}
    virtual void getClosestPointTo(const KxGeImpCurve3d& /*curve*/,
                                   KxGeImpPointOnCurve3d& /*onCurve*/,
                                   KxGeImpPointOnSurface& /*onThis*/,
                                   const KxGeTol& = KxGeContext::gTol) const {}
    virtual void getClosestPointTo(const KxGePoint3d& /*point*/, KxGeImpPointOnSurface& /*onThis*/,
                                   const KxGeTol& = KxGeContext::gTol) const {}

    /// -1 while KxGe::gLastError reports failure.
    virtual double distanceTo(const KxGeImpSurface& other,
                              const KxGeTol& tol = KxGeContext::gTol) const;
    virtual double distanceTo(const KxGeImpCurve3d& curve,
                              const KxGeTol& tol = KxGeContext::gTol) const;
    virtual double distanceTo(const KxGePoint3d& point,
                              const KxGeTol& tol = KxGeContext::gTol) const;

    virtual bool isNormalReversed() const { return m_normalReversed; }
    virtual KxGeImpSurface& reverseNormal();

    virtual void getEnvelope(KxGeInterval& uRange, KxGeInterval& vRange) const = 0;
    virtual KxGePoint3d evalPoint(double u, double v) const = 0;
    /// Stores, transformed by the record's matrix, the values of order `numDeriv` at the record's
    /// parameter; with `allOrders` also the point and the first derivatives.
    virtual void evaluate(int numDeriv, KxGePointOnSurfaceData& data, bool allOrders) const = 0;
    virtual void evalNormal(KxGePointOnSurfaceData& data) const = 0;

protected:
    explicit KxGeImpSurface(KxGe::EntityId kind, bool reversed = false)
        : KxGeImpEntity3d(kind), m_normalReversed(reversed) {}

    bool isWithinEnvelope(double u, double v, const KxGeTol& tol = KxGeContext::gTol) const;
    /// Hands over a point that is already known.
    KxGeImpPointOnSurface& setPoint(KxGeImpPointOnSurface& result, const KxGePoint2d& param,
                                    const KxGePoint3d& point) const;

    bool m_normalReversed;
};
