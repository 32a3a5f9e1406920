#include "database/include/solid_3d.h"

#include "database/core/services.h"
#include "database/solids/modeler/entries.h"
#include "database/solids/modeler_entity_forwards.h"
#include "database/solids/modeler_geometry_impl.h"

class KxDbImp3dSolid : public KxDbImpModelerGeometry {
public:
    KxDbImp3dSolid() : KxDbImpModelerGeometry(true) {}

    Ozra::ErrorStatus setBody(void* body) override {
        if (!body || !KxModeler::isSolid(body, true)) return Ozra::eInvalidInput;
        adoptBody(body);
        return Ozra::eOk;
    }

    Ozra::ErrorStatus getArea(double& area) const override {
        area = 0;
        if (!isNull() && !KxModeler::isSolid(body(), true)) return Ozra::eInvalidInput;
        return KxDbImpModelerGeometry::getArea(area);
    }
};

KXRX_DEFINE_CLASS(KxDb3dSolid, KxDbEntity, .create = kxrxNew<KxDb3dSolid>, .dxfName = "3DSOLID",
                  .appName = kModelerAppName);
KXDB_DEFINE_MODELER_ENTITY(KxDb3dSolid)

KxDb3dSolid::KxDb3dSolid() : KxDbEntity(KxDbServices::newImp<KxDbImp3dSolid>()) {}

Ozra::ErrorStatus KxDb3dSolid::getArea(double& area) const {
    return imp()->getArea(area);
}
