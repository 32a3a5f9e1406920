#pragma once

#include "graphics/driver/gdi/context_state.h"
#include "graphics/driver/gdi/frame_buffer.h"
#include "platform/canvas/image_surface.h"

/// Draws into a frame buffer, and copies that to the renderer below on update. Nothing is drawn
/// until a renderer above has asked it to create a frame buffer of direct colour.
///
/// A client's own "Context ID" must be the address of a canvas::ImageSurface; with
/// "Delete Context ID" the renderer deletes it.
///
/// While the user's "Whole Picture Next" is set, a clear of the whole window lends the frame
/// buffer's picture to the pixels of the context below, where it is drawn and shown in place, as
/// GDI_DIB_Image_Data tells.
class GDI_Renderer_Data : public VL_Renderer_Data {
public:
    explicit GDI_Renderer_Data(const VL_Renderer_Data* below);
    ~GDI_Renderer_Data() override;

    int establish_renderer() override;
    void begin_picture() override { gdi.begin_picture(); }
    void end_picture() override { gdi.end_picture(); }
    void update_rectangle(const VL_Int_Rectangle& rectangle) override;

    mutable GDI_Context_State gdi;

private:
    static void VD_GDI_Create_Offscreen_Frame_Buffer(const VL_Renderer_Data* renderer, int width,
                                                     int height, const VL_Image_Format* format,
                                                     VL_Shared_Image* image);
    static void VD_GDI_Display_Offscreen_Frame_Buffer(const VL_Renderer_Data* renderer,
                                                      const VL_Point* first, const VL_Point* second,
                                                      const VL_Shared_Image* image, int x, int y);
    static void VD_GDI_Clear_Offscreen_Drawing_Buffer(const VL_Renderer_Data* renderer,
                                                      const VL_Rendition* rendition);

    /// Where the clear covers the frame buffer's whole window with one colour: the picture goes
    /// to the pixels of the context below where the client asks for it, and else to the bitmap,
    /// which need not take back what the clear wipes out.
    void lend_for(const VL_Rendition& clear) const;

    void choose_context();
    void select_frame_buffer() const;
    /// Takes the frame buffer out of the context, and lets it go.
    void release_frame_buffer() const;
    canvas::Surface* context_below() const;

    VL_Option* m_handle_option;
    const VL_Option* m_whole_picture_option;
    mutable GDI_Frame_Buffer m_frame_buffer;
};
