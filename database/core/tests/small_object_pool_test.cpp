/*
 * Exercises KxDbSmallObjectPool through its public calls: slots are allocated and freed by size
 * while slabCount is watched from outside. Where overlap matters, slots are marked with fill and
 * checked with isIntact after other slots have come and gone. A slot has to go back with the size
 * it was asked for, so the tests keep the pointer and the size together. The last tests delete
 * database objects instead of calling the pool themselves.
 */
#include "database/core/small_object_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "database/core/tests/filled_slots.h"
#include "database/entities/line_impl.h"
#include "database/include/line.h"
#include "tests/support/address_sanitizer.h"

namespace {

using Pool = KxDbSmallObjectPool;

using test::fill;
using test::Filled;
using test::isIntact;

/// More slots than one slab holds, for sizes of the small and of the largest objects.
constexpr std::size_t kSizes[] = {1, 8, 12, 16, 24, 136, 144, 250, 256};
constexpr int kSlabsOfEach = 3;

// Rounds down and takes no account of slab space that cannot serve as slots, so this many slots
// may need more slabs than asked for. With 136 bytes and three slabs,
// GivesBackEmptySlabsAndKeepsOneOfEachSize expects just that.
int slotsForSlabs(std::size_t size, int slabs) {
    return static_cast<int>(slabs * Pool::kSlabSize / size);
}

TEST(SmallObjectPool, GivesAlignedSlotsThatDoNotOverlap) {
    Pool pool;
    std::vector<Filled> slots;
    for (const std::size_t size : kSizes) {
        for (int index = 0; index < slotsForSlabs(size, kSlabsOfEach); ++index) {
            void* memory = pool.allocate(size);
            ASSERT_NE(memory, nullptr) << size;
            // Sizes that are multiples of 16 must start on a 16-byte boundary, the rest on an
            // 8-byte one: 144 is 9 * 16 and needs 16, while 136 leaves a remainder of 8 and needs
            // 8.
            const std::size_t alignment = size % 16 == 0 ? 16 : 8;
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(memory) % alignment, 0u) << size;
            slots.push_back(fill(memory, size, slots.size()));
        }
    }
    // Checked after the last allocation, because a slot given later could overlap one that was
    // filled long before.
    EXPECT_TRUE(std::all_of(slots.begin(), slots.end(), isIntact));
    for (const Filled& slot : slots) pool.free(slot.memory, slot.size);
}

TEST(SmallObjectPool, TakesNoSizeAboveItsLargestSlot) {
    Pool pool;
    // A refused size gives null and takes no slab, so the caller has to get such memory elsewhere.
    // Zero is refused in the same way.
    EXPECT_EQ(pool.allocate(Pool::kLargestSlot + 1), nullptr);
    EXPECT_EQ(pool.allocate(0), nullptr);
    EXPECT_EQ(pool.slabCount(), 0u);
}

TEST(SmallObjectPool, KeepsEverySlotWholeThroughFreesInAnyOrder) {
    Pool pool;
    // The fixed seed repeats the same steps in each run, so the step printed on a failure can be
    // reached again.
    std::mt19937 random(7);
    std::vector<Filled> slots;
    constexpr int kSteps = 200'000;
    for (int step = 0; step < kSteps; ++step) {
        // Two steps in five free a slot and three allocate one, so the pool grows by about one
        // slot in five steps, to some 40,000 live slots after 200,000 steps.
        const bool frees = !slots.empty() && random() % 5 < 2;
        if (frees) {
            const std::size_t index = random() % slots.size();
            ASSERT_TRUE(isIntact(slots[index])) << step;
            pool.free(slots[index].memory, slots[index].size);
            // The last entry fills the gap, which avoids shifting the vector; its order does not
            // matter, as the next index is random.
            slots[index] = slots.back();
            slots.pop_back();
            continue;
        }
        const std::size_t size = kSizes[random() % std::size(kSizes)];
        slots.push_back(fill(pool.allocate(size), size, step));
    }
    EXPECT_TRUE(std::all_of(slots.begin(), slots.end(), isIntact));
    for (const Filled& slot : slots) pool.free(slot.memory, slot.size);
}

TEST(SmallObjectPool, GivesBackEmptySlabsAndKeepsOneOfEachSize) {
    Pool pool;
    constexpr std::size_t kSize = 136;
    const int slots = slotsForSlabs(kSize, kSlabsOfEach);
    std::vector<void*> memory;
    for (int index = 0; index < slots; ++index) memory.push_back(pool.allocate(kSize));
    const std::size_t slabsInUse = pool.slabCount();
    EXPECT_GT(slabsInUse, static_cast<std::size_t>(kSlabsOfEach));

    // Freed in the order of allocation, then again the other way round.
    for (void* slot : memory) pool.free(slot, kSize);
    EXPECT_EQ(pool.slabCount(), 1u);
    memory.clear();
    for (int index = 0; index < slots; ++index) memory.push_back(pool.allocate(kSize));
    // As many slots as before must fit into as many slabs as before; if the kept slab had lost
    // some of its slots, the count could go up.
    EXPECT_EQ(pool.slabCount(), slabsInUse);
    for (auto slot = memory.rbegin(); slot != memory.rend(); ++slot) pool.free(*slot, kSize);
    EXPECT_EQ(pool.slabCount(), 1u);
}

TEST(SmallObjectPool, GivesBackTheSlabsOfSeveralChunksInAnyOrder) {
    Pool pool;
    constexpr std::size_t kSize = 48;
    constexpr int kChunks = 3;
    const int slots = slotsForSlabs(kSize, kChunks * Pool::kSlabsPerChunk);
    std::vector<Filled> memory;
    for (int index = 0; index < slots; ++index) {
        memory.push_back(fill(pool.allocate(kSize), kSize, memory.size()));
    }
    std::shuffle(memory.begin(), memory.end(), std::mt19937(3));
    // Half of them go, and other sizes take their slabs before the rest go too.
    const auto half = memory.begin() + slots / 2;
    for (auto slot = memory.begin(); slot != half; ++slot) pool.free(slot->memory, kSize);
    std::vector<Filled> others;
    // A quarter as many slots of 96 bytes take as much room as the freed half of the 48-byte ones:
    // of 1000 slots, 250 * 96 and 500 * 48 are both 24,000.
    for (int index = 0; index < slots / 4; ++index) {
        others.push_back(fill(pool.allocate(kSize * 2), kSize * 2, index));
    }
    for (auto slot = half; slot != memory.end(); ++slot) {
        ASSERT_TRUE(isIntact(*slot));
        pool.free(slot->memory, kSize);
    }
    EXPECT_TRUE(std::all_of(others.begin(), others.end(), isIntact));
    for (const Filled& slot : others) pool.free(slot.memory, slot.size);
    // One empty slab stays for the size 48 and one for the size 96.
    EXPECT_EQ(pool.slabCount(), 2u);
}

TEST(SmallObjectPool, ReusesAFreedSlotBeforeAnyNewOne) {
    Pool pool;
    void* first = pool.allocate(32);
    void* second = pool.allocate(32);
    pool.free(first, 32);
    EXPECT_EQ(pool.allocate(32), first);
    // The allocation above gave this slot out again, so it is in use and this is not a double
    // free.
    pool.free(first, 32);
    pool.free(second, 32);
}

/// The places of the slots from the first one that the pool gave.
std::vector<std::ptrdiff_t> placesFrom(const void* first, const std::vector<void*>& slots) {
    // Two pools lie at different addresses, so their slots can only be compared by the distance
    // from the first slot of each.
    std::vector<std::ptrdiff_t> places;
    for (const void* slot : slots) {
        places.push_back(static_cast<const std::byte*>(slot) -
                         static_cast<const std::byte*>(first));
    }
    return places;
}

TEST(SmallObjectPool, GivesARunOfTheSlotsThatItWouldGiveOneAfterAnother) {
    constexpr std::size_t kSize = 48;
    const int slabSlots = slotsForSlabs(kSize, 1);
    // Two pools of one history: slots given, every third freed, so that a run takes the freed
    // slots, the untouched rest of their slab, and slots of slabs after it.
    Pool singly;
    Pool inRuns;
    std::vector<void*> given[2];
    // Ten more than one slab can hold, so both pools have begun a further slab before the frees.
    for (int slot = 0; slot < slabSlots + 10; ++slot) {
        given[0].push_back(singly.allocate(kSize));
        given[1].push_back(inRuns.allocate(kSize));
    }
    for (std::size_t slot = 0; slot < given[0].size(); slot += 3) {
        singly.free(given[0][slot], kSize);
        inRuns.free(given[1][slot], kSize);
    }
    const std::size_t runSize = static_cast<std::size_t>(2 * slabSlots);
    std::vector<void*> single;
    for (std::size_t slot = 0; slot < runSize; ++slot) single.push_back(singly.allocate(kSize));
    std::vector<void*> run(runSize);
    ASSERT_EQ(inRuns.allocateRun(kSize, run.data(), run.size()), runSize);

    EXPECT_EQ(placesFrom(given[1].front(), run), placesFrom(given[0].front(), single));
    EXPECT_EQ(inRuns.slabCount(), singly.slabCount());
    // Both go on alike from there.
    single.push_back(singly.allocate(kSize));
    run.push_back(inRuns.allocate(kSize));
    EXPECT_EQ(placesFrom(given[1].front(), run).back(),
              placesFrom(given[0].front(), single).back());

    // Every third slot was freed above and may have come back in single or run, which are freed
    // below; freeing it here too would be a double free.
    for (std::size_t slot = 0; slot < given[0].size(); ++slot) {
        if (slot % 3 == 0) continue;
        singly.free(given[0][slot], kSize);
        inRuns.free(given[1][slot], kSize);
    }
    for (void* slot : single) singly.free(slot, kSize);
    for (void* slot : run) inRuns.free(slot, kSize);
}

using SmallObjectPoolDeathTest = ::testing::Test;

TEST(SmallObjectPoolDeathTest, RefusesASlotFreedAsAnotherSize) {
    Pool pool;
    void* slot = pool.allocate(40);
    // EXPECT_DEATH runs the call in a child process, so in this one the slot is still allocated
    // and must be freed with its true size. Rounding up to 16 would make 40 and 48 equal, yet the
    // pool must tell them apart.
    EXPECT_DEATH(pool.free(slot, 48), "");
    pool.free(slot, 40);
}

#if defined(BRISCA_ADDRESS_SANITIZER)
// The sanitizer sees a freed slot of the pool, and a database object after it was deleted. Only a
// build with the address sanitizer has this test: without it, a use after free is not caught.
TEST(SmallObjectPoolDeathTest, LetsTheAddressSanitizerSeeAUseAfterFree) {
    Pool pool;
    // Volatile keeps the compiler from dropping accesses whose results nobody uses.
    auto* slot = static_cast<volatile std::uint64_t*>(pool.allocate(24));
    *slot = 1;
    pool.free(const_cast<std::uint64_t*>(slot), 24);
    EXPECT_DEATH(*slot = 2, "use-after-poison");

    auto* line = new KxDbLine({0, 0, 0}, {1, 1, 0});
    // Taken before the delete, since the line cannot be asked afterwards. The report expected
    // below is for heap memory and not for a poisoned slot, so in this build the object is
    // expected to come from the heap.
    const auto* start = &line->imp<KxDbImpLine>()->startPoint();
    delete line;
    EXPECT_DEATH(static_cast<void>(*static_cast<const volatile double*>(&start->x)),
                 "heap-use-after-free");
}
#endif

// Public and implementation objects of different sizes go back through pointers to their base.
TEST(SmallObjectPool, TakesBackObjectsDeletedThroughTheirBase) {
    std::vector<std::unique_ptr<KxDbObject>> objects;
    for (int index = 0; index < 1000; ++index) {
        objects.emplace_back(new KxDbLine({0, 0, 0}, {double(index), 1, 0}));
        objects.emplace_back(new KxDbObject);
    }
    const auto* line = static_cast<const KxDbLine*>(objects.front().get());
    EXPECT_EQ(line->imp<KxDbImpLine>()->endPoint(), KxGePoint3d(0, 1, 0));
    objects.clear();
}

}  // namespace
