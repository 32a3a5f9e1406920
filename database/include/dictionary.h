#pragma once

#include <cstdint>

#include "database/include/object.h"
#include "database/include/rx_dictionary.h"

class KxDbImpDictionary;

/// Walks the entries of a dictionary. It survives the removal of entries, and is done once its
/// dictionary is gone.
class KxDbDictionaryIterator : public KxRxObject {
public:
    KXRX_DECLARE_CLASS(KxDbDictionaryIterator);

    /// The key; null when done.
    virtual const char* name() const = 0;
    /// Answers eIteratorDone at the end, and eNullIterator when the dictionary is gone.
    virtual Ozra::ErrorStatus getObject(KxDbObject*& object, KxDb::OpenMode mode) = 0;
    virtual KxDbObjectId objectId() const = 0;
    virtual bool done() const = 0;
    /// False at the end. After the current entry was removed, it lands on the one that followed.
    virtual bool next() = 0;
    /// Goes to the entry of that object; without one, to the end.
    virtual bool setPosition(KxDbObjectId id) = 0;
    /// How the last getObject went.
    virtual Ozra::ErrorStatus status() const = 0;
    /// Entries are numbered from 1 as they are added, and keep their number. 0 when done.
    virtual uint32_t entryNumber() const = 0;
};

/// Owns objects and finds them by key.
///
/// A key is a symbol name, in any case; every operation answers eInvalidKey for anything else. A
/// key that begins with '*' asks for an anonymous entry, which is named "*A" and its number.
/// Erasing an object removes its entry, and erasing the dictionary erases its objects.
class KxDbDictionary : public KxDbObject {
    KXDB_DECLARE_MEMBERS(KxDbDictionary, KxDbImpDictionary);

    KxDbDictionary();

    Ozra::ErrorStatus getAt(const char* key, KxDbObject*& object, KxDb::OpenMode mode) const;
    Ozra::ErrorStatus getAt(const char* key, KxDbObjectId& id) const;
    /// Hands out a copy of an object's key, which the caller frees with `delString`.
    Ozra::ErrorStatus nameAt(KxDbObjectId id, char*& key) const;
    bool has(const char* key) const;
    uint32_t numEntries() const;

    /// The caller deletes the iterator.
    KxDbDictionaryIterator* newIterator(KxRx::DictIterType order = KxRx::kDictSorted) const;

    /// Enters an object that is open for write, and adds it to the database if it is in none. An
    /// object that had the key before is erased.
    Ozra::ErrorStatus setAt(const char* key, KxDbObject* object, KxDbObjectId& id);
    /// False when the old key is absent or the new one is taken.
    bool setName(const char* oldKey, const char* newKey);

    /// These leave the object as it is. An absent entry is eKeyNotFound, but eInvalidKey for the
    /// form that hands out the id.
    Ozra::ErrorStatus remove(const char* key);
    Ozra::ErrorStatus remove(const char* key, KxDbObjectId& id);
    Ozra::ErrorStatus remove(KxDbObjectId id);

    /// Whether wblock takes the entries along, and purge counts them as used.
    bool isTreatElementsAsHard() const;
    void setTreatElementsAsHard(bool hard);

    void erased(const KxDbObject* source, bool erasing) override;

protected:
    explicit KxDbDictionary(KxDbSystemInternals* internals) : KxDbObject(internals) {}
};
