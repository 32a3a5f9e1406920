/*
 * Serves small blocks from pages of equal blocks, which are cut from large mapped regions; other
 * sizes go to the heap. Regions and pages are aligned to their own size, so masking a block's
 * address finds both headers, and a release needs no size. An allocation goes from the pool of its
 * size to a page, and only when the pool is empty to a region or a new mapping. A release runs the
 * other way, but keeps the last page of a pool and the last region with unused pages for reuse.
 */
#include "graphics/core/foundation/memory_pool.h"

#include <sys/mman.h>

#include <array>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <unordered_set>

namespace {

constexpr std::size_t kPageSize = 4096;
constexpr std::size_t kRegionSize = 1 << 20;
/// A region's first page holds its header.
constexpr std::size_t kPagesPerRegion = kRegionSize / kPageSize - 1;
constexpr std::size_t kLargestBlock = 128;
/// A free block must hold the link to the next.
constexpr std::size_t kBlockStep = sizeof(void*);

// The size must be a power of two, as the mask clears the low bits: 0x12345678 lies in the page at
// 0x12345000 and in the region at 0x12300000.
template <class T>
T* enclosing(void* address, std::size_t size) {
    return reinterpret_cast<T*>(reinterpret_cast<std::uintptr_t>(address) & ~(size - 1));
}

/// A doubly linked list of headers that hold their own links.
template <class Header>
struct Chain {
    void link(Header* header) {
        header->previous = nullptr;
        header->next = head;
        if (head) head->previous = header;
        head = header;
    }

    void unlink(Header* header) {
        // This is the pointer that leads to the header, so the first entry needs no other
        // treatment than the rest. The header must be in this chain; its own links are left stale
        // until link() sets them again.
        Header*& incoming = header->previous ? header->previous->next : head;
        incoming = header->next;
        if (header->next) header->next->previous = header->previous;
    }

    bool holds_only(const Header* header) const { return head == header && !header->next; }

    Header* head = nullptr;
};

struct Free_Block {
    Free_Block* next;
};

/// The header of a page; its blocks follow.
struct alignas(std::max_align_t) VL_Memory_Page {
    void put(void* block) {
        // The link is written into the free block itself, over whatever the caller left there. The
        // block put back last is taken first.
        free_list = new (block) Free_Block{free_list};
        ++free_count;
    }

    // The page must have a free block; allocate() ensures this by taking only from pages in a
    // pool.
    void* take() {
        Free_Block* block = free_list;
        free_list = block->next;
        --free_count;
        return block;
    }

    std::uint16_t block_size = 0;
    std::uint16_t free_count = 0;
    Free_Block* free_list = nullptr;
    VL_Memory_Page* next = nullptr;
    VL_Memory_Page* previous = nullptr;
};

// With a header of 32 bytes, a page holds 508 blocks of 8 bytes or 31 blocks of 128 bytes.
constexpr std::size_t blocks_per_page(std::size_t block_size) {
    return (kPageSize - sizeof(VL_Memory_Page)) / block_size;
}

// Lies at the start of its region and must fit in one page. The first free_count entries of
// free_pages are a stack of the unused pages.
struct VL_Memory_Region {
    VL_Memory_Region* next = nullptr;
    VL_Memory_Region* previous = nullptr;
    std::size_t free_count = 0;
    std::array<void*, kPagesPerRegion> free_pages{};
};

/// The pages of one block size that have a free block.
using VL_Memory_Pool = Chain<VL_Memory_Page>;

/// Maps twice the size, and trims it to one region on its own boundary.
std::byte* map_region() {
    void* mapped = mmap(nullptr, 2 * kRegionSize, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;

    auto* start = static_cast<std::byte*>(mapped);
    // The first boundary at or after the start. If the mapping starts at 0x10340000, the region
    // starts at 0x10400000; 0xC0000 bytes are trimmed before it and 0x40000 after it.
    auto* region = enclosing<std::byte>(start + kRegionSize - 1, kRegionSize);
    const auto before = static_cast<std::size_t>(region - start);
    if (before > 0) munmap(start, before);
    munmap(region + kRegionSize, kRegionSize - before);
    return region;
}

class Small_Block_Allocator {
public:
    void* allocate(std::size_t size) {
        // Rounds up to a whole step: with steps of 8, a size of 13 becomes 16 and uses entry 2 of
        // the table.
        const std::size_t block_size = (size + kBlockStep - 1) / kBlockStep * kBlockStep;
        VL_Memory_Pool& pool = pool_for(block_size);
        if (!pool.head && !add_page(pool, block_size)) return nullptr;

        VL_Memory_Page* page = pool.head;
        void* block = page->take();
        // A full page leaves the pool, so the head of a pool can always supply a block.
        if (page->free_count == 0) pool.unlink(page);
        return block;
    }

    // Looks up the masked address without reading the memory there, since a block from the heap
    // has no region header to read.
    bool owns(void* block) const {
        return m_regions.contains(enclosing<VL_Memory_Region>(block, kRegionSize));
    }

    void release(void* block) {
        auto* page = enclosing<VL_Memory_Page>(block, kPageSize);
        VL_Memory_Pool& pool = pool_for(page->block_size);
        page->put(block);
        // A count of 1 means that the page was full until now, and so was in no pool.
        if (page->free_count == 1) pool.link(page);
        // A page goes back only when all its blocks are free and the pool has another page. Thus a
        // caller that takes and releases one block in turn does not set up a page each time.
        if (page->free_count < blocks_per_page(page->block_size) || pool.holds_only(page)) return;

        pool.unlink(page);
        return_page(page);
    }

private:
    VL_Memory_Pool& pool_for(std::size_t block_size) {
        return m_pool_table[block_size / kBlockStep];
    }

    bool add_page(VL_Memory_Pool& pool, std::size_t block_size) {
        if (!m_region_list.head && !add_region()) return false;

        VL_Memory_Region* region = m_region_list.head;
        auto* page = new (region->free_pages[--region->free_count]) VL_Memory_Page;
        // The list holds only regions with an unused page, so its head can always supply one.
        if (region->free_count == 0) m_region_list.unlink(region);

        page->block_size = static_cast<std::uint16_t>(block_size);
        auto* blocks = reinterpret_cast<std::byte*>(page + 1);
        // Put in from last to first, so that a new page hands out its blocks in rising order of
        // address.
        for (std::size_t i = blocks_per_page(block_size); i > 0; --i) {
            page->put(blocks + (i - 1) * block_size);
        }
        pool.link(page);
        return true;
    }

    bool add_region() {
        std::byte* start = map_region();
        if (!start) return false;

        auto* region = new (start) VL_Memory_Region;
        for (std::size_t page = 1; page <= kPagesPerRegion; ++page) {
            region->free_pages[region->free_count++] = start + page * kPageSize;
        }
        m_regions.insert(region);
        m_region_list.link(region);
        return true;
    }

    void return_page(void* page) {
        auto* region = enclosing<VL_Memory_Region>(page, kRegionSize);
        // Gives up the page's contents but keeps its addresses mapped; add_page() writes a new
        // header before the page is used again.
        madvise(page, kPageSize, MADV_DONTNEED);
        region->free_pages[region->free_count++] = page;
        if (region->free_count == 1) m_region_list.link(region);
        if (region->free_count < kPagesPerRegion || m_region_list.holds_only(region)) return;

        // The links lie inside the region itself, so the region must leave the list before it is
        // unmapped.
        m_region_list.unlink(region);
        m_regions.erase(region);
        munmap(region, kRegionSize);
    }

    // Indexed by block size in steps; entry 0 stays unused, as a size of 0 goes to the heap.
    std::array<VL_Memory_Pool, kLargestBlock / kBlockStep + 1> m_pool_table;
    Chain<VL_Memory_Region> m_region_list;  ///< those with an unused page
    std::unordered_set<VL_Memory_Region*> m_regions;
};

/// Never destroyed, so that static objects may release their blocks at exit.
Small_Block_Allocator& allocator() {
    static auto* instance = new Small_Block_Allocator;
    return *instance;
}

}  // namespace

void* VD_AllocateMemory(std::uint32_t size) {
    if (size == 0 || size > kLargestBlock) return std::malloc(size);
    return allocator().allocate(size);
}

void VD_ReleaseMemory(void* block) {
    if (allocator().owns(block)) {
        allocator().release(block);
    } else {
        std::free(block);
    }
}
