#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace DL {

/// The memory of a display list: blocks taken from the heap one after the other, each larger than
/// the one before, handed out in order and freed only all together, with the list. What was handed
/// out last may grow in place while the block has room, and what nothing follows may be given back.
/// A failure to take a block throws std::bad_alloc and changes nothing.
class ListMemory {
public:
    /// Where handing out stands, to give back all that is handed out after it.
    struct Mark {
        std::size_t block = 0;
        std::byte* next = nullptr;
    };

    ListMemory() = default;
    ~ListMemory();
    ListMemory(const ListMemory&) = delete;
    ListMemory& operator=(const ListMemory&) = delete;

    /// `alignment` is a power of two, as every alignof is.
    void* allocate(std::size_t bytes, std::size_t alignment);
    /// Takes `bytes` more right at `end`, where something handed out last ends and its block has
    /// room for them; false, with nothing taken, otherwise.
    bool grow(const std::byte* end, std::size_t bytes);
    /// Gives back what was handed out from `from` to `end`, where nothing was handed out after it;
    /// does nothing otherwise.
    void give_back_last(std::byte* from, const std::byte* end);

    Mark mark() const { return {m_blocks.size(), m_next}; }
    /// Gives back all that was handed out after `mark`, as far as it lies in the last block.
    void give_back_since(const Mark& mark);

private:
    // Blocks of the sizes that a standard monotonic buffer takes from the heap, given back in
    // its order, the last first: the heap then gives the next list the memory that this one had,
    // without faulting it in again.
    static constexpr std::size_t kFirstBlockSize = 128 * sizeof(void*);
    static constexpr std::size_t kGrowthNumerator = 3;
    static constexpr std::size_t kGrowthDenominator = 2;
    /// What the standard buffer adds to each block for its own record, and the rounding of its
    /// blocks' sizes.
    static constexpr std::size_t kBlockRecordSize = 32;
    static constexpr std::size_t kBlockRounding = 64;

    /// Makes room for `bytes` at `alignment` in a new block.
    void take_block(std::size_t bytes, std::size_t alignment);

    std::vector<std::unique_ptr<std::byte[]>> m_blocks;
    std::byte* m_block_start = nullptr;
    std::byte* m_next = nullptr;
    std::byte* m_end = nullptr;
    std::size_t m_next_block_size = kFirstBlockSize;
};

}  // namespace DL
