/*
 * Forwards the calls of the public offset surface to its implementation object. Surfaces passed in
 * are reduced to their implementations, and implementations handed back are wrapped in new public
 * objects that own them.
 */
#include "geometry/surfaces/offset_surface.h"

#include "geometry/surfaces/offset/offset_surface_impl.h"

namespace {

// Null passes through, so a surface can be built without a base, and `set` with null reaches the
// implementation, which ignores it.
const KxGeImpSurface* impOrNull(const KxGeSurface* surface) {
    return surface ? &impOf(*surface) : nullptr;
}

// The wrapper takes over the implementation, so callers must not delete it themselves.
KxGeSurface* newSurface(KxGeImpSurface* imp) {
    if (!imp) return nullptr;
    return static_cast<KxGeSurface*>(KxGeEntity3d::newEntity3d(KxGeBinding::owning(imp)));
}

}  // namespace

KxGeOffsetSurface::KxGeOffsetSurface() : KxGeSurface(KxGeBinding::owning(new Imp)) {}

// Without `makeCopy` the base's implementation is pointed at directly, so later changes of the
// base show in this surface.
KxGeOffsetSurface::KxGeOffsetSurface(const KxGeSurface* base, double distance, bool makeCopy)
    : KxGeSurface(KxGeBinding::owning(new Imp(impOrNull(base), distance, makeCopy))) {}

bool KxGeOffsetSurface::isPlane() const {
    return impOf(*this).isPlane();
}

bool KxGeOffsetSurface::isBoundedPlane() const {
    return impOf(*this).isBoundedPlane();
}

bool KxGeOffsetSurface::isSphere() const {
    return impOf(*this).isSphere();
}

bool KxGeOffsetSurface::isCylinder() const {
    return impOf(*this).isCylinder();
}

bool KxGeOffsetSurface::isCone() const {
    return impOf(*this).isCone();
}

bool KxGeOffsetSurface::isTorus() const {
    return impOf(*this).isTorus();
}

void KxGeOffsetSurface::getConstructionSurface(KxGeSurface*& surface) const {
    KxGeImpSurface* imp = nullptr;
    impOf(*this).getConstructionSurface(imp);
    surface = newSurface(imp);
}

bool KxGeOffsetSurface::getSurface(KxGeSurface*& surface) const {
    KxGeImpSurface* imp = nullptr;
    const bool found = impOf(*this).getSurface(imp);
    // Whatever pointer the caller passed is overwritten, with null when `found` is false.
    surface = newSurface(imp);
    return found;
}

double KxGeOffsetSurface::offsetDist() const {
    return impOf(*this).offsetDist();
}

KxGeOffsetSurface& KxGeOffsetSurface::set(const KxGeSurface* base, double distance, bool makeCopy) {
    impOf(*this).set(impOrNull(base), distance, makeCopy);
    return *this;
}
