/*
 * Offers two surface options and, whenever it is established, lets each inherit the value of the
 * renderer below; an option which that one lacks keeps the value it has here.
 */
#include "graphics/renderers/pass_through_renderer.h"

#include "graphics/core/foundation/plug_in.h"

using namespace VL_Surface_Option;

Pass_Through_Renderer::Pass_Through_Renderer(const VL_Renderer_Data* below)
    : VL_Renderer_Data(below) {
    current_options.add({gdi_compatible, VL_Option_Enum::local, false});
    current_options.add({context_id, VL_Option_Enum::local, 0L});
}

int Pass_Through_Renderer::establish_renderer() {
    for (const char* name : {gdi_compatible, context_id}) {
        const VL_Option* lower = below->current_options.find(name);
        if (lower) current_options.find(name)->inherit(lower->value);
    }
    return 0;
}
