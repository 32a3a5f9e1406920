/*
 * Holds an undo record in memory through the copy filer, and can hand it to the host's stream as
 * stub, mark byte, length and contents, in that order.
 */
#include "database/core/filers/undo_filer.h"

#include "database/core/database_impl.h"
#include "database/runtime/host_hooks.h"

KXRX_DEFINE_CLASS(KxDbDwgUndoFiler, KxDbDwgCopyFiler);

namespace {

/// Asks the host for the stream of object records.
constexpr int kUndoStreamCode = -8190;
constexpr uint8_t kRecordMark = 1;

}  // namespace

Ozra::ErrorStatus KxDbDwgUndoFiler::readBChunk(kds_binary* chunk) {
    if (KxDbDwgCopyFiler::readBChunk(chunk) != Ozra::eOk) setFilerStatus(Ozra::eFilerError);
    // Answers the filer's status, so an earlier failure still shows after a chunk that was read
    // well.
    return filerStatus();
}

void KxDbDwgUndoFiler::reuse(int32_t owner) {
    reset();
    m_owner = owner;
    m_recordKind = 0;
    m_marks.clear();
}

Ozra::ErrorStatus KxDbDwgUndoFiler::passContentsOn() {
    if (!isOk()) return filerStatus();
    const KxDbDatabase* database = KxDbObjectId(m_stub).database();
    KxDbDwgFiler* stream = kxdbHostUndoObject(kUndoStreamCode, kxdbIsCurrentDrawing(database));
    if (!stream) return Ozra::eOk;

    // The position serves as the length, so the filer must stand at the end of the record.
    const auto length = static_cast<uint32_t>(tell());
    stream->writeBytes(&m_stub, sizeof m_stub);
    stream->writeBytes(&kRecordMark, sizeof kRecordMark);
    stream->writeBytes(&length, sizeof length);
    if (stream->writeBytes(data(), length) != Ozra::eOk) return fail(Ozra::eFilerError);
    kxdbUndoRecordHook(stream);
    // Rewinds once the contents are written, so the next record starts over the old one.
    return seek(0, KxDb::kSeekStart);
}
