/*
 * Forwards the calls of the public point on a surface to its implementation, which holds the
 * parameter and the values computed there. The setters discard those values and the getters
 * compute them again when needed.
 */
#include "geometry/surfaces/point_on_surface.h"

#include "geometry/foundation/plane.h"
#include "geometry/surfaces/point_on_surface_impl.h"
#include "geometry/surfaces/surface_impl.h"

// The shared XY plane is linked to, not copied.
KxGePointOnSurface::KxGePointOnSurface() : KxGePointOnSurface(KxGePlane::kXYPlane) {}

KxGePointOnSurface::KxGePointOnSurface(const KxGeSurface& surface, const KxGePoint2d& param)
    : KxGePointEnt3d(KxGeBinding::owning(new Imp(impOf(surface), param))) {}

const KxGeSurface* KxGePointOnSurface::surface() const {
    // The implementation clears its surface pointer when the surface is deleted, so it is tested
    // before its public object is asked for.
    const KxGeImpSurface* surface = impOf(*this).surface();
    return surface ? static_cast<const KxGeSurface*>(surface->entity3d(true)) : nullptr;
}

KxGePoint2d KxGePointOnSurface::parameter() const {
    return impOf(*this).parameter();
}

KxGePointOnSurface& KxGePointOnSurface::setSurface(const KxGeSurface& surface) {
    // The parameter is kept, but a matrix gathered by transforming the point is dropped.
    impOf(*this).setSurface(impOf(surface));
    return *this;
}

KxGePointOnSurface& KxGePointOnSurface::setParameter(const KxGePoint2d& param) {
    impOf(*this).setParameter(param);
    return *this;
}

// Although const, this may evaluate the surface and write the stored record.
KxGePoint3d KxGePointOnSurface::point() const {
    return impOf(*this).point();
}

KxGeVector3d KxGePointOnSurface::normal() const {
    return impOf(*this).normal();
}

KxGeVector3d KxGePointOnSurface::uDeriv(int order) const {
    return impOf(*this).uDeriv(order);
}

KxGeVector3d KxGePointOnSurface::vDeriv(int order) const {
    return impOf(*this).vDeriv(order);
}

KxGeVector3d KxGePointOnSurface::mixedPartial() const {
    return impOf(*this).mixedPartial();
}

KxGeVector3d KxGePointOnSurface::tangentVector(const KxGeVector2d& direction) const {
    return impOf(*this).tangentVector(direction);
}

KxGeVector2d KxGePointOnSurface::inverseTangentVector(const KxGeVector3d& tangent) const {
    return impOf(*this).inverseTangentVector(tangent);
}
