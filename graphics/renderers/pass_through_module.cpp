// brindor5: the top of the viewer's stack. It adds nothing to the renderer below.

#include "graphics/core/foundation/plug_in.h"
#include "graphics/renderers/pass_through_renderer.h"

VL_PLUG_IN_VERSION("Pass-through renderer", "00000002");

extern "C" VL_Renderer_Data* VD_Renderer(const VL_Renderer& below) {
    return below ? new Pass_Through_Renderer(below.data) : nullptr;
}
