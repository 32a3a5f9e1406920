/*
 * Runs entities one at a time through the legacy engine, which keeps its scan state in the context
 * of their drawing. That state is saved first, the transform is set up once for the whole batch,
 * and each entity is loaded, transformed and written back before the engine is wound up and the
 * state restored.
 */
#include "database/core/cloning/placement.h"

#include <cmath>

#include "database/core/cloning/members.h"
#include "database/core/database_impl.h"
#include "database/core/entity_impl.h"
#include "database/core/legacy/drawing_context.h"
#include "database/core/legacy/insert_transform.h"
#include "database/core/legacy/scanner.h"
#include "database/core/legacy/table_index.h"

namespace {

constexpr int kPaperSpaceViewportNumber = 1;

Ozra::ErrorStatus transformOne(KxDbLegacyContext& context, KxDbObjectId id) {
    const KxDbOpened<> object = kxdbOpenPastLock(id);
    KxDbEntity* entity = KxDbEntity::cast(object.get());
    // Covers a failed open as well as an object that is no entity; the latter hands back the
    // status of the open.
    if (!entity) return object.status();

    entity->imp()->recordModified();
    scandrLoadEntity(context, entity, false);
    const Ozra::ErrorStatus status = e3xformEntity(context);
    // The result goes back to the entity only on success. Restoring the globals and releasing the
    // scanner happen either way, so that the next entity can be loaded.
    if (status == Ozra::eOk) kxdbFromLegacyInDatabase(context, entity, entity->database());
    e3xformRestoreGlobals(context);
    scandrReleaseEntity(kxdbScannerOf(context));
    return status;
}

Ozra::ErrorStatus kxdbInsertTransformEntity(KxDbLegacyContext& context, KxDbObjectId id) {
    Ozra::ErrorStatus status = transformOne(context, id);
    // Goes one level down, and stops transforming at the first failure within this entity.
    for (const KxDbObjectId owned : kxdbLiveEntitiesOf(id)) {
        if (status == Ozra::eOk) status = transformOne(context, owned);
    }
    return status;
}

}  // namespace

bool kxdbInsertCheckTransform(const KxGeMatrix3d& xform) {
    // A plain mirror has determinant -1, so the second test refuses it.
    return xform.isUniScaledOrtho() && xform.det() > 0;
}

Ozra::ErrorStatus kxdbInsertTransformEntities(KxDbDatabase* database,
                                              std::span<const KxDbObjectId> ids,
                                              const KxGeMatrix3d& xform) {
    if (xform == KxGeMatrix3d()) return Ozra::eOk;

    KxGePoint3d origin;
    KxGeVector3d x, y, z;
    xform.getCoordSystem(origin, x, y, z);
    const KxDbAxes axes{x.normal(), y.normal()};
    // The determinant of an even scaling is the cube of its factor: 8 gives 2.
    const double scale = std::cbrt(xform.det());

    // The engine transforms the entities in their own drawing's context.
    const KxDbDrawingContextInUse served(database);
    KxDbLegacyContext& context = served.context();
    KxDbScanStatePtr interrupted = scandrSaveState(context);
    e3xformBegin(context, nullptr, &origin, &scale, &axes);

    // One entity that refuses is no reason to leave the others behind.
    Ozra::ErrorStatus firstFailure = Ozra::eOk;
    for (const KxDbObjectId id : ids) {
        const Ozra::ErrorStatus status = kxdbInsertTransformEntity(context, id);
        if (firstFailure == Ozra::eOk) firstFailure = status;
    }

    e3xformEnd();
    scandrRestoreState(context, std::move(interrupted));
    return firstFailure;
}

bool kxdbWorksInPaperSpace(const KxDbDatabase& database) {
    // An index is looked up only for a viewport id that is not null.
    const KxDbObjectId viewport = database.imp()->header().currentViewportId();
    return !database.tilemode() && viewport &&
           getIndexFromId(viewport, KxDb::kVXIndex) == kPaperSpaceViewportNumber;
}

KxDbOpened<> kxdbOpenPastLock(KxDbObjectId id) {
    KxDbOpened<> opened;
    opened.openWith([&](KxDbObject*& object) {
        return kxdbOpenKxDbObjectIgnoreLock(object, id, KxDb::kForWrite);
    });
    return opened;
}
