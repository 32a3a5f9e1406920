#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class KxDbDwgUndoFiler;
class KxDbStub;
class KxRxClass;

/// An empty filer from a small pool. Give it back with kxdbReleaseUndoFiler.
KxDbDwgUndoFiler* kxdbTakeUndoFiler(int32_t kind);
void kxdbReleaseUndoFiler(KxDbDwgUndoFiler* filer);
void kxdbFreeUndoFilers();

/// The undo records of one write open. A record is a class, an opcode, and data that the class
/// understands.
class KxDbUndoLog {
public:
    explicit KxDbUndoLog(KxDbStub* stub);
    KxDbUndoLog(const KxDbUndoLog&) = delete;
    KxDbUndoLog& operator=(const KxDbUndoLog&) = delete;
    ~KxDbUndoLog();

    KxDbDwgUndoFiler* filer() const { return m_filer; }

    /// The caller writes the record's data to the filer.
    KxDbDwgUndoFiler* beginRecord(KxRxClass* recordClass, int16_t opcode);
    /// Takes off the newest record, and leaves the filer at its start. False when there is none.
    bool popRecord();
    /// Hands the records to the host, and forgets them.
    void commit();

    /// A transaction notes how far the log had come at each of its write opens.
    void pushMark();
    void popMark();

private:
    KxDbDwgUndoFiler* m_filer;
    std::vector<int64_t> m_recordStarts;
};

/// One object whose records go to the library's log instead of its own, so that they outlast its
/// write opens. Whoever sets the stub clears both members again.
struct KxDbPendingUndo {
    KxDbStub* stub = nullptr;
    std::unique_ptr<KxDbUndoLog> log;
};

KxDbPendingUndo& kxdbPendingUndo();
