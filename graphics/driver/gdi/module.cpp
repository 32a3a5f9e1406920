// gdidrv5: the device and the off-screen renderer that draw on a canvas::Surface.

#include <new>

#include "graphics/core/foundation/plug_in.h"
#include "graphics/driver/gdi/device.h"
#include "graphics/driver/gdi/offscreen_renderer.h"

VL_PLUG_IN_VERSION("Display driver", "00000003");

/// Null when there is no memory for it.
extern "C" VL_Device_Data* VD_Device() {
    try {
        return new GDI_Device_Data;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

/// Null over no renderer, or when there is no memory for it.
extern "C" VL_Renderer_Data* VD_Renderer(const VL_Renderer& below) {
    if (!below) return nullptr;
    try {
        return new GDI_Renderer_Data(below.data);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
