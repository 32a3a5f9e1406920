#pragma once

#include <cstdint>
#include <vector>

#include "database/core/filers/copy_filer.h"

/// Takes what an object that is open for write records for a partial undo.
class KxDbDwgUndoFiler : public KxDbDwgCopyFiler {
public:
    KXRX_DECLARE_CLASS(KxDbDwgUndoFiler);

    explicit KxDbDwgUndoFiler(int32_t owner = 0) : m_owner(owner) {}

    KxDb::FilerType filerType() const override { return KxDb::kFilerUndo; }
    Ozra::ErrorStatus readBChunk(kds_binary* chunk) override;

    /// Empties a pooled filer for a new owner.
    void reuse(int32_t owner);

    int32_t owner() const { return m_owner; }

    int32_t recordKind() const { return m_recordKind; }
    void setRecordKind(int32_t kind) { m_recordKind = kind; }

    /// The object being recorded.
    KxDbStub* stub() const { return m_stub; }
    void setStub(KxDbStub* stub) { m_stub = stub; }

    /// Numbers that the recording object keeps beside the record.
    std::vector<int32_t>& marks() { return m_marks; }

    /// Writes the record to the host's undo stream and starts afresh. Without such a stream the
    /// record stays where it is.
    Ozra::ErrorStatus passContentsOn();

private:
    int32_t m_owner;
    int32_t m_recordKind = 0;
    KxDbStub* m_stub = nullptr;
    std::vector<int32_t> m_marks;
};
