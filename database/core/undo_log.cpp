/*
 * Writes undo records into a filer and remembers where each begins, so that they can be read back
 * last first. A log takes its filer from a small store of idle ones and returns it when destroyed.
 */
#include "database/core/undo_log.h"

#include "database/core/fatal.h"
#include "database/core/filers/undo_filer.h"
#include "database/core/object_impl.h"

namespace {

constexpr size_t kPoolSize = 4;

std::vector<std::unique_ptr<KxDbDwgUndoFiler>>& idleFilers() {
    // Never destroyed: an object may outlive any static one.
    static auto& filers = *new std::vector<std::unique_ptr<KxDbDwgUndoFiler>>;
    return filers;
}

}  // namespace

KxDbDwgUndoFiler* kxdbTakeUndoFiler(int32_t kind) {
    if (idleFilers().empty()) return new KxDbDwgUndoFiler(kind);

    KxDbDwgUndoFiler* filer = idleFilers().back().release();
    idleFilers().pop_back();
    filer->reuse(kind);
    return filer;
}

void kxdbReleaseUndoFiler(KxDbDwgUndoFiler* filer) {
    std::unique_ptr<KxDbDwgUndoFiler> owned(filer);
    // With four idle filers already there, owned deletes this one on return.
    if (owned && idleFilers().size() < kPoolSize) idleFilers().push_back(std::move(owned));
}

void kxdbFreeUndoFilers() {
    // Done first, so that a filer released by this reset is in the idle list when that is cleared.
    kxdbPendingUndo() = {};
    idleFilers().clear();
}

KxDbPendingUndo& kxdbPendingUndo() {
    static KxDbPendingUndo& pending = *new KxDbPendingUndo;
    return pending;
}

KxDbUndoLog::KxDbUndoLog(KxDbStub* stub) : m_filer(kxdbTakeUndoFiler(KxDb::kUndoWholeState)) {
    m_filer->setStub(stub);
}

KxDbUndoLog::~KxDbUndoLog() {
    // The filer may serve another log next, so no marks may stay in it.
    m_filer->marks().clear();
    kxdbReleaseUndoFiler(m_filer);
}

KxDbDwgUndoFiler* KxDbUndoLog::beginRecord(KxRxClass* recordClass, int16_t opcode) {
    // Noted before the class and opcode are written, so popRecord puts the filer back at the
    // class. With records begun at 0 and 40, it goes to 40 first and then to 0.
    m_recordStarts.push_back(m_filer->tell());
    m_filer->setRecordKind(opcode);
    m_filer->writeAddress(recordClass);
    m_filer->writeInt16(opcode);
    return m_filer;
}

bool KxDbUndoLog::popRecord() {
    if (m_recordStarts.empty()) return false;
    m_filer->seek(m_recordStarts.back(), KxDb::kSeekStart);
    m_recordStarts.pop_back();
    return true;
}

void KxDbUndoLog::commit() {
    if (!m_recordStarts.empty()) kxdbRequire("dbobji", m_filer->passContentsOn());
    m_recordStarts.clear();
}

void KxDbUndoLog::pushMark() {
    m_filer->marks().push_back(static_cast<int32_t>(m_filer->tell()));
}

void KxDbUndoLog::popMark() {
    if (!m_filer->marks().empty()) m_filer->marks().pop_back();
}
