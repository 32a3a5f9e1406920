#pragma once

#include "graphics/core/foundation/plug_in.h"
#include "graphics/driver/gdi/device.h"
#include "platform/canvas/image_surface.h"

/// A device of this driver that draws on a white window of its own. A test sets what else it
/// needs of the device before it begins the picture.
class Window_Device {
public:
    Window_Device(int width, int height)
        : window{canvas::Image(width, height, canvas::kWhite), canvas::SurfaceKind::Window} {
        set_user_option(VL_Surface_Option::window_id, reinterpret_cast<long>(&window));
        set_user_option(VL_Surface_Option::context_id, reinterpret_cast<long>(&window));
        device->user_renderer_options.set_window_origin({0, 0});
        device->user_renderer_options.set_window_size({width, height});
    }
    ~Window_Device() {
        if (is_drawing) device->end_picture();
    }

    Window_Device(const Window_Device&) = delete;
    Window_Device& operator=(const Window_Device&) = delete;

    /// Takes the device's settings and begins its picture; the picture ends with the device.
    void begin_picture() {
        device->establish_all();
        device->begin_picture();
        is_drawing = true;
    }

    canvas::ImageSurface window;
    VL_Pointer<GDI_Device_Data> device = new GDI_Device_Data;

private:
    void set_user_option(const char* name, long value) {
        device->user_options.find(name)->set(value);
    }

    bool is_drawing = false;
};
