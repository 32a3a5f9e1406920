/*
 * Moves solid shapes between entities and files of the modeler. acisOut gathers the distinct
 * bodies of the entities it is given and saves them in one call; acisIn restores a list of bodies
 * and makes an entity of each where it can. KxDbImpBody holds the shape behind KxDbBody and guards
 * what may become one.
 */
#include "database/include/body.h"

#include "database/core/services.h"
#include "database/include/region.h"
#include "database/include/solid_3d.h"
#include "database/solids/kernel/handles.h"
#include "database/solids/modeler/binding.h"
#include "database/solids/modeler/entries.h"
#include "database/solids/modeler_entity_forwards.h"
#include "database/solids/modeler_geometry_impl.h"

class KxDbImpBody : public KxDbImpModelerGeometry {
public:
    KxDbImpBody() : KxDbImpModelerGeometry(true) {}

    // Null skips the check and goes on to the base class.
    Ozra::ErrorStatus setBody(void* body) override {
        if (body && !KxModeler::isBody(body)) return Ozra::eInvalidInput;
        return KxDbImpModelerGeometry::setBody(body);
    }
};

namespace {

/// Regions, bodies and 3D solids, whose shape is a body of the modeler.
bool isSolidEntity(const KxDbEntity* entity) {
    return entity &&
           (KxDbRegion::cast(entity) || KxDb3dSolid::cast(entity) || KxDbBody::cast(entity));
}

}  // namespace

KXRX_DEFINE_CLASS(KxDbBody, KxDbEntity, .create = kxrxNew<KxDbBody>, .dxfName = "BODY",
                  .appName = kModelerAppName);
KXDB_DEFINE_MODELER_ENTITY(KxDbBody)

KxDbBody::KxDbBody() : KxDbEntity(KxDbServices::newImp<KxDbImpBody>()) {}

Ozra::ErrorStatus KxDbBody::acisOut(const char* fileName, const KxDbVoidPtrArray& entities) {
    KxModeler::List bodies;
    for (void* entry : entities) {
        // The array holds bare pointers, so an entry must have been stored as a KxDbEntity pointer
        // or be null.
        const auto* entity = static_cast<const KxDbEntity*>(entry);
        if (!isSolidEntity(entity)) continue;
        const auto* geometry = entity->imp<KxDbImpModelerGeometry>();
        if (geometry->isNull()) continue;
        // A body that several entities share is saved once, with the colour of the first of them.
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
    // The list is walked whatever the status, so bodies that a failed restore left in it still
    // become entities.
    for (void* body : bodies) {
        KxDbEntity* entity = modelerMakeEntityFromCurve(true, body, true, true, nullptr, true);
        if (entity) entities.append(entity);
    }
    return status;
}
