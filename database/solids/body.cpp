#include "database/include/body.h"

#include "database/core/services.h"
#include "database/solids/kernel/handles.h"
#include "database/solids/modeler/binding.h"
#include "database/solids/modeler/entries.h"
#include "database/solids/modeler_entity_forwards.h"
#include "database/solids/modeler_geometry_impl.h"

class KxDbImpBody : public KxDbImpModelerGeometry {
public:
    KxDbImpBody() : KxDbImpModelerGeometry(true) {}

    Ozra::ErrorStatus setBody(void* body) override {
        if (body && !KxModeler::isBody(body)) return Ozra::eInvalidInput;
        return KxDbImpModelerGeometry::setBody(body);
    }
};

KXRX_DEFINE_CLASS(KxDbBody, KxDbEntity, .create = kxrxNew<KxDbBody>, .dxfName = "BODY",
                  .appName = kModelerAppName);
KXDB_DEFINE_MODELER_ENTITY(KxDbBody)

KxDbBody::KxDbBody() : KxDbEntity(KxDbServices::newImp<KxDbImpBody>()) {}

Ozra::ErrorStatus KxDbBody::acisOut(const char* fileName, const KxDbVoidPtrArray& entities) {
    KxModeler::List bodies;
    for (void* entry : entities) {
        const auto* entity = static_cast<const KxDbEntity*>(entry);
        const auto* geometry = dynamic_cast<const KxDbImpModelerGeometry*>(entity->imp());
        if (!geometry || !geometry->usesModeler() || geometry->isNull()) continue;
        if (bodies.find(geometry->body()) >= 0) continue;
        KxModeler::setColor(geometry->body(), entity->colorIndex(), false);
        bodies.append(geometry->body());
    }
    KxModeler::setSaveVersion(kDefaultModelerSaveVersion);
    return KxModeler::saveFile(fileName, true, bodies);
}

Ozra::ErrorStatus KxDbBody::acisIn(const char* fileName, KxDbVoidPtrArray& entities) {
    KxModeler::List bodies;
    const Ozra::ErrorStatus status = KxModeler::restoreFile(fileName, true, bodies);
    for (void* body : bodies) {
        KxDbEntity* entity = modelerMakeEntityFromCurve(true, body, true, true, nullptr, true);
        if (entity) entities.append(entity);
    }
    return status;
}
