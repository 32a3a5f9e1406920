#include "database/tables/dictionary_impl.h"

#include <optional>
#include <vector>

#include "database/core/fatal.h"
#include "database/include/database.h"
#include "database/include/dwg_filer.h"
#include "database/include/opened.h"
#include "database/runtime/code_page_text.h"
#include "database/runtime/symbol_name.h"

namespace {

constexpr char kModule[] = "dbdicti";

/// A key as it is stored; nothing for one that is not allowed.
std::optional<std::string> normalKey(const char* text) {
    if (!text) return {};

    std::string key = text;
    upperCaseDwgString(key);
    if (KxDbDictionaryEntries::isAnonymous(key) || validSymbolName(key.c_str(), false)) return key;
    return {};
}

/// No open of an entry answers these in a sound library.
bool isImpossible(Ozra::ErrorStatus status) {
    return status == Ozra::eIsXRefObject || status == Ozra::eNotAnEntity ||
           status == Ozra::eHadMultipleReaders || status == Ozra::eWasNotOpenForWrite;
}

Ozra::ErrorStatus leaveDictionaries(KxDbObject& object) {
    for (const KxDbObjectId id : object.imp()->persistentReactors()) {
        KxDbOpened<> reactor(id, KxDb::kForNotify, true);
        if (!reactor) return Ozra::eOtherObjectsBusy;

        const bool isDictionary = reactor->isKindOf(KxDbDictionary::desc());
        kxdbRequire(kModule, reactor.close());
        if (isDictionary) object.removePersistentReactor(id);
    }
    return Ozra::eOk;
}

}  // namespace

Ozra::ErrorStatus KxDbImpDictionary::find(const char* key, const Entry*& entry) const {
    const std::optional<std::string> normal = normalKey(key);
    entry = normal ? m_entries->find(*normal) : nullptr;
    if (!normal) return Ozra::eInvalidKey;
    return entry ? Ozra::eOk : Ozra::eKeyNotFound;
}

Ozra::ErrorStatus KxDbImpDictionary::openEntry(const Entry* entry, KxDbObject*& object,
                                               KxDb::OpenMode mode) {
    object = nullptr;
    if (!entry || !entry->id) return Ozra::eKeyNotFound;

    const Ozra::ErrorStatus status = kxdbOpenObject(object, entry->id, mode);
    if (isImpossible(status)) kxdbFatal(kModule, status);
    return status;
}

Ozra::ErrorStatus KxDbImpDictionary::setAtKey(const char* key, KxDbObject* object,
                                              uint32_t& number) {
    assertWriteEnabled(false);
    if (!object) return Ozra::eNullEntityPointer;
    if (!object->isWriteEnabled()) return Ozra::eNotOpenForWrite;
    const std::optional<std::string> normal = normalKey(key);
    if (!normal) return Ozra::eInvalidKey;

    const bool anonymous = KxDbDictionaryEntries::isAnonymous(*normal);
    const Entry* entry = anonymous ? nullptr : m_entries->find(*normal);
    KxDbOpened<> previous;
    if (entry && previous.open(entry->id, KxDb::kForWrite) != Ozra::eOk) {
        if (isImpossible(previous.status())) kxrx_abort("!DBDICTI 7 :%d", previous.status());
        return previous.status();
    }
    if (const auto status = takeIntoDatabase(*object); status != Ozra::eOk) return status;

    const KxDbObjectId id = object->objectId();
    if (entry) {
        m_entries->setId(*entry, id);
    } else {
        entry = anonymous ? m_entries->addAnonymous(id) : m_entries->add(*normal, id);
    }
    number = entry->number;
    if (KxDbDwgFiler* undo = beginUndo(kUndoAdded)) undo->write(entry->key);

    if (previous) previous->erase();
    previous.close();
    return adopt(*object);
}

Ozra::ErrorStatus KxDbImpDictionary::setAtNumber(uint32_t number, KxDbObject* object) {
    const Entry* entry = m_entries->find(number);
    return entry ? setAtKey(entry->key.c_str(), object, number) : Ozra::eInvalidIndex;
}

Ozra::ErrorStatus KxDbImpDictionary::reinsertEntry(const char* key, uint32_t number,
                                                   KxDbObject* object) {
    assertWriteEnabled(false);
    const std::optional<std::string> normal = normalKey(key);
    if (!normal) return Ozra::eInvalidKey;
    if (!m_entries->add(number, *normal, object->objectId())) return Ozra::eDuplicateIndex;

    if (KxDbDwgFiler* undo = beginUndo(kUndoAdded)) undo->write(*normal);
    return adopt(*object);
}

Ozra::ErrorStatus KxDbImpDictionary::removeEntry(const Entry* entry) {
    assertWriteEnabled(false);
    if (!entry) return Ozra::eKeyNotFound;

    const KxDbOpened<> member(entry->id, KxDb::kForWrite, true);
    dropEntry(*entry);
    if (member) member->removePersistentReactor(objectId());
    return member.status();
}

Ozra::ErrorStatus KxDbImpDictionary::removeAt(uint32_t number) {
    const Entry* entry = m_entries->find(number);
    return entry ? removeEntry(entry) : Ozra::eInvalidIndex;
}

bool KxDbImpDictionary::rename(const Entry* entry, const char* newKey) {
    assertWriteEnabled(false);
    std::optional<std::string> key = normalKey(newKey);
    if (!entry || !key) return false;
    if (KxDbDictionaryEntries::isAnonymous(*key)) {
        key = KxDbDictionaryEntries::anonymousKey(entry->number);
    }

    const std::string oldKey = entry->key;
    if (!m_entries->rename(*entry, *key)) return false;
    if (KxDbDwgFiler* undo = beginUndo(kUndoRenamed)) undo->write(oldKey, *key);
    return true;
}

void KxDbImpDictionary::setHard(bool hard) {
    if (KxDbDwgFiler* undo = beginUndo(kUndoHardChanged)) undo->writeInt16(m_hard);
    m_hard = hard;
}

Ozra::ErrorStatus KxDbImpDictionary::entryErased(const KxDbObject& erased) {
    bool wasWritable = false;
    if (const auto status = upgradeFromNotify(wasWritable); status != Ozra::eOk) return status;

    if (const Entry* entry = m_entries->find(erased.objectId())) {
        dropEntry(*entry);
        erased.imp()->dropPersistentReactor(objectId());
    }
    return downgradeToNotify(wasWritable);
}

Ozra::ErrorStatus KxDbImpDictionary::subErase(bool erasing) {
    // By number, since erasing one object may remove the entries of others.
    std::vector<uint32_t> numbers;
    for (const auto& [key, entry] : m_entries->byKey()) numbers.push_back(entry->number);

    for (const uint32_t number : numbers) {
        const Entry* entry = m_entries->find(number);
        const KxDbOpened<> member(entry ? entry->id : KxDbObjectId(), KxDb::kForWrite);
        if (!member) continue;

        dropEntry(*entry);
        member->removePersistentReactor(objectId());
        member->erase(erasing);
    }
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpDictionary::applyPartialUndo(KxDbDwgFiler* filer, KxRxClass* recordClass) {
    if (recordClass != KxDbDictionary::desc()) {
        return KxDbImpObject::applyPartialUndo(filer, recordClass);
    }
    switch (filer->next<int16_t>()) {
        case kUndoRemoved:
            undoRemoval(*filer);
            break;
        case kUndoAdded:
            if (const Entry* entry = m_entries->find(filer->next<std::string>())) {
                kxdbRequire(kModule, removeEntry(entry));
            }
            break;
        case kUndoRenamed: {
            const auto oldKey = filer->next<std::string>();
            rename(m_entries->find(filer->next<std::string>()), oldKey.c_str());
            break;
        }
        case kUndoHardChanged:
            setHard(filer->next<int16_t>() != 0);
            break;
    }
    return Ozra::eOk;
}

void KxDbImpDictionary::undoRemoval(KxDbDwgFiler& filer) {
    std::string key;
    uint32_t number = 0;
    KxDbHardOwnershipId id;
    filer.read(key, number, id);

    KxDbOpened<> member(id, KxDb::kForWrite, true);
    kxdbRequire(kModule, member.status());
    if (reinsertEntry(key.c_str(), number, member.get()) != Ozra::eOk) {
        kxdbRequire(kModule, setAtKey(key.c_str(), member.get(), number));
    }
    kxdbRequire(kModule, member.close());
}

KxDbDwgFiler* KxDbImpDictionary::beginUndo(UndoOpcode opcode) {
    assertWriteEnabled(false);
    return beginPartialUndo(KxDbDictionary::desc(), opcode);
}

Ozra::ErrorStatus KxDbImpDictionary::takeIntoDatabase(KxDbObject& object) {
    if (object.objectId()) return Ozra::eOk;
    if (!database()) return Ozra::eNoDatabase;

    KxDbObjectId id;
    return database()->addKxDbObject(id, &object);
}

Ozra::ErrorStatus KxDbImpDictionary::adopt(KxDbObject& object) {
    const Ozra::ErrorStatus status = leaveDictionaries(object);
    object.setOwnerId(objectId());
    if (objectId()) object.addPersistentReactor(objectId());
    return status;
}

void KxDbImpDictionary::dropEntry(const Entry& entry) {
    if (KxDbDwgFiler* undo = beginUndo(kUndoRemoved)) {
        undo->write(entry.key, entry.number, KxDbHardOwnershipId(entry.id));
    }
    m_entries->remove(entry);
}
