#pragma once

#include <unordered_set>
#include <vector>

#include "database/include/id_arrays.h"
#include "database/include/reactors.h"

/// The transient and persistent reactors of one object, in the order in which they came.
class KxDbReactorList {
public:
    /// A persistent reactor is listed as its id with the lowest bit set.
    static void* persistentEntry(KxDbObjectId id);

    const KxDbVoidPtrArray& entries() const { return m_entries; }
    bool isEmpty() const { return m_entries.isEmpty(); }
    bool contains(void* entry) const;

    /// An entry is listed once.
    void add(void* entry);
    /// Answers whether the entry was there.
    bool remove(void* entry);
    void removePersistentEntries();

    /// Calls every reactor, and a forwarding reactor for each persistent one. Reactors may be added
    /// and removed meanwhile.
    void notify(const std::function<void(KxDbObjectReactor&)>& notification);

private:
    KxDbVoidPtrArray m_entries;
    /// Empty until the list is too long to search.
    std::unordered_set<void*> m_index;
    /// Where each running notification stands. One can start within another.
    std::vector<int> m_positions;
};
