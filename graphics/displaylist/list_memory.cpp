/*
 * Hands out memory by moving `m_next` through the newest block, and takes a larger block when a
 * request does not fit, leaving the old one's rest unused. Giving back only moves `m_next` back;
 * blocks are freed by the destructor.
 */
#include "graphics/displaylist/list_memory.h"

#include <algorithm>
#include <cstdint>
#include <new>

namespace DL {
namespace {

/// An alignment is a power of two.
std::byte* aligned(std::byte* place, std::size_t alignment) {
    const auto address = reinterpret_cast<std::uintptr_t>(place);
    // Address 13 at alignment 8 becomes 20 with its low three bits cleared, so 16.
    const std::uintptr_t rounded = (address + alignment - 1) & ~std::uintptr_t(alignment - 1);
    return place + (rounded - address);
}

}  // namespace

ListMemory::~ListMemory() {
    while (!m_blocks.empty()) m_blocks.pop_back();
}

void* ListMemory::allocate(std::size_t bytes, std::size_t alignment) {
    std::byte* place = m_next ? aligned(m_next, alignment) : nullptr;
    // Aligning can step past the end, where the difference would be negative and turn into a huge
    // size.
    if (!place || place > m_end || std::size_t(m_end - place) < bytes) {
        take_block(bytes, alignment);
        place = aligned(m_next, alignment);
    }
    m_next = place + bytes;
    return place;
}

bool ListMemory::grow(const std::byte* end, std::size_t bytes) {
    if (end != m_next || std::size_t(m_end - m_next) < bytes) return false;
    m_next += bytes;
    return true;
}

void ListMemory::give_back_last(std::byte* from, const std::byte* end) {
    if (end == m_next) m_next = from;
}

void ListMemory::give_back_since(const Mark& mark) {
    // A later block holds only what came after the mark.
    m_next = mark.block == m_blocks.size() ? mark.next : m_block_start;
}

void ListMemory::take_block(std::size_t bytes, std::size_t alignment) {
    // The alignment is added because the block's start may itself need rounding up.
    const std::size_t wanted = std::max(bytes + alignment, m_next_block_size) + kBlockRecordSize;
    if (wanted < bytes) throw std::bad_alloc();
    const std::size_t size = (wanted + kBlockRounding - 1) / kBlockRounding * kBlockRounding;
    if (size < wanted) throw std::bad_alloc();
    auto block = std::make_unique_for_overwrite<std::byte[]>(size);
    // The members change only after both steps that can throw, so a failure leaves the current
    // block in use.
    m_blocks.push_back(std::move(block));
    m_block_start = m_blocks.back().get();
    m_next = m_block_start;
    m_end = m_block_start + size;
    m_next_block_size = m_next_block_size / kGrowthDenominator * kGrowthNumerator;
}

}  // namespace DL
