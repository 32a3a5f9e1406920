#include "database/core/slot_cache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <set>
#include <thread>
#include <vector>

#include "database/core/tests/filled_slots.h"
#include "database/entities/line_impl.h"
#include "database/include/line.h"

namespace {

using Pool = KxDbSmallObjectPool;

using test::fill;
using test::Filled;
using test::isIntact;

constexpr std::size_t kSizes[] = {1, 8, 12, 16, 24, 136, 144, 250, 256};

/// The slot sizes that kSizes fall in: each keeps one empty slab once all its slots are back.
std::size_t slotSizesUsed() {
    std::set<std::size_t> classes;
    for (const std::size_t size : kSizes) classes.insert(Pool::classIndexOf(size));
    return classes.size();
}

/// What one step of a random run of allocations and frees does.
struct Step {
    bool frees;
    std::size_t pick;  ///< the size to allocate, or the slot to free among those in use
};

std::vector<Step> randomSteps(int count, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<Step> steps;
    for (int step = 0; step < count; ++step) steps.push_back({random() % 5 < 2, random()});
    return steps;
}

/// Runs the steps through `allocate` and `free`, checking every slot as it goes and at the end,
/// and frees what is left.
template <class Allocate, class Free>
void runSteps(const std::vector<Step>& steps, Allocate allocate, Free free) {
    std::vector<Filled> slots;
    for (std::size_t index = 0; index < steps.size(); ++index) {
        const Step& step = steps[index];
        if (step.frees && !slots.empty()) {
            const std::size_t place = step.pick % slots.size();
            ASSERT_TRUE(isIntact(slots[place])) << index;
            free(slots[place].memory, slots[place].size);
            slots[place] = slots.back();
            slots.pop_back();
            continue;
        }
        const std::size_t size = kSizes[step.pick % std::size(kSizes)];
        void* memory = allocate(size);
        ASSERT_NE(memory, nullptr) << index;
        const std::size_t alignment = size % 16 == 0 ? 16 : 8;
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(memory) % alignment, 0u) << size;
        slots.push_back(fill(memory, size, index));
    }
    EXPECT_TRUE(std::all_of(slots.begin(), slots.end(), isIntact));
    for (const Filled& slot : slots) free(slot.memory, slot.size);
}

TEST(SlotCache, GivesAndTakesBackSlotsAsThePoolItselfDoes) {
    const std::vector<Step> steps = randomSteps(200'000, 11);
    Pool direct;
    runSteps(
        steps, [&](std::size_t size) { return direct.allocate(size); },
        [&](void* slot, std::size_t size) { direct.free(slot, size); });

    Pool cached;
    {
        KxDbSlotCache cache(cached);
        runSteps(
            steps, [&](std::size_t size) { return cache.allocate(size); },
            [&](void* slot, std::size_t size) { cache.free(slot, size); });
        EXPECT_LE(cache.keptCount(), std::size(kSizes) * KxDbSlotCache::kMostKept);
        EXPECT_EQ(cache.allocate(Pool::kLargestSlot + 1), nullptr);
        EXPECT_EQ(cache.allocate(0), nullptr);
        cache.free(nullptr, 8);
    }
    // Every slot has gone back: each size used keeps its one empty slab, as without the cache.
    EXPECT_EQ(cached.slabCount(), direct.slabCount());
    EXPECT_EQ(cached.slabCount(), slotSizesUsed());
}

TEST(SlotCache, GivesNewSlotsInTheOrderOfMemory) {
    Pool pool;
    KxDbSlotCache cache(pool);
    constexpr std::size_t kSize = 48;
    std::vector<void*> slots;
    for (std::size_t index = 0; index < 3 * KxDbSlotCache::kRunOfSlots; ++index) {
        slots.push_back(cache.allocate(kSize));
    }
    for (std::size_t index = 1; index < slots.size(); ++index) {
        EXPECT_EQ(static_cast<std::byte*>(slots[index]) - static_cast<std::byte*>(slots[index - 1]),
                  static_cast<std::ptrdiff_t>(kSize))
            << index;
    }
    // The slot freed last is the next one given, as the pool gives a freed slot before a new one.
    cache.free(slots[5], kSize);
    EXPECT_EQ(cache.allocate(kSize), slots[5]);
    for (void* slot : slots) cache.free(slot, kSize);
}

TEST(SlotCache, SlotsFreedOnOtherThreadsGoBackWhole) {
    Pool pool;
    constexpr int kThreads = 4;
    constexpr int kSlotsEach = 20'000;
    std::vector<std::vector<Filled>> made(kThreads);
    std::vector<std::thread> threads;
    for (int thread = 0; thread < kThreads; ++thread) {
        threads.emplace_back([&, thread] {
            KxDbSlotCache cache(pool);
            std::mt19937 random(thread);
            for (int index = 0; index < kSlotsEach; ++index) {
                const std::size_t size = kSizes[random() % std::size(kSizes)];
                made[thread].push_back(fill(cache.allocate(size), size, index + thread));
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    threads.clear();

    std::set<std::byte*> distinct;
    for (const auto& slots : made) {
        for (const Filled& slot : slots) distinct.insert(slot.memory);
    }
    EXPECT_EQ(distinct.size(), std::size_t{kThreads} * kSlotsEach);
    // Each thread frees the slots that the next one made.
    std::vector<int> badSlots(kThreads, 0);
    for (int thread = 0; thread < kThreads; ++thread) {
        threads.emplace_back([&, thread] {
            KxDbSlotCache cache(pool);
            for (const Filled& slot : made[(thread + 1) % kThreads]) {
                if (!isIntact(slot)) ++badSlots[thread];
                cache.free(slot.memory, slot.size);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(badSlots, std::vector<int>(kThreads, 0));
    EXPECT_EQ(pool.slabCount(), slotSizesUsed());
}

using SlotCacheDeathTest = ::testing::Test;

TEST(SlotCacheDeathTest, RefusesASlotFreedAsAnotherSizeAtOnce) {
    Pool pool;
    KxDbSlotCache cache(pool);
    void* slot = cache.allocate(40);
    EXPECT_DEATH(cache.free(slot, 48), "");
    int notPooled = 0;
    EXPECT_DEATH(cache.free(&notPooled, 8), "");
    cache.free(slot, 40);
}

// Objects made on threads that end and deleted on others, and objects deleted after their thread's
// slots went back.
TEST(SlotCache, TakesBackObjectsMadeAndDeletedOnThreadsThatEnd) {
    constexpr int kThreads = 4;
    constexpr int kObjectsEach = 5'000;
    std::vector<std::vector<std::unique_ptr<KxDbLine>>> lines(kThreads);
    std::vector<std::thread> threads;
    for (int thread = 0; thread < kThreads; ++thread) {
        threads.emplace_back([&, thread] {
            for (int index = 0; index < kObjectsEach; ++index) {
                lines[thread].push_back(std::make_unique<KxDbLine>(KxGePoint3d(0, 0, 0),
                                                                   KxGePoint3d(index, thread, 0)));
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    threads.clear();
    for (int thread = 0; thread < kThreads; ++thread) {
        for (int index = 0; index < kObjectsEach; ++index) {
            ASSERT_EQ(lines[thread][index]->imp<KxDbImpLine>()->endPoint(),
                      KxGePoint3d(index, thread, 0));
        }
    }
    for (int thread = 0; thread < kThreads; ++thread) {
        threads.emplace_back([&, thread] { lines[(thread + 1) % kThreads].clear(); });
    }
    for (std::thread& thread : threads) thread.join();
}

}  // namespace
