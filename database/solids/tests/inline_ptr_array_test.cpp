#include "database/solids/inline_ptr_array.h"

#include <gtest/gtest.h>

#include <array>

namespace {

class InlinePtrArray : public testing::Test {
protected:
    /// Distinct addresses to store.
    void* entry(int index) { return &m_targets[index]; }

    KxDbInlinePtrArray filled(int count) {
        KxDbInlinePtrArray array;
        for (int index = 0; index < count; ++index) array.append(entry(index));
        return array;
    }

private:
    std::array<int, 32> m_targets{};
};

TEST_F(InlinePtrArray, AppendsIntoTheFirstTrailingNull) {
    KxDbInlinePtrArray array = filled(3);
    array[2] = nullptr;
    EXPECT_EQ(array.length(), 3);
    EXPECT_EQ(array.usedLength(), 2);
    EXPECT_EQ(array.append(entry(9)), 2);
    EXPECT_EQ(array[2], entry(9));
    EXPECT_EQ(array.length(), 3);
}

TEST_F(InlinePtrArray, GrowsByHalfTheNeedAndAtLeastFour) {
    const struct {
        int capacity;
        int grown;
    } cases[] = {{4, 8}, {20, 31}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.capacity);
        KxDbInlinePtrArray array = filled(each.capacity);
        array.setPhysicalLength(each.capacity);
        array.append(entry(each.capacity));
        EXPECT_EQ(array.physicalLength(), each.grown);
        for (int index = 0; index <= each.capacity; ++index) EXPECT_EQ(array[index], entry(index));
    }
}

TEST_F(InlinePtrArray, ShrinksBackIntoItsInlineSlots) {
    KxDbInlinePtrArray inlined = filled(3);
    EXPECT_EQ(inlined.setPhysicalLength(2), 4);
    EXPECT_EQ(inlined.physicalLength(), 4);
    EXPECT_EQ(inlined.length(), 3);
    EXPECT_EQ(inlined.usedLength(), 2);
    EXPECT_EQ(inlined[2], nullptr);

    KxDbInlinePtrArray heap = filled(10);
    heap.setPhysicalLength(3);
    EXPECT_EQ(heap.physicalLength(), 4);
    EXPECT_EQ(heap.usedLength(), 3);
    EXPECT_EQ(heap[2], entry(2));
    EXPECT_EQ(heap[3], nullptr);
}

TEST_F(InlinePtrArray, ResetKeepsTheCapacityEmpty) {
    KxDbInlinePtrArray array = filled(9);
    array.setPhysicalLength(10);
    array.reset();
    EXPECT_EQ(array.physicalLength(), 10);
    EXPECT_EQ(array.length(), 0);
    for (int index = 0; index < 10; ++index) EXPECT_EQ(array[index], nullptr);
    array.reset(0);
    EXPECT_EQ(array.physicalLength(), 0);
}

TEST_F(InlinePtrArray, CopiesOnlyUpToTheLastEntry) {
    KxDbInlinePtrArray source = filled(7);
    source[5] = nullptr;
    source[6] = nullptr;
    KxDbInlinePtrArray copy = filled(2);
    copy = source;
    EXPECT_EQ(copy.length(), 5);
    EXPECT_EQ(copy.physicalLength(), 5);
    source[0] = nullptr;
    EXPECT_EQ(copy[0], entry(0));

    const KxDbInlinePtrArray small(filled(2));
    copy = small;
    EXPECT_EQ(copy.physicalLength(), 4);
    EXPECT_EQ(copy.length(), 2);
}

TEST_F(InlinePtrArray, InsertsRemovesAndFinds) {
    KxDbInlinePtrArray array = filled(3);
    EXPECT_EQ(array.insertAt(1, entry(7)), 4);
    EXPECT_EQ(array.insertAt(99, entry(8)), 5);
    const void* expected[] = {entry(0), entry(7), entry(1), entry(2), entry(8)};
    for (int index = 0; index < 5; ++index) EXPECT_EQ(array[index], expected[index]);

    EXPECT_EQ(array.find(entry(1)), 2);
    EXPECT_EQ(array.find(entry(1), 3), -1);
    EXPECT_EQ(array.find(entry(0), 5), -1);

    array.removeAt(1);
    array.removeAt(9);
    EXPECT_EQ(array.length(), 4);
    EXPECT_EQ(array[1], entry(1));
    EXPECT_EQ(array[4], nullptr);
}

}  // namespace
