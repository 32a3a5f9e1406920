/*
 * Declares a table that stores its pairs in a linked list, with an iterator over them and a
 * variant that knows the classes of its keys and values. The iterator wraps a list position, and
 * the table uses the same iterator inside to find, replace and remove entries. Entries hold plain
 * pointers; whether keys and values are deleted with them is up to the table's two flags.
 */
#pragma once

#include "database/include/rx_table.h"
#include "database/runtime/containers/linked_list.h"

class KxRxGenTableEntry : public KxRxObject {
public:
    KXRX_DECLARE_CLASS(KxRxGenTableEntry);

    KxRxGenTableEntry(KxRxObject* entryKey, KxRxObject* entryValue)
        : key(entryKey), value(entryValue) {}

    // The entry has no destructor of its own, so deleting it leaves both objects alive; the table
    // deals with them first.
    KxRxObject* key;
    KxRxObject* value;
};

class KxRxImpTableIterator : public KxRxTableIterator {
public:
    KXRX_DECLARE_CLASS(KxRxImpTableIterator);

    explicit KxRxImpTableIterator(const KxRxGenLinkedList& entries)
        : m_position(entries.initIterator()) {}

    bool done() const override { return m_position.done(); }
    bool next() override { return m_position.next(); }
    KxRxGenTableEntry* object() const override;
    // At the end there is no entry to read, so null is answered.
    KxRxObject* key() const override { return done() ? nullptr : object()->key; }
    KxRxObject* value() const override { return done() ? nullptr : object()->value; }
    bool isEqualTo(const KxRxObject* other) const override;

private:
    // The table needs the list position itself to unlink an entry.
    friend class KxRxImpTable;

    KxRxGenLinkedListIterator m_position;
};

class KxRxImpTable : public KxRxTable {
public:
    KXRX_DECLARE_CLASS(KxRxImpTable);

    explicit KxRxImpTable(bool ownsKeys = false, bool ownsValues = false)
        : m_ownsKeys(ownsKeys), m_ownsValues(ownsValues) {}
    ~KxRxImpTable() override;

    KxRxObject* clone() const override;
    bool isEqualTo(const KxRxObject* other) const override;

    KxRxObject* valueAt(const KxRxObject* key) const override { return find(key).value(); }
    KxRxObject* atPut(KxRxObject* key, KxRxObject* value) override;
    // Tells a stored null value from a missing key, for both of which valueAt answers null.
    bool containsKey(const KxRxObject* key) const override { return !find(key).done(); }
    KxRxObject* remove(const KxRxObject* key) override;
    int count() const override { return m_entries.count(); }
    // The table keeps no pointer to the new iterator, so whoever receives it has to delete it.
    KxRxTableIterator* makeIterator() const override { return new KxRxImpTableIterator(m_entries); }
    bool ownsKeys() const override { return m_ownsKeys; }
    bool ownsValues() const override { return m_ownsValues; }

    KxRxImpTableIterator initIterator() const { return KxRxImpTableIterator(m_entries); }
    /// Moves the iterator on, so a loop must not call `next` as well.
    void removeAt(KxRxImpTableIterator& position);

protected:
    /// Fills an empty table and answers it.
    KxRxImpTable* copyEntriesTo(KxRxImpTable* copy) const;

private:
    KxRxImpTableIterator find(const KxRxObject* key) const;

    KxRxGenLinkedList m_entries;
    bool m_ownsKeys;
    bool m_ownsValues;
};

/// A table for keys and values of given classes. It refuses a null value, but leaves the test of
/// the classes to its callers.
class KxRxGenTypedTable : public KxRxImpTable {
public:
    KXRX_DECLARE_CLASS(KxRxGenTypedTable);

    explicit KxRxGenTypedTable(bool ownsKeys = false, bool ownsValues = false,
                               const KxRxClass* keyClass = nullptr,
                               const KxRxClass* valueClass = nullptr)
        : KxRxImpTable(ownsKeys, ownsValues), m_keyClass(keyClass), m_valueClass(valueClass) {}

    KxRxObject* clone() const override;
    bool isEqualTo(const KxRxObject* other) const override;

    KxRxObject* atPut(KxRxObject* key, KxRxObject* value) override;
    virtual bool acceptsKey(const KxRxObject* key) const;
    virtual bool acceptsValue(const KxRxObject* value) const;

private:
    // The class pointers are not owned, and a clone shares them.
    const KxRxClass* m_keyClass;
    const KxRxClass* m_valueClass;
};
