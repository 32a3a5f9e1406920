#include "database/include/region.h"

#include "database/core/services.h"
#include "database/solids/kernel/handles.h"
#include "database/solids/modeler/entries.h"
#include "database/solids/modeler_entity_forwards.h"
#include "database/solids/region_impl.h"
#include "geometry/foundation/plane.h"

Ozra::ErrorStatus KxDbImpRegion::setBody(void* body) {
    if (!body || !KxModeler::isRegion(body)) return Ozra::eInvalidInput;
    adoptBody(body);
    KxModeler::makeTwoDimensional(body);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpRegion::getArea(double& area) const {
    area = 0;
    if (!isNull() && !KxModeler::isRegion(body())) return Ozra::eInvalidInput;
    return KxDbImpModelerGeometry::getArea(area);
}

Ozra::ErrorStatus KxDbImpRegion::getPerimeter(double& perimeter) const {
    perimeter = 0;
    if (isNull()) return Ozra::eOk;
    if (!KxModeler::isRegion(body())) return Ozra::eInvalidInput;
    return modelerGetPerimeter(body(), perimeter, true);
}

Ozra::ErrorStatus KxDbImpRegion::getPlane(KxGePoint3d& origin, KxGeVector3d& normal) const {
    origin = KxGePoint3d::kOrigin;
    normal = KxGeVector3d::kZAxis;
    if (isNull()) return Ozra::eOk;
    if (!KxModeler::isRegion(body())) return Ozra::eInvalidInput;
    return KxModeler::regionPlane(body(), origin, normal) == Ozra::eOk
               ? Ozra::eOk
               : Ozra::eGeneralModelingFailure;
}

std::optional<KxGeVector3d> KxDbImpRegion::facing() const {
    KxGePoint3d origin;
    KxGeVector3d normal;
    if (getPlane(origin, normal) != Ozra::eOk) return std::nullopt;
    return normal;
}

Ozra::ErrorStatus KxDbImpRegion::boundaryCurves(KxDbIntArray& loopSizes, KxDbIntArray& isOuter,
                                                KxDbIntArray& isReversed,
                                                KxDbVoidPtrArray& curves) const {
    const std::optional<KxGeVector3d> normal = facing();
    if (isNull() || !normal) return Ozra::eInvalidInput;

    KxModeler::List edges;
    KxModeler::regionBoundary(body(), loopSizes, isOuter, isReversed, edges);
    for (void* edge : edges) {
        KxDbEntity* curve = modelerMakeEntityFromCurve(true, edge, false, false, &*normal, true);
        if (!curve) return Ozra::eInvalidInput;
        curves.append(curve);
    }
    return edges.usedLength() > 0 ? Ozra::eOk : Ozra::eInvalidInput;
}

KXRX_DEFINE_CLASS(KxDbRegion, KxDbEntity, .create = kxrxNew<KxDbRegion>, .dxfName = "REGION",
                  .appName = kModelerAppName);
KXDB_DEFINE_MODELER_ENTITY(KxDbRegion)

KxDbRegion::KxDbRegion() : KxDbEntity(KxDbServices::newImp<KxDbImpRegion>()) {}

Ozra::ErrorStatus KxDbRegion::getArea(double& area) const {
    return imp()->getArea(area);
}

Ozra::ErrorStatus KxDbRegion::getPerimeter(double& perimeter) const {
    return imp()->getPerimeter(perimeter);
}

Ozra::ErrorStatus KxDbRegion::getPlane(KxGePlane& plane) const {
    KxGePoint3d origin;
    KxGeVector3d normal;
    const Ozra::ErrorStatus status = imp()->getPlane(origin, normal);
    if (status == Ozra::eOk) plane.set(origin, normal);
    return status;
}

Ozra::ErrorStatus KxDbRegion::getNormal(KxGeVector3d& normal) const {
    KxGePoint3d origin;
    return imp()->getPlane(origin, normal);
}
