// The table that holds the optional storage of every object that has any.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#include "database/core/fatal.h"
#include "database/core/object_extras.h"

namespace {

constexpr char kModule[] = "dbobjx";

/// The fewest slots of a table that holds anything.
constexpr std::size_t kMinimumSlots = 64;
/// The table doubles when more than three quarters of its slots are taken, and halves when fewer
/// than an eighth are, so that a drawing's close gives the room back.
constexpr std::size_t kGrowNumerator = 3;
constexpr std::size_t kGrowDenominator = 4;
constexpr std::size_t kShrinkDenominator = 8;

/// Objects that lie in one stretch of memory of 2^kStretchBits bytes have their home slots side by
/// side, in the order of their addresses, so that a walk over objects made one after another looks
/// at few places of the table. Fibonacci hashing spreads the stretches over all of the slots: the
/// golden ratio's multiple of the stretch's number.
constexpr int kStretchBits = 12;
/// Objects lie at least 2^kPlaceBits bytes apart, so that no two of a stretch share a home slot.
constexpr int kPlaceBits = 4;
constexpr uintptr_t kPlaceMask = (uintptr_t(1) << kStretchBits) - 1;
constexpr uint64_t kGoldenRatio = 0x9E3779B97F4A7C15ull;
constexpr int kAddressBits = 64;

}  // namespace

/// An open-addressed table of the storage itself, found by its holder with linear probing. A slot
/// costs one pointer, where a pointer in each object would cost one in every object.
class KxDbImpObject::ExtrasTable {
public:
    ExtrasTable() = default;
    ExtrasTable(const ExtrasTable&) = delete;
    ExtrasTable& operator=(const ExtrasTable&) = delete;

    Extras* find(const KxDbImpObject* holder) const {
        const std::lock_guard lock(m_mutex);
        // An object that keeps storage is mostly asked for it several times in a row, as a link
        // is cleared and the storage then looked at to see whether it is empty.
        if (m_lastFound && m_lastFound->holder == holder) return m_lastFound;
        const std::size_t slot = findSlot(holder);
        if (slot == kNoSlot) return nullptr;
        m_lastFound = m_slots[slot];
        return m_lastFound;
    }

    /// For a holder that has none yet.
    Extras& add(const KxDbImpObject* holder) {
        auto extras = std::make_unique<Extras>(holder);
        const std::lock_guard lock(m_mutex);
        if ((m_count + 1) * kGrowDenominator > m_slots.size() * kGrowNumerator) {
            rebuild(std::max(kMinimumSlots, m_slots.size() * 2));
        }
        place(extras.get());
        ++m_count;
        return *extras.release();
    }

    /// Takes the holder's storage out of the table, and hands it out.
    std::unique_ptr<Extras> remove(const KxDbImpObject* holder) {
        const std::lock_guard lock(m_mutex);
        const std::size_t slot = findSlot(holder);
        if (slot == kNoSlot) kxdbFatal(kModule);
        std::unique_ptr<Extras> extras(m_slots[slot]);
        if (m_lastFound == extras.get()) m_lastFound = nullptr;
        closeGap(slot);
        --m_count;
        if (m_slots.size() > kMinimumSlots && m_count * kShrinkDenominator < m_slots.size()) {
            shrink();
        }
        return extras;
    }

private:
    static constexpr std::size_t kNoSlot = SIZE_MAX;

    std::size_t mask() const { return m_slots.size() - 1; }

    std::size_t homeSlot(const KxDbImpObject* holder) const {
        const auto address = reinterpret_cast<uintptr_t>(holder);
        const int slotBits = std::countr_zero(m_slots.size());
        const uint64_t stretch = address >> kStretchBits;
        const auto stretchSlot =
            static_cast<std::size_t>((stretch * kGoldenRatio) >> (kAddressBits - slotBits));
        const std::size_t place = (address & kPlaceMask) >> kPlaceBits;
        return (stretchSlot + place) & mask();
    }

    std::size_t findSlot(const KxDbImpObject* holder) const {
        if (m_slots.empty()) return kNoSlot;
        for (std::size_t slot = homeSlot(holder);; slot = (slot + 1) & mask()) {
            const Extras* extras = m_slots[slot];
            if (!extras) return kNoSlot;
            if (extras->holder == holder) return slot;
        }
    }

    void place(Extras* extras) {
        std::size_t slot = homeSlot(extras->holder);
        while (m_slots[slot]) slot = (slot + 1) & mask();
        m_slots[slot] = extras;
    }

    /// Empties the slot, and moves back the entries after it that would no longer be found.
    void closeGap(std::size_t gap) {
        for (std::size_t slot = (gap + 1) & mask(); m_slots[slot]; slot = (slot + 1) & mask()) {
            const std::size_t home = homeSlot(m_slots[slot]->holder);
            const std::size_t fromHome = (slot - home) & mask();
            const std::size_t fromGap = (slot - gap) & mask();
            if (fromHome >= fromGap) {
                m_slots[gap] = m_slots[slot];
                gap = slot;
            }
        }
        m_slots[gap] = nullptr;
    }

    /// A removal runs in objects' destructors, so a table that cannot be made smaller stays as
    /// it is: its slots are still all there.
    void shrink() noexcept {
        try {
            rebuild(m_slots.size() / 2);
        } catch (const std::bad_alloc&) {
        }
    }

    void rebuild(std::size_t slotCount) {
        const std::vector<Extras*> previous =
            std::exchange(m_slots, std::vector<Extras*>(slotCount, nullptr));
        for (Extras* extras : previous) {
            if (extras) place(extras);
        }
    }

    mutable std::mutex m_mutex;
    std::vector<Extras*> m_slots;  ///< a power of two of them, or none
    std::size_t m_count = 0;
    /// The storage that the last search found; it is in the table, wherever its slot is.
    mutable Extras* m_lastFound = nullptr;
};

KxDbImpObject::ExtrasTable& KxDbImpObject::extrasTable() {
    // Never destroyed: objects may still go after the library's statics at the program's end.
    static ExtrasTable* const table = new ExtrasTable;
    return *table;
}

KxDbImpObject::Extras* KxDbImpObject::findExtras() const {
    return extrasTable().find(this);
}

KxDbImpObject::Extras& KxDbImpObject::makeExtras() {
    if (Extras* existing = extras()) return *existing;
    Extras& made = extrasTable().add(this);
    setState(kHasExtras);
    return made;
}

void KxDbImpObject::releaseEmptyExtras() {
    const Extras* existing = extras();
    if (!existing || !existing->isEmpty()) return;
    dropExtras();
}

void KxDbImpObject::dropExtras() {
    if (!hasExtras()) return;
    clearState(kHasExtras);
    extrasTable().remove(this);
}
