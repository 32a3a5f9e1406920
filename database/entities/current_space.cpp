#include "database/entities/current_space.h"

#include "database/core/database_impl.h"
#include "database/core/legacy/legacy_state.h"
#include "database/include/block_table.h"
#include "database/include/opened.h"
#include "database/runtime/host_hooks.h"

Ozra::ErrorStatus kxdbAppendToCurrentSpace(KxDbLegacyContext& context, KxDbEntity* entity,
                                           KxDbObjectId& id) {
    const KxDbDatabase* current = kxdbLegacyStateOf(context).currentDrawing;
    if (!current) return Ozra::eNoDatabase;
    const KxDbImpDatabase& drawing = *current->imp();
    const KxDbObjectId spaceId =
        kxdbIsPaperSpaceCurrent() ? drawing.paperSpaceBlockId() : drawing.modelSpaceBlockId();

    KxDbOpened<KxDbBlockTableRecord> space(spaceId, KxDb::kForWrite);
    if (!space) return space.status();
    if (const auto status = space->appendKxDbEntity(id, entity); status != Ozra::eOk) return status;
    entity->close();
    return space.close();
}
