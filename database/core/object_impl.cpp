// An object's binding, its marks, and the data that any object may have.

#include "database/core/object_impl.h"

#include "database/core/class_numbers.h"
#include "database/core/database_impl.h"
#include "database/core/fatal.h"
#include "database/core/filers/read_drawing.h"
#include "database/core/object_extras.h"
#include "database/core/read_mode.h"
#include "database/core/small_object_pool.h"
#include "database/core/transaction_manager.h"
#include "database/include/audit_info.h"
#include "database/include/dictionary.h"
#include "database/include/opened.h"
#include "database/include/reg_app_table.h"

namespace {

constexpr char kModule[] = "dbobji";

/// The bits that say what kind of object this is and what it keeps, rather than what is happening
/// to it.
constexpr uint32_t kKindBits =
    KxDbImpObject::kBlockMarker | KxDbImpObject::kEntity | KxDbImpObject::kHasExtras;

/// The number that the class has in every drawing; 0 for a class whose number each drawing gives.
uint16_t fixedNumberOf(const KxRxClass* rxClass) {
    const uint16_t number = kxdbFixedNumberOfClass(rxClass);
    // Numbers from kZombieEntityClassNumber upwards count as not fixed, so callers fall back to
    // the class list of the drawing.
    return number < KxDb::kZombieEntityClassNumber ? number : 0;
}

}  // namespace

KxDbImpObject::KxDbImpObject() = default;

KxDbImpObject::~KxDbImpObject() {
    if (m_stub && !kxdbHeaderFallbackMark(database())) kxdbFatal(kModule);
    // The stub may have another object by now, and that binding must outlive this one.
    if (m_stub && m_stub->residentObject() == m_object) m_stub->unbind();
    kxdbDropFromTransactions(m_object);
    // The optional storage lives in a shared table and not in a member, so no member destructor
    // would free it.
    dropExtras();
}

void* KxDbImpObject::operator new(std::size_t size) {
    void* memory = kxdbAllocateObject(size);
    if (!memory) throw std::bad_alloc();
    return memory;
}

// Since the destructor is virtual, the size passed here is that of the most derived class, the
// same that operator new was given.
void KxDbImpObject::operator delete(void* memory, std::size_t size) {
    kxdbFreeObject(memory, size);
}

// Over-aligned classes bypass the pool and use the global heap, so the matching aligned delete
// must not hand their memory to kxdbFreeObject.
void* KxDbImpObject::operator new(std::size_t size, std::align_val_t alignment) {
    return ::operator new(size, alignment);
}

void KxDbImpObject::operator delete(void* memory, std::size_t size, std::align_val_t alignment) {
    // The size is only a hint, and not every compiler declares the sized form by default.
    static_cast<void>(size);
    ::operator delete(memory, alignment);
}

void* KxDbImpObject::Extras::operator new(std::size_t size) {
    void* memory = kxdbAllocateObject(size);
    if (!memory) throw std::bad_alloc();
    return memory;
}

void KxDbImpObject::Extras::operator delete(void* memory, std::size_t size) {
    kxdbFreeObject(memory, size);
}

KxDbImpDatabase* KxDbImpObject::databaseImp() const {
    KxDbDatabase* owner = database();
    return owner ? owner->imp() : nullptr;
}

KxDbDatabase* KxDbImpObject::workingDatabase() const {
    return m_stub ? database() : kxdbCurDwg();
}

KxDbDatabase* KxDbImpObject::workingDatabase(const KxDbDxfFiler& filer) const {
    return m_stub ? database() : kxdbDrawingReadBy(filer);
}

Ozra::ErrorStatus KxDbImpObject::bindStub(KxDbStub* stub, bool /*relink*/) {
    // The stub has to be stored first, because databaseImp() below finds the database through it.
    setStub(stub);
    stub->bind(m_object);
    // Reactors may have been added before there was a stub to carry the flag.
    if (reactorList() && !reactorList()->isEmpty()) stub->set(KxDbStub::kHasReactors);

    // A proxy goes by the number of the class that it stands for, and a class of a fixed number
    // has it in every drawing.
    KxRxClass* rxClass = m_object->isA();
    if (!rxClass || fixedNumberOf(rxClass) != 0 || kxdbIsZombieClass(rxClass)) return Ozra::eOk;
    KxDbImpDatabase* owner = databaseImp();
    // Zero means that this drawing has not numbered the class yet. A second object of the same
    // class finds the number and adds nothing.
    if (owner && owner->classNumber(rxClass) == 0) owner->classDictionary().addNextClass(rxClass);
    return Ozra::eOk;
}

void KxDbImpObject::unbindStub() {
    if (m_stub) m_stub->unbind();
    setStub(nullptr);
}

void KxDbImpObject::initOpenFlags() {
    // Unlike finishReading, this also drops kUndoSuppressed, along with all marks of an earlier
    // open.
    m_state = (m_state & kKindBits) | kNewObject | kOpenForWrite;
}

void KxDbImpObject::finishReading() {
    // Clearing the open state has to come before the tidying, which leaves empty extended data in
    // place while the object is open.
    m_state &= kKindBits | kUndoSuppressed;
    tidyExtendedData();
}

uint16_t KxDbImpObject::fixedClassNumber() const {
    return fixedNumberOf(m_object->isA());
}

int32_t KxDbImpObject::dwgClassNumber() const {
    // The call is virtual, so a class that overrides fixedClassNumber is answered with its own
    // number before the drawing is asked.
    if (const uint16_t number = fixedClassNumber()) return number;
    KxDbDatabase* owner = workingDatabase();
    return owner ? owner->imp()->classNumber(m_object->isA()) : 0;
}

void KxDbImpObject::assertWriteEnabled(bool autoUndo, bool recordModified,
                                       KxDb::UndoKind undoKind) {
    if (!isWriteEnabled()) kxdbFatal(kModule, Ozra::eNotOpenForWrite);
    // An object in no database passes the write check but gets neither a modified mark nor an undo
    // record.
    if (!m_stub) return;

    m_stub->markChanged();
    if (!recordModified) return;
    setState(kModified);
    // A specific kind gets its record even with autoUndo off: (false, true, kUndoErase) starts
    // one, while (false, true, kUndoWholeState) does not.
    if (autoUndo || undoKind != KxDb::kUndoWholeState) startUndoRecord(undoKind);
}

void KxDbImpObject::assertNotifyEnabled() const {
    if (!isOpen()) kxdbFatal(kModule, Ozra::eNotOpenForRead);
}

void KxDbImpObject::recordModified(bool autoUndo, KxDb::UndoKind undoKind) {
    // Both arguments are false so that kModified stays unset here. Otherwise the test below would
    // never see the first change, and nobody would be told of it.
    assertWriteEnabled(false, false);
    if (!m_stub) return;

    // Either bit is enough to skip the announcement, so a new object never sends it, and any other
    // object sends it once until kModified is cleared.
    if (!hasState(kNewObject | kModified)) {
        notifyReactors([&](KxDbObjectReactor& reactor) { reactor.openedForModify(m_object); });
        if (KxDbImpDatabase* owner = databaseImp()) owner->notifyObjectOpenedForModify(m_object);
        setState(kModified);
    }
    if (autoUndo) startUndoRecord(undoKind);
}

// Makes no write check, tells no reactor and starts no undo record.
void KxDbImpObject::markModified() {
    setState(kModified);
    if (m_stub) m_stub->markChanged();
}

void KxDbImpObject::recvPropagateModify(const KxDbObject* /*subObject*/) {
    if (!kxdbHeaderFallbackMark(database())) kxdbFatal(kModule);
}

void KxDbImpObject::xmitPropagateModify() const {
    KxDbDatabase* owner = workingDatabase();
    if (!m_ownerId || !owner) return;

    KxDbImpDatabase& database = *owner->imp();
    // An append can be followed by a second notice: an object that got its first owner and was
    // erased in the same open is reported as appended, then as erased. A new object that was not
    // erased is reported as appended only.
    if (!m_stub || hasState(kOwnerNewlySet | kNewObject)) database.notifyObjectAppended(m_object);
    if (!m_stub) return;

    if (hasState(kEraseToggled)) {
        // The flag is false when the toggle was an unerase.
        database.notifyObjectErased(m_object, isErased());
    } else if (!hasState(kNewObject)) {
        database.notifyObjectModified(m_object);
    }
}

Ozra::ErrorStatus KxDbImpObject::setOwnerId(KxDbObjectId ownerId) {
    // Only the step from no owner to an owner counts. A move from one owner to another leaves the
    // mark alone, so xmitPropagateModify does not report it as an append.
    if (!m_ownerId && ownerId) setState(kOwnerNewlySet);
    m_ownerId = ownerId;
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpObject::setBeginMarker(KxDbObjectId /*id*/) {
    kxdbFatal(kModule);
}

Ozra::ErrorStatus KxDbImpObject::setEndMarker(KxDbObjectId /*id*/) {
    kxdbFatal(kModule);
}

KxDbObjectId KxDbImpObject::extensionDictionary() const {
    const Extras* storage = extras();
    return storage ? storage->extensionDictionary : KxDbObjectId();
}

void KxDbImpObject::setExtensionDictionary(KxDbObjectId id) {
    if (id == extensionDictionary()) return;
    makeExtras().extensionDictionary = id;
    // Setting a null id may have emptied the storage, which is then freed.
    releaseEmptyExtras();
}

Ozra::ErrorStatus KxDbImpObject::createExtensionDictionary() {
    if (extensionDictionary()) return Ozra::eAlreadyInDb;
    assertWriteEnabled();
    if (!database()) return Ozra::eNoDatabase;

    KxDbOpened dictionary(new KxDbDictionary);
    KxDbObjectId id;
    const Ozra::ErrorStatus status = database()->addKxDbObject(id, dictionary.get());
    if (status != Ozra::eOk) return status;

    // The id is stored only once the database has accepted the dictionary, so a failed add leaves
    // this object without one.
    setExtensionDictionary(id);
    dictionary->setOwnerId(objectId());
    dictionary->setTreatElementsAsHard(true);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpObject::releaseExtensionDictionary() {
    KxDbOpened<KxDbDictionary> dictionary(extensionDictionary(), KxDb::kForWrite);
    if (!dictionary) return dictionary.status();
    // A dictionary with entries is refused before anything changes.
    if (dictionary->numEntries() != 0) return Ozra::eDictionaryNotEmpty;

    kxdbRequire("dbapicls", dictionary->erase());
    kxdbRequire("dbapicls", dictionary.close());
    clearExtensionDictionary();
    if (m_stub) m_stub->markChanged();
    return Ozra::eOk;
}

KxDbXData* KxDbImpObject::extendedData() const {
    const Extras* storage = extras();
    return storage ? storage->xData.get() : nullptr;
}

KxDbXData& KxDbImpObject::makeExtendedData() {
    if (!extendedData()) makeExtras().xData = std::make_unique<KxDbXData>();
    return *extendedData();
}

std::unique_ptr<KxDbXData> KxDbImpObject::exchangeExtendedData(std::unique_ptr<KxDbXData> data) {
    // Without this test, exchanging nothing for nothing would allocate optional storage just to
    // free it again.
    if (!data && !extendedData()) return nullptr;
    // After the swap the parameter holds the former data, which is what the caller receives.
    makeExtras().xData.swap(data);
    releaseEmptyExtras();
    return data;
}

void KxDbImpObject::tidyExtendedData() {
    const bool hasData = extendedData() && !extendedData()->isEmpty();
    if (!hasData && extendedData()) {
        // Empty data of an open object stays, and the stub's flag is left as it was.
        if (isOpen()) return;
        exchangeExtendedData(nullptr);
    }
    if (m_stub) m_stub->set(KxDbStub::kHasXData, hasData);
}

resbuf* KxDbImpObject::xData(const char* application) const {
    const KxDbXData* data = extendedData();
    if (!data) return nullptr;

    resbuf* chain = nullptr;
    // With no application name, the data of all applications is returned.
    if (!application) return data->toResBufs(chain) == Ozra::eOk ? chain : nullptr;
    if (!database()) return nullptr;

    // A notify open also succeeds while the caller has the table open for write.
    KxDbOpened<KxDbRegAppTable> applications(database()->regAppTableId(), KxDb::kForNotify);
    KxDbObjectId id;
    // An unregistered name gives null, just like an object without data.
    if (!applications || applications->getAt(application, id) != Ozra::eOk) return nullptr;
    applications.close();
    return data->toResBufs(id, chain) == Ozra::eOk ? chain : nullptr;
}

Ozra::ErrorStatus KxDbImpObject::setXData(const resbuf* chain) {
    // A null chain changes nothing and succeeds, even if the object is not open for write.
    if (!chain) return Ozra::eOk;
    assertWriteEnabled();

    const Ozra::ErrorStatus status =
        makeExtendedData().setFromResBufs(chain, workingDatabase(), m_object);
    if (status == Ozra::eOk) setState(kXDataModified);
    return status;
}

Ozra::ErrorStatus KxDbImpObject::audit(KxDbAuditInfo* info) {
    // An audit that only reports needs no write open; one that fixes errors is fatal without it.
    if (info && info->fixErrors()) assertWriteEnabled();
    return handle().isNull() ? Ozra::eUnrecoverableErrors : Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpObject::decomposeForSave(KxDbDwgVersion /*version*/,
                                                  KxDbObject*& replacement,
                                                  KxDbObjectId& replacementId,
                                                  bool& /*exchangeXData*/) {
    replacement = nullptr;
    replacementId.setNull();
    return Ozra::eOk;
}
