/*
 * Checks that aligned page blocks start at a multiple of their size, can be written at both ends,
 * are unmapped entirely, and cost no resident memory until used. The evidence comes from Linux
 * itself, through mincore() and /proc/self/statm. Under the address sanitizer the blocks come from
 * the heap, so the checks on mappings are left out there.
 */
#include "database/core/aligned_pages.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <fstream>
#include <vector>

#include "database/core/small_object_pool.h"
#include "database/core/stub.h"
#include "tests/support/address_sanitizer.h"

namespace {

#if defined(BRISCA_ADDRESS_SANITIZER)
constexpr bool kBlocksAreMappings = false;
#else
constexpr bool kBlocksAreMappings = true;
#endif

/// Whether every page of the range is mapped in this process.
bool isMapped(const void* start, std::size_t size) {
    // mincore() fills in one byte per page and fails if any page of the range is unmapped. The
    // start must lie on a page boundary.
    std::vector<unsigned char> residency(size / static_cast<std::size_t>(getpagesize()));
    return mincore(const_cast<void*>(start), size, residency.data()) == 0;
}

/// The pages of this process in memory now.
long residentPages() {
    // The first two fields are the total and the resident size, both counted in pages.
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return resident;
}

TEST(AlignedPages, GivesWritableBlocksAlignedToTheirSizeAndTakesThemBackWhole) {
    const std::size_t page = static_cast<std::size_t>(getpagesize());
    const std::size_t sizes[] = {page, KxDbSmallObjectPool::kSlabSize, kKxDbStubBlockSize,
                                 KxDbSmallObjectPool::kChunkSize};
    for (const std::size_t size : sizes) {
        // Several at once, so that each lands at another place in the system's mappings.
        std::vector<std::byte*> blocks;
        for (int round = 0; round < 3; ++round) {
            auto* block = static_cast<std::byte*>(kxdbMapAlignedPages(size));
            ASSERT_NE(block, nullptr) << size;
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % size, 0u) << size;
            block[0] = std::byte{1};
            block[size - 1] = std::byte{2};
            blocks.push_back(block);
        }
        for (std::byte* block : blocks) {
            EXPECT_EQ(block[0], std::byte{1}) << size;
            EXPECT_EQ(block[size - 1], std::byte{2}) << size;
            // Asked before unmapping as well, so that the later false is known to come from the
            // unmapping.
            const bool wasMapped = isMapped(block, size);
            kxdbUnmapAlignedPages(block, size);
            if (kBlocksAreMappings) {
                EXPECT_TRUE(wasMapped) << size;
                EXPECT_FALSE(isMapped(block, size)) << size;
            }
        }
    }
    // A null block must be accepted and ignored.
    kxdbUnmapAlignedPages(nullptr, page);
}

TEST(AlignedPages, TouchesNoPageForBlocksThatAreNotUsed) {
    if (!kBlocksAreMappings) GTEST_SKIP() << "the blocks come from the heap in this build";
    // A heap's aligned allocation would write its bookkeeping on two pages for each block.
    constexpr int kBlocks = 32;
    // Sixteen pages for 32 blocks: even one touched page per block would exceed the limit, while
    // small unrelated growth of the process still passes.
    constexpr long kFewPages = kBlocks / 2;
    const std::size_t size = KxDbSmallObjectPool::kChunkSize;
    std::vector<void*> blocks;
    // Reserved before the first measurement, so that growth of the vector is not counted.
    blocks.reserve(kBlocks);
    const long before = residentPages();
    for (int block = 0; block < kBlocks; ++block) blocks.push_back(kxdbMapAlignedPages(size));
    const long after = residentPages();
    for (void* block : blocks) kxdbUnmapAlignedPages(block, size);
    EXPECT_LT(after - before, kFewPages);
}

}  // namespace
