// The public half of an object. The work is done in KxDbImpObject.

#include "database/include/object.h"

#include <new>

#include "database/core/class_numbers.h"
#include "database/core/object_impl.h"
#include "database/core/reactor_list.h"
#include "database/core/small_object_pool.h"
#include "database/include/memory.h"

KXRX_DEFINE_CLASS(KxDbObject, KxRxObject);

// Ties the two halves together: the object points to its internals and they point back through
// m_object, which cloning uses to reach the public object. Null internals leave the object without
// any, and then no back pointer is set.
KxDbObject* kxdbAttachSystemInternals(KxDbObject* object, KxDbSystemInternals* internals) {
    object->m_internals = internals;
    if (internals) object->imp()->m_object = object;
    return object;
}

KxDbObject::KxDbObject() : KxDbObject(KxDbServices::newImp<KxDbImpObject>()) {}

// Takes over internals that the caller has made. The default constructor comes through here too,
// with a plain KxDbImpObject.
KxDbObject::KxDbObject(KxDbSystemInternals* internals) {
    kxdbAttachSystemInternals(this, internals);
}

KxDbObject::~KxDbObject() {
    // The object owns its internals, so they must not be shared with another object or deleted
    // elsewhere. Null is fine here.
    delete m_internals;
}

void* KxDbObject::operator new(size_t size) {
    void* memory = kxdbAllocateObject(size);
    // The allocator reports failure with null, but an operator new that may throw must not return
    // null: the constructor would then run on a null address.
    if (!memory) throw std::bad_alloc();
    return memory;
}

// The size has to be the one that was allocated, since it is handed on to kxdbFreeObject() with
// the block.
void KxDbObject::operator delete(void* memory, size_t size) {
    kxdbFreeObject(memory, size);
}

// Chosen by the language for types aligned more strictly than the default. These bypass
// kxdbAllocateObject(), so the matching operator delete below must bypass kxdbFreeObject() as
// well. The global operator throws by itself, so no null test is needed.
void* KxDbObject::operator new(size_t size, std::align_val_t alignment) {
    return ::operator new(size, alignment);
}

void KxDbObject::operator delete(void* memory, size_t size, std::align_val_t alignment) {
    // The size is only a hint, and not every compiler declares the sized form by default.
    static_cast<void>(size);
    ::operator delete(memory, alignment);
}

KxDbObjectId KxDbObject::objectId() const {
    return imp()->objectId();
}

KxDbDatabase* KxDbObject::database() const {
    return imp()->database();
}

void KxDbObject::getKxDbHandle(KxDbHandle& handle) const {
    handle = imp()->handle();
}

KxDbObjectId KxDbObject::ownerId() const {
    return imp()->ownerId();
}

Ozra::ErrorStatus KxDbObject::setOwnerId(KxDbObjectId ownerId) {
    return imp()->setOwnerId(ownerId);
}

KxDbObjectId KxDbObject::extensionDictionary() const {
    return imp()->extensionDictionary();
}

Ozra::ErrorStatus KxDbObject::createExtensionDictionary() {
    return imp()->createExtensionDictionary();
}

Ozra::ErrorStatus KxDbObject::releaseExtensionDictionary() {
    return imp()->releaseExtensionDictionary();
}

Ozra::ErrorStatus KxDbObject::close() {
    return imp()->close();
}

// Does the same as close(), whichever value is passed.
Ozra::ErrorStatus KxDbObject::closeAndPage(bool /*onlyWhenClean*/) {
    return close();
}

Ozra::ErrorStatus KxDbObject::cancel() {
    return imp()->cancel();
}

Ozra::ErrorStatus KxDbObject::upgradeOpen() {
    return imp()->upgradeOpen();
}

Ozra::ErrorStatus KxDbObject::downgradeOpen() {
    return imp()->downgradeOpen();
}

// Keep wasWritable until the matching downgradeToNotify(), which takes it back as its argument.
Ozra::ErrorStatus KxDbObject::upgradeFromNotify(bool& wasWritable) {
    return imp()->upgradeFromNotify(wasWritable);
}

Ozra::ErrorStatus KxDbObject::downgradeToNotify(bool wasWritable) {
    return imp()->downgradeToNotify(wasWritable);
}

Ozra::ErrorStatus KxDbObject::erase(bool erasing) {
    return imp()->erase(erasing);
}

Ozra::ErrorStatus KxDbObject::handOverTo(KxDbObject* newObject, bool keepXData,
                                         bool keepExtensionDictionary) {
    // The internals take one more switch than this method offers. Callers from here get it as
    // true.
    return imp()->handOverTo(newObject, keepXData, true, keepExtensionDictionary);
}

Ozra::ErrorStatus KxDbObject::swapIdWith(KxDbObjectId otherId, bool swapXData,
                                         bool swapExtensionDictionary) {
    return imp()->swapIdWith(otherId, swapXData, swapExtensionDictionary);
}

Ozra::ErrorStatus KxDbObject::subOpen(KxDb::OpenMode mode) {
    return imp()->subOpen(mode);
}

Ozra::ErrorStatus KxDbObject::subCancel() {
    return imp()->subCancel();
}

Ozra::ErrorStatus KxDbObject::subClose() {
    return imp()->subClose();
}

Ozra::ErrorStatus KxDbObject::subErase(bool erasing) {
    return imp()->subErase(erasing);
}

Ozra::ErrorStatus KxDbObject::subHandOverTo(KxDbObject* newObject) {
    return imp()->subHandOverTo(newObject);
}

Ozra::ErrorStatus KxDbObject::subSwapIdWith(KxDbObjectId otherId, bool swapXData,
                                            bool swapExtensionDictionary) {
    return imp()->subSwapIdWith(otherId, swapXData, swapExtensionDictionary);
}

bool KxDbObject::isReadEnabled() const {
    // Asks whether the object is open, without naming a particular mode.
    return imp()->isOpen();
}

bool KxDbObject::isWriteEnabled() const {
    return imp()->isWriteEnabled();
}

bool KxDbObject::isNotifyEnabled() const {
    return imp()->hasState(KxDbImpObject::kOpenForNotify);
}

bool KxDbObject::isNotifying() const {
    return imp()->hasState(KxDbImpObject::kNotifying);
}

bool KxDbObject::isModified() const {
    // An object without an id is never reported as modified, whatever marks its state carries.
    // isNewObject() answers true for it instead.
    return objectId() && imp()->hasState(KxDbImpObject::kModificationMarks);
}

bool KxDbObject::isNewObject() const {
    // Without an id the object counts as new before its state is even looked at.
    return !objectId() || imp()->hasState(KxDbImpObject::kNewObject);
}

bool KxDbObject::isUndoing() const {
    return imp()->hasState(KxDbImpObject::kOpenForUndo);
}

bool KxDbObject::isCancelling() const {
    return imp()->hasState(KxDbImpObject::kCancelling);
}

bool KxDbObject::isTransactionResident() const {
    return imp()->hasState(KxDbImpObject::kTransactionResident);
}

bool KxDbObject::isReallyClosing() const {
    // Cloning for an insert asks the internals the same question to decide whether the source can
    // move to the other drawing instead of being copied.
    return imp()->isReallyClosing();
}

bool KxDbObject::isEraseStatusToggled() const {
    // Needs an id for the same reason as isModified().
    return objectId() && imp()->hasState(KxDbImpObject::kEraseToggled);
}

bool KxDbObject::isErased() const {
    return imp()->isErased();
}

bool KxDbObject::isAProxy() const {
    // Decided by the run-time class and not by a state bit. When an object moves between drawings,
    // cloning uses this to find those whose proxy class must be translated.
    return kxdbIsZombieClass(isA());
}

// CloneStep::cloneObject() sets this state on what it copies or moves. The ids stored in such an
// object may still name objects of the source until translateIds() has replaced them.
bool KxDbObject::isKxDbObjectIdsInFlux() const {
    return imp()->hasState(KxDbImpObject::kIdsInFlux);
}

void KxDbObject::setKxDbObjectIdsInFlux() {
    imp()->setState(KxDbImpObject::kIdsInFlux);
}

void KxDbObject::assertWriteEnabled(bool autoUndo, bool recordModified) {
    imp()->assertWriteEnabled(autoUndo, recordModified);
}

void KxDbObject::assertNotifyEnabled() const {
    imp()->assertNotifyEnabled();
}

Ozra::ErrorStatus KxDbObject::audit(KxDbAuditInfo* info) {
    return imp()->audit(info);
}

// Cloning, copyFrom() and translateIds() write an object with dwgOut() and read it back from the
// same filer with dwgIn(). The two must therefore agree field by field: data that one writes and
// the other does not read would be lost from copies, or shift what follows.
Ozra::ErrorStatus KxDbObject::dwgIn(KxDbDwgFiler* filer) {
    return imp()->dwgIn(filer);
}

Ozra::ErrorStatus KxDbObject::dwgOut(KxDbDwgFiler* filer) const {
    return imp()->dwgOut(filer);
}

Ozra::ErrorStatus KxDbObject::dxfIn(KxDbDxfFiler* filer) {
    return imp()->dxfIn(filer);
}

Ozra::ErrorStatus KxDbObject::dxfOut(KxDbDxfFiler* filer, bool allXdata,
                                     const unsigned char* regAppTable) const {
    return imp()->dxfOut(filer, allXdata, regAppTable);
}

Ozra::ErrorStatus KxDbObject::dwgInFields(KxDbDwgFiler* filer) {
    return imp()->dwgInFields(filer);
}

Ozra::ErrorStatus KxDbObject::dwgOutFields(KxDbDwgFiler* filer) const {
    return imp()->dwgOutFields(filer);
}

Ozra::ErrorStatus KxDbObject::dxfInFields(KxDbDxfFiler* filer) {
    return imp()->dxfInFields(filer);
}

Ozra::ErrorStatus KxDbObject::dxfOutFields(KxDbDxfFiler* filer) const {
    return imp()->dxfOutFields(filer);
}

resbuf* KxDbObject::xData(const char* application) const {
    return imp()->xData(application);
}

Ozra::ErrorStatus KxDbObject::setXData(const resbuf* chain) {
    return imp()->setXData(chain);
}

KxDbDwgFiler* KxDbObject::undoFiler() {
    return imp()->undoFiler();
}

Ozra::ErrorStatus KxDbObject::applyPartialUndo(KxDbDwgFiler* filer, KxRxClass* recordClass) {
    return imp()->applyPartialUndo(filer, recordClass);
}

// The list belongs to the internals, so reactors can be added to and removed from a const object.
void KxDbObject::addReactor(KxDbObjectReactor* reactor) const {
    imp()->addReactor(reactor);
}

void KxDbObject::removeReactor(KxDbObjectReactor* reactor) const {
    imp()->removeReactor(reactor);
}

// Persistent reactors are named by id where the transient ones above are pointers, and changing
// them takes an object that is not const.
Ozra::ErrorStatus KxDbObject::addPersistentReactor(KxDbObjectId reactorId) {
    return imp()->addPersistentReactor(reactorId);
}

Ozra::ErrorStatus KxDbObject::removePersistentReactor(KxDbObjectId reactorId) {
    return imp()->removePersistentReactor(reactorId);
}

const KxDbVoidPtrArray* KxDbObject::reactors() const {
    // Null when there is no list yet. Otherwise this points at the live entries and not at a copy,
    // so adding or removing a reactor changes what the caller is looking at.
    return imp()->reactorList() ? &imp()->reactorList()->entries() : nullptr;
}

void KxDbObject::recvPropagateModify(const KxDbObject* subObject) {
    imp()->recvPropagateModify(subObject);
}

void KxDbObject::xmitPropagateModify() const {
    imp()->xmitPropagateModify();
}

KxRxObject* KxDbObject::clone() const {
    return imp()->clone();
}

void KxDbObject::copyFrom(const KxRxObject* other) {
    imp()->copyFrom(other);
}

// Success does not promise a clone. It stays null when the mapping already holds one for this
// object, except during an insert, so test the pointer as well as the status. A clone that is
// handed out is left open for the caller to close.
Ozra::ErrorStatus KxDbObject::deepClone(KxDbObject* owner, KxDbObject*& clone,
                                        KxDbIdMapping& mapping, bool isPrimary) const {
    return imp()->deepClone(owner, clone, mapping, isPrimary);
}

// The owner has the wider type because it may be a database as well as an object.
// CloneStep::destination() tells the two apart.
Ozra::ErrorStatus KxDbObject::wblockClone(KxRxObject* owner, KxDbObject*& clone,
                                          KxDbIdMapping& mapping, bool isPrimary) const {
    return imp()->wblockClone(owner, clone, mapping, isPrimary);
}

Ozra::ErrorStatus KxDbObject::decomposeForSave(KxDbDwgVersion version, KxDbObject*& replacement,
                                               KxDbObjectId& replacementId, bool& exchangeXData) {
    // Overwrites whatever the caller had in it, so true is the answer unless the implementation
    // decides otherwise.
    exchangeXData = true;
    return imp()->decomposeForSave(version, replacement, replacementId, exchangeXData);
}
