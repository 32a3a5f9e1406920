/*
 * Takes sixteen pieces from a pool and checks alignment, distinct addresses and block counts: the
 * fifteenth piece makes the block full, and the sixteenth opens another.
 */
#include "database/annotation/aligned_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

TEST(AlignedPool, FillsOneBlockBeforeItStartsTheNext) {
    KxDbAlignedPool pool(1024, 1024, 15);
    std::set<uintptr_t> addresses;
    for (int count = 1; count <= 16; ++count) {
        const auto address = reinterpret_cast<uintptr_t>(pool.allocate());
        EXPECT_EQ(address % 1024, 0u);
        EXPECT_TRUE(addresses.insert(address).second);
        EXPECT_EQ(pool.fullBlockCount(), count < 15 ? 0u : 1u);
        EXPECT_EQ(pool.partialBlockCount(), count == 15 ? 0u : 1u);
    }
}
