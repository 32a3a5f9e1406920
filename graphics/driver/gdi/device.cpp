/*
 * Sets up and runs a device that draws on a canvas surface. The constructor fills the option
 * tables and the physical limits; `establish_renderer` then takes the surfaces from the device
 * options and picks one of two pairs of frame-buffer routines, depending on whether a trial bitmap
 * can be made. The static routines are reached as actions and get the device back from the
 * renderer pointer. They work through the shared `gdi` state, which is mutable because a renderer
 * reaches them as const. Both display routines go through `display`, which puts waiting drawing on
 * the surface before the frame covers it.
 */
#include "graphics/driver/gdi/device.h"

#include "graphics/core/foundation/plug_in.h"
#include "graphics/driver/gdi/actions.h"
#include "graphics/driver/gdi/frame_buffer.h"

using namespace VL_Action_Index;
using namespace VL_Surface_Option;

namespace {

constexpr char remap_every_frame[] = "Remap Dib Every Frame";
constexpr char refresh_context[] = "Refresh Context";
constexpr VL_Int_XY largest_window{32767, 32767};
constexpr VL_Float_Rectangle clipping_fudge{-0.4999f, 1.4999f, -1.4999f, 0.4999f};
/// Every surface keeps colours as they are: there is no palette device.
constexpr VL_Color_System desktop_color_system = VL_Color_System::direct;

// `is_on` reads the value straight from what `find` returns, so an option that it asks for has to
// be added here. The names are shared constants where other code looks the option up.
void add_device_options(VL_Option_Table& table) {
    table.add({background_palette, VL_Option_Enum::local, false});
    table.add({remap_every_frame, VL_Option_Enum::local, false});
    table.add({"Ignore Read Failure", VL_Option_Enum::local, false});
    table.add({frame_buffer_handle, VL_Option_Enum::global, 0L});
    table.add({"GDI Palette Handle", VL_Option_Enum::local, 0L});
    table.add({disable_clipping, VL_Option_Enum::local, false});
    table.add({refresh_context, VL_Option_Enum::local, false});
    table.add({gdi_compatible, VL_Option_Enum::local, true});
}

}  // namespace

GDI_Device_Data::GDI_Device_Data() {
    add_device_options(user_options);
    add_device_options(current_options);
    // The lookup has to follow the filling of `current_options`. The pointer is kept so that
    // creating a frame buffer can publish its handle without another search.
    m_handle_option = current_options.find(frame_buffer_handle);

    physical_renderer_options.set_buffer_depth(0);
    physical_renderer_options.set_pixel_aspect(1);
    physical_renderer_options.set_window_origin({0, 0});
    physical_renderer_options.set_window_size(largest_window);
    physical_renderer_options.set_clipping_fudge(clipping_fudge);
    physical_renderer_options.set_color_system(desktop_color_system);
    GDI_Actions<GDI_Device_Data>::install_primitives(*this);
}

int GDI_Device_Data::establish_renderer() {
    // The device draws in the desktop's colours, whatever was asked of it since.
    if (current_renderer_options.color_system() != desktop_color_system) {
        physical_renderer_options.set_color_system(desktop_color_system);
    }
    // Both ids are addresses of `canvas::Surface` objects stored as numbers, so whoever sets these
    // options must pass such an address or 0. The device does not take ownership.
    gdi.window = reinterpret_cast<canvas::Surface*>(current_device_options.window_id());
    gdi.context = reinterpret_cast<canvas::Surface*>(current_device_options.context_id());
    gdi.clipping_off = is_on(disable_clipping) || gdi.is_recording();

    const bool is_printer = gdi.context && gdi.context->kind() == canvas::SurfaceKind::Printer;
    const canvas::Rect page = is_printer ? gdi.context->bounds() : canvas::Rect();
    // A printer limits the window to its page: bounds of 2400 by 3300 give a window size of {2400,
    // 3300}. Any other surface, or no context at all, gets the largest window.
    physical_renderer_options.set_window_size(is_printer ? VL_Int_XY{page.width(), page.height()}
                                                         : largest_window);
    update_current_options();
    // Written after the update, so that the current table holds the handle of the last DIB frame
    // buffer made, whatever the update put there. It is 0 until one has been made.
    m_handle_option->set(m_frame_buffer_handle);

    gdi.adopt_options(*this);
    GDI_Actions<GDI_Device_Data>::install_established(*this);
    // The trial calls `GDI_DIB_Image_Data::create` directly and not through the action, so it
    // leaves the published handle alone. The actions are set after `install_established`, so the
    // choice made here is the one that stands.
    gdi.dib_sections_usable = test_dib_section();
    if (gdi.dib_sections_usable) {
        set_action(create_frame_buffer, VD_GDI_Create_DIB_Frame_Buffer);
        set_action(display_frame_buffer, VD_GDI_Display_DIB_Frame_Buffer);
    } else {
        set_action(create_frame_buffer, VD_GDI_Create_Memory_Frame_Buffer);
        set_action(display_frame_buffer, VD_GDI_Display_Memory_Frame_Buffer);
    }
    if (gdi.context) gdi.remove_clip();
    return 0;
}

bool GDI_Device_Data::test_dib_section() const {
    // With `shares_bitmaps` false no trial buffer is made. A change to that member takes effect
    // only when the renderer is established again.
    return shares_bitmaps && GDI_DIB_Image_Data::can_be_made(gdi);
}

void GDI_Device_Data::begin_picture() {
    // A missing context counts as a display, so that "Refresh Context" can supply the window for
    // it. A printer does not, and keeps its context even with the option on.
    const bool is_display = !gdi.context || gdi.context->kind() == canvas::SurfaceKind::Window ||
                            gdi.context->kind() == canvas::SurfaceKind::Offscreen;
    // What waits of the open picture goes to the surface it was meant for.
    if (gdi.picture_depth > 0) gdi.flush();
    if (is_display && is_on(refresh_context) && gdi.context != gdi.window) {
        gdi.context = gdi.window;
        // What was selected belonged to the former context, so it must be forgotten before
        // anything is drawn on the new one.
        gdi.forget_selections();
    }
    gdi.begin_picture();
}

// An image of another kind goes to the standard routine even when there is no context; a frame
// buffer without a context is simply not shown. The clip is removed so that the whole frame gets
// through, and the selections are forgotten afterwards because `show` draws on the surface without
// going through `gdi`.
template <class Buffer, class Show>
void GDI_Device_Data::display(const VL_Point* first, const VL_Point* second,
                              const VL_Shared_Image* image, int x, int y, Show show) const {
    Buffer* buffer = Buffer::of(*image);
    if (!buffer) {
        display_frame_buffer.invoke(VD_Standard_Routines()[display_frame_buffer], this, first,
                                    second, image, x, y);
        return;
    }
    if (!gdi.context) return;
    gdi.flush();
    gdi.remove_clip();
    show(*buffer);
    gdi.forget_selections();
}

void GDI_Device_Data::VD_GDI_Create_DIB_Frame_Buffer(const VL_Renderer_Data* renderer, int width,
                                                     int height, const VL_Image_Format* format,
                                                     VL_Shared_Image* image) {
    const auto& device = static_cast<const GDI_Device_Data&>(*renderer);
    *image = GDI_DIB_Image_Data::create(width, height, *format, device.gdi);
    // `create` may answer with an ordinary image, for instance for a format other than index8 and
    // rgb32. The handle published earlier then stays as it was.
    if (const GDI_DIB_Image_Data* buffer = GDI_DIB_Image_Data::of(*image)) {
        device.m_frame_buffer_handle = buffer->handle();
        device.m_handle_option->set(buffer->handle());
    }
}

void GDI_Device_Data::VD_GDI_Display_DIB_Frame_Buffer(const VL_Renderer_Data* renderer,
                                                      const VL_Point* first, const VL_Point* second,
                                                      const VL_Shared_Image* image, int x, int y) {
    const auto& device = static_cast<const GDI_Device_Data&>(*renderer);
    device.display<GDI_DIB_Image_Data>(first, second, image, x, y, [&](GDI_DIB_Image_Data& buffer) {
        // A buffer copies the colour table when it is created. Without this option a later palette
        // change leaves an index8 frame in its old colours; with it, the frame is shown in the
        // current ones.
        if (device.is_on(remap_every_frame)) buffer.color_table = device.gdi.color_table;
        buffer.show(*device.gdi.context, device.gdi.flip_base, *first, *second, {x, y});
    });
}

void GDI_Device_Data::VD_GDI_Create_Memory_Frame_Buffer(const VL_Renderer_Data*, int width,
                                                        int height, const VL_Image_Format* format,
                                                        VL_Shared_Image* image) {
    *image = GDI_Memory_Image_Data::create(width, height, *format);
}

void GDI_Device_Data::VD_GDI_Display_Memory_Frame_Buffer(const VL_Renderer_Data* renderer,
                                                         const VL_Point* first,
                                                         const VL_Point* second,
                                                         const VL_Shared_Image* image, int x,
                                                         int y) {
    const auto& device = static_cast<const GDI_Device_Data&>(*renderer);
    const GDI_Context_State& gdi = device.gdi;
    device.display<GDI_Memory_Image_Data>(
        first, second, image, x, y, [&](const GDI_Memory_Image_Data& buffer) {
            // The palette is passed at each call, so this kind of buffer follows palette changes
            // without the remap option.
            buffer.show(*gdi.context, gdi.flip_base, *first, *second, {x, y}, gdi.color_table);
        });
}
