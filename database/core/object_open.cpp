// The rules by which an object is opened, closed and erased.

#include "database/core/database_impl.h"
#include "database/core/entity_impl.h"
#include "database/core/fatal.h"
#include "database/core/object_extras.h"
#include "database/core/transaction_manager.h"

namespace {

constexpr char kModule[] = "dbobji";

/// Keeps an object in memory for a scope, unless somebody else does so already.
class Pin {
public:
    // A null m_stub records that the pin belongs to somebody else, which the destructor must then
    // leave in place.
    explicit Pin(KxDbStub* stub) : m_stub(stub->has(KxDbStub::kPinned) ? nullptr : stub) {
        if (m_stub) m_stub->pinObject();
    }
    Pin(const Pin&) = delete;
    Pin& operator=(const Pin&) = delete;
    ~Pin() {
        if (m_stub) m_stub->unpinObject();
    }

private:
    KxDbStub* m_stub;
};

}  // namespace

// Also true of an object that is not open at all, since only the four other states are tested.
// openForRead relies on this to admit the first reader.
bool KxDbImpObject::isOpenForReadOnly() const {
    return !hasState(kNotifying | kOpenForNotify | kOpenForUndo | kOpenForWrite);
}

// erase flips kEraseToggled, so erasing and unerasing within one write open cancel out and this
// returns false.
bool KxDbImpObject::isEraseToggledByWriter() const {
    return hasState(kOpenForWrite) && !hasState(kNotifying) && hasState(kEraseToggled);
}

bool KxDbImpObject::isUndoingInTransaction() const {
    return hasState(kOpenForUndo) && kxdbIsTransactionActive();
}

bool KxDbImpObject::areNotificationsHeld() const {
    const KxDbImpDatabase* owner = databaseImp();
    return owner && owner->areReactorsDisabled();
}

// The open state is compared as a whole: a writer that also has readers, or a notify open on top
// of a read, gives false.
bool KxDbImpObject::isReallyClosing() const {
    if (!m_stub) return false;
    if (openState() == kOpenForRead) return m_stub->readers() == 1;
    return openState() == kOpenForNotify || openState() == kOpenForWrite;
}

// The count lives in the stub, the state bits in the object. At the maximum neither is changed, so
// a refused reader has nothing to give back.
Ozra::ErrorStatus KxDbImpObject::addReader(uint32_t bits) {
    if (m_stub->readers() == KxDbStub::kMaxReaders) return Ozra::eAtMaxReaders;
    m_stub->setReaders(m_stub->readers() + 1);
    setState(bits);
    return Ozra::eOk;
}

// The bits belong to all readers together and go with the last one: with two readers the first
// call leaves them, the second takes the count to 0 and clears them. A count of 0 stays 0.
void KxDbImpObject::removeReader(uint32_t bitsOfLastReader) {
    if (m_stub->readers() > 0) m_stub->setReaders(m_stub->readers() - 1);
    if (m_stub->readers() == 0) clearState(bitsOfLastReader);
}

Ozra::ErrorStatus KxDbImpObject::open(KxDb::OpenMode mode, bool openErased, bool nested) {
    if (!m_stub) return Ozra::eNoDatabase;
    if (!openErased && isErased()) return Ozra::eWasErased;

    // Taken before anything changes, so that a refusal by subOpen can put back both the state bits
    // and the reader count.
    const uint32_t stateBefore = openState();
    const uint8_t readersBefore = m_stub->readers();
    Ozra::ErrorStatus status = mode == KxDb::kForRead ? openForRead() : openForWriteOrNotify(mode);
    if (status != Ozra::eOk) return status;

    const bool wasNested = hasState(kInNestedOpen);
    if (nested) setState(kInNestedOpen);
    status = m_object->subOpen(mode);
    // Restores the outer value instead of clearing it, because this open may itself run inside a
    // nested one.
    setState(kInNestedOpen, wasNested);

    if (status != Ozra::eOk) {
        setOpenState(stateBefore);
        m_stub->setReaders(readersBefore);
    }
    return status;
}

// The order of the tests matters. A notify open refuses readers, while an object that is notifying
// its reactors admits them even though it is open for write, so that reactors can look at it.
// Beyond that, only a transaction-resident object lets a reader join a writer.
Ozra::ErrorStatus KxDbImpObject::openForRead() {
    if (!m_stub) return Ozra::eNoDatabase;
    if (isOpenForReadOnly()) return addReader(kOpenForRead);
    if (hasState(kOpenForNotify)) return Ozra::eWasOpenForNotify;
    if (hasState(kNotifying)) return addReader(kOpenForRead);
    if (!hasState(kTransactionResident)) {
        return hasState(kOpenForUndo) ? Ozra::eWasOpenForUndo : Ozra::eWasOpenForWrite;
    }

    // The first reader to join a transaction's writer decides whether the reads are marked as
    // counted, and later ones follow the mark. With a reader already there and no mark, a further
    // reader adds only kOpenForRead.
    const bool countsForTransaction = hasState(kTransactionRead) && hasState(kOpenForWrite) &&
                                      (m_stub->readers() == 0 || hasState(kTransactionReadCounted));
    return addReader(countsForTransaction ? kOpenForRead | kTransactionReadCounted : kOpenForRead);
}

// Opens an entity for read without calling subOpen. False means that nothing was changed, also
// when the reader count is at its maximum.
bool KxDbImpObject::takeReadInPlace() {
    // What makes an open or a close do more than count a reader, or refuse.
    constexpr uint32_t kWholeRoadStates = kNewObject | kCancelling | kInNestedOpen | kIdsInFlux;
    if (!m_stub || isErased() || !isEntity() || hasState(kWholeRoadStates)) return false;
    // Only a closed object or one open purely for read qualifies; any further state bit needs the
    // rules of openForRead.
    const uint32_t state = openState();
    if (state != 0 && state != kOpenForRead) return false;
    return addReader(kOpenForRead) == Ozra::eOk;
}

// Counterpart of takeReadInPlace, which closes without calling subClose. All refusals come before
// the first change, so after false the object can still be closed in the ordinary way.
bool KxDbImpObject::endReadInPlace() {
    if (!m_stub || openState() != kOpenForRead) return false;
    // Nothing here changes the forwarding, so the stub at the end of the chain is found once.
    KxDbStub* target = m_stub->last();
    const uint8_t readers = target->readers();
    if (readers == 0 || hasState(kIdsInFlux)) return false;
    target->setReaders(readers - 1);
    if (readers == 1) clearState(kOpenState);
    // Without optional storage there is no extended data to tidy away.
    if (hasExtras()) {
        tidyExtendedData();
    } else {
        target->setOwn(KxDbStub::kHasXData, false);
    }
    return true;
}

Ozra::ErrorStatus KxDbImpObject::openForWriteOrNotify(KxDb::OpenMode mode) {
    if (hasState(kOpenForNotify)) return Ozra::eWasOpenForNotify;
    if (hasState(kNotifying)) return Ozra::eWasNotifying;
    // A notify open looks neither at readers nor at a writer and may therefore exist beside them.
    if (mode == KxDb::kForNotify) {
        setState(kOpenForNotify);
        return Ozra::eOk;
    }
    // What a writer changes, the extents that a read kept cannot know.
    if (KxDbImpDatabase* owner = databaseImp()) owner->keptExtents().drop();

    if (hasState(kTransactionResident)) {
        const bool undoing = isUndoingInTransaction();
        // During undo, an object that is already open for write keeps its mark as it is.
        // closeInTransaction uses kWrittenInTransaction to tell whether the write open has to end
        // with the undo.
        if (!undoing || !hasState(kOpenForWrite)) setState(kWrittenInTransaction);
        setState(kOpenForWrite);
        // closeInTransaction pops this mark. Undoing pushes none, as it must not record itself as
        // a new step.
        if (!undoing) makeUndoLog().pushMark();
        return Ozra::eOk;
    }

    if (hasState(kOpenForRead)) return Ozra::eWasOpenForRead;
    if (hasState(kOpenForUndo)) return Ozra::eWasOpenForUndo;
    if (hasState(kOpenForWrite)) return Ozra::eWasOpenForWrite;
    // The known conflicts have been answered with an error above. Any other open state breaks the
    // rules of this class and ends in a fatal error.
    if (isOpen()) kxdbFatal(kModule, Ozra::eUnexpectedOpenState);
    setState(kOpenForWrite);
    return Ozra::eOk;
}

// Ends one read without subClose, except for a new object outside a transaction, which takes the
// full close. An object that is open for notify but not notifying has admitted no reader, so
// nothing is given back.
Ozra::ErrorStatus KxDbImpObject::closeForRead() {
    if (!m_stub) return Ozra::eNoDatabase;

    if (hasState(kOpenForNotify | kNotifying)) {
        if (hasState(kNotifying)) removeReader(kOpenForRead);
    } else if (isOpenForReadOnly()) {
        removeReader(kOpenState);
    } else if (hasState(kTransactionResident)) {
        dropTransactionRead();
    } else if (hasState(kNewObject)) {
        return close();
    }
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpObject::close() {
    if (!isOpen()) return Ozra::eOk;
    if (!m_stub) return Ozra::eNoDatabase;

    // While ids are in flux the class is not asked, and the close cannot be refused.
    Ozra::ErrorStatus status = hasState(kIdsInFlux) ? Ozra::eOk : m_object->subClose();
    // An erased object is closed even if subClose fails. The failure is still returned in the end,
    // unless the object was open for notify or notifying.
    if (status != Ozra::eOk && !isErased()) return status;

    bool endedWrite = false;
    if (isOpenForReadOnly()) {
        removeReader(kOpenState);
    } else if (hasState(kOpenForNotify | kNotifying)) {
        closeNotifyOpen();
        status = Ozra::eOk;
    } else {
        if (hasState(kNewObject)) m_stub->markChanged();
        endedWrite = !hasState(kTransactionResident);
        if (endedWrite) {
            closeWriteOpen();
        } else {
            closeInTransaction();
        }
    }
    // The transaction still holds the object, so neither the extended data is tidied nor
    // objectClosed sent.
    if (hasState(kTransactionResident)) return status;

    tidyExtendedData();
    // Reactors hear of a close only when a write open ended and nothing keeps the object open.
    if (endedWrite && !isOpen()) notifyClosed();
    return status;
}

// A reader admitted during notification is given back first; the notify open itself was never
// counted.
void KxDbImpObject::closeNotifyOpen() {
    if (hasState(kNotifying) && m_stub->readers() > 0) removeReader(kOpenForRead);
    clearState(kOpenForNotify);
}

void KxDbImpObject::closeWriteOpen() {
    if (hasState(kOpenForUndo)) {
        notifyReactors([&](KxDbObjectReactor& reactor) { reactor.modifyUndone(m_object); });
    }
    // The undo record is completed before reactors hear of the modifications, after modifyUndone
    // has been sent.
    finishUndoRecord();

    // Those who are told of the changes find the object open for read.
    const uint32_t stateOnEntry = openState();
    // The reader added below is only borrowed. A writer without readers shows a count of 1 during
    // the notifications and 0 again afterwards, whatever the reactors did in between.
    const uint8_t readersOnEntry = m_stub->readers();
    clearState(kOpenForWrite);
    if (!hasState(kOpenForRead)) addReader(kOpenForRead);
    // Held notifications silence the reactors and the propagation alike, whereas cancelling
    // silences only the reactors.
    if (!areNotificationsHeld()) {
        if (!hasState(kCancelling)) notifyModifications();
        m_object->xmitPropagateModify();
    }
    m_stub->setReaders(readersOnEntry);
    // Brings kOpenForWrite back, which clearOpenState needs: without it, the object would look
    // open for read and lose a single reader instead of being closed altogether.
    setOpenState(stateOnEntry);

    clearState(kWholeUndoStarted | kPartialUndoStarted | kModificationMarks);
    // An object whose ids are in flux stays new, so that its next close marks the stub as changed
    // again.
    if (!hasState(kIdsInFlux)) clearState(kNewObject);
    clearOpenState();
}

// Ends one level of use, not the transaction's hold. After an ordinary write only the undo mark
// and kWrittenInTransaction go, while kOpenForWrite stays. Ending an undo also ends the write open
// if kWrittenInTransaction is set. Everything else counts as a read.
void KxDbImpObject::closeInTransaction() {
    if (hasState(kWrittenInTransaction) && hasState(kOpenForWrite) && !isUndoingInTransaction()) {
        makeUndoLog().popMark();
        clearState(kWrittenInTransaction);
    } else if (hasState(kOpenForUndo)) {
        clearState(kOpenForUndo);
        if (hasState(kWrittenInTransaction)) clearState(kOpenForWrite | kWrittenInTransaction);
    } else {
        dropTransactionRead();
    }
}

// Gives back one read. Reads marked as counted go first; kTransactionRead itself is touched only
// when that mark is absent, and while a writer still has readers it goes with the last of them.
void KxDbImpObject::dropTransactionRead() {
    if (!hasState(kTransactionRead)) {
        if (hasState(kOpenForRead)) removeReader(kTransactionReadCounted);
    } else if (hasState(kTransactionReadCounted)) {
        removeReader(kTransactionReadCounted);
    } else if (hasState(kOpenForWrite) && m_stub->readers() > 0) {
        removeReader(kTransactionRead);
    } else {
        clearState(kTransactionRead);
    }
}

// Does nothing for a transaction-resident object. Otherwise one reader is removed from a read
// open, whereas a write open is ended completely, with the count forced to 0.
void KxDbImpObject::clearOpenState() {
    if (hasState(kTransactionResident)) return;

    clearState(kWrittenInTransaction | kTransactionReadCounted);
    if (isOpenForReadOnly()) {
        removeReader(kOpenState);
    } else if (hasState(kOpenForNotify)) {
        clearState(kOpenForNotify);
    } else {
        clearState(kOpenState);
        m_stub->setReaders(0);
    }
}

// One close can send all three kinds of news, in the order extended data, erasure, modification.
// notifyReactors looks the list up anew each time, so a list that vanished during one walk does
// not harm the next.
void KxDbImpObject::notifyModifications() {
    if (!reactorList() || !hasState(kXDataModified | kEraseToggled | kModified)) return;

    // A reactor may remove and delete itself, so each kind of news is a walk of its own.
    if (hasState(kXDataModified)) {
        notifyReactors([&](KxDbObjectReactor& reactor) { reactor.modifiedXData(m_object); });
    }
    if (hasState(kEraseToggled)) {
        notifyReactors([&](KxDbObjectReactor& reactor) { reactor.erased(m_object, isErased()); });
    }
    if (hasState(kModified)) {
        notifyReactors([&](KxDbObjectReactor& reactor) { reactor.modified(m_object); });
    }
}

void KxDbImpObject::notifyClosed() {
    if (!reactorList() || areNotificationsHeld()) return;
    // The object is closed by now, so the reactors get its id only. The pin keeps the object, and
    // with it the list being walked, in memory until all have been told.
    const Pin pin(m_stub);
    notifyReactors([&](KxDbObjectReactor& reactor) { reactor.objectClosed(objectId()); });
}

Ozra::ErrorStatus KxDbImpObject::cancel() {
    if (!m_stub) return Ozra::eNoDatabase;
    // The class may refuse the cancel, and is asked before any state changes.
    const Ozra::ErrorStatus status = m_object->subCancel();
    if (status != Ozra::eOk) return status;

    if (hasState(kOpenForNotify)) {
        clearState(kOpenForNotify);
        return Ozra::eOk;
    }
    if (hasState(kNotifying)) return Ozra::eCloseWasNotifying;
    if (hasState(kOpenForUndo)) kxdbFatal(kModule);

    if (hasState(kOpenForWrite)) {
        // Reactors are told while the changes are still in place; only then are they rolled back.
        notifyReactors([&](KxDbObjectReactor& reactor) { reactor.cancelled(m_object); });
        rollBack();
        clearOpenState();
        // A new object has no earlier state to return to, so it is separated from its stub.
        if (hasState(kNewObject)) unbindStub();
    } else if (hasState(kOpenForRead) && !hasState(kTransactionResident)) {
        removeReader(kOpenState);
    }
    clearState(kModificationMarks);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpObject::upgradeOpen(bool nested) {
    if (hasState(kNotifying)) return Ozra::eWasNotifying;

    const bool inTransaction = hasState(kTransactionResident);
    // The transaction already has the object open for write, so no second write open and no
    // further undo mark are needed. The caller's read is simply traded for the write.
    if (inTransaction && hasState(kOpenForWrite | kOpenForUndo)) {
        if (!isUndoingInTransaction()) setState(kWrittenInTransaction);
        if (hasState(kOpenForRead)) removeReader(kTransactionReadCounted);
        return Ozra::eOk;
    }
    if (hasState(kOpenForUndo)) return Ozra::eWasOpenForUndo;
    if (hasState(kOpenForWrite)) return Ozra::eWasOpenForWrite;
    if (!hasState(kOpenForRead)) return Ozra::eUnexpectedOpenState;
    // A transaction may write beside several readers. Outside one, the caller has to be the only
    // reader.
    if (m_stub->readers() > 1 && !inTransaction) return Ozra::eHadMultipleReaders;

    // Between giving up the read and getting the write nobody holds the object open, so the pin
    // has to keep it in memory.
    const Pin pin(m_stub);
    if (inTransaction) return open(KxDb::kForWrite, true, nested);

    // openForWriteOrNotify refuses an object that is open for read. The reader therefore goes
    // first and is taken back if the write open fails.
    removeReader(kOpenForRead);
    const Ozra::ErrorStatus status = open(KxDb::kForWrite, true, nested);
    if (status != Ozra::eOk) addReader(kOpenForRead);
    return status;
}

Ozra::ErrorStatus KxDbImpObject::downgradeOpen() {
    if (!hasState(kOpenForWrite | kOpenForUndo)) return Ozra::eWasNotOpenForWrite;
    if (!m_stub) return Ozra::eNoDatabase;

    const Pin pin(m_stub);
    const Ozra::ErrorStatus status = close();
    // Erased objects are admitted, because the write that was just closed may have erased this
    // one.
    return status == Ozra::eOk ? open(KxDb::kForRead, true) : status;
}

// True if a new object is open for write alone and has no reactor list. Even an empty list counts
// as watched.
bool KxDbImpObject::isNewObjectUnwatched() const {
    constexpr uint32_t kHeardStates = kOpenForRead | kOpenForNotify | kNotifying | kOpenForUndo |
                                      kTransactionResident | kTransactionRead |
                                      kTransactionReadCounted | kIdsInFlux | kCancelling;
    if (!m_stub || !hasState(kOpenForWrite) || !hasState(kNewObject)) return false;
    return !hasState(kHeardStates) && !reactorList();
}

// An object without a database has nobody else to hear of it.
bool KxDbImpObject::isDowngradeUnheard() const {
    if (!isNewObjectUnwatched()) return false;
    const KxDbImpDatabase* owner = databaseImp();
    return !owner || !owner->isHeard();
}

Ozra::ErrorStatus KxDbImpObject::downgradeNewObjectUnheard() {
    return isDowngradeUnheard() ? downgradeUnheard() : downgradeOpen();
}

// Takes the database from the caller instead of looking it up; the conditions are the same.
Ozra::ErrorStatus KxDbImpObject::downgradeNewObjectUnheard(const KxDbImpDatabase& database) {
    const bool isUnheard = isNewObjectUnwatched() && !database.isHeard();
    return isUnheard ? downgradeUnheard() : downgradeOpen();
}

// Leaves the marks and states that downgradeOpen would leave, but calls neither subClose nor
// subOpen and tells no reactor. Callers must have checked isNewObjectUnwatched and that the
// database is not heard.
Ozra::ErrorStatus KxDbImpObject::downgradeUnheard() {
    if (!hasExtras()) return downgradeUnheardWithoutExtras();
    m_stub->markChanged();
    finishUndoRecord();
    clearState(kWholeUndoStarted | kPartialUndoStarted | kModificationMarks | kNewObject);
    clearOpenState();
    tidyExtendedData();
    // This comes last because clearOpenState sets the reader count to 0.
    return addReader(kOpenForRead);
}

/// downgradeUnheard of an object that keeps no optional storage, so no undo record or extended
/// data: the same marks and states, with the stub's forwarding chain walked once. The object is
/// new and open for write alone (isNewObjectUnwatched), so its stub has no reader.
Ozra::ErrorStatus KxDbImpObject::downgradeUnheardWithoutExtras() {
    KxDbStub* target = m_stub->last();
    target->markChanged();
    clearState(kWholeUndoStarted | kPartialUndoStarted | kModificationMarks | kNewObject |
               kWrittenInTransaction | kTransactionReadCounted | kOpenState);
    target->setOwn(KxDbStub::kHasXData, false);
    target->setReaders(1);
    setState(kOpenForRead);
    return Ozra::eOk;
}

// On success the object is open for notify and for write. Callers pass wasWritable on to
// downgradeToNotify, so that a writer who was there before keeps the write open.
Ozra::ErrorStatus KxDbImpObject::upgradeFromNotify(bool& wasWritable) {
    if (hasState(kNotifying)) return Ozra::eWasNotifying;
    if (!hasState(kOpenForNotify) || hasState(kOpenForUndo)) return Ozra::eNotApplicable;
    wasWritable = hasState(kOpenForWrite);
    if (wasWritable) return Ozra::eOk;

    const uint32_t stateBefore = openState();
    const uint8_t readersBefore = m_stub->readers();
    // Poses as an object with a single reader, since upgradeOpen demands a read open and refuses
    // several readers. With three readers under a notify open, upgradeOpen sees one, and all three
    // are back afterwards.
    setOpenState(kOpenForRead);
    m_stub->setReaders(1);
    const Ozra::ErrorStatus status = upgradeOpen();
    setOpenState(status == Ozra::eOk ? stateBefore | kOpenForWrite : stateBefore);
    m_stub->setReaders(readersBefore);
    return status;
}

Ozra::ErrorStatus KxDbImpObject::downgradeToNotify(bool wasWritable) {
    assertWriteEnabled(false, false);
    if (wasWritable) return Ozra::eOk;
    if (!m_stub) return Ozra::eNoDatabase;

    const uint32_t stateBefore = openState();
    const uint8_t readersBefore = m_stub->readers();
    // Poses as a sole writer so that the full close runs and reports the changes. With
    // kOpenForNotify still set, close would only end the notify open.
    setOpenState(kOpenForWrite);
    m_stub->setReaders(0);
    const Ozra::ErrorStatus status = downgradeOpen();
    // The saved state comes back without the write bit, or with it if the downgrade failed.
    setOpenState(status == Ozra::eOk ? stateBefore & ~kOpenForWrite : stateBefore);
    m_stub->setReaders(readersBefore);
    return status;
}

// Erases or unerases. Asking for the state the object already has succeeds without calling
// subErase.
Ozra::ErrorStatus KxDbImpObject::erase(bool erasing) {
    assertWriteEnabled(false, false);
    if (!m_stub) return Ozra::eNoDatabase;
    if (isErased() == erasing) return Ozra::eOk;

    const Ozra::ErrorStatus status = m_object->subErase(erasing);
    // A proxy may forbid the change to ordinary callers, but undo has to restore the earlier state
    // regardless.
    const bool undoOverrules = status == Ozra::eForbiddenByProxy && hasState(kOpenForUndo);
    if (status != Ozra::eOk && !undoOverrules) return status;

    if (isEntity()) setState(kGraphicsModified);
    // The undo operation names the reverse step, and it is recorded before the stub's erased flag
    // changes.
    assertWriteEnabled(false, true, erasing ? KxDb::kUndoUnerase : KxDb::kUndoErase);
    setState(kEraseToggled, !hasState(kEraseToggled));
    m_stub->set(KxDbStub::kErased, erasing);
    return Ozra::eOk;
}
