/*
 * Pairs the filters of a block walk with index iterators and lets the most selective one drive the
 * walk. Call build first: it refills m_slots from the indexes that are up to date and puts the
 * lowest hit estimate in front. The walking methods then use that front slot alone, and answer
 * with a null id or eKeyNotFound while there are no slots.
 */
#include "database/tables/filter_index_set.h"

#include <algorithm>

#include "database/core/peek.h"
#include "database/include/database.h"
#include "database/include/dictionary.h"
#include "database/include/filter.h"

namespace {

constexpr size_t kMaxFilters = 2;
constexpr double kWholeBlock = 1.0;

const KxDbIndex* upToDateIndex(const KxDbDictionary& indexes, const KxRxClass* indexClass) {
    for (const std::unique_ptr<KxDbDictionaryIterator> walk(indexes.newIterator()); !walk->done();
         walk->next()) {
        const auto* index = kxdbPeek<KxDbIndex>(walk->objectId());
        if (!index || !index->isKindOf(indexClass)) continue;
        // The first index of the class settles the search: if its time differs from the database's
        // last update, the answer is null and later entries are not tried.
        return index->lastUpdated() == index->database()->tdupdate() ? index : nullptr;
    }
    return nullptr;
}

}  // namespace

Ozra::ErrorStatus KxDbFilterIndexSet::build(std::span<const KxDbFilter* const> filters,
                                            const KxDbDictionary& indexes) {
    m_slots.clear();
    if (filters.size() > kMaxFilters) return Ozra::eKeyNotFound;

    for (const KxDbFilter* filter : filters) {
        const KxDbIndex* index = upToDateIndex(indexes, filter->indexClass());
        // A filter without a current index gets no slot, so success can mean that just one of two
        // filters is served.
        if (!index) continue;
        std::unique_ptr<KxDbIndexIterator> iterator(index->newIterator(filter));
        if (!iterator) return Ozra::eOutOfMemory;
        m_slots.push_back({filter, std::move(iterator)});
    }
    if (m_slots.empty()) return Ozra::eKeyNotFound;

    // An estimate of 1 or more says that the index saves nothing: the order then stays.
    const auto hitFraction = [](const Slot& slot) { return slot.iterator->estimatedHitFraction(); };
    const auto best = std::ranges::min_element(m_slots, {}, hitFraction);
    // Estimates of 0.4 and 0.1 bring the second slot to the front; 1.0 and 1.5 leave the order
    // alone.
    if (hitFraction(*best) < kWholeBlock) std::iter_swap(m_slots.begin(), best);
    return Ozra::eOk;
}

KxDbObjectId KxDbFilterIndexSet::start() {
    if (m_slots.empty() || m_slots.front().iterator->start() != Ozra::eOk) return {};
    return m_slots.front().iterator->id();
}

KxDbObjectId KxDbFilterIndexSet::next() {
    return m_slots.empty() ? KxDbObjectId() : m_slots.front().iterator->next();
}

Ozra::ErrorStatus KxDbFilterIndexSet::seek(KxDbObjectId id) {
    return m_slots.empty() ? Ozra::eKeyNotFound : m_slots.front().iterator->seek(id);
}
