#pragma once

#include "graphics/driver/gdi/context_state.h"

/// The bottom of a stack that draws on a canvas::Surface: see VL_Surface_Option.
class GDI_Device_Data : public VL_Device_Data {
public:
    GDI_Device_Data();

    int establish_renderer() override;
    void begin_picture() override;
    void end_picture() override { gdi.end_picture(); }
    void update_rectangle(const VL_Int_Rectangle&) override { gdi.flush(); }
    void realize_palette() override { gdi.set_palette(physical_renderer_options.palette()); }

    mutable GDI_Context_State gdi;
    /// Whether the surfaces that the device draws on can share a bitmap's pixels with the software
    /// rasterizer. Where they cannot, each frame buffer is plain memory, shown a row at a time.
    bool shares_bitmaps = true;

private:
    static void VD_GDI_Create_DIB_Frame_Buffer(const VL_Renderer_Data* renderer, int width,
                                               int height, const VL_Image_Format* format,
                                               VL_Shared_Image* image);
    static void VD_GDI_Display_DIB_Frame_Buffer(const VL_Renderer_Data* renderer,
                                                const VL_Point* first, const VL_Point* second,
                                                const VL_Shared_Image* image, int x, int y);
    static void VD_GDI_Create_Memory_Frame_Buffer(const VL_Renderer_Data* renderer, int width,
                                                  int height, const VL_Image_Format* format,
                                                  VL_Shared_Image* image);
    static void VD_GDI_Display_Memory_Frame_Buffer(const VL_Renderer_Data* renderer,
                                                   const VL_Point* first, const VL_Point* second,
                                                   const VL_Shared_Image* image, int x, int y);
    /// Tries to make a small bitmap of palette indices that a surface could share.
    bool test_dib_section() const;
    /// Shows a frame buffer of the kind `Buffer` through `show`, and any other image through the
    /// standard routine.
    template <class Buffer, class Show>
    void display(const VL_Point* first, const VL_Point* second, const VL_Shared_Image* image, int x,
                 int y, Show show) const;

    bool is_on(const char* option) const {
        return current_options.find(option)->value.as_boolean();
    }

    VL_Option* m_handle_option;
    mutable long m_frame_buffer_handle = 0;
};
