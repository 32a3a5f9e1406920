/*
 * Keeps reactors in one ordered array of pointers, where a set lowest bit marks an entry as an
 * object id, not an address. A hash set joins the array once the list grows long, and add and
 * remove keep the two in step. notify walks the array by positions stored in the list itself, so
 * that remove can correct walks still under way.
 */
#include "database/core/reactor_list.h"

#include <algorithm>

#include "database/core/persistent_reactor.h"

namespace {

constexpr intptr_t kPersistentTag = 1;
constexpr int kLongestSearchedList = 32;

}  // namespace

bool kxdbIsPersistentReactor(const void* entry) {
    return (reinterpret_cast<intptr_t>(entry) & kPersistentTag) != 0;
}

KxDbObjectId kxdbPersistentReactorObjectId(const void* entry) {
    if (!kxdbIsPersistentReactor(entry)) return {};
    return KxDbObjectId::fromOldId(reinterpret_cast<intptr_t>(entry) & ~kPersistentTag);
}

void* KxDbReactorList::persistentEntry(KxDbObjectId id) {
    return reinterpret_cast<void*>(id.asOldId() | kPersistentTag);
}

bool KxDbReactorList::contains(void* entry) const {
    return m_index.empty() ? m_entries.contains(entry) : m_index.contains(entry);
}

void KxDbReactorList::add(void* entry) {
    if (contains(entry)) return;

    m_entries.append(entry);
    if (!m_index.empty()) {
        // Once built, the set must hold every entry, because contains() then asks it alone.
        m_index.insert(entry);
    } else if (m_entries.length() > kLongestSearchedList) {
        // The 33rd entry builds the set from the whole array.
        m_index.insert(m_entries.begin(), m_entries.end());
    }
}

bool KxDbReactorList::remove(void* entry) {
    int index = 0;
    if (!contains(entry) || !m_entries.find(entry, index)) return false;

    m_entries.removeAt(index);
    m_index.erase(entry);
    for (int& position : m_positions) {
        // With a walk at 3, removing entry 3 sets it to 2; the loop's step returns it to 3, where
        // the next entry now lies.
        if (index <= position) --position;
    }
    return true;
}

void KxDbReactorList::removePersistentEntries() {
    const auto kept = std::remove_if(m_entries.begin(), m_entries.end(), kxdbIsPersistentReactor);
    m_entries.setLogicalLength(static_cast<int>(kept - m_entries.begin()));
    std::erase_if(m_index, kxdbIsPersistentReactor);
}

void KxDbReactorList::notify(const std::function<void(KxDbObjectReactor&)>& notification) {
    KxDbPersistentEntityReactor forwarder;
    const size_t walk = m_positions.size();
    m_positions.push_back(0);
    // Goes through the index `walk`, since a nested notify may reallocate m_positions. The length
    // is read afresh each time, so reactors appended meanwhile are called too.
    for (; m_positions[walk] < m_entries.length(); ++m_positions[walk]) {
        void* entry = m_entries[m_positions[walk]];
        if (kxdbIsPersistentReactor(entry)) {
            forwarder.setReactorId(kxdbPersistentReactorObjectId(entry));
            notification(forwarder);
        } else {
            notification(*static_cast<KxDbObjectReactor*>(entry));
        }
    }
    m_positions.pop_back();
}
