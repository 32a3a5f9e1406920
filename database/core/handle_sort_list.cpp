#include "database/core/handle_sort_list.h"

#include <algorithm>

void KxDbHandleSortList::sortByHandle() {
    clearSortMarks();
    m_isSorted = true;
    std::ranges::stable_sort(m_entries, {}, &KxDbHandleSortEntry::handle);
}

void KxDbHandleSortList::clearSortMarks() {
    if (m_isSorted) return;
    for (const KxDbHandleSortEntry& entry : m_entries) {
        entry.stub->setOwn(KxDbStub::kSortMark, false);
    }
}
