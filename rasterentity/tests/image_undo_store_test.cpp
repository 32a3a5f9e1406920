/*
 * Checks under which entry ImageUndoStore finds a key, and what a full, cleared or zero-sized
 * store answers.
 */
#include <gtest/gtest.h>

#include "rasterentity/definition/image_undo_store.h"

TEST(ImageUndoStore, FullRingForgetsTheOldestKey) {
    ImageUndoStore store(3);
    // Keys 1 to 3 fill entries 0 to 2; key 4 wraps round to entry 0 and pushes out key 1, while
    // key 2 stays in entry 1.
    for (int key = 1; key <= 4; ++key) store.put(LmImg(), key);
    EXPECT_EQ(store.find(1), ImageUndoStore::kNotFound);
    EXPECT_EQ(store.find(2), 1);
    EXPECT_EQ(store.find(4), 0);
    store.clear();
    EXPECT_EQ(store.find(4), ImageUndoStore::kNotFound);
}

TEST(ImageUndoStore, EmptyEntriesMatchNoKey) {
    ImageUndoStore store(3);
    store.put(LmImg(), 1);
    EXPECT_EQ(store.find(0), ImageUndoStore::kNotFound);
}

TEST(ImageUndoStore, StoreOfNoEntriesKeepsNothing) {
    ImageUndoStore store(0);
    store.put(LmImg(), 7);
    EXPECT_EQ(store.find(7), ImageUndoStore::kNotFound);
    store.resize(2);
    EXPECT_EQ(store.size(), 2u);
    store.put(LmImg(), 7);
    EXPECT_EQ(store.find(7), 0);
}
