#pragma once

#include <vector>

#include "database/core/stub.h"

/// A stub with its handle, and a value of the caller's, such as a file position.
struct KxDbHandleSortEntry {
    KxDbHandleSortEntry(KxDbStub* stub, int64_t value)
        : stub(stub), handle(stub->handle()), value(value) {}

    KxDbStub* stub;
    KxDbHandle handle;
    int64_t value;
};

/// Puts objects in the order of their handles: it is filled, sorted once, and walked.
///
/// Whoever fills it may give the stubs the sort mark. The list takes the marks back when it is
/// sorted, or destroyed unsorted.
class KxDbHandleSortList {
public:
    /// Makes room for that many entries.
    explicit KxDbHandleSortList(int expectedEntries = 0) { m_entries.reserve(expectedEntries); }
    KxDbHandleSortList(const KxDbHandleSortList&) = delete;
    KxDbHandleSortList& operator=(const KxDbHandleSortList&) = delete;
    ~KxDbHandleSortList() { clearSortMarks(); }

    void append(const KxDbHandleSortEntry& entry) { m_entries.push_back(entry); }
    /// Entries with equal handles keep their order.
    void sortByHandle();
    bool isSorted() const { return m_isSorted; }

    const std::vector<KxDbHandleSortEntry>& entries() const { return m_entries; }

private:
    void clearSortMarks();

    std::vector<KxDbHandleSortEntry> m_entries;
    bool m_isSorted = false;
};

class KxDbHandleSortListIterator {
public:
    explicit KxDbHandleSortListIterator(const KxDbHandleSortList& list) : m_list(list) {}

    void start() { m_index = 0; }
    bool done() const { return m_index >= m_list.entries().size(); }
    void next() { ++m_index; }
    const KxDbHandleSortEntry& current() const { return m_list.entries()[m_index]; }

private:
    const KxDbHandleSortList& m_list;
    size_t m_index = 0;
};
