/*
 * Provides a renderer and a device that record what the picture cycle calls on them, so that tests
 * can compare it. Several renderers can write to one event list, which then shows their order. The
 * list belongs to the test and must outlive its use by them.
 */
#pragma once

#include <string>
#include <vector>

#include "graphics/core/render/rendition.h"

namespace test {

using Events = std::vector<std::string>;

/// A renderer that notes the steps of the picture cycle, if it is given a list for them.
template <class Base>
class Recording : public Base {
public:
    using Base::Base;

    int establish_renderer() override {
        note("establish");
        // The step is noted before the result is returned, so a failing establish still appears in
        // the events.
        return establish_result;
    }
    void begin_picture() override { note("begin"); }
    void end_picture() override { note("end"); }
    void update_rectangle(const VL_Int_Rectangle& rectangle) override { updated = rectangle; }

    std::string name;
    Events* events = nullptr;
    int establish_result = 0;
    VL_Int_Rectangle updated{};

private:
    void note(const std::string& step) {
        if (events) events->push_back(step + " " + name);
    }
};

using Recording_Renderer = Recording<VL_Renderer_Data>;

class Recording_Device : public Recording<VL_Device_Data> {
public:
    void realize_palette() override {
        realized = physical_renderer_options.palette();
        ++realize_count;
    }

    VL_Palette realized;
    int realize_count = 0;
};

// Extents include both ends, so a width of 640 becomes 0 to 639.
inline VL_Pointer<Recording_Device> established_device(int width, int height) {
    VL_Pointer device(new Recording_Device);
    device->user_renderer_options.set_window_extent({0, width - 1, 0, height - 1});
    device->establish_all();
    return device;
}

}  // namespace test
