// An object's reactors.

#include "database/core/object_extras.h"
#include "database/include/dwg_filer.h"

// Null if there is no optional storage or no list in it, so callers test a single pointer.
KxDbReactorList* KxDbImpObject::reactorList() const {
    const Extras* storage = extras();
    return storage ? storage->reactors.get() : nullptr;
}

// Creates the list on first use and does not look for duplicates. An entry is either a reactor's
// address or an encoded persistent id, and both share one list.
void KxDbImpObject::addReactorEntry(void* entry) {
    if (!reactorList()) makeExtras().reactors = std::make_unique<KxDbReactorList>();
    reactorList()->add(entry);
    if (!m_stub) return;
    m_stub->set(KxDbStub::kHasReactors);
    m_stub->clear(KxDbStub::kFileState);
}

// An unknown entry returns false and leaves the stub's flags untouched.
bool KxDbImpObject::removeReactorEntry(void* entry) {
    if (!reactorList() || !reactorList()->remove(entry)) return false;
    if (m_stub) m_stub->clear(KxDbStub::kFileState);
    updateReactorFlag();
    return true;
}

// An empty list may stay allocated, but it does not count as having reactors.
void KxDbImpObject::updateReactorFlag() {
    if (m_stub) m_stub->set(KxDbStub::kHasReactors, reactorList() && !reactorList()->isEmpty());
}

void KxDbImpObject::addReactor(KxDbObjectReactor* reactor) {
    assertNotifyEnabled();
    if (reactor) addReactorEntry(reactor);
}

void KxDbImpObject::removeReactor(KxDbObjectReactor* reactor) {
    assertNotifyEnabled();
    removeReactorEntry(reactor);
}

// A null id or a reactor already listed succeeds without needing write access. The undo record
// names the removal and is started before the list changes.
Ozra::ErrorStatus KxDbImpObject::addPersistentReactor(KxDbObjectId reactorId) {
    void* entry = KxDbReactorList::persistentEntry(reactorId);
    if (!reactorId || (reactorList() && reactorList()->contains(entry))) return Ozra::eOk;

    assertWriteEnabled(false, false);
    if (auto* undo = beginPartialUndo(KxDbObject::desc(), KxDb::kUndoRemovePersistentReactor)) {
        undo->writeHardPointer(reactorId);
    }
    addReactorEntry(entry);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpObject::removePersistentReactor(KxDbObjectId reactorId) {
    if (!reactorList()) return Ozra::eNullIterator;
    if (hasState(kNotifying)) return Ozra::eWasNotifying;

    assertWriteEnabled(false, false);
    // An unknown reactor succeeds without an undo record, which would otherwise add a reactor that
    // was never there.
    if (!removeReactorEntry(findPersistentEntry(reactorId))) return Ozra::eOk;
    if (auto* undo = beginPartialUndo(KxDbObject::desc(), KxDb::kUndoAddPersistentReactor)) {
        undo->writeHardPointer(reactorId);
    }
    return Ozra::eOk;
}

// Unlike addPersistentReactor, this asserts no write access, files no undo and does not test for
// duplicates.
void KxDbImpObject::attachPersistentReactor(KxDbObjectId reactorId) {
    addReactorEntry(KxDbReactorList::persistentEntry(reactorId));
}

Ozra::ErrorStatus KxDbImpObject::dropPersistentReactor(KxDbObjectId reactorId) {
    if (!reactorList()) return Ozra::eNullIterator;
    removeReactorEntry(findPersistentEntry(reactorId));
    return Ozra::eOk;
}

// Callers must have made sure that the list exists. The cheap exact match is tried before the
// entries are compared one by one.
void* KxDbImpObject::findPersistentEntry(KxDbObjectId reactorId) const {
    void* exact = KxDbReactorList::persistentEntry(reactorId);
    if (!reactorId || reactorList()->contains(exact)) return exact;

    // The list may know the reactor by an id that has been forwarded since.
    for (void* entry : reactorList()->entries()) {
        if (kxdbPersistentReactorObjectId(entry).isSameObjectAs(reactorId)) return entry;
    }
    return nullptr;
}

// Entries that are plain reactor addresses yield a null id and are left out.
KxDbObjectIdArray KxDbImpObject::persistentReactors() const {
    KxDbObjectIdArray ids;
    if (!reactorList()) return ids;
    for (const void* entry : reactorList()->entries()) {
        if (const KxDbObjectId id = kxdbPersistentReactorObjectId(entry)) ids.append(id);
    }
    return ids;
}

void KxDbImpObject::removePersistentReactors() {
    if (!reactorList()) return;
    reactorList()->removePersistentEntries();
    if (reactorList()->isEmpty()) deleteReactorList();
}

// Requires the optional storage to exist. That storage may be freed here, so the flag is worked
// out afresh from reactorList.
void KxDbImpObject::deleteReactorList() {
    extras()->reactors.reset();
    releaseEmptyExtras();
    updateReactorFlag();
}

void KxDbImpObject::exchangeReactors(KxDbImpObject& other) {
    if (!reactorList() && !other.reactorList()) return;
    // Both objects need storage for the swap, even if one had no reactors. Whichever ends up
    // without content gives it back below.
    makeExtras().reactors.swap(other.makeExtras().reactors);
    for (KxDbImpObject* object : {this, &other}) {
        object->releaseEmptyExtras();
        object->updateReactorFlag();
    }
}

// While kNotifying is set, reactors can open the object for read but not for write. The previous
// value is restored, so an inner walk does not end the state of an outer one.
void KxDbImpObject::notifyReactors(const std::function<void(KxDbObjectReactor&)>& notification) {
    if (!reactorList()) return;

    const bool wasNotifying = hasState(kNotifying);
    setState(kNotifying);
    reactorList()->notify(notification);
    setState(kNotifying, wasNotifying);
}

void KxDbImpObject::notifyCopied(const KxDbObject* copy) {
    notifyReactors([&](KxDbObjectReactor& reactor) { reactor.copied(m_object, copy); });
}

// Once the walk here has returned, kNotifying can only come from an outer walk. kNewObject is
// cleared even if there is no reactor to tell.
void KxDbImpObject::notifyGoodbye() {
    if (reactorList() && !reactorList()->isEmpty()) {
        notifyReactors([&](KxDbObjectReactor& reactor) { reactor.goodbye(m_object); });
        // A walk further up the stack still needs the list.
        if (!hasState(kNotifying)) deleteReactorList();
    }
    clearState(kNewObject);
}
