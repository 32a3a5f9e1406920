/*
 * Hands out elements of one size from larger blocks, and gets a new block when the current one is
 * used up. allocate returns null if there is no memory.
 */
#include "database/annotation/aligned_pool.h"

#include <cstdint>
#include <new>

KxDbAlignedPool::KxDbAlignedPool(int alignment, int elementSize, int elementsPerBlock)
    : m_alignment(alignment), m_elementSize(elementSize), m_elementsPerBlock(elementsPerBlock) {}

void* KxDbAlignedPool::allocate() {
    if (m_freeElements == 0 && !addBlock()) return nullptr;

    std::byte* element = m_nextElement;
    m_nextElement += m_elementSize;
    --m_freeElements;
    return element;
}

bool KxDbAlignedPool::addBlock() {
    // The extra bytes make room for the gap, which is 1 to m_alignment bytes: 12 for a remainder
    // of 4 and an alignment of 16. Later elements are aligned only if their size is a multiple of
    // the alignment.
    const std::size_t size = std::size_t(m_elementsPerBlock) * m_elementSize + m_alignment;
    std::unique_ptr<std::byte[]> block(new (std::nothrow) std::byte[size]);
    if (!block) return false;

    const std::size_t gap = m_alignment - reinterpret_cast<uintptr_t>(block.get()) % m_alignment;
    m_nextElement = block.get() + gap;
    m_freeElements = (size - gap) / m_elementSize;
    m_blocks.push_back(std::move(block));
    return m_freeElements > 0;
}
