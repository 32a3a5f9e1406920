/*
 * Registers the trace and solid classes and forwards their shared interface to the implementation
 * object. The constructors create that object first and then, if given points, store them as world
 * corners. Later calls go through trace(), which serves solids as well, so a solid's
 * implementation has to be a KxDbImpTrace too.
 */
#include "database/entities/trace_impl.h"

KXRX_DEFINE_CLASS(KxDbTrace, KxDbEntity, .create = kxrxNew<KxDbTrace>, .dxfName = "TRACE",
                  .appName = KxDb::kAppNone);
KXRX_DEFINE_CLASS(KxDbSolid, KxDbEntity, .create = kxrxNew<KxDbSolid>, .dxfName = "SOLID",
                  .appName = KxDb::kAppNone);

KxDbTrace::KxDbTrace() : KxDbFlatQuadrilateral(KxDbServices::newImp<KxDbImpTrace>()) {}

KxDbTrace::KxDbTrace(const KxGePoint3d& first, const KxGePoint3d& second, const KxGePoint3d& third,
                     const KxGePoint3d& fourth)
    : KxDbTrace() {
    // Relies on the delegated constructor having already created the implementation.
    imp()->setWorldCorners({first, second, third, fourth});
}

KxDbSolid::KxDbSolid() : KxDbFlatQuadrilateral(KxDbServices::newImp<KxDbImpSolid>()) {}

// A triangle is kept as a quadrilateral whose fourth corner repeats the third.
KxDbSolid::KxDbSolid(const KxGePoint3d& first, const KxGePoint3d& second, const KxGePoint3d& third)
    : KxDbSolid(first, second, third, third) {}

KxDbSolid::KxDbSolid(const KxGePoint3d& first, const KxGePoint3d& second, const KxGePoint3d& third,
                     const KxGePoint3d& fourth)
    : KxDbSolid() {
    imp()->setWorldCorners({first, second, third, fourth});
}

KxDbImpTrace* KxDbFlatQuadrilateral::trace() const {
    return imp<KxDbImpTrace>();
}

Ozra::ErrorStatus KxDbFlatQuadrilateral::getPointAt(uint16_t index, KxGePoint3d& point) const {
    return trace()->getPointAt(index, point);
}

Ozra::ErrorStatus KxDbFlatQuadrilateral::setPointAt(uint16_t index, const KxGePoint3d& point) {
    return trace()->setPointAt(index, point);
}

double KxDbFlatQuadrilateral::thickness() const {
    return trace()->thickness();
}

Ozra::ErrorStatus KxDbFlatQuadrilateral::setThickness(double thickness) {
    trace()->setThickness(thickness);
    return Ozra::eOk;
}

KxGeVector3d KxDbFlatQuadrilateral::normal() const {
    return trace()->normal();
}

Ozra::ErrorStatus KxDbFlatQuadrilateral::setNormal(const KxGeVector3d& normal) {
    // An unusable normal is refused before it reaches the implementation, so the old one stays and
    // the corners keep a valid plane.
    if (!KxDbExtrusion::isUsableNormal(normal)) return Ozra::eDegenerateGeometry;
    trace()->setNormal(normal);
    return Ozra::eOk;
}
