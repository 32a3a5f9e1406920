#include "database/core/filer_traits.h"
#include "database/core/peek.h"
#include "database/entities/block_marker_impl.h"
#include "database/include/dxf_filer.h"
#include "database/include/opened.h"
#include "database/tables/symbol_table_record_impl.h"

/// The layer and linetype are those of the marker's drawing, or, for a marker in none yet, of the
/// drawing that it is made or read for.
void KxDbImpBlockMarker::subSetDatabaseDefaults(KxDbDatabase* database) {
    const KxDbDatabase* drawing = stub() ? this->database() : database;
    if (!drawing) drawing = workingDatabase();
    setLayerIn(drawing, KxDb::kLayerZeroName);
    setLinetypeIn(drawing, KxDb::kByLayerLinetypeName);
}

void KxDbImpBlockMarker::xmitPropagateModify() const {
    KxDbImpEntity::xmitPropagateModify();

    auto* block = kxdbPeek<KxDbBlockTableRecord>(ownerId());
    if (!block) return;
    KxDbOpened<> listener;
    if (!block->isNotifyEnabled() && listener.open(ownerId(), KxDb::kForNotify, true) != Ozra::eOk)
        return;
    block->recvPropagateModify(object());
}

Ozra::ErrorStatus KxDbImpBlockMarker::dwgInFields(KxDbDwgFiler* filer) {
    const auto status = KxDbImpEntity::dwgInFields(filer);
    if (status == Ozra::eOk && kxdbIsEarlyFormat(filer)) {
        subSetDatabaseDefaults(workingDatabase(*filer));
    }
    return status;
}

bool KxDbImpBlockMarker::dxfInHead(KxDbDxfFiler* filer, const char* className,
                                   Ozra::ErrorStatus& status) {
    status = KxDbImpEntity::dxfInFields(filer);
    if (status != Ozra::eOk) return false;

    const bool isAtClass = filer->atSubclassData(className);
    if (isAtClass && kxdbIsEarlyFormat(filer)) subSetDatabaseDefaults(workingDatabase(*filer));
    status = filer->filerStatus();
    return isAtClass;
}

Ozra::ErrorStatus KxDbImpBlockMarker::dxfOutHead(KxDbDxfFiler* filer, const char* className) const {
    if (const auto status = KxDbImpEntity::dxfOutFields(filer); status != Ozra::eOk) return status;
    filer->write(KxDb::kDxfSubclass, className);
    return filer->filerStatus();
}
