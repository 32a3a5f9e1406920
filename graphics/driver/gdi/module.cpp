// gdidrv5: the device and the off-screen renderer that draw on a canvas::Surface.

#include "graphics/core/foundation/plug_in.h"
#include "graphics/driver/gdi/device.h"
#include "graphics/driver/gdi/offscreen_renderer.h"

VL_PLUG_IN_VERSION("Display driver", "00000003");

extern "C" VL_Device_Data* VD_Device() {
    return new GDI_Device_Data;
}

extern "C" VL_Renderer_Data* VD_Renderer(const VL_Renderer& below) {
    return below ? new GDI_Renderer_Data(below.data) : nullptr;
}
