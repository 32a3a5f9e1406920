#include "database/core/aligned_pages.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

#include "database/core/address_sanitizer.h"

namespace {

#if defined(KXDB_ADDRESS_SANITIZER)
// The leak checker looks for pointers in the heap's blocks, not in mappings of their own: the
// blocks come from the heap, so that what only they point to is not taken for a leak.
constexpr bool kBlocksFromTheHeap = true;
#else
constexpr bool kBlocksFromTheHeap = false;
#endif

void* mapAligned(std::size_t size) {
    // Twice the size holds a block at its alignment wherever the system puts the mapping; the
    // pages before and after the block go back at once.
    const std::size_t reserved = 2 * size;
    void* mapped =
        mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + size - 1) & ~(std::uintptr_t{size} - 1);
    const std::size_t head = aligned - start;
    const std::size_t tail = reserved - head - size;
    if (head > 0) munmap(mapped, head);
    if (tail > 0) munmap(reinterpret_cast<void*>(aligned + size), tail);
    return reinterpret_cast<void*>(aligned);
}

}  // namespace

void* kxdbMapAlignedPages(std::size_t size) {
    if (kBlocksFromTheHeap) return std::aligned_alloc(size, size);
    return mapAligned(size);
}

void kxdbUnmapAlignedPages(void* block, std::size_t size) {
    if (!block) return;
    if (kBlocksFromTheHeap) {
        std::free(block);
        return;
    }
    munmap(block, size);
}
