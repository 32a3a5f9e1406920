/*
 * Gives typed access to options that live in a table. Each constructor adds its options with
 * default values and keeps the returned pointers, which stay valid because the table never moves
 * its options. Setters go through VL_Option::set() and so mark the option as set, which check()
 * and optimize() rely on.
 */
#include "graphics/core/options/renderer_options.h"

namespace {

/// Just under half a pixel, so that a clipped point still rounds into the clip.
constexpr float kFudge = 0.4999f;

VL_Option* add_global(VL_Option_Table& table, const char* name, const VL_Option_Value& value) {
    return table.add(VL_Option(name, VL_Option_Enum::global, value));
}

VL_Option* add_local(VL_Option_Table& table, const char* name, const VL_Option_Value& value) {
    return table.add(VL_Option(name, VL_Option_Enum::local, value));
}

}  // namespace

// Build one accessor per table: a second would append the same names again, while find() keeps
// answering the first ones.
VL_Renderer_Options::VL_Renderer_Options(VL_Option_Table& table)
    : m_window_size(add_global(table, "Window Size", {0, 0})),
      m_window_origin(add_global(table, "Window Origin", {0, 0})),
      m_buffer_depth(add_global(table, "Buffer Depth", 0)),
      m_pixel_aspect(add_global(table, "Pixel Aspect", 1.0f)),
      m_color_system(add_global(table, "Color System", static_cast<int>(VL_Color_System::mapped))),
      m_palette(add_global(table, "Palette", VL_Palette())),
      m_clipping_fudge(add_global(table, "Clipping Fudge", {-kFudge, kFudge, -kFudge, kFudge})),
      m_alpha_blending(add_global(table, "Alpha Blending", false)) {}

VL_Int_Rectangle VL_Renderer_Options::window_extent() const {
    const VL_Int_XY origin = window_origin();
    const VL_Int_XY size = window_size();
    // Both edges are inclusive, hence the -1: origin 10 and width 300 give 10 to 309, and
    // set_window_extent() adds the 1 back.
    return {origin.x, origin.x + size.x - 1, origin.y, origin.y + size.y - 1};
}

void VL_Renderer_Options::set_window_extent(const VL_Int_Rectangle& extent) {
    set_window_origin({extent.left, extent.bottom});
    set_window_size({extent.right - extent.left + 1, extent.top - extent.bottom + 1});
}

void VL_Renderer_Options::set_clipping_fudge(const VL_Float_Rectangle& fudge) {
    // The order must match the indexes that clipping_fudge() reads.
    m_clipping_fudge->set({fudge.xmin, fudge.xmax, fudge.ymin, fudge.ymax});
}

void VL_Renderer_Options::check(const VL_Renderer_Options& base) {
    // Inherited and default windows do not count as set, so they are neither clamped nor clamped
    // against.
    if (!window_is_set() || !base.window_is_set()) return;
    set_window_extent(window_extent().clamped_into(base.window_extent()));
}

bool VL_Renderer_Options::optimize(VL_Renderer_Options& requester) {
    if (!requester.m_palette->is_set) return false;

    // Merging into a local means that neither option is assigned if install() fails.
    VL_Palette merged = palette();
    if (!merged.install(requester.palette())) return false;

    requester.set_palette(merged);
    // Must follow set_palette(), which sets the flag. Once cleared, a later inherit() may replace
    // the palette, and another optimize() returns false until a palette is set again.
    requester.m_palette->is_set = false;
    set_palette(merged);
    return true;
}

// 0L makes these long values; a plain 0 would make them ints.
VL_Device_Options::VL_Device_Options(VL_Option_Table& table)
    : m_window_id(add_local(table, "Window ID", 0L)),
      m_context_id(add_local(table, "Context ID", 0L)),
      m_colormap_id(add_local(table, "Colormap ID", 0L)) {}

// The braces give a type and a count, not two numbers: one address, null until it is set.
VL_Plotter_Options::VL_Plotter_Options(VL_Option_Table& table)
    : m_progress_callback(
          add_local(table, "Progress Callback", {VL_Option_Enum::address_value, 1})) {}

VL_Progress_Callback VL_Plotter_Options::progress_callback() const {
    return reinterpret_cast<VL_Progress_Callback>(m_progress_callback->value.as_address());
}

void VL_Plotter_Options::set_progress_callback(VL_Progress_Callback callback) {
    // Without the cast, the function pointer would convert to bool and be stored as a boolean.
    m_progress_callback->set(reinterpret_cast<const void*>(callback));
}
