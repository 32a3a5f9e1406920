#pragma once

// Numbers listed by cell, for cells of a grid numbered on two axes. Only cells that list a number
// are kept, in a table of open addressing; each cell's numbers lie in blocks from one pool, each
// block of a cell twice as large as the one before, so that listing a number allocates nothing
// but the growth of the table and the pool, and a cell's numbers are read mostly in one run.

#include <cstddef>
#include <cstdint>
#include <vector>

class Cell_Lists {
public:
    /// Lists the number in the cell. Listed twice, it is visited twice.
    void add(std::int64_t m, std::int64_t s, std::size_t number);
    /// Calls visit(number) for each number listed in the cell, in the order they were listed.
    template <class Visit>
    void visit(std::int64_t m, std::int64_t s, Visit&& visit) const;
    /// The cells that list a number.
    std::size_t cell_count() const { return m_cell_count; }

private:
    static constexpr std::size_t no_block = SIZE_MAX;

    /// A block in the pool: these, then room for its capacity of numbers.
    enum Block_Field : std::size_t { Later_Block, Capacity, Count, First_Number };
    struct Slot {
        std::int64_t m = 0;
        std::int64_t s = 0;
        std::size_t first = no_block;  ///< where the cell's first block starts; none if empty
        std::size_t latest = no_block;
    };

    /// The slot that holds the cell, or the empty one where it would go.
    std::size_t slot_of(std::int64_t m, std::int64_t s) const;
    /// Doubles the table, so that at most half its slots are taken.
    void grow();
    /// Starts a block after the given one of a cell, or its first; answers where it starts.
    std::size_t add_block(std::size_t latest);

    std::vector<Slot> m_slots;
    std::vector<std::size_t> m_pool;
    std::size_t m_cell_count = 0;
};

template <class Visit>
void Cell_Lists::visit(std::int64_t m, std::int64_t s, Visit&& visit) const {
    if (m_slots.empty()) return;
    for (std::size_t block = m_slots[slot_of(m, s)].first; block != no_block;
         block = m_pool[block + Later_Block]) {
        const std::size_t* numbers = &m_pool[block + First_Number];
        const std::size_t count = m_pool[block + Count];
        for (std::size_t k = 0; k < count; ++k) visit(numbers[k]);
    }
}
