#include <gtest/gtest.h>

#include <array>

#include "viewengine/bridge/bridge_data.h"

namespace {

TEST(IndexCache, AnswersTheIndexLastSetForEachIdUntilCleared) {
    // Stand-ins for stubs: only their addresses are used. Some share a slot of the recent table.
    constexpr std::size_t kStubSize = 32;
    constexpr std::size_t kStubs = 200;
    alignas(kStubSize) static std::array<std::byte, kStubSize * kStubs> stubs{};
    const auto idOf = [](std::size_t stub) {
        return KxDbObjectId(reinterpret_cast<KxDbStub*>(&stubs[stub * kStubSize]));
    };
    DwgIndexCache cache;
    for (std::size_t stub = 0; stub < kStubs; stub += 2) cache.set(idOf(stub), int(stub));
    for (int round = 0; round < 2; ++round) {
        for (std::size_t stub = 0; stub < kStubs; ++stub) {
            const std::optional<int> expected =
                stub % 2 == 0 ? std::optional<int>(int(stub)) : std::nullopt;
            EXPECT_EQ(cache.find(idOf(stub)), expected) << stub;
        }
    }
    EXPECT_EQ(cache.find(KxDbObjectId()), std::nullopt);

    cache.set(idOf(4), 7);
    EXPECT_EQ(cache.find(idOf(4)), 7);
    cache.clear();
    EXPECT_EQ(cache.find(idOf(4)), std::nullopt);
    EXPECT_EQ(cache.find(idOf(6)), std::nullopt);
}

}  // namespace
