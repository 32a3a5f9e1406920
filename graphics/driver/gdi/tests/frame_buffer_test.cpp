#include <gmock/gmock.h>

#include "graphics/driver/gdi/frame_buffer.h"
#include "graphics/driver/gdi/tests/window_device.h"

using namespace VL_Action_Index;

namespace {

constexpr int window_width = 24;
constexpr int window_height = 12;
constexpr int palette_base = 10;
constexpr int palette_colors = 27;

/// A device that draws on a white window of its own, with colours in its palette.
class Device_Over_Window : public Window_Device {
public:
    explicit Device_Over_Window(bool shares_bitmaps) : Window_Device(window_width, window_height) {
        device->shares_bitmaps = shares_bitmaps;
        VL_Palette palette = device->current_renderer_options.palette();
        palette.install(VL_Color_Cube({3, 3, 3}, 1, palette_base));
        device->user_renderer_options.set_palette(palette);
        begin_picture();
    }

    VL_Shared_Image create(int width, int height, VL_Image_Format format) {
        VL_Shared_Image image;
        device->call(create_frame_buffer, width, height, &format, &image);
        return image;
    }

    void display(const VL_Shared_Image& image, VL_Point first, VL_Point second, int x, int y) {
        device->call(display_frame_buffer, &first, &second, &image, x, y);
    }
};

/// Every pixel a different colour from its neighbours: palette entries, or direct colours.
void paint(const VL_Shared_Image& image) {
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            const int shade = (x + 4 * y) % palette_colors;
            if (image->format == VL_Image_Format::index8) {
                image->row<unsigned char>(y)[x] = static_cast<unsigned char>(palette_base + shade);
            } else {
                image->row<std::uint32_t>(y)[x] = 0xFF000000u | std::uint32_t(shade * 0x090909);
            }
        }
    }
}

struct Shown_Part {
    VL_Image_Format format;
    canvas::Point source;  ///< the part's top-left pixel in the buffer
};

/// The window after a buffer of 17 x 9 was made, painted, and shown in part: 11 columns and 5
/// rows of it, to the window's columns 5 to 15 and its rows 3 to 7 from the top.
canvas::Image shown(bool shares_bitmaps, const Shown_Part& part) {
    Device_Over_Window stack(shares_bitmaps);
    const VL_Shared_Image image = stack.create(17, 9, part.format);
    EXPECT_EQ(stack.device->gdi.dib_sections_usable, shares_bitmaps);
    paint(image);
    const int top = window_height - 1 - 3;
    stack.display(image, {5, float(top), 0}, {15, float(top - 4), 0}, part.source.x, part.source.y);
    return stack.window.image().copy(stack.window.bounds());
}

bool is_in_part(int x, int y) {
    return x >= 5 && x <= 15 && y >= 3 && y <= 7;
}

// A buffer of direct colours is an ordinary image on either road, shown by the standard routine
// from its first pixel.
TEST(FrameBuffer, ShownFromPlainMemoryItHasThePixelsOfOneThatTheSurfaceShares) {
    const Shown_Part parts[] = {{VL_Image_Format::index8, {2, 1}},
                                {VL_Image_Format::index8, {0, 0}},
                                {VL_Image_Format::rgb32, {0, 0}}};
    for (const Shown_Part& part : parts) {
        SCOPED_TRACE(testing::Message()
                     << int(part.format) << " from " << part.source.x << ", " << part.source.y);
        const canvas::Image shared = shown(true, part);
        const canvas::Image memory = shown(false, part);
        for (int y = 0; y < window_height; ++y) {
            for (int x = 0; x < window_width; ++x) {
                ASSERT_EQ(memory.at(x, y), shared.at(x, y)) << x << ", " << y;
                if (!is_in_part(x, y)) {
                    ASSERT_EQ(shared.at(x, y), canvas::kWhite) << x << ", " << y;
                }
            }
        }
        // Neighbours differ in the buffer, and so on the window.
        EXPECT_NE(shared.at(5, 3), shared.at(6, 3));
        EXPECT_NE(shared.at(15, 7), shared.at(14, 7));
    }
}

TEST(FrameBuffer, OfPlainMemoryIsOnlyEverOfPaletteIndicesInRowsOfEights) {
    Device_Over_Window stack(false);
    const VL_Shared_Image indices = stack.create(10, 3, VL_Image_Format::index8);
    const GDI_Memory_Image_Data* memory = GDI_Memory_Image_Data::of(indices);
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(indices->row_bytes, 16);
    EXPECT_EQ(memory->info.width, 16);
    EXPECT_EQ(memory->info.height, 1);
    EXPECT_EQ(memory->info.index_table[200], 200);
    EXPECT_EQ(stack.device->current_options.find("GDI Frame Buffer Handle")->value.as_long(), 0);

    const VL_Shared_Image colors = stack.create(10, 3, VL_Image_Format::rgb32);
    EXPECT_EQ(GDI_Memory_Image_Data::of(colors), nullptr);
    EXPECT_EQ(GDI_DIB_Image_Data::of(colors), nullptr);
}

TEST(FrameBuffer, OfPlainMemoryReadsNoRowThatItDoesNotHave) {
    Device_Over_Window stack(false);
    const VL_Shared_Image image = stack.create(8, 2, VL_Image_Format::index8);
    paint(image);
    // Five rows asked for, from the second row of two: only one row is there to show.
    stack.display(image, {0, 4, 0}, {7, 0, 0}, 0, 1);
    const canvas::Image& window = stack.window.image();
    const int first_row = window_height - 1 - 4;
    EXPECT_NE(window.at(1, first_row), canvas::kWhite);
    EXPECT_EQ(window.at(1, first_row + 1), canvas::kWhite);
    stack.display(image, {0, 4, 0}, {7, 0, 0}, -1, 0);
    stack.display(image, {0, 4, 0}, {7, 0, 0}, 8, 0);
    EXPECT_EQ(window.at(1, first_row + 1), canvas::kWhite);
}

}  // namespace
