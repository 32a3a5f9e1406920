#include "database/core/xdata/xdata_records.h"

#include "database/core/database_impl.h"
#include "database/include/opened.h"
#include "database/include/reg_app_table.h"

namespace {

/// Lets `use` read an object, also one that somebody has open for write.
template <class T, class Use>
Ozra::ErrorStatus withReadable(KxDbObjectId id, Use use) {
    KxDbObject* object = nullptr;
    const Ozra::ErrorStatus status = kxdbOpenKxDbObject(object, id, KxDb::kForRead);
    const KxDbOpened<> closer(status == Ozra::eOk ? object : nullptr);
    if (!closer && !(status == Ozra::eWasOpenForWrite && object)) return status;
    const T* typed = T::cast(object);
    return typed ? use(*typed) : Ozra::eNotThatKindOfClass;
}

KxDbObjectId findRecord(KxDbObjectId tableId, const char* name) {
    KxDbObjectId id;
    const Ozra::ErrorStatus status = withReadable<KxDbSymbolTable>(
        tableId, [&](const KxDbSymbolTable& table) { return table.getAt(name, id); });
    return status == Ozra::eOk ? id : KxDbObjectId();
}

Ozra::ErrorStatus addApplication(KxDbRegAppTable& table, const std::string& name,
                                 KxDbObjectId& id) {
    const KxDbOpened record(new KxDbRegAppTableRecord);
    Ozra::ErrorStatus status = record->setName(name.c_str());
    if (status == Ozra::eOk) status = table.add(id, record.get());
    if (status != Ozra::eOk) return status;
    id->set(KxDbStub::kGeneratedRegApp);
    id.database()->imp()->setHasGeneratedRegApps();
    return Ozra::eOk;
}

}  // namespace

KxDbObjectId kxdbFindXDataApplication(const KxDbDatabase* database, const char* name) {
    return database ? findRecord(database->imp()->header().tableIds().regApp, name)
                    : KxDbObjectId();
}

KxDbObjectId kxdbFindXDataLayer(const KxDbDatabase* database, const char* name) {
    return database ? findRecord(database->imp()->header().tableIds().layer, name) : KxDbObjectId();
}

KxDbObjectId kxdbFindXDataObject(const KxDbDatabase* database, const KxDbHandle& handle) {
    const KxDbHandleTable* table = database ? database->imp()->handleTable() : nullptr;
    return table ? table->findStub(handle) : nullptr;
}

Ozra::ErrorStatus kxdbGetXDataRecordName(KxDbObjectId id, std::string& name) {
    if (!id || id.isErased() || !id->hasObject()) return Ozra::eWasErased;
    return withReadable<KxDbSymbolTableRecord>(id, [&](const KxDbSymbolTableRecord& record) {
        const char* text = nullptr;
        const Ozra::ErrorStatus status = record.getName(text);
        name = text ? text : "";
        return status;
    });
}

Ozra::ErrorStatus kxdbGenerateXDataApplication(KxDbDatabase* database, int& counter,
                                               KxDbObjectId& id) {
    if (!database) return Ozra::eNoDatabase;
    const KxDbOpened<KxDbRegAppTable> table(database->imp()->header().tableIds().regApp,
                                            KxDb::kForWrite);
    if (!table) return table.status();
    while (true) {
        const std::string name = "_APP" + std::to_string(counter++);
        if (table->getAt(name.c_str(), id, true) != Ozra::eOk)
            return addApplication(*table, name, id);
        if (!id.isErased() && id->has(KxDbStub::kGeneratedRegApp)) return Ozra::eOk;
    }
}
