#pragma once

#include <cstddef>
#include <memory>
#include <vector>

/// Hands out elements of one size, carved from larger blocks. Where the size is a multiple of the
/// alignment, every element is aligned. They are not given back singly: all go with the pool.
class KxDbAlignedPool {
public:
    /// The alignment is a power of two.
    KxDbAlignedPool(int alignment, int elementSize, int elementsPerBlock);

    /// Null when there is no memory for a new block.
    void* allocate();

    int alignment() const { return m_alignment; }
    int elementSize() const { return m_elementSize; }
    int elementsPerBlock() const { return m_elementsPerBlock; }

    /// Only the newest block can have free elements.
    std::size_t partialBlockCount() const { return m_freeElements > 0 ? 1 : 0; }
    std::size_t fullBlockCount() const { return m_blocks.size() - partialBlockCount(); }

private:
    bool addBlock();

    int m_alignment;
    int m_elementSize;
    int m_elementsPerBlock;
    std::vector<std::unique_ptr<std::byte[]>> m_blocks;
    std::byte* m_nextElement = nullptr;
    std::size_t m_freeElements = 0;
};
