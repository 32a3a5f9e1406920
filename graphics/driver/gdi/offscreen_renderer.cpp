/*
 * Keeps a picture in a frame buffer selected into a canvas surface, the client's or one made here,
 * and shows parts of it on the renderer below. Establishing the renderer settles the surface and
 * selects the buffer into it again; the create action replaces the buffer; an update turns a
 * window rectangle into a display call. A clear of the whole window is the moment when the picture
 * may change places between the bitmap and the pixels below. Waiting drawing is flushed before
 * pixels are shown or change places.
 */
#include "graphics/driver/gdi/offscreen_renderer.h"

#include "graphics/core/foundation/plug_in.h"
#include "graphics/driver/gdi/actions.h"
#include "graphics/driver/gdi/frame_buffer.h"

using namespace VL_Action_Index;
using namespace VL_Surface_Option;

namespace {

constexpr char delete_context_id[] = "Delete Context ID";

// Run on both the user's and the current table, so this class may dereference what it finds there
// under these names without a null test. Another renderer's table may lack them.
void add_renderer_options(VL_Option_Table& table) {
    table.add({context_id, VL_Option_Enum::local, 0L});
    table.add({delete_context_id, VL_Option_Enum::local, false});
    table.add({background_palette, VL_Option_Enum::local, false});
    table.add({gdi_compatible, VL_Option_Enum::local, true});
    table.add({frame_buffer_handle, VL_Option_Enum::global, 0L});
    table.add({whole_picture_next, VL_Option_Enum::local, false});
}

// Null both where the renderer has no such option and where its address is 0.
canvas::Surface* context_of(const VL_Renderer_Data& renderer) {
    const VL_Option* option = renderer.current_options.find(context_id);
    return option ? static_cast<canvas::Surface*>(option->value.as_address()) : nullptr;
}

}  // namespace

GDI_Renderer_Data::GDI_Renderer_Data(const VL_Renderer_Data* below) : VL_Renderer_Data(below) {
    add_renderer_options(user_options);
    add_renderer_options(current_options);
    m_handle_option = current_options.find(frame_buffer_handle);
    m_whole_picture_option = user_options.find(whole_picture_next);

    // An inherited routine would draw on the renderer below, where the next update wipes it out.
    set_standard_actions();
    GDI_Actions<GDI_Renderer_Data>::install_primitives(*this);
    // Set after install_primitives, so that this clear stands whatever that call puts in the
    // table.
    set_action(clear_drawing_buffer, VD_GDI_Clear_Offscreen_Drawing_Buffer);
}

GDI_Renderer_Data::~GDI_Renderer_Data() {
    // The buffer leaves the context first, while the context still exists.
    release_frame_buffer();
    if (current_options.find(delete_context_id)->value.as_boolean()) delete gdi.context;
}

int GDI_Renderer_Data::establish_renderer() {
    const VL_Option& wanted_handle = *user_options.find(frame_buffer_handle);
    GDI_DIB_Image_Data* buffer = GDI_DIB_Image_Data::of(m_frame_buffer);
    if (buffer && gdi.dib_sections_usable && wanted_handle.is_set &&
        wanted_handle.value.as_long() == 0) {
        // Read from the user's table, since the renderer itself writes the handle in the current
        // one.
        buffer->owns_bitmap = false;
    }
    // The context may change, and an old one that the renderer made goes.
    m_frame_buffer.deselect();
    choose_context();
    // Must follow choose_context: the buffer goes into the context that is now in force.
    select_frame_buffer();
    // The renderer has no other kind of frame buffer: it only notes what the test found.
    gdi.dib_sections_usable = GDI_DIB_Image_Data::can_be_made(gdi);

    gdi.adopt_options(*this);
    GDI_Actions<GDI_Renderer_Data>::install_established(*this);
    set_action(create_frame_buffer, VD_GDI_Create_Offscreen_Frame_Buffer);
    set_action(display_frame_buffer, VD_GDI_Display_Offscreen_Frame_Buffer);
    gdi.remove_clip();
    return 0;
}

// Deletes the old context only if it is being replaced and "Delete Context ID" holds for it; the
// flag then takes the user's value, which speaks for the new context. A context made here is
// written back as the current "Context ID", so while that entry stands the next call finds it
// wanted and keeps it.
void GDI_Renderer_Data::choose_context() {
    VL_Option& deletes = *current_options.find(delete_context_id);
    canvas::Surface* wanted = context_of(*this);
    if (gdi.context && wanted != gdi.context && deletes.value.as_boolean()) {
        delete gdi.context;
        deletes.set(user_options.find(delete_context_id)->value);
    }
    gdi.context = wanted;
    if (wanted) return;

    // Without a client's context, the new surface takes the resolution of the bottom renderer's,
    // or the screen's where that has none.
    const canvas::Surface* device_context = context_of(*bottom);
    const int resolution =
        device_context ? device_context->resolution() : canvas::kScreenResolution;
    gdi.context = new canvas::ImageSurface({}, canvas::SurfaceKind::Offscreen, resolution);
    current_options.find(context_id)->set(reinterpret_cast<long>(gdi.context));
    deletes.set(true);
}

void GDI_Renderer_Data::select_frame_buffer() const {
    GDI_DIB_Image_Data* buffer = GDI_DIB_Image_Data::of(m_frame_buffer);
    // Null for no context or for another kind of surface: the buffer is then not selected, though
    // its handle is still published.
    auto* surface = dynamic_cast<canvas::ImageSurface*>(gdi.context);
    if (surface) m_frame_buffer.select(*surface);
    m_handle_option->set(buffer ? buffer->handle() : 0L);
}

void GDI_Renderer_Data::release_frame_buffer() const {
    m_frame_buffer.deselect();
    m_frame_buffer = {};
}

canvas::Surface* GDI_Renderer_Data::context_below() const {
    // A renderer below that lacks the option or has it false counts as having no context, which
    // sends display to the standard routine.
    const VL_Option* compatible = below->current_options.find(gdi_compatible);
    return compatible && compatible->value.as_boolean() ? context_of(*below) : nullptr;
}

void GDI_Renderer_Data::update_rectangle(const VL_Int_Rectangle& rectangle) {
    gdi.flush();
    const VL_Int_XY origin = below->current_renderer_options.window_origin();
    const VL_Point first{float(origin.x + rectangle.left), float(origin.y + rectangle.top), 0};
    const VL_Point second{float(origin.x + rectangle.right), float(origin.y + rectangle.bottom), 0};
    // Rectangles count y up from the bottom, buffer rows down from the top: in a window 100 high,
    // a top of 99 gives row 0 and a top of 59 gives row 40.
    const int top_row = current_renderer_options.window_size().y - rectangle.top - 1;
    call(display_frame_buffer, &first, &second, &m_frame_buffer, rectangle.left, top_row);
}

void GDI_Renderer_Data::VD_GDI_Create_Offscreen_Frame_Buffer(const VL_Renderer_Data* renderer,
                                                             int width, int height,
                                                             const VL_Image_Format* format,
                                                             VL_Shared_Image* image) {
    const auto& self = static_cast<const GDI_Renderer_Data&>(*renderer);
    *image = GDI_DIB_Image_Data::create(width, height, *format, self.gdi);
    // The caller still gets the image, but the renderer keeps its old buffer. So m_frame_buffer is
    // either empty or a GDI_DIB_Image_Data.
    if (!GDI_DIB_Image_Data::of(*image)) return;
    self.release_frame_buffer();
    self.m_frame_buffer = *image;
    self.select_frame_buffer();
}

void GDI_Renderer_Data::VD_GDI_Display_Offscreen_Frame_Buffer(const VL_Renderer_Data* renderer,
                                                              const VL_Point* first,
                                                              const VL_Point* second,
                                                              const VL_Shared_Image* image, int x,
                                                              int y) {
    const auto& self = static_cast<const GDI_Renderer_Data&>(*renderer);
    // Shows nothing but the renderer's own buffer. As that is a GDI_DIB_Image_Data whenever it has
    // data, `buffer` below needs no null test.
    if (!image->data || image->data != self.m_frame_buffer.data) return;
    self.gdi.flush();
    GDI_DIB_Image_Data* buffer = GDI_DIB_Image_Data::of(*image);

    canvas::Surface* target = self.context_below();
    if (!target) {
        // The standard routine reads the bitmap.
        buffer->take_back();
        // Invoked on the renderer below, where the pixels are to appear, and not on this one.
        display_frame_buffer.invoke(VD_Standard_Routines()[display_frame_buffer], self.below.data,
                                    first, second, image, x, y);
        return;
    }
    const auto* window = dynamic_cast<const canvas::ImageSurface*>(target);
    // A lent picture already stands at its place in the window, so there is nothing to copy.
    if (window && buffer->is_in_place(*window, self.gdi.flip_base, *first, *second, {x, y})) {
        return;
    }
    buffer->take_back();
    // Made before the clip is reset, so that it guards the state as the target had it. The copy
    // itself is not cut by a clip left there.
    const canvas::StateGuard guard(*target);
    target->state().clip.reset();
    buffer->show(*target, self.gdi.flip_base, *first, *second, {x, y});
}

void GDI_Renderer_Data::VD_GDI_Clear_Offscreen_Drawing_Buffer(const VL_Renderer_Data* renderer,
                                                              const VL_Rendition* rendition) {
    const auto& self = static_cast<const GDI_Renderer_Data&>(*renderer);
    if (!self.gdi.context) return;
    // Waiting lines belong to the picture before the clear, so they are drawn before lend_for can
    // move it. The clear comes last and fills whichever pixels the picture then has.
    self.gdi.flush();
    self.lend_for(*rendition);
    GDI_Actions<GDI_Renderer_Data>::clear(self, *rendition);
}

void GDI_Renderer_Data::lend_for(const VL_Rendition& clear) const {
    GDI_DIB_Image_Data* buffer = GDI_DIB_Image_Data::of(m_frame_buffer);
    if (!buffer || clear.face().face_pattern != VL_Face_Patterns::solid) return;
    const canvas::Rect cleared = GDI_Flipped(clear.transform().hard_clip, gdi.flip_base);
    const canvas::Rect window{0, 0, buffer->width, buffer->height};
    // The clear may reach beyond the window but must not fall short of it. For a 100 x 50 buffer,
    // a clear of 0 to 120 by 0 to 60 passes; one that starts at column 1 does not, as column 0
    // would keep old pixels.
    if (cleared.intersected(window) != window) return;
    auto* below_window = dynamic_cast<canvas::ImageSurface*>(context_below());
    const bool lends = m_whole_picture_option->value.as_boolean() && below_window;
    // A loan that lend_to refuses ends like one not asked for, with the picture in the bitmap.
    if (!lends || !buffer->lend_to(*below_window)) buffer->take_back_for_clear();
}
