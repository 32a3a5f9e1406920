/*
 * Gives tests a window in plain memory that keeps the last colour and the number of writes of each
 * pixel. Sheet::draw() calls an action of the device with the sheet's rendition, and rows of
 * colour that come out of it end in store(), which updates the pixels and the counters. Row y = 0
 * is the bottom of the window, so pixel (x, y) has the index y * width + x.
 */
#pragma once

#include <string>
#include <vector>

#include "graphics/core/render/rendition.h"

/// A device of direct colour that has nothing but the row action, and counts what it is given.
class Memory_Device : public VL_Device_Data {
public:
    static constexpr VL_RGB32 blank{255, 255, 255};

    Memory_Device(int width, int height)
        : width(width), height(height), pixels(width * height, blank), writes(width * height) {
        physical_renderer_options.set_window_origin({0, 0});
        physical_renderer_options.set_window_size({width, height});
        physical_renderer_options.set_color_system(VL_Color_System::direct);
        set_action(VL_Action_Index::draw_dci_rgb32_image, store);
        establish();
    }

    int establish_renderer() override { return 0; }
    void begin_picture() override {}
    void end_picture() override {}
    void update_rectangle(const VL_Int_Rectangle&) override {}
    void realize_palette() override {}

    VL_RGB32 at(int x, int y) const { return pixels[y * width + x]; }
    int written() const { return int(writes.size() - std::ranges::count(writes, 0)); }

    /// The top row first: how often each pixel was written, or a dot.
    std::vector<std::string> picture() const {
        std::vector<std::string> rows(height);
        for (int i = 0; i < width * height; ++i) {
            // The bottom row has the lowest indices and goes into the last string. At 4 by 3,
            // pixel (1, 2) has index 9 and lands in rows[3 - 1 - 2], the first.
            rows[height - 1 - i / width] += writes[i] ? char('0' + writes[i]) : '.';
        }
        return rows;
    }

    const int width;
    const int height;
    mutable std::vector<VL_RGB32> pixels;
    mutable std::vector<int> writes;
    mutable int strays = 0;  ///< pixels outside the window
    mutable int row_calls = 0;

private:
    static void store(const VL_Renderer_Data* renderer, const VL_Rendition*,
                      const VL_DCI_Point* start, const VL_DCI_Point* end, int stride,
                      const VL_RGB32* row) {
        const auto& self = static_cast<const Memory_Device&>(*renderer);
        ++self.row_calls;
        // Rows come from the top down, with stride as the bytes from one to the next.
        for (int y = start->y; y >= end->y; --y, row += stride / sizeof *row) {
            for (int x = start->x; x <= end->x; ++x) {
                if (x < 0 || y < 0 || x >= self.width || y >= self.height) {
                    ++self.strays;
                    continue;
                }
                // The offset counts skipped strays too, so colours stay in place: for a row that
                // starts at x = -2, pixel 0 takes row[2].
                self.pixels[y * self.width + x] = row[x - start->x];
                ++self.writes[y * self.width + x];
            }
        }
    }
};

struct Sheet {
    Sheet(int width, int height)
        : device(new Memory_Device(width, height)), rendition(device.data) {}

    /// Calls an action that takes a count and points.
    template <class Key, class Point, class... More>
    void draw(Key key, const std::vector<Point>& points, More... more) {
        device->call(key, &rendition, int(points.size()), points.data(), more...);
    }

    // Must stay ahead of rendition, which is built from device.data.
    VL_Pointer<Memory_Device> device;
    VL_Rendition rendition;
};

using Pixels = std::vector<VL_DCI_Point>;
