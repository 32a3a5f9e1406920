// The core keeps no pixels and no depths: a frame buffer is an image that the client owns.

#include "graphics/pipeline/points.h"
#include "graphics/pipeline/standard_routines.h"

using namespace VL_Action_Index;

namespace {

// Fills the whole hard clip with the background colour. The strip cannot leave that area, so it
// goes straight to the inner action.
void VD_Standard_Clear_Drawing_Buffer(const VL_Renderer_Data* renderer,
                                      const VL_Rendition* rendition) {
    const auto [left, right, bottom, top] = rendition->transform().hard_clip;
    // The clip's right and top name the last pixels inside, so the corners lie one beyond: pixels
    // 0 to 639 need corners at 0 and 640. The zigzag order makes two triangles that cover the
    // rectangle.
    const VL_DCI_Point corners[] = {
        {left, bottom, 0}, {left, top + 1, 0}, {right + 1, bottom, 0}, {right + 1, top + 1, 0}};
    renderer->call(draw_dci_colorized_polytriangle, rendition, int(std::size(corners)), corners,
                   &rendition->color().background.rgb, true);
}

/// A renderer that keeps depths installs a routine of its own.
void VD_Standard_Clear_Z_Buffer(const VL_Renderer_Data*, const VL_Rendition*) {}

void VD_Standard_Create_Frame_Buffer(const VL_Renderer_Data*, int width, int height,
                                     const VL_Image_Format* format, VL_Shared_Image* image) {
    *image = VL_Shared_Image(width, height, *format);
}

void VD_Standard_Display_Frame_Buffer(const VL_Renderer_Data* renderer, const VL_Point* first,
                                      const VL_Point* second, const VL_Shared_Image* image, int,
                                      int) {
    VL_Rendition rendition(renderer);
    // y grows upwards, so the top comes from `first`, the top-left corner, and the bottom from
    // `second`.
    rendition.set_hard_clip(
        {VD_To_Int(first->x), VD_To_Int(second->x), VD_To_Int(second->y), VD_To_Int(first->y)});
    rendition.modify_net_data()->transform.modify()->has_depth = false;
    // The standard routine for this action cuts the image to the hard clip set above, so a larger
    // image does not reach past `second`.
    renderer->call(draw_2d_image, &rendition, first, image);
}

}  // namespace

void VD_Enter_Frame_Buffer_Routines(VL_Routine_Table& table) {
    table.set(clear_drawing_buffer, VD_Standard_Clear_Drawing_Buffer);
    table.set(clear_z_buffer, VD_Standard_Clear_Z_Buffer);
    table.set(create_frame_buffer, VD_Standard_Create_Frame_Buffer);
    table.set(display_frame_buffer, VD_Standard_Display_Frame_Buffer);
}
