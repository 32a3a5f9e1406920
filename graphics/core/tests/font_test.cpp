/*
 * Checks that naming a font changes the data its holders share while modify() splits it off, and
 * that a position at a list's end becomes the next appended entry.
 */
#include "graphics/core/text/font_engine.h"

#include <gtest/gtest.h>

namespace {

TEST(Font, NamesChangeForEveryHolder) {
    VL_Font font;
    font.set_name("Plain");
    const VL_Font shared = font;
    font.set_name("Bold");
    EXPECT_EQ(shared->descriptor.name, "Bold");
    EXPECT_EQ(shared->descriptor.set_fields, VL_Font_Descriptor::name_field);

    font.modify()->descriptor.size = 12;
    EXPECT_EQ(font->descriptor.name, "Bold");
    EXPECT_EQ(shared->descriptor.size, 0);
}

TEST(LinkedList, PositionAtTheEndSeesWhatIsAppended) {
    VL_Linked_List<int> list;
    void* position = list.first();
    EXPECT_EQ(list.at(position), nullptr);
    EXPECT_EQ(list.after(position), position);
    EXPECT_EQ(list.append(1), position);

    position = list.after(position);
    // At this length, a clear() that recursed once per entry could exhaust the stack.
    for (int i = 2; i < 500000; ++i) list.append(i);
    EXPECT_EQ(*list.at(position), 2);
    list.clear();
    EXPECT_EQ(list.append(1), list.first());
}

}  // namespace
