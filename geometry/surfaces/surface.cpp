/*
 * Passes the public surface calls on to the implementation object that impOf finds. Evaluation
 * with derivatives does more: it fills a temporary record, copies the results into the caller's
 * array in a fixed order, and then has the normal worked out from the same record.
 */
#include "geometry/surfaces/surface.h"

#include <algorithm>

#include "geometry/surfaces/point_on_surface.h"
#include "geometry/surfaces/point_on_surface_impl.h"
#include "geometry/surfaces/surface_impl.h"

KxGePoint2d KxGeSurface::paramOf(const KxGePoint3d& point, const KxGeTol& tol) const {
    return impOf(*this).paramOf(point, tol);
}

bool KxGeSurface::isOn(const KxGePoint3d& point, KxGePoint2d& param, const KxGeTol& tol) const {
    return impOf(*this).isOn(point, param, tol);
}

KxGePoint3d KxGeSurface::closestPointTo(const KxGePoint3d& point, const KxGeTol& tol) const {
    return impOf(*this).closestPointTo(point, tol);
}

void KxGeSurface::getClosestPointTo(const KxGePoint3d& point, KxGePointOnSurface& result,
                                    const KxGeTol& tol) const {
    impOf(*this).getClosestPointTo(point, impOf(result), tol);
}

double KxGeSurface::distanceTo(const KxGePoint3d& point, const KxGeTol& tol) const {
    return impOf(*this).distanceTo(point, tol);
}

bool KxGeSurface::isNormalReversed() const {
    return impOf(*this).isNormalReversed();
}

KxGeSurface& KxGeSurface::reverseNormal() {
    impOf(*this).reverseNormal();
    return *this;
}

void KxGeSurface::getEnvelope(KxGeInterval& uRange, KxGeInterval& vRange) const {
    impOf(*this).getEnvelope(uRange, vRange);
}

KxGePoint3d KxGeSurface::evalPoint(const KxGePoint2d& param) const {
    return impOf(*this).evalPoint(param.x, param.y);
}

KxGePoint3d KxGeSurface::evalPoint(const KxGePoint2d& param, int numDeriv,
                                   KxGeVector3dArray& derivatives) const {
    // The normal is computed all the same and dropped here.
    KxGeVector3d normal;
    return evalPoint(param, numDeriv, derivatives, normal);
}

KxGePoint3d KxGeSurface::evalPoint(const KxGePoint2d& param, int numDeriv,
                                   KxGeVector3dArray& derivatives, KxGeVector3d& normal) const {
    // An order outside the supported range is moved to its nearer end: -1 becomes 0, which yields
    // the point, the normal and an empty array.
    numDeriv = std::clamp(numDeriv, 0, KxGePointOnSurfaceData::kMaxOrder);
    KxGePointOnSurfaceData data;
    data.param = param;
    // Asking for all orders matters, since order 2 alone would not promise the point and the first
    // derivatives read below.
    impOf(*this).evaluate(numDeriv, data, true);

    // The caller's array may still hold an earlier result, and the fixed positions count from its
    // start.
    derivatives.setLogicalLength(0);
    for (int order = 1; order <= numDeriv; ++order) derivatives.append(data.uDeriv(order));
    for (int order = 1; order <= numDeriv; ++order) derivatives.append(data.vDeriv(order));
    if (numDeriv == 2) derivatives.append(data.mixedPartial());

    impOf(*this).evalNormal(data);
    normal = data.normal();
    // The evaluator data is released by hand, and only after evalNormal has had the record.
    delete data.evaluatorData;
    return data.point();
}
