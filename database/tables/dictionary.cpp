#include "database/include/dictionary.h"

#include "database/include/memory.h"
#include "database/tables/dictionary_impl.h"

using Entry = KxDbImpDictionary::Entry;

KXRX_DEFINE_CLASS(KxDbDictionary, KxDbObject, .create = kxrxNew<KxDbDictionary>,
                  .dxfName = "DICTIONARY", .appName = KxDb::kAppTessary);

KxDbDictionary::KxDbDictionary() : KxDbObject(KxDbServices::newImp<KxDbImpDictionary>()) {}

Ozra::ErrorStatus KxDbDictionary::getAt(const char* key, KxDbObject*& object,
                                        KxDb::OpenMode mode) const {
    object = nullptr;
    const Entry* entry = nullptr;
    const Ozra::ErrorStatus status = imp()->find(key, entry);
    return entry ? KxDbImpDictionary::openEntry(entry, object, mode) : status;
}

Ozra::ErrorStatus KxDbDictionary::getAt(const char* key, KxDbObjectId& id) const {
    const Entry* entry = nullptr;
    const Ozra::ErrorStatus status = imp()->find(key, entry);
    id = entry ? entry->id : KxDbObjectId();
    return status;
}

Ozra::ErrorStatus KxDbDictionary::nameAt(KxDbObjectId id, char*& key) const {
    key = nullptr;
    const Entry* entry = imp()->entries().find(id);
    return entry ? newString(entry->key.c_str(), key) : Ozra::eKeyNotFound;
}

bool KxDbDictionary::has(const char* key) const {
    const Entry* entry = nullptr;
    return imp()->find(key, entry) == Ozra::eOk;
}

uint32_t KxDbDictionary::numEntries() const {
    return static_cast<uint32_t>(imp()->entries().byNumber().size());
}

KxDbDictionaryIterator* KxDbDictionary::newIterator(KxRx::DictIterType order) const {
    return imp()->newIterator(order);
}

Ozra::ErrorStatus KxDbDictionary::setAt(const char* key, KxDbObject* object, KxDbObjectId& id) {
    uint32_t number = 0;
    const Ozra::ErrorStatus status = imp()->setAtKey(key, object, number);
    if (const Entry* entry = imp()->entries().find(number)) id = entry->id;
    return status;
}

bool KxDbDictionary::setName(const char* oldKey, const char* newKey) {
    const Entry* entry = nullptr;
    imp()->find(oldKey, entry);
    return imp()->rename(entry, newKey);
}

Ozra::ErrorStatus KxDbDictionary::remove(const char* key) {
    const Entry* entry = nullptr;
    if (imp()->find(key, entry) == Ozra::eInvalidKey) return Ozra::eInvalidKey;
    return imp()->removeEntry(entry);
}

Ozra::ErrorStatus KxDbDictionary::remove(const char* key, KxDbObjectId& id) {
    return getAt(key, id) == Ozra::eOk ? remove(key) : Ozra::eInvalidKey;
}

Ozra::ErrorStatus KxDbDictionary::remove(KxDbObjectId id) {
    return imp()->removeEntry(imp()->entries().find(id));
}

bool KxDbDictionary::isTreatElementsAsHard() const {
    return imp()->isHard();
}

void KxDbDictionary::setTreatElementsAsHard(bool hard) {
    imp()->setHard(hard);
}

void KxDbDictionary::erased(const KxDbObject* source, bool erasing) {
    if (erasing) imp()->entryErased(*source);
}
