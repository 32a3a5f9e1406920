#include <gmock/gmock.h>

#include "graphics/driver/gdi/tests/window_device.h"

using namespace VL_Action_Index;

namespace {

constexpr int window_side = 20;

/// A device that draws on a white window of its own.
class Dotted_Window : public Window_Device {
public:
    Dotted_Window() : Window_Device(window_side, window_side) { begin_picture(); }

    void line(const VL_Rendition& rendition, VL_DCI_Point from, VL_DCI_Point to) {
        const VL_DCI_Point ends[] = {from, to};
        device->call(draw_2di_polyline, &rendition, 2, ends);
    }
    void dot(const VL_Rendition& rendition, VL_DCI_Point point) {
        device->call(draw_2di_dot, &rendition, &point, nullptr);
    }
    /// Whether the window's pixel at (x, y), y counted up from the bottom, is lit.
    bool is_lit(int x, int y) {
        device->gdi.flush();
        return window.image().at(x, window_side - 1 - y) != canvas::kWhite;
    }
};

// A dot lights its pixel within its own rendition's clip, whatever waits to be drawn before it:
// lines of a wider clip, or a clip that somebody else gave the surface meanwhile.
TEST(GDI_Dot, LightsItsPixelWithinItsOwnClipWhateverWaits) {
    Dotted_Window drawn;
    VL_Rendition wide;
    wide.set_hard_clip_unrestricted({0, window_side - 1, 0, window_side - 1});
    VL_Rendition narrow = wide;
    narrow.set_hard_clip_unrestricted({0, 9, 0, 9});

    drawn.line(wide, {0, 15, 0}, {15, 15, 0});
    drawn.dot(wide, {12, 12, 0});
    drawn.dot(narrow, {13, 13, 0});
    drawn.dot(narrow, {4, 4, 0});
    EXPECT_TRUE(drawn.is_lit(3, 15));
    EXPECT_TRUE(drawn.is_lit(12, 12));
    EXPECT_FALSE(drawn.is_lit(13, 13));
    EXPECT_TRUE(drawn.is_lit(4, 4));

    // The lines wait with the wide clip; the surface's clip is changed from outside meanwhile.
    drawn.line(wide, {0, 17, 0}, {15, 17, 0});
    drawn.window.state().clip = canvas::Rect{0, 0, 1, 1};
    drawn.dot(wide, {14, 6, 0});
    EXPECT_TRUE(drawn.is_lit(3, 17));
    EXPECT_TRUE(drawn.is_lit(14, 6));
}

}  // namespace
