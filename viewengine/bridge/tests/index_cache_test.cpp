#include <gtest/gtest.h>

#include <array>

#include "viewengine/bridge/bridge_data.h"

namespace {

constexpr std::size_t kStubSize = 32;
constexpr std::size_t kStubs = 200;

/// The id of a stand-in for a stub: only its address is used. Some share a slot of the recent
/// table.
KxDbObjectId idOf(std::size_t stub) {
    alignas(kStubSize) static std::array<std::byte, kStubSize * kStubs> stubs{};
    return KxDbObjectId(reinterpret_cast<KxDbStub*>(&stubs[stub * kStubSize]));
}

TEST(IndexCache, AnswersTheIndexLastSetForEachIdUntilCleared) {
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

TEST(IndexCache, ItsVersionNamesWhatItHolds) {
    alignas(32) static std::array<std::byte, 64> stubs{};
    const KxDbObjectId id(reinterpret_cast<KxDbStub*>(&stubs[0]));
    DwgIndexCache cache;
    const DwgIndexCache other;
    EXPECT_NE(cache.version(), other.version());

    const uint64_t empty = cache.version();
    cache.set(id, 3);
    const uint64_t holdingThree = cache.version();
    EXPECT_NE(holdingThree, empty);
    EXPECT_EQ(cache.find(id), 3);
    EXPECT_EQ(cache.find(KxDbObjectId()), std::nullopt);
    EXPECT_EQ(cache.version(), holdingThree);

    cache.set(id, 3);
    EXPECT_NE(cache.version(), holdingThree);
    DwgIndexCache copy = cache;
    EXPECT_NE(copy.version(), cache.version());
    EXPECT_EQ(copy.find(id), 3);
    const uint64_t beforeClear = cache.version();
    cache.clear();
    EXPECT_NE(cache.version(), beforeClear);
    copy = cache;
    EXPECT_NE(copy.version(), cache.version());
    EXPECT_EQ(copy.find(id), std::nullopt);
}

// The ids found lately answer as `find` does, or not at all: never another id's index, never one
// that a later `set` or `clear` replaced, and asking them moves nothing.
TEST(IndexCache, TheIdsFoundLatelyAnswerOnlyWhatFindAnswers) {
    DwgIndexCache cache;
    for (std::size_t stub = 0; stub < kStubs; stub += 2) cache.set(idOf(stub), int(stub) + 1);
    const DwgIndexCache copy = cache;
    const auto expectAnswersOfFind = [&](const char* when) {
        std::size_t answered = 0;
        for (std::size_t stub = 0; stub < kStubs; ++stub) {
            const uint64_t version = cache.version();
            const std::optional<int> recent = cache.findRecent(idOf(stub));
            EXPECT_EQ(cache.version(), version);
            if (!recent) continue;
            ++answered;
            EXPECT_EQ(recent, cache.find(idOf(stub))) << when << " " << stub;
        }
        return answered;
    };
    // Set ids are not in the recent slots until found; a copy's slots are its own.
    EXPECT_EQ(expectAnswersOfFind("set only"), 0U);
    for (std::size_t stub = 0; stub < kStubs; ++stub) cache.find(idOf(stub));
    // A slot holds the last id found in it; ids whose slot another took answer nothing.
    const std::size_t answered = expectAnswersOfFind("after finding every id");
    EXPECT_GT(answered, 0U);
    EXPECT_LT(answered, kStubs / 2);
    EXPECT_EQ(cache.findRecent(idOf(0)), std::nullopt);
    EXPECT_EQ(cache.find(idOf(0)), 1);
    EXPECT_EQ(cache.findRecent(idOf(0)), 1);
    EXPECT_EQ(copy.findRecent(idOf(0)), std::nullopt);

    cache.set(idOf(0), 9);
    EXPECT_EQ(cache.findRecent(idOf(0)), 9);
    EXPECT_EQ(cache.findRecent(KxDbObjectId()), std::nullopt);
    cache.clear();
    EXPECT_EQ(expectAnswersOfFind("after clear"), 0U);
}

}  // namespace
