#pragma once

#include <memory>
#include <string>

#include "database/core/object_impl.h"
#include "database/include/dictionary.h"
#include "database/tables/dictionary_entries.h"

class KxDbImpDictionary : public KxDbImpObject {
public:
    using Entry = KxDbDictionaryEntries::Entry;

    /// Entries are also found by their number here.
    const KxDbDictionaryEntries& entries() const { return *m_entries; }
    /// Answers eInvalidKey or eKeyNotFound, with null.
    Ozra::ErrorStatus find(const char* key, const Entry*& entry) const;
    /// Answers eKeyNotFound for null, and for an entry without an object.
    static Ozra::ErrorStatus openEntry(const Entry* entry, KxDbObject*& object,
                                       KxDb::OpenMode mode);
    KxDbDictionaryIterator* newIterator(KxRx::DictIterType order) const;

    Ozra::ErrorStatus setAtKey(const char* key, KxDbObject* object, uint32_t& number);
    /// Answers eInvalidIndex for a number without an entry; so does removeAt.
    Ozra::ErrorStatus setAtNumber(uint32_t number, KxDbObject* object);
    Ozra::ErrorStatus reinsertEntry(const char* key, uint32_t number, KxDbObject* object);
    /// The entry goes even if its object cannot be opened, which is then what is answered.
    Ozra::ErrorStatus removeEntry(const Entry* entry);
    Ozra::ErrorStatus removeAt(uint32_t number);
    /// False for null.
    bool rename(const Entry* entry, const char* newKey);

    bool isHard() const { return m_hard; }
    void setHard(bool hard);

    Ozra::ErrorStatus entryErased(const KxDbObject& erased);

    Ozra::ErrorStatus subErase(bool erasing) override;
    Ozra::ErrorStatus applyPartialUndo(KxDbDwgFiler* filer, KxRxClass* recordClass) override;
    Ozra::ErrorStatus dwgInFields(KxDbDwgFiler* filer) override;
    Ozra::ErrorStatus dwgOutFields(KxDbDwgFiler* filer) const override;
    Ozra::ErrorStatus dxfInFields(KxDbDxfFiler* filer) override;
    Ozra::ErrorStatus dxfOutFields(KxDbDxfFiler* filer) const override;
    Ozra::ErrorStatus decomposeForSave(KxDbDwgVersion version, KxDbObject*& replacement,
                                       KxDbObjectId& replacementId, bool& exchangeXData) override;

private:
    enum UndoOpcode : int16_t { kUndoRemoved = 1, kUndoAdded, kUndoRenamed, kUndoHardChanged };

    KxDbDwgFiler* beginUndo(UndoOpcode opcode);
    Ozra::ErrorStatus takeIntoDatabase(KxDbObject& object);
    Ozra::ErrorStatus adopt(KxDbObject& object);
    void dropEntry(const Entry& entry);
    void undoRemoval(KxDbDwgFiler& filer);

    bool filesHardIds(const KxDbDwgFiler& filer) const;
    void storeFiledEntry(KxDb::FilerType filerType, const std::string& key, KxDbObjectId id);
    Ozra::ErrorStatus readDxfEntry(KxDbDxfFiler& filer, std::string key, uint32_t number);
    void takeHardFlagFromXData();

    /// Iterators watch this, and are done when it goes.
    std::shared_ptr<KxDbDictionaryEntries> m_entries = std::make_shared<KxDbDictionaryEntries>();
    bool m_hard = false;
};
