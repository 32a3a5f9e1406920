#include <gmock/gmock.h>

#include <algorithm>
#include <new>
#include <random>
#include <vector>

#include "graphics/driver/gdi/tests/window_device.h"
#include "tests/failing_heap/failing_heap.h"

using namespace VL_Action_Index;

namespace {

constexpr int window_width = 160;
constexpr int window_height = 120;

/// A device that draws on a white window of its own.
class Device_Over_Window : public Window_Device {
public:
    Device_Over_Window() : Window_Device(window_width, window_height) { begin_picture(); }

    /// Fills the figure and then outlines it, closed on its first point, as a filled figure of the
    /// display list is drawn.
    void fill_and_outline(const VL_Rendition& rendition, std::vector<VL_DCI_Point> corners) {
        device->call(draw_2di_polygon, &rendition, int(corners.size()), corners.data(), nullptr);
        filled_beside_batch += device->gdi.batch.counts.empty() ? 0 : 1;
        corners.push_back(corners.front());
        device->call(draw_2di_polyline, &rendition, int(corners.size()), corners.data());
    }

    void draw_waiting() { device->gdi.flush(); }

    int filled_beside_batch = 0;
};

/// The coordinate within 10 pixels beyond either end of a side of `size` pixels.
int wrapped(int coordinate, int size) {
    constexpr int margin = 10;
    const int span = size + 2 * margin;
    return (coordinate + margin + span) % span - margin;
}

bool have_same_pixels(const canvas::Image& first, const canvas::Image& second) {
    return std::equal(first.row(0), first.row(first.height()), second.row(0));
}

// A solid fill that copies the colour of the waiting outlines' thin solid pen leaves them waiting,
// and the window ends as it does where every outline is drawn before the next fill. Any other fill
// (another colour, exclusive-or, a pattern, beside a dashed pen) draws them first: each round mixes
// these with fills of the outlines' colour, so that a fill drawn before an outline that it should
// follow shows.
TEST(GDI_Fill, AFillOfTheWaitingOutlinesColourLightsWhatItLightsAfterThem) {
    constexpr int dashed = 1;
    constexpr int hatched = 3;
    const VL_RGB32 colors[] = {{200, 0, 0}, {0, 0, 200}, {0, 150, 0}};
    const struct {
        const char* name;
        int shared_color_in;  ///< one figure in so many has the colour of the figure before
        bool has_dashed_pens;
        bool has_patterns;
        bool has_xor;
        bool has_clips;
    } rounds[] = {
        {"one colour", 1, false, false, false, false},
        {"colours mixed", 2, false, false, false, false},
        {"clipped", 2, false, false, false, true},
        {"dashed pens", 2, true, false, false, false},
        {"patterns", 2, false, true, false, false},
        {"exclusive-or", 2, false, false, true, false},
        {"everything", 3, true, true, true, true},
    };
    std::mt19937 random(11);
    const auto below = [&](int limit) { return int(random() % unsigned(limit)); };
    for (const auto& round : rounds) {
        Device_Over_Window together;
        Device_Over_Window in_turn;
        VL_Rendition rendition;
        rendition.set_background_color({0, 0, 0, 0});
        rendition.set_contrast_color({250, 250, 0});
        int color = 0;
        VL_DCI_Point last{window_width / 2, window_height / 2, 0};
        for (int figure = 0; figure < 600; ++figure) {
            if (below(round.shared_color_in) != 0 || figure == 0) color = below(3);
            rendition.set_color(colors[color]);
            // A dashed pen that lights its gaps in the contrast colour; exclusive-or against a
            // background of no bits, which gives the front colour as it is.
            const bool is_dashed = round.has_dashed_pens && below(4) == 0;
            rendition.modify_line().line_pattern = is_dashed ? dashed : VL_Line_Patterns::solid;
            rendition.modify_misc().flags = is_dashed ? VL_Misc_Data::opaque_pattern : 0;
            rendition.modify_face().face_pattern =
                round.has_patterns && below(4) == 0 ? hatched : VL_Face_Patterns::solid;
            rendition.modify_misc().drawing_mode = round.has_xor && below(4) == 0
                                                       ? VL_Drawing_Mode::exclusive_or
                                                       : VL_Drawing_Mode::copy;
            const bool is_clipped = round.has_clips && below(3) == 0;
            rendition.set_hard_clip_unrestricted(
                is_clipped ? VL_Int_Rectangle{30, 130, 20, 100}
                           : VL_Int_Rectangle{0, window_width - 1, 0, window_height - 1});
            // Small figures, most of a few pixels, some larger, some beyond the window's edges,
            // each near the one before, which it overlaps often.
            const int reach = below(5) == 0 ? 30 : 4;
            const int step = below(10) == 0 ? 60 : 3;
            const VL_DCI_Point first{wrapped(last.x + below(2 * step + 1) - step, window_width),
                                     wrapped(last.y + below(2 * step + 1) - step, window_height),
                                     0};
            last = first;
            std::vector<VL_DCI_Point> corners{first};
            for (int corner = 1; corner < 3 + below(2); ++corner) {
                corners.push_back({first.x + below(2 * reach + 1) - reach,
                                   first.y + below(2 * reach + 1) - reach, 0});
            }
            together.fill_and_outline(rendition, corners);
            in_turn.fill_and_outline(rendition, corners);
            in_turn.draw_waiting();
        }
        together.draw_waiting();
        EXPECT_TRUE(have_same_pixels(together.window.image(), in_turn.window.image()))
            << round.name;
        EXPECT_EQ(in_turn.filled_beside_batch, 0) << round.name;
        EXPECT_GT(together.filled_beside_batch, 0) << round.name;
    }
}

// What waits is still drawn before anything else goes to the window, or is read from it, after a
// fill that left it waiting.
TEST(GDI_Fill, OutlinesLeftWaitingByAFillAreDrawnBeforeTheWindowIsRead) {
    Device_Over_Window device;
    VL_Rendition rendition;
    rendition.set_hard_clip_unrestricted({0, window_width - 1, 0, window_height - 1});
    rendition.set_color({0, 0, 200});
    // A figure of no area: its fill lights nothing, its outline the row from x 10 to 40.
    const std::vector<VL_DCI_Point> flat{{10, 10, 0}, {40, 10, 0}, {25, 10, 0}};
    const std::vector<VL_DCI_Point> triangle{{60, 10, 0}, {90, 10, 0}, {60, 40, 0}};
    device.fill_and_outline(rendition, flat);
    device.fill_and_outline(rendition, triangle);
    ASSERT_EQ(device.filled_beside_batch, 1);
    ASSERT_FALSE(device.device->gdi.batch.counts.empty());

    const canvas::Image read = device.window.readPixels(device.window.bounds());
    EXPECT_TRUE(device.device->gdi.batch.counts.empty());
    const int row = window_height - 1 - 10;
    EXPECT_EQ(read.row(row)[25], canvas::rgb(0, 0, 200));
}

// Memory that runs out in a fill that would leave the outlines waiting, at each allocation of the
// fill in turn, leaves them waiting still: the picture's end draws them.
TEST(GDI_Fill, MemoryThatRunsOutInAFillBesideTheBatchLeavesTheOutlinesToBeDrawn) {
    VL_Rendition rendition;
    rendition.set_hard_clip_unrestricted({0, window_width - 1, 0, window_height - 1});
    rendition.set_color({0, 0, 200});
    const std::vector<VL_DCI_Point> outline{{10, 100, 0}, {150, 100, 0}, {80, 100, 0}};
    // Many corners, so that the fill needs room of its own.
    std::vector<VL_DCI_Point> star;
    for (int corner = 0; corner < 400; ++corner) {
        star.push_back({80 + (corner % 2 ? 10 : 40) * (corner % 7 - 3) / 3, 10 + corner % 60, 0});
    }
    const int row = window_height - 1 - 100;
    bool has_failed = true;
    for (long allocation = 0; has_failed; ++allocation) {
        Device_Over_Window device;
        device.fill_and_outline(rendition, outline);
        ASSERT_FALSE(device.device->gdi.batch.counts.empty());
        heapFailAt(allocation);
        try {
            device.device->call(draw_2di_polygon, &rendition, int(star.size()), star.data(),
                                nullptr);
        } catch (const std::bad_alloc&) {
        }
        heapFailNothing();
        has_failed = heapHasFailed();
        device.device->end_picture();
        EXPECT_EQ(device.window.image().row(row)[120], canvas::rgb(0, 0, 200))
            << "allocation " << allocation;
        device.device->begin_picture();
    }
}

}  // namespace
