/*
 * Checks option values, the tables that hold options and the renderer options that work through
 * such a table. The value tests cover how constructor arguments select type and count, and how
 * copies stay independent. The table tests cover lookup by path, iteration, and the passing of
 * options from a source table to another.
 */
#include <gtest/gtest.h>

#include "graphics/core/options/renderer_options.h"

namespace {

using enum VL_Option_Enum::Type;
using enum VL_Option_Enum::Scope;

TEST(OptionValue, ArgumentsChooseTypeAndCount) {
    int object = 0;
    const struct {
        VL_Option_Value value;
        VL_Option_Enum::Type type;
        int count;
    } cases[] = {
        {{}, no_value, 0},
        {true, boolean_value, 1},
        {{1, 2, 3}, int_value, 3},
        {5L, long_value, 1},
        {{1.f, 2.f, 3.f, 4.f, 5.f, 6.f}, float_value, 6},
        {"text", string_value, 1},
        {{string_value, 3}, string_value, 3},
        {VL_Palette(), palette_value, 1},
        {&object, address_value, 1},
        {VL_Aggregate_Option(), aggregate_value, 1},
        {{1.0, 2.0}, double_value, 2},
    };
    for (const auto& [value, type, count] : cases) {
        EXPECT_EQ(value.type(), type);
        EXPECT_EQ(value.count(), count);
    }
    // The cast needs a platform where long is wide enough for a pointer.
    EXPECT_EQ(VL_Option_Value(&object).as_long(), reinterpret_cast<long>(&object));
}

// The value holds two ints, so only indexes 0 and 1 fit. Writes to index 2 or of a string change
// nothing, a read at -1 gives 0, and an int value reads as an empty string.
TEST(OptionValue, CopiesOnWriteAndIgnoresWhatDoesNotFit) {
    const VL_Option_Value first(1, 2);
    VL_Option_Value second = first;
    second.set_as_int(1, 5);
    second.set_as_int(2, 9);
    second.set_as_string(0, "no");
    EXPECT_EQ(first.as_int(1), 2);
    EXPECT_EQ(second.as_int(1), 5);
    EXPECT_EQ(second.as_int(-1), 0);
    EXPECT_EQ(second.as_string().length(), 0);
}

TEST(OptionTable, FindsByPath) {
    VL_Aggregate_Option pens;
    const VL_Option* width = pens->add(VL_Option("Width", local, 3));
    VL_Option_Table table;
    const VL_Option* size = table.add(VL_Option("Window Size", global, 4, 5));
    // The lookup of Pens/Width must return the very option added to pens, so the table shares the
    // contents of the aggregate.
    const VL_Option* group = table.add(VL_Option("Pens", global, pens));

    // A path stops at the first plain option, so "/rest" is ignored, while a group named alone
    // finds nothing. Both slashes separate; a leading one does not match.
    const std::pair<const char*, const VL_Option*> cases[] = {
        {"Window Size", size},     {"Window Size/rest", size}, {"Window", nullptr},
        {"/Window Size", nullptr}, {"window size", nullptr},   {"Pens/Width", width},
        {"Pens\\Width", width},    {"Pens", nullptr},          {"", nullptr},
    };
    for (const auto& [path, option] : cases) EXPECT_EQ(table.find(path), option) << path;
    EXPECT_EQ(table.first(), size);
    EXPECT_EQ(table.next(), group);
    EXPECT_EQ(table.next(), nullptr);
    EXPECT_EQ(table.next(), nullptr);
}

TEST(OptionTable, SetTakesWhatIsSetAndInheritWhatIsGlobal) {
    VL_Option_Table source;
    source.add(VL_Option("Global", global, 1));
    source.add(VL_Option("Local", local, 0))->set(2);
    source.add(VL_Option("Group", global, VL_Aggregate_Option()))->is_set = true;

    VL_Option_Table table;
    table.inherit(source);
    EXPECT_FALSE(table.find("Local"));
    EXPECT_FALSE(table.find("Global")->is_set);
    table.find("Global")->set(7);
    // The 7 is set in this table, so inheriting leaves it. The source's Global is not set, so
    // set() leaves it too and brings only Local and Group.
    table.inherit(source);
    table.set(source);
    EXPECT_EQ(table.find("Global")->value.as_int(), 7);
    EXPECT_EQ(table.find("Local")->value.as_int(), 2);
    EXPECT_EQ(std::ranges::distance(table), 3) << "the aggregate is there once";

    // Once unset, the 7 no longer holds out against inheriting, and the source's 1 returns.
    table.unset();
    table.inherit(source);
    EXPECT_EQ(table.find("Global")->value.as_int(), 1);
}

TEST(RendererOptions, WindowIsClampedOnlyIntoASetWindow) {
    VL_Option_Table table;
    VL_Option_Table base_table;
    VL_Renderer_Options options(table);
    VL_Renderer_Options base(base_table);
    options.set_window_extent({150, 200, -10, 30});
    options.check(base);
    // Both ends count: 200 - 150 + 1 = 51 and 30 + 10 + 1 = 41. The base has no window yet, so
    // nothing is clamped.
    EXPECT_EQ(options.window_size(), (VL_Int_XY{51, 41}));
    base.set_window_extent({0, 99, 0, 99});
    options.check(base);
    // Each edge is clamped by itself: 150 and 200 both become 99, -10 becomes 0 and 30 stays. A
    // window wholly outside shrinks to one column at the border.
    EXPECT_EQ(options.window_extent(), (VL_Int_Rectangle{99, 99, 0, 30}));
}

}  // namespace
