/*
 * Files one record under a fixed key in an object's extension dictionary, and finds or removes it
 * again. Opening looks the key up first and turns to addEntry only when the lookup misses and the
 * caller asked for creation.
 */
#include "database/core/proxy_data_entry.h"

#include "database/include/dictionary.h"
#include "database/include/opened.h"
#include "database/include/rx_class.h"

namespace {

constexpr char kEntryKey[] = "OZRA_PROXY_DATA";

Ozra::ErrorStatus addEntry(KxDbDictionary& dictionary, KxDbObject*& entry, KxDb::OpenMode mode) {
    // `created` holds the new object until release() hands it over, so `entry` stays null on every
    // failure.
    const KxRxClass* entryClass = kxrxFindClass("KxDbProxyEntityData");
    KxDbOpened<> created(entryClass ? KxDbObject::cast(entryClass->create()) : nullptr);
    if (!created) return Ozra::eOutOfMemory;

    KxDbObjectId id;
    // The caller opened the dictionary for read, which is enough to find an entry; only adding one
    // needs write access.
    Ozra::ErrorStatus status = dictionary.upgradeOpen();
    if (status == Ozra::eOk) status = dictionary.setAt(kEntryKey, created.get(), id);
    if (status == Ozra::eOk && mode == KxDb::kForRead) status = created->downgradeOpen();
    if (status == Ozra::eOk) entry = created.release();
    return status;
}

}  // namespace

Ozra::ErrorStatus kxdbOpenProxyDataEntry(KxDbObject* object, KxDbObject*& entry,
                                         KxDb::OpenMode mode, bool create) {
    entry = nullptr;
    if (create) {
        const Ozra::ErrorStatus status = object->createExtensionDictionary();
        // eAlreadyInDb means that the dictionary was there before, which serves as well as a new
        // one.
        if (status != Ozra::eOk && status != Ozra::eAlreadyInDb) return status;
    }
    if (!object->extensionDictionary()) return Ozra::eKeyNotFound;
    const KxDbOpened<KxDbDictionary> dictionary(object->extensionDictionary(), KxDb::kForRead);
    if (!dictionary) return dictionary.status();

    const Ozra::ErrorStatus status = dictionary->getAt(kEntryKey, entry, mode);
    return status == Ozra::eKeyNotFound && create ? addEntry(*dictionary, entry, mode) : status;
}

void kxdbRemoveProxyDataEntry(KxDbObject* object) {
    const KxDbOpened<KxDbDictionary> dictionary(object->extensionDictionary(), KxDb::kForWrite);
    if (dictionary) dictionary->remove(kEntryKey);
}
