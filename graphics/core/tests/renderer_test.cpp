/*
 * Checks how stacked renderers share actions, windows and palettes, and how selectors number and
 * order their hits. The stack tests set user options, establish the stack from the device upwards,
 * and then read the current and physical options that result. Colours of the upper renderers are
 * merged into the palettes below them, so many tests establish again and look at the use counts.
 * The selector tests call drawing actions straight on a selector, with no device beneath.
 */
#include <gtest/gtest.h>

#include "graphics/core/render/selector.h"
#include "graphics/core/tests/recording_stack.h"

namespace {

using namespace VL_Action_Index;
using test::Events;

class Stack : public testing::Test {
protected:
    Stack() {
        device->name = "device";
        middle->name = "middle";
        top->name = "top";
        device->events = &events;
        middle->events = &events;
        top->events = &events;
    }

    // Declared before the renderers and so destroyed after them, as they keep a plain pointer to
    // it.
    Events events;
    // Members are built in this order, and each renderer needs the one below it. The device is
    // established here, before the constructor hands out the event list, so this first establish
    // leaves no event.
    VL_Pointer<test::Recording_Device> device = test::established_device(640, 480);
    VL_Pointer<test::Recording_Renderer> middle = new test::Recording_Renderer(device.data);
    VL_Pointer<test::Recording_Renderer> top = new test::Recording_Renderer(middle.data);
};

void note_polyline(const VL_Renderer_Data* renderer, const VL_Rendition*, int count,
                   const VL_DCI_Point*) {
    // The renderer passed in is the owner of the routine, not the one that was called: a call on
    // top notes "2 points middle". The cast holds only if the routine is installed on a
    // Recording_Renderer, and its event list must be set.
    const auto& owner = static_cast<const test::Recording_Renderer&>(*renderer);
    owner.events->push_back(std::to_string(count) + " points " + owner.name);
}

TEST_F(Stack, DeviceOwnsEveryStandardRoutineAndTheRenderersAboveInheritThem) {
    const VL_Pointer<test::Recording_Device> fresh = new test::Recording_Device;
    std::vector<int> empty_entries;
    for (int index = 0; index < action_count; ++index) {
        const VL_Action& action = fresh->actions[index];
        EXPECT_EQ(action.state, VL_Action_State::own) << index;
        EXPECT_EQ(action.renderer, fresh.data) << index;
        // A slot without a standard routine still counts as the device's own and holds
        // VD_No_Action, so the renderers above inherit something to call at every index.
        if (action.routine == VD_No_Action) empty_entries.push_back(index);
        EXPECT_EQ(top->actions[index].state, VL_Action_State::inherited) << index;
        EXPECT_EQ(top->actions[index].renderer, device.data) << index;
    }
    // clang-format off
    const std::vector<int> without_standard_routine = {
        spare_35, spare_36, spare_37, spare_38, spare_47, spare_48, spare_49, spare_50,
        spare_77, spare_78, spare_79, spare_80, read_dci_color_image, read_dci_depth_image,
    };
    // clang-format on
    EXPECT_EQ(empty_entries, without_standard_routine);
    EXPECT_EQ(fresh->copy(), nullptr);
}

// A request for 50 fits in the block of 100 and gets it back; 200 needs a larger one, which then
// serves all smaller sizes. The small and large addresses are not compared, because an allocator
// may return the same address again.
TEST(RasterBuffer, GrowsAndNeverShrinks) {
    const VL_Pointer<test::Recording_Device> device = new test::Recording_Device;
    void* const small = device->procure_raster_buffer(100);
    EXPECT_EQ(device->procure_raster_buffer(50), small);
    void* const large = device->procure_raster_buffer(200);
    for (const long size : {200L, 150L, 1L}) EXPECT_EQ(device->procure_raster_buffer(size), large);
}

TEST_F(Stack, PictureCycleOrderAndInheritedActions) {
    // Set before the establish, which is when top takes over the routine from middle.
    middle->set_action(draw_dci_polyline, note_polyline);
    ASSERT_EQ(top->establish_all(), 0);
    EXPECT_EQ(top->current_renderer_options.window_extent(), (VL_Int_Rectangle{0, 639, 0, 479}));
    top->begin_picture_all();
    top->call(draw_dci_polyline, nullptr, 2, nullptr);
    top->call(spare_35, nullptr);
    // An inherited routine runs on the device, and draws on through the device's own table.
    const VL_Rendition rendition(top);
    const VL_DCI_Point ends[] = {{1, 1, 0}, {5, 5, 0}};
    top->call(draw_2di_polyline, &rendition, 2, ends);
    top->end_picture_all();
    // Establish and begin run upwards, end runs downwards. There is one points event only, since
    // the 2DI polyline went to the DCI routine of the device and passed by the one set on middle.
    EXPECT_EQ(events, (Events{"establish device", "establish middle", "establish top",
                              "begin device", "begin middle", "begin top", "2 points middle",
                              "end top", "end middle", "end device"}));

    // A null routine gives up the entry of middle, and the next establish makes both renderers
    // inherit from the device again.
    middle->set_action(draw_dci_polyline, nullptr);
    top->establish_all();
    EXPECT_EQ(top->actions[draw_dci_polyline].renderer, device.data);
    EXPECT_EQ(middle->actions[draw_dci_polyline].state, VL_Action_State::inherited);
}

TEST_F(Stack, FailureBelowStopsTheEstablish) {
    device->establish_result = 7;
    // The 7 itself is not passed on: establish_all answers 1, and neither middle nor top is tried.
    EXPECT_EQ(top->establish_all(), 1);
    EXPECT_EQ(events, Events{"establish device"});
}

TEST_F(Stack, WindowsAreInheritedClampedAndUpdated) {
    // An id beyond 32 bits shows that the value is not cut on its way through the options.
    device->user_device_options.set_window_id(1L << 40);
    middle->user_renderer_options.set_window_extent({100, 900, 50, 99});
    top->establish_all();
    // The right edge of 900 is clamped to the device's 639. Top sets no window and takes the
    // clamped one of middle.
    EXPECT_EQ(top->current_renderer_options.window_extent(), (VL_Int_Rectangle{100, 639, 50, 99}));
    EXPECT_EQ(device->current_device_options.window_id(), 1L << 40);
    EXPECT_FALSE(top->current_options.find("Window ID"));

    middle->update_all({0, 9, 0, 9});
    // Rectangles are relative to the window of the renderer called, so 0 to 9 becomes 100 to 109
    // across and 50 to 59 down on the device.
    EXPECT_EQ(device->updated, (VL_Int_Rectangle{100, 109, 50, 59}));
    top->update_all();
    // Without a rectangle each renderer updates its whole window in its own coordinates: 639 - 100
    // = 539 and 99 - 50 = 49 for top, the full 640 by 480 for the device.
    EXPECT_EQ(top->updated, (VL_Int_Rectangle{0, 539, 0, 49}));
    EXPECT_EQ(device->updated, (VL_Int_Rectangle{0, 639, 0, 479}));
}

TEST_F(Stack, PaletteOfTheTopReachesTheDevice) {
    VL_Palette own;
    own.set_entry(1, {0, 0, 255});
    device->user_renderer_options.set_palette(own);
    VL_Palette wanted;
    wanted.set_entry(2, {255, 0, 0});
    top->user_renderer_options.set_palette(wanted);
    top->establish_all();

    EXPECT_EQ(device->realized.color(2), VL_RGB32(255, 0, 0));
    EXPECT_EQ(top->current_renderer_options.palette().color(1), VL_RGB32(0, 0, 255));
    // An option that is not set means that top shares the palette from below. After a conflict it
    // is set instead, to top's own palette.
    EXPECT_FALSE(top->current_options.find("Palette")->is_set);
}

std::vector<int> use_counts(const VL_Palette& palette) {
    std::vector<int> counts;
    for (const VL_Palette_Entry& entry : palette->entries) counts.push_back(entry.use_count);
    return counts;
}

VL_Palette palette_with(int index, VL_RGB32 color) {
    VL_Palette palette;
    palette.set_entry(index, color);
    return palette;
}

TEST_F(Stack, EstablishingAgainTakesBackWhatTheRenderersAboveMerged) {
    device->user_renderer_options.set_palette(palette_with(1, {0, 0, 255}));
    top->user_renderer_options.set_palette(palette_with(2, {255, 0, 0}));
    ASSERT_EQ(top->establish_all(), 0);
    const VL_Palette& physical = device->physical_renderer_options.palette();
    // The counts are copied out, so later rounds compare with numbers that no establish can
    // change.
    const std::vector<int> after_first = use_counts(physical);
    EXPECT_EQ(physical->entries[2].use_count, 1);
    // Each establish must first take back what the last one merged. Otherwise the count of entry 2
    // would grow with every round, from 1 to 2, 3 and 4.
    for (int round = 2; round <= 4; ++round) {
        ASSERT_EQ(top->establish_all(), 0);
        EXPECT_EQ(use_counts(device->physical_renderer_options.palette()), after_first) << round;
    }

    // A changed colour replaces the old one all the way down.
    const VL_RGB32 green(0, 255, 0);
    top->user_renderer_options.set_palette(palette_with(2, green));
    device->realize_count = 0;
    ASSERT_EQ(top->establish_all(), 0);
    const VL_Palette& changed = device->physical_renderer_options.palette();
    EXPECT_EQ(changed.color(2), green);
    EXPECT_EQ(changed->entries[2].use_count, 1);
    EXPECT_EQ(changed->entries[1].use_count, after_first[1]);
    EXPECT_EQ(device->realized.color(2), green);
    // Once for the device's own establish and once more when top merges its green.
    EXPECT_EQ(device->realize_count, 2);
    EXPECT_EQ(top->current_renderer_options.palette().color(2), green);
    EXPECT_EQ(middle->current_renderer_options.palette().color(2), green);
}

TEST_F(Stack, ColoursOfTheTopLeaveTheStackBeforeItMergesThemAgain) {
    top->user_renderer_options.set_palette(palette_with(2, {255, 0, 0}));
    top->establish_all();
    ASSERT_EQ(middle->current_renderer_options.palette()->entries[2].use_count, 1);

    // This establishes the device and middle but not top, so the red that top had merged must be
    // gone from both until top establishes again.
    middle->establish_all();
    EXPECT_EQ(middle->current_renderer_options.palette()->entries[2].use_count, 0);
    EXPECT_EQ(device->physical_renderer_options.palette()->entries[2].use_count, 0);
    // Establishes top alone, on the stack that already stands, and so merges its red once more.
    top->establish();
    EXPECT_EQ(device->physical_renderer_options.palette()->entries[2].use_count, 1);
}

// Device and top ask for the same red at index 2, which is no conflict, so they share the entry.
// Clearing the palette of top may take back only its own use; freeing the entry would lose the red
// of the device.
TEST_F(Stack, ClearingThePaletteAboveKeepsTheColoursOfTheDeviceInUse) {
    const VL_RGB32 red(255, 0, 0);
    device->user_renderer_options.set_palette(palette_with(2, red));
    top->user_renderer_options.set_palette(palette_with(2, red));
    ASSERT_EQ(top->establish_all(), 0);

    // An empty value clears the option, so top has no palette of its own to merge.
    top->user_renderer_options.palette_option().set(VL_Option_Value());
    ASSERT_EQ(top->establish_all(), 0);
    EXPECT_GT(device->physical_renderer_options.palette()->entries[2].use_count, 0);
    EXPECT_GT(middle->current_renderer_options.palette()->entries[2].use_count, 0);
    EXPECT_GT(top->current_renderer_options.palette()->entries[2].use_count, 0);
}

TEST_F(Stack, PaletteThatConflictsBelowChangesNothingThere) {
    device->user_renderer_options.set_palette(palette_with(1, {0, 0, 255}));
    top->user_renderer_options.set_palette(palette_with(2, {255, 0, 0}));
    top->establish_all();

    // Index 1 is the device's own: the top cannot have it, and gives up its red as well.
    const VL_Palette clashing = palette_with(1, {255, 255, 0});
    top->user_renderer_options.set_palette(clashing);
    device->realize_count = 0;
    ASSERT_EQ(top->establish_all(), 0);
    const VL_Palette& physical = device->physical_renderer_options.palette();
    EXPECT_EQ(physical.color(1), VL_RGB32(0, 0, 255));
    // The red went when the device was established again, and the rejected palette put nothing in
    // its place.
    EXPECT_EQ(physical->entries[2].use_count, 0);
    EXPECT_EQ(device->realize_count, 1) << "only the device's own establish";
    EXPECT_EQ(middle->current_renderer_options.palette().color(1), VL_RGB32(0, 0, 255));
    // Top keeps its whole palette for itself, the same data and not a merged copy.
    EXPECT_EQ(top->current_renderer_options.palette().data, clashing.data);
    EXPECT_TRUE(top->current_options.find("Palette")->is_set);
}

TEST_F(Stack, ComesDownFromTheTop) {
    EXPECT_EQ(top->bottom, device.data);
    // This drops only the test's own pointer. Top still holds middle, so the device still has one
    // renderer above it.
    middle.release();
    EXPECT_EQ(device->above.size(), 1u);
    // The end of top frees middle too, which leaves the device's list. The one reference that
    // remains is the test's pointer.
    top.release();
    EXPECT_TRUE(device->above.empty());
    EXPECT_EQ(device->reference_count, 1);
}

/// Hits every DC polyline, at the depth of its first point.
class Line_Selector : public VL_Selector_Data {
public:
    Line_Selector() {
        // Draws on through a second action of the same selector, so the numbering must count the
        // outer call and not the nested one.
        m_routines.set(draw_2d_polyline, [](auto renderer, auto... arguments) {
            renderer->call(draw_dc_polyline, arguments...);
        });
        // The cast holds because this table is installed only on a Line_Selector.
        m_routines.set(draw_dc_polyline, [](auto renderer, auto, int, const VL_Point* points) {
            static_cast<const Line_Selector*>(renderer)->add_selection_item(points->z);
        });
        set_selector_actions(m_routines);
    }
    int establish_renderer() override { return 0; }

private:
    VL_Routine_Table m_routines;
};

TEST(Selector, NumbersPrimitivesOnceAndAnswersNearestFirst) {
    Line_Selector selector;
    selector.key = std::uintptr_t{1} << 40;
    const VL_Point points[] = {{0, 0, 0.5f}, {0, 0, 0.2f}};
    selector.call(draw_2d_polyline, nullptr, 1, &points[0]);
    // This call takes no number: the Gouraud line after it becomes primitive 2.
    selector.call(draw_2di_polyline, nullptr, 0, nullptr);
    // The table has no entry for the Gouraud or colorized actions, yet both calls end in the plain
    // routines and give hits.
    selector.call(draw_2d_gouraud_polyline, nullptr, 1, &points[1], nullptr);
    selector.call(draw_dc_colorized_polyline, nullptr, 1, &points[0], nullptr, true);

    std::vector<int> order;
    VL_Selector_Item item;
    while (selector.show_next_selection_item(&item)) order.push_back(item.primitive_number);
    // Primitive 2 lies at depth 0.2 and comes first. Primitives 1 and 3 share depth 0.5 and keep
    // the order in which they were drawn.
    EXPECT_EQ(order, (std::vector{2, 1, 3}));
    // The call that found no more items left the key of the last one in place.
    EXPECT_EQ(item.key, std::uintptr_t{1} << 40);

    // Beginning a picture must drop this item, so that hits do not carry over from one picture to
    // the next.
    selector.add_selection_item(0);
    selector.begin_picture_all();
    EXPECT_FALSE(selector.show_next_selection_item(&item));
    EXPECT_EQ(selector.item_count, 0);
}

TEST(Selector, NumbersA3DPolylineOnceForAllItsPieces) {
    /// Hits every DCI polyline, with the standard routines above them.
    class Piece_Selector : public VL_Selector_Data {
    public:
        Piece_Selector() {
            // With no device below to supply a window, the physical options are filled by hand
            // before establish runs.
            physical_renderer_options.set_window_origin({0, 0});
            physical_renderer_options.set_window_size({640, 480});
            set_selector_actions();
            // Installed after the selector's own actions, so this routine is the one that stays.
            set_action(draw_dci_polyline, [](auto renderer, auto, int, auto) -> void {
                static_cast<const Piece_Selector*>(renderer)->add_selection_item(0);
            });
            establish();
        }
        int establish_renderer() override { return 0; }
    };

    Piece_Selector selector;
    const VL_Rendition rendition(&selector);
    // Out of the window and back: two pieces.
    const VL_Point points[] = {{-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-3, 0.5f, 0}, {0.3f, 0.1f, 0}};
    // The third point, at x = -3, is outside: one piece runs out towards it and the other comes
    // back in from it.
    const VL_Polyline polyline(4, points, false);
    selector.call(draw_3d_polyline, &rendition, &polyline);
    // The pieces are drawn by calls nested in the 3D call, so both hits carry the one number.
    EXPECT_EQ(selector.primitive_number, 1);
    EXPECT_EQ(selector.item_count, 2);
}

}  // namespace
