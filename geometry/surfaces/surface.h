/*
 * Offers the questions that can be put to a surface of any kind: inverting a point to its
 * parameter, closest point, distance, and evaluation with derivatives. Derived classes such as
 * KxGeSphere replace the alias Imp with their own implementation class.
 */
#pragma once

#include "geometry/foundation/array.h"
#include "geometry/foundation/entity.h"
#include "geometry/foundation/interval.h"

class KxGeImpSurface;
class KxGePointOnSurface;

/// Base of every surface. A parameter is a pair (u, v).
class KxGeSurface : public KxGeEntity3d {
public:
    using Imp = KxGeImpSurface;
    using KxGeEntity3d::KxGeEntity3d;

    KxGePoint2d paramOf(const KxGePoint3d& point, const KxGeTol& tol = KxGeContext::gTol) const;
    using KxGeEntity3d::isOn;
    // Read param only after a true result: depending on the kind of surface, a false one may or
    // may not have changed it.
    bool isOn(const KxGePoint3d& point, KxGePoint2d& param,
              const KxGeTol& tol = KxGeContext::gTol) const;
    KxGePoint3d closestPointTo(const KxGePoint3d& point,
                               const KxGeTol& tol = KxGeContext::gTol) const;
    void getClosestPointTo(const KxGePoint3d& point, KxGePointOnSurface& result,
                           const KxGeTol& tol = KxGeContext::gTol) const;
    // The generic search gives -1 when it fails, so test for a negative value before using the
    // distance.
    double distanceTo(const KxGePoint3d& point, const KxGeTol& tol = KxGeContext::gTol) const;

    bool isNormalReversed() const;
    KxGeSurface& reverseNormal();
    void getEnvelope(KxGeInterval& uRange, KxGeInterval& vRange) const;

    KxGePoint3d evalPoint(const KxGePoint2d& param) const;
    /// The derivatives are (Du, Dv) for order 1 and (Du, Duu, Dv, Dvv, Duv) for order 2.
    KxGePoint3d evalPoint(const KxGePoint2d& param, int numDeriv,
                          KxGeVector3dArray& derivatives) const;
    KxGePoint3d evalPoint(const KxGePoint2d& param, int numDeriv, KxGeVector3dArray& derivatives,
                          KxGeVector3d& normal) const;
};
