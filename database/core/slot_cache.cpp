#include "database/core/slot_cache.h"

#include <algorithm>

KxDbSlotCache::~KxDbSlotCache() {
    for (std::size_t classIndex = 0; classIndex < m_kept.size(); ++classIndex) {
        Kept& kept = m_kept[classIndex];
        m_pool.freeRun(kept.slots.data(), kept.count, KxDbSmallObjectPool::slotSizeOf(classIndex));
        kept.count = 0;
    }
}

std::size_t KxDbSlotCache::keptCount() const {
    std::size_t count = 0;
    for (const Kept& kept : m_kept) count += kept.count;
    return count;
}

/// The run is given out in the order that the pool gave it, which is the order of the slots in
/// memory where they are new.
void KxDbSlotCache::refill(Kept& kept, std::size_t classIndex) {
    const std::size_t given = m_pool.allocateRun(KxDbSmallObjectPool::slotSizeOf(classIndex),
                                                 kept.slots.data(), kRunOfSlots);
    std::reverse(kept.slots.begin(), kept.slots.begin() + given);
    kept.count = static_cast<std::uint32_t>(given);
}

/// The slots kept longest go back; those freed lately stay to be given out first.
void KxDbSlotCache::giveBackRun(Kept& kept, std::size_t classIndex) {
    m_pool.freeRun(kept.slots.data(), kRunOfSlots, KxDbSmallObjectPool::slotSizeOf(classIndex));
    std::copy(kept.slots.begin() + kRunOfSlots, kept.slots.begin() + kept.count,
              kept.slots.begin());
    kept.count -= kRunOfSlots;
}
