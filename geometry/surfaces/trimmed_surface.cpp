/*
 * Implements the public trimmed surface by unwrapping its arguments to their implementation
 * objects and passing the calls on. The base is handed over by pointer, not copied, so later
 * changes to it show in this surface as well. Each setter returns the surface for chaining.
 */
#include "geometry/surfaces/trimmed_surface.h"

#include "geometry/surfaces/trimmed/trimmed_surface_impl.h"

namespace {

// Constness is cast away because transforming the trimmed surface modifies its base, although
// callers pass the base as const. A null surface stays null and means no base.
KxGeImpSurface* impOrNull(const KxGeSurface* surface) {
    return surface ? const_cast<KxGeImpSurface*>(&impOf(*surface)) : nullptr;
}

}  // namespace

KxGeTrimmedSurface::KxGeTrimmedSurface() : KxGeSurface(KxGeBinding::owning(new Imp)) {}

KxGeTrimmedSurface::KxGeTrimmedSurface(const KxGeSurface* base, const KxGeDomain2d& domain,
                                       bool ownsSurface)
    : KxGeSurface(KxGeBinding::owning(
          new Imp(impOrNull(base), *KxGeImpDomain2d::impDomain2d(domain), ownsSurface))) {}

const KxGeSurface* KxGeTrimmedSurface::surface() const {
    const KxGeImpSurface* base = impOf(*this).surface();
    return base ? static_cast<const KxGeSurface*>(base->entity3d(true)) : nullptr;
}

void KxGeTrimmedSurface::domain(KxGeDomain2d& domain) const {
    impOf(*this).domain(*KxGeImpDomain2d::impDomain2d(domain));
}

KxGeTrimmedSurface& KxGeTrimmedSurface::setSurface(const KxGeSurface* base, bool ownsSurface) {
    impOf(*this).setSurface(impOrNull(base), ownsSurface);
    return *this;
}

KxGeTrimmedSurface& KxGeTrimmedSurface::setDomain(const KxGeDomain2d& domain) {
    impOf(*this).setDomain(*KxGeImpDomain2d::impDomain2d(domain));
    return *this;
}

KxGeTrimmedSurface& KxGeTrimmedSurface::set(const KxGeSurface* base, const KxGeDomain2d& domain,
                                            bool ownsSurface) {
    impOf(*this).set(impOrNull(base), *KxGeImpDomain2d::impDomain2d(domain), ownsSurface);
    return *this;
}
