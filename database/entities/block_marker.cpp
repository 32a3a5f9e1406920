#include "database/core/filer_traits.h"
#include "database/core/peek.h"
#include "database/entities/block_marker_impl.h"
#include "database/include/dxf_filer.h"
#include "database/include/opened.h"
#include "database/tables/symbol_table_record_impl.h"

void KxDbImpBlockMarker::subSetDatabaseDefaults(KxDbDatabase* /*database*/) {
    setLayer(KxDb::kLayerZeroName, false);
    setLinetype(KxDb::kByLayerLinetypeName, false);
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
    if (status == Ozra::eOk && kxdbIsEarlyFormat(filer)) subSetDatabaseDefaults(database());
    return status;
}

bool KxDbImpBlockMarker::dxfInHead(KxDbDxfFiler* filer, const char* className,
                                   Ozra::ErrorStatus& status) {
    status = KxDbImpEntity::dxfInFields(filer);
    if (status != Ozra::eOk) return false;

    const bool isAtClass = filer->atSubclassData(className);
    if (isAtClass && kxdbIsEarlyFormat(filer)) subSetDatabaseDefaults(database());
    status = filer->filerStatus();
    return isAtClass;
}

Ozra::ErrorStatus KxDbImpBlockMarker::dxfOutHead(KxDbDxfFiler* filer, const char* className) const {
    if (const auto status = KxDbImpEntity::dxfOutFields(filer); status != Ozra::eOk) return status;
    filer->write(KxDb::kDxfSubclass, className);
    return filer->filerStatus();
}
