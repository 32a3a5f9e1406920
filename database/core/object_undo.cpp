// Recording the changes of a write open, and taking them back.

#include "database/core/database_impl.h"
#include "database/core/filers/undo_filer.h"
#include "database/core/object_extras.h"

bool KxDbImpObject::isUndoRecording() const {
    const KxDbImpDatabase* owner = databaseImp();
    return owner && owner->isUndoRecording() &&
           !hasState(kUndoSuppressed | kNewObject | kCancelling) && !isUndoingInTransaction();
}

KxDbUndoLog* KxDbImpObject::undoLog() const {
    if (m_stub && kxdbPendingUndo().stub == m_stub) return kxdbPendingUndo().log.get();
    const Extras* storage = extras();
    return storage ? storage->undoLog.get() : nullptr;
}

KxDbUndoLog& KxDbImpObject::makeUndoLog() {
    auto& log = kxdbPendingUndo().stub == m_stub ? kxdbPendingUndo().log : makeExtras().undoLog;
    if (!log) log = std::make_unique<KxDbUndoLog>(m_stub);
    return *log;
}

void KxDbImpObject::releaseUndoLog() {
    clearState(kWholeUndoStarted | kPartialUndoStarted);
    Extras* storage = extras();
    if (!storage || hasState(kTransactionResident)) return;
    storage->undoLog.reset();
    releaseEmptyExtras();
}

KxDbDwgFiler* KxDbImpObject::undoFiler() const {
    return undoLog() ? undoLog()->filer() : nullptr;
}

KxDbDwgFiler* KxDbImpObject::beginPartialUndo(KxRxClass* recordClass, int16_t opcode) {
    if (!isUndoRecording()) return nullptr;
    setState(kPartialUndoStarted);
    return makeUndoLog().beginRecord(recordClass, opcode);
}

void KxDbImpObject::startUndoRecord(KxDb::UndoKind kind) {
    if (!isUndoRecording()) return;

    if (kind < KxDb::kUndoWholeState) {
        beginPartialUndo(KxDbObject::desc(), kind);
    } else if (!hasState(kWholeUndoStarted)) {
        setState(kWholeUndoStarted);
        dwgOut(makeUndoLog().beginRecord(KxDbObject::desc(), kind));
    }
}

void KxDbImpObject::finishUndoRecord() {
    const Extras* storage = extras();
    if (storage && storage->undoLog) storage->undoLog->commit();
    releaseUndoLog();
}

void KxDbImpObject::rollBack() {
    KxDbUndoLog* log = undoLog();
    if (!log || hasState(kCancelling)) return;

    setState(kCancelling | kOpenForUndo);
    while (log->popRecord()) applyUndoRecord(log->filer());
    clearState(kCancelling | kOpenForUndo);
    releaseUndoLog();
}

void KxDbImpObject::applyUndoRecord(KxDbDwgFiler* filer) {
    void* recordClass = nullptr;
    filer->readAddress(&recordClass);
    const int64_t opcodePosition = filer->tell();
    const auto kind = static_cast<KxDb::UndoKind>(filer->next<int16_t>());

    if (recordClass != KxDbObject::desc() || kind <= KxDb::kUndoSwapIds) {
        filer->seek(opcodePosition, KxDb::kSeekStart);
        m_object->applyPartialUndo(filer, static_cast<KxRxClass*>(recordClass));
    } else if (kind == KxDb::kUndoErase || kind == KxDb::kUndoUnerase) {
        erase(kind == KxDb::kUndoErase);
    } else if (kind == KxDb::kUndoUnappend) {
        m_stub->set(KxDbStub::kErased);
        notifyReactors([&](KxDbObjectReactor& reactor) { reactor.unappended(m_object); });
        databaseImp()->notifyObjectUnAppended(m_object);
    } else if (kind == KxDb::kUndoReappend) {
        m_stub->clear(KxDbStub::kErased);
        notifyReactors([&](KxDbObjectReactor& reactor) { reactor.reappended(m_object); });
        databaseImp()->notifyObjectReAppended(m_object);
    } else {
        dwgIn(filer);
    }
}

Ozra::ErrorStatus KxDbImpObject::applyPartialUndo(KxDbDwgFiler* filer, KxRxClass* /*recordClass*/) {
    const int16_t opcode = filer->next<int16_t>();
    switch (opcode) {
        case KxDb::kUndoAddPersistentReactor:
            return m_object->addPersistentReactor(filer->next<KxDbHardPointerId>());
        case KxDb::kUndoRemovePersistentReactor:
            return m_object->removePersistentReactor(filer->next<KxDbHardPointerId>());
        case KxDb::kUndoSwapIds: {
            KxDbHardPointerId otherId;
            int16_t swapXData = 0;
            int16_t swapExtensionDictionary = 0;
            filer->read(otherId, swapXData, swapExtensionDictionary);
            return swapIdWith(otherId, swapXData != 0, swapExtensionDictionary != 0);
        }
        default:
            return Ozra::eNotApplicable;
    }
}
