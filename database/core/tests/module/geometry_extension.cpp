// An extension module that offers the NURBS surface alone: a sphere under that kind, whose record
// is a mark and the sphere's radius.

#include "geometry/filing/extension_entries.h"
#include "geometry/surfaces/analytic/round_impl.h"
#include "geometry/surfaces/sphere.h"

namespace {

constexpr int32_t kMark = 4949;

}  // namespace

extern "C" {

Ozra::ErrorStatus kxgexWriteNurbSurface(KxGeFiler* filer, const KxGeNurbSurface& value,
                                        const KxGeLibVersion&) {
    const KxGeSphere sphere(KxGeBinding::borrowing(impOf(value)));
    const Ozra::ErrorStatus status = filer->writeLong(kMark);
    if (status != Ozra::eOk) return status;
    return filer->writeDouble(sphere.radius());
}

Ozra::ErrorStatus kxgexReadNurbSurface(KxGeFiler* filer, KxGeNurbSurface& value,
                                       const KxGeLibVersion&) {
    int32_t mark = 0;
    Ozra::ErrorStatus status = filer->readLong(&mark);
    if (status != Ozra::eOk) return status;
    if (mark != kMark) return Ozra::eFilerError;
    double radius = 0;
    status = filer->readDouble(&radius);
    if (status != Ozra::eOk) return status;
    KxGeSphere(KxGeBinding::borrowing(impOf(value))).setRadius(radius);
    return Ozra::eOk;
}

void kxgexConstructNurbSurface(void* storage) {
    new (storage) KxGeNurbSurface(KxGeBinding::owning(new KxGeImpSphere, KxGe::kNurbSurface));
}

}  // extern "C"
