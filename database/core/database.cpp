// The public half of a database, but for its files and the operations that copy between drawings.

#include "database/include/database.h"

#include "database/core/database_impl.h"
#include "database/core/fatal.h"
#include "database/core/legacy/legacy_services.h"
#include "database/core/object_impl.h"
#include "database/include/dictionary.h"
#include "database/include/editor.h"
#include "database/include/opened.h"
#include "database/include/symbol_tables.h"

KXRX_DEFINE_CLASS(KxDbDatabase, KxRxObject);

KxDbDatabase::KxDbDatabase(bool buildDefaultDrawing)
    : m_imp(KxDbServices::newImp<KxDbImpDatabase>(this)) {
    if (KxEditor* editor = kxedEditor()) editor->databaseConstructed(this);
    if (!buildDefaultDrawing) return;

    kxdbRequire("dbdbi", m_imp->initContents(true));
    m_imp->makeCurrent(true);
    kxdbEnsureCurrentDimStyle(*m_imp->legacyContext());
    m_imp->noteInitialHandseed();
}

KxDbDatabase::~KxDbDatabase() {
    if (m_imp->isCurrent()) m_imp->releaseCurrent();
    m_imp->leaveLegacyContexts();
    m_imp->deleteContents();
}

Ozra::ErrorStatus KxDbDatabase::open(KxDbDatabase*& database, KxDbDwgFiler* filer) {
    database = new KxDbDatabase(false);
    return database->imp()->readDwg(filer);
}

Ozra::ErrorStatus KxDbDatabase::salvage(KxDbDatabase*& database, KxDbDwgFiler* filer) {
    database = new KxDbDatabase(false);
    return database->imp()->salvage(filer);
}

Ozra::ErrorStatus KxDbDatabase::addKxDbObject(KxDbObjectId& id, KxDbObject* object) {
    if (object && (!object->isA() || object->imp()->isEntity())) return Ozra::eWrongObjectType;
    return imp()->addKxDbObject(id, object);
}

Ozra::ErrorStatus KxDbDatabase::addKxDbObject(KxDbObject* object) {
    KxDbObjectId id;
    return imp()->addKxDbObject(id, object);
}

Ozra::ErrorStatus KxDbDatabase::getBlockTable(KxDbBlockTable*& table, KxDb::OpenMode mode) const {
    return kxdbOpenObject(table, blockTableId(), mode);
}

Ozra::ErrorStatus KxDbDatabase::getLayerTable(KxDbLayerTable*& table, KxDb::OpenMode mode) const {
    return kxdbOpenObject(table, layerTableId(), mode);
}

Ozra::ErrorStatus KxDbDatabase::getTextStyleTable(KxDbTextStyleTable*& table,
                                                  KxDb::OpenMode mode) const {
    return kxdbOpenObject(table, textStyleTableId(), mode);
}

Ozra::ErrorStatus KxDbDatabase::getLinetypeTable(KxDbLinetypeTable*& table,
                                                 KxDb::OpenMode mode) const {
    return kxdbOpenObject(table, linetypeTableId(), mode);
}

Ozra::ErrorStatus KxDbDatabase::getViewTable(KxDbViewTable*& table, KxDb::OpenMode mode) const {
    return kxdbOpenObject(table, viewTableId(), mode);
}

Ozra::ErrorStatus KxDbDatabase::getUCSTable(KxDbUCSTable*& table, KxDb::OpenMode mode) const {
    return kxdbOpenObject(table, ucsTableId(), mode);
}

Ozra::ErrorStatus KxDbDatabase::getViewportTable(KxDbViewportTable*& table,
                                                 KxDb::OpenMode mode) const {
    return kxdbOpenObject(table, viewportTableId(), mode);
}

Ozra::ErrorStatus KxDbDatabase::getRegAppTable(KxDbRegAppTable*& table, KxDb::OpenMode mode) const {
    return kxdbOpenObject(table, regAppTableId(), mode);
}

Ozra::ErrorStatus KxDbDatabase::getDimStyleTable(KxDbDimStyleTable*& table,
                                                 KxDb::OpenMode mode) const {
    return kxdbOpenObject(table, dimStyleTableId(), mode);
}

Ozra::ErrorStatus KxDbDatabase::getGroupDictionary(KxDbDictionary*& dictionary,
                                                   KxDb::OpenMode mode) const {
    return kxdbOpenObject(dictionary, groupDictionaryId(), mode);
}

Ozra::ErrorStatus KxDbDatabase::getMLStyleDictionary(KxDbDictionary*& dictionary,
                                                     KxDb::OpenMode mode) const {
    return kxdbOpenObject(dictionary, mLStyleDictionaryId(), mode);
}

Ozra::ErrorStatus KxDbDatabase::getNamedObjectsDictionary(KxDbDictionary*& dictionary,
                                                          KxDb::OpenMode mode) const {
    return kxdbOpenObject(dictionary, namedObjectsDictionaryId(), mode);
}

KxDbObjectId KxDbDatabase::blockTableId() const {
    return imp()->header().blockTableId();
}

KxDbObjectId KxDbDatabase::layerTableId() const {
    return imp()->header().layerTableId();
}

KxDbObjectId KxDbDatabase::textStyleTableId() const {
    return imp()->header().textStyleTableId();
}

KxDbObjectId KxDbDatabase::linetypeTableId() const {
    return imp()->header().linetypeTableId();
}

KxDbObjectId KxDbDatabase::viewTableId() const {
    return imp()->header().viewTableId();
}

KxDbObjectId KxDbDatabase::ucsTableId() const {
    return imp()->header().ucsTableId();
}

KxDbObjectId KxDbDatabase::viewportTableId() const {
    return imp()->header().viewportTableId();
}

KxDbObjectId KxDbDatabase::regAppTableId() const {
    return imp()->header().regAppTableId();
}

KxDbObjectId KxDbDatabase::dimStyleTableId() const {
    return imp()->header().dimStyleTableId();
}

KxDbObjectId KxDbDatabase::groupDictionaryId() const {
    return imp()->header().groupDictionaryId();
}

KxDbObjectId KxDbDatabase::mLStyleDictionaryId() const {
    return imp()->header().mLStyleDictionaryId();
}

KxDbObjectId KxDbDatabase::namedObjectsDictionaryId() const {
    return imp()->header().namedObjectsDictionaryId();
}

Ozra::ErrorStatus KxDbDatabase::getKxDbObjectId(KxDbObjectId& id, bool createIfNotFound,
                                                const KxDbHandle& handle, uint32_t /*reserved*/) {
    return imp()->getKxDbObjectId(id, createIfNotFound, handle);
}

int32_t KxDbDatabase::approxNumObjects() const {
    return imp()->handleTable() ? imp()->handleTable()->count() : 0;
}

const char* KxDbDatabase::classDxfName(const KxRxClass* rxClass) const {
    return imp()->classDictionary().dxfNameOfClass(rxClass);
}

void KxDbDatabase::addReactor(KxDbDatabaseReactor* reactor) {
    imp()->addReactor(reactor);
}

void KxDbDatabase::removeReactor(KxDbDatabaseReactor* reactor) {
    imp()->removeReactor(reactor);
}

KxDbDwgFiler* KxDbDatabase::inputFiler() const {
    return imp()->inputFiler();
}

int KxDbDatabase::maintenanceReleaseVersion() const {
    return KxDb::kMaintenanceCurrent;
}

Ozra::ErrorStatus KxDbDatabase::getFilename(const char*& name) const {
    return imp()->getFilename(name);
}

KxDb::MeasurementValue KxDbDatabase::measurement() const {
    return imp()->measurement();
}

Ozra::ErrorStatus KxDbDatabase::setMeasurement(KxDb::MeasurementValue measurement) {
    return imp()->setMeasurement(measurement);
}

Ozra::ErrorStatus KxDbDatabase::deepCloneObjects(const KxDbObjectIdArray& ids, KxDbObjectId ownerId,
                                                 KxDbIdMapping& mapping, bool deferTranslation) {
    return imp()->deepCloneObjects(ids, ownerId, mapping, deferTranslation);
}

void KxDbDatabase::abortDeepClone(KxDbIdMapping& mapping) {
    imp()->abortDeepClone(mapping);
}

void KxDbDatabase::forceWblockDatabaseCopy() {
    imp()->setWblockCopyForced(true);
}

Ozra::ErrorStatus KxDbDatabase::audit(KxDbAuditInfo* info) {
    return imp()->audit(info);
}

void KxDbDatabase::auditXData(KxDbAuditInfo* info) {
    imp()->auditXData(info);
}
