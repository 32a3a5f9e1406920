#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "database/core/small_object_pool.h"

/// Slots of a pool of small objects kept at hand for one thread, so that most of its allocations
/// and frees take no lock: a size class whose kept slots run out takes a run of them from the
/// pool at once, and one that keeps too many gives a run back. A cache belongs to one thread and
/// is used by that thread alone; the pool behind it may be shared by many.
///
/// A slot in a cache is in use as far as the pool knows, so a slab whose slots all wait in caches
/// stays with its chunk until they go back. The cache gives every slot it keeps back to the pool
/// when it ends. A slot freed into a cache is checked at once, as the pool's own free checks it.
class KxDbSlotCache {
public:
    /// The slots that a size class takes from the pool, or gives back to it, at once.
    static constexpr std::size_t kRunOfSlots = 32;
    /// The most slots that one size class keeps.
    static constexpr std::size_t kMostKept = 2 * kRunOfSlots;

    explicit KxDbSlotCache(KxDbSmallObjectPool& pool) : m_pool(pool) {}
    ~KxDbSlotCache();
    KxDbSlotCache(const KxDbSlotCache&) = delete;
    KxDbSlotCache& operator=(const KxDbSlotCache&) = delete;

    /// As the pool's allocate: a slot of at least `size` bytes, null for a size that is not
    /// pooled or when the system has no memory left.
    void* allocate(std::size_t size) {
        if (!KxDbSmallObjectPool::isPooled(size)) return nullptr;
        const std::size_t classIndex = KxDbSmallObjectPool::classIndexOf(size);
        Kept& kept = m_kept[classIndex];
        if (kept.count == 0) refill(kept, classIndex);
        if (kept.count == 0) return nullptr;
        return kept.slots[--kept.count];
    }
    /// As the pool's free: a slot that the pool gave for the same size; another size, or memory
    /// that the pool did not give, is fatal. Null is ignored.
    void free(void* slot, std::size_t size) {
        if (!slot) return;
        m_pool.checkSlot(slot, size);
        const std::size_t classIndex = KxDbSmallObjectPool::classIndexOf(size);
        Kept& kept = m_kept[classIndex];
        if (kept.count == kMostKept) giveBackRun(kept, classIndex);
        kept.slots[kept.count++] = slot;
    }

    /// The slots kept now, of every size.
    std::size_t keptCount() const;

private:
    /// The slots of one size class, the one to give out next last.
    struct Kept {
        std::uint32_t count = 0;
        std::array<void*, kMostKept> slots;
    };

    void refill(Kept& kept, std::size_t classIndex);
    void giveBackRun(Kept& kept, std::size_t classIndex);

    KxDbSmallObjectPool& m_pool;
    std::array<Kept, KxDbSmallObjectPool::kSizeClasses> m_kept{};
};
