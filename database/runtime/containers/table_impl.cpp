/*
 * Implements a table as a linked list of key and value entries, searched from the front by
 * equality of keys. Lookup, insertion and removal by key start from find, which answers a
 * position; one past the end stands for a missing key. Two flags given at construction say whether
 * the table owns its keys and its values, and they steer replacing, removing, cloning and
 * destruction.
 */
#include "database/runtime/containers/table_impl.h"

#include <memory>
#include <utility>

#include "database/runtime/containers/members.h"

KXRX_DEFINE_CLASS(KxRxTable, KxRxObject);
KXRX_DEFINE_CLASS(KxRxTableIterator, KxRxIterator);
KXRX_DEFINE_CLASS(KxRxGenTableEntry, KxRxObject);
KXRX_DEFINE_CLASS(KxRxImpTableIterator, KxRxTableIterator);
KXRX_DEFINE_CLASS(KxRxImpTable, KxRxTable, .create = kxrxNew<KxRxImpTable>);
KXRX_DEFINE_CLASS(KxRxGenTypedTable, KxRxImpTable, .create = kxrxNew<KxRxGenTypedTable>);

KxRxGenTableEntry* KxRxImpTableIterator::object() const {
    return static_cast<KxRxGenTableEntry*>(m_position.object());
}

bool KxRxImpTableIterator::isEqualTo(const KxRxObject* other) const {
    const auto* iterator = dynamic_cast<const KxRxImpTableIterator*>(other);
    return iterator && m_position.isEqualTo(&iterator->m_position);
}

KxRxImpTable::~KxRxImpTable() {
    for (auto it = initIterator(); !it.done();) removeAt(it);
}

KxRxObject* KxRxImpTable::clone() const {
    return copyEntriesTo(new KxRxImpTable(m_ownsKeys, m_ownsValues));
}

bool KxRxImpTable::isEqualTo(const KxRxObject* other) const {
    const auto* table = dynamic_cast<const KxRxImpTable*>(other);
    // The loop below walks this table alone, so without the count test extra keys in the other
    // would go unnoticed. The order of the entries does not matter.
    if (!table || table->count() != count()) return false;
    if (table->m_ownsKeys != m_ownsKeys || table->m_ownsValues != m_ownsValues) return false;
    for (auto it = initIterator(); !it.done(); it.next()) {
        if (!kxrxAreEqual(it.value(), table->valueAt(it.key()))) return false;
    }
    return true;
}

KxRxObject* KxRxImpTable::atPut(KxRxObject* key, KxRxObject* value) {
    KxRxGenTableEntry* entry = find(key).object();
    if (!entry) {
        m_entries.append(new KxRxGenTableEntry(key, value));
        return nullptr;
    }
    // The pointers are compared because the caller may pass the very key that is stored, which
    // must not be deleted. A table that does not own its keys keeps the first one.
    if (m_ownsKeys && entry->key != key) delete std::exchange(entry->key, key);
    if (m_ownsValues && entry->value == value) return nullptr;
    return kxrxDeleteIfOwned(std::exchange(entry->value, value), m_ownsValues);
}

KxRxObject* KxRxImpTable::remove(const KxRxObject* key) {
    auto position = find(key);
    // The value is read before removeAt frees the entry. An owned value is deleted there, so null
    // is answered instead of a dangling pointer.
    KxRxObject* value = m_ownsValues ? nullptr : position.value();
    removeAt(position);
    return value;
}

void KxRxImpTable::removeAt(KxRxImpTableIterator& position) {
    const std::unique_ptr<KxRxGenTableEntry> entry(position.object());
    if (!m_entries.removeAt(position.m_position)) return;
    kxrxDeleteIfOwned(entry->key, m_ownsKeys);
    kxrxDeleteIfOwned(entry->value, m_ownsValues);
}

// The flags of this table decide what is cloned and what is shared, so the copy must have been
// made with the same ones; otherwise it would delete shared objects or leak its clones.
KxRxImpTable* KxRxImpTable::copyEntriesTo(KxRxImpTable* copy) const {
    for (auto it = initIterator(); !it.done(); it.next()) {
        copy->atPut(kxrxCloneIfOwned(it.key(), m_ownsKeys),
                    kxrxCloneIfOwned(it.value(), m_ownsValues));
    }
    return copy;
}

KxRxImpTableIterator KxRxImpTable::find(const KxRxObject* key) const {
    auto it = initIterator();
    while (!it.done() && !kxrxAreEqual(key, it.key())) it.next();
    return it;
}

KxRxObject* KxRxGenTypedTable::clone() const {
    return copyEntriesTo(new KxRxGenTypedTable(ownsKeys(), ownsValues(), m_keyClass, m_valueClass));
}

bool KxRxGenTypedTable::isEqualTo(const KxRxObject* other) const {
    const auto* table = dynamic_cast<const KxRxGenTypedTable*>(other);
    return table && table->m_keyClass == m_keyClass && table->m_valueClass == m_valueClass &&
           KxRxImpTable::isEqualTo(other);
}

KxRxObject* KxRxGenTypedTable::atPut(KxRxObject* key, KxRxObject* value) {
    return value ? KxRxImpTable::atPut(key, value) : nullptr;
}

bool KxRxGenTypedTable::acceptsKey(const KxRxObject* key) const {
    return kxrxIsOfElementClass(key, m_keyClass);
}

bool KxRxGenTypedTable::acceptsValue(const KxRxObject* value) const {
    return kxrxIsOfElementClass(value, m_valueClass);
}
