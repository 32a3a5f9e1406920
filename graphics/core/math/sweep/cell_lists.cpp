#include "graphics/core/math/sweep/cell_lists.h"

#include <algorithm>

namespace {

constexpr std::size_t least_slots = 64;
/// A cell's first block holds this many numbers; most cells list no more.
constexpr std::size_t first_block_capacity = 4;
/// At most this part of the slots is taken: a probe then ends after a few slots.
constexpr std::size_t most_taken_part = 2;

/// Spreads the bits of a number over all 64, so that cells in one row or column spread over the
/// table.
std::uint64_t spread(std::uint64_t value) {
    value ^= value >> 30;
    value *= 0xBF58476D1CE4E5B9ull;
    value ^= value >> 27;
    value *= 0x94D049BB133111EBull;
    value ^= value >> 31;
    return value;
}

std::uint64_t hash_of(std::int64_t m, std::int64_t s) {
    return spread(spread(std::uint64_t(m)) ^ std::uint64_t(s));
}

}  // namespace

std::size_t Cell_Lists::slot_of(std::int64_t m, std::int64_t s) const {
    const std::size_t mask = m_slots.size() - 1;
    std::size_t k = std::size_t(hash_of(m, s)) & mask;
    while (m_slots[k].latest != no_block && (m_slots[k].m != m || m_slots[k].s != s)) {
        k = (k + 1) & mask;
    }
    return k;
}

void Cell_Lists::grow() {
    std::vector<Slot> old = std::move(m_slots);
    m_slots.assign(std::max(least_slots, 2 * old.size()), Slot{});
    for (const Slot& slot : old) {
        if (slot.latest != no_block) m_slots[slot_of(slot.m, slot.s)] = slot;
    }
}

std::size_t Cell_Lists::add_block(std::size_t latest) {
    const std::size_t capacity =
        latest == no_block ? first_block_capacity : 2 * m_pool[latest + Capacity];
    const std::size_t block = m_pool.size();
    m_pool.resize(block + First_Number + capacity);
    m_pool[block + Later_Block] = no_block;
    m_pool[block + Capacity] = capacity;
    m_pool[block + Count] = 0;
    if (latest != no_block) m_pool[latest + Later_Block] = block;
    return block;
}

void Cell_Lists::add(std::int64_t m, std::int64_t s, std::size_t number) {
    if ((m_cell_count + 1) * most_taken_part > m_slots.size()) grow();
    Slot& slot = m_slots[slot_of(m, s)];
    if (slot.latest == no_block) {
        slot.m = m;
        slot.s = s;
        slot.first = add_block(no_block);
        slot.latest = slot.first;
        ++m_cell_count;
    } else if (m_pool[slot.latest + Count] == m_pool[slot.latest + Capacity]) {
        slot.latest = add_block(slot.latest);
    }
    const std::size_t count = m_pool[slot.latest + Count]++;
    m_pool[slot.latest + First_Number + count] = number;
}
