/*
 * Edits the drawing state of a rendition, a net of bundles that renditions share. Setters reach a
 * bundle through its modify_ method, so other renditions stay as they were unless `in_place` is
 * true. Colours are mapped through the renderer that the transform bundle points to, and a new
 * viewport, camera, matrix or handedness renews the derived transforms. renew_renderer brings both
 * transform and colours into line with a renderer.
 */
#include "graphics/core/render/rendition.h"

#include <utility>

namespace {

// Pointers to members let the constructor and renew_colors treat the four colours in one loop. A
// colour added to VL_Color_Data must be listed here to be mapped.
constexpr VL_Driver_Color VL_Color_Data::*kColors[] = {&VL_Color_Data::front, &VL_Color_Data::back,
                                                       &VL_Color_Data::contrast,
                                                       &VL_Color_Data::background};

/// The colour was set by index while there was no renderer to look it up in.
bool awaits_palette(const VL_Driver_Color& color) {
    return color.rgb == VL_RGB32{} && color.index != VL_Palette::no_index;
}

/// The colour has no index, or one at which this palette holds something else.
bool is_unmapped(const VL_Driver_Color& color, const VL_Palette& palette) {
    // A red value at index 7 is unmapped once the palette holds blue there. The index is tested
    // first, so no_index is never looked up.
    return color.index == VL_Palette::no_index || palette.color(color.index) != color.value;
}

}  // namespace

VL_Rendition::VL_Rendition(const VL_Renderer_Data* renderer) : net(new VL_Net_Data(renderer)) {
    // The bundle's defaults are made without a renderer, so each is mapped here from its own rgb;
    // a null renderer leaves them unchanged.
    VL_Color_Data& colors = modify_color();
    for (const auto member : kColors) (colors.*member).set_rgb((colors.*member).rgb, renderer);
}

VL_Transform_Data& VL_Rendition::modify_transform(bool in_place) {
    // The net comes first, because a new bundle changes the net's pointer, which other renditions
    // may share. `in_place` goes to both: with a private net, the change would not reach them.
    return *net.modify(in_place)->transform.modify(in_place);
}

VL_Color_Data& VL_Rendition::modify_color(bool in_place) {
    return *net.modify(in_place)->color.modify(in_place);
}

VL_Line_Data& VL_Rendition::modify_line(bool in_place) {
    return *net.modify(in_place)->line.modify(in_place);
}

VL_Face_Data& VL_Rendition::modify_face(bool in_place) {
    return *net.modify(in_place)->face.modify(in_place);
}

VL_Marker_Data& VL_Rendition::modify_marker(bool in_place) {
    return *net.modify(in_place)->marker.modify(in_place);
}

VL_Text_Data& VL_Rendition::modify_text(bool in_place) {
    return *net.modify(in_place)->text.modify(in_place);
}

VL_Misc_Data& VL_Rendition::modify_misc(bool in_place) {
    return *net.modify(in_place)->misc.modify(in_place);
}

void VL_Rendition::set_color(const VL_RGB32& rgb, bool in_place) {
    VL_Color_Data& colors = modify_color(in_place);
    colors.front.set_rgb(rgb, transform().renderer);
    colors.back = colors.front;
}

void VL_Rendition::set_front_color(const VL_RGB32& rgb, bool in_place) {
    modify_color(in_place).front.set_rgb(rgb, transform().renderer);
}

void VL_Rendition::set_back_color(const VL_RGB32& rgb, bool in_place) {
    modify_color(in_place).back.set_rgb(rgb, transform().renderer);
}

void VL_Rendition::set_contrast_color(const VL_RGB32& rgb, bool in_place) {
    modify_color(in_place).contrast.set_rgb(rgb, transform().renderer);
}

void VL_Rendition::set_background_color(const VL_RGB32& rgb, bool in_place) {
    modify_color(in_place).background.set_rgb(rgb, transform().renderer);
}

void VL_Rendition::set_color_index(int index, bool in_place) {
    VL_Color_Data& colors = modify_color(in_place);
    // Without a renderer, index 5 is kept with an all-zero rgb and value, and renew_colors looks
    // it up once a renderer is given.
    colors.front.set_index(index, transform().renderer);
    colors.back = colors.front;
}

void VL_Rendition::set_front_color_index(int index, bool in_place) {
    modify_color(in_place).front.set_index(index, transform().renderer);
}

void VL_Rendition::set_back_color_index(int index, bool in_place) {
    modify_color(in_place).back.set_index(index, transform().renderer);
}

void VL_Rendition::set_contrast_color_index(int index, bool in_place) {
    modify_color(in_place).contrast.set_index(index, transform().renderer);
}

void VL_Rendition::set_background_color_index(int index, bool in_place) {
    modify_color(in_place).background.set_index(index, transform().renderer);
}

void VL_Rendition::set_hard_clip(const VL_Int_Rectangle& clip, bool in_place) {
    set_hard_clip_unrestricted(clip, in_place);
    if (const VL_Renderer_Data* renderer = transform().renderer) {
        restrict_hard_clip(renderer->current_renderer_options.window_extent(), in_place);
    }
}

void VL_Rendition::set_hard_clip_unrestricted(const VL_Int_Rectangle& clip, bool in_place) {
    modify_transform(in_place).hard_clip = clip;
}

void VL_Rendition::restrict_hard_clip(const VL_Int_Rectangle& bounds, bool in_place) {
    set_hard_clip_unrestricted(transform().hard_clip.clamped_into(bounds), in_place);
}

void VL_Rendition::reset_hard_clip(bool in_place) {
    if (const VL_Renderer_Data* renderer = transform().renderer) {
        set_hard_clip_unrestricted(renderer->current_renderer_options.window_extent(), in_place);
    }
}

void VL_Rendition::set_viewport(const VL_Int_Rectangle& viewport, bool in_place) {
    VL_Transform_Data& bundle = modify_transform(in_place);
    bundle.viewport = viewport;
    // Tells renew_transform to keep this viewport instead of taking the window.
    bundle.viewport_set = true;
    bundle.validate_world_to_device();
}

void VL_Rendition::set_camera(const VL_Camera& camera, bool in_place) {
    VL_Transform_Data& bundle = modify_transform(in_place);
    bundle.camera = camera;
    // The matrices are stored beside the camera, so both must be renewed with it, before the
    // transforms derived from them.
    bundle.viewing_matrix = camera.viewing_matrix();
    bundle.projection_matrix = camera.projection_matrix();
    bundle.validate_world_to_device();
}

void VL_Rendition::set_modelling_matrix(const VL_Matrix& matrix, bool in_place) {
    VL_Transform_Data& bundle = modify_transform(in_place);
    bundle.modelling_matrix = matrix;
    bundle.validate_object_to_device();
}

void VL_Rendition::set_handedness(const VL_Handedness& handedness, bool in_place) {
    VL_Transform_Data& bundle = modify_transform(in_place);
    bundle.handedness = handedness;
    bundle.validate_world_to_device();
}

void VL_Rendition::renew_renderer(const VL_Renderer_Data* renderer, bool in_place) {
    if (!renderer) return;
    renew_transform(*renderer, in_place);
    renew_colors(*renderer, in_place);
}

void VL_Rendition::renew_transform(const VL_Renderer_Data& renderer, bool in_place) {
    const VL_Int_Rectangle window = renderer.current_renderer_options.window_extent();
    const bool has_depth = renderer.current_renderer_options.buffer_depth() > 0;
    const bool window_changed = !transform().renderer || transform().viewport != window;
    // Only addresses are compared, as the old renderer may be gone.
    const bool same_renderer = transform().renderer == &renderer;
    // With nothing to follow, the bundle keeps its serial and stays shared.
    if (same_renderer && !window_changed && transform().has_depth == has_depth) return;

    VL_Transform_Data& bundle = modify_transform(in_place);
    bundle.renderer = &renderer;
    bundle.has_depth = has_depth;
    if (window_changed) bundle.hard_clip = window;
    // A viewport that was not set follows the window: after a resize from 640 by 480 to 800 by
    // 600, it covers the new one.
    if (!bundle.viewport_set) bundle.viewport = window;
    bundle.validate_world_to_device();
}

void VL_Rendition::renew_colors(const VL_Renderer_Data& renderer, bool in_place) {
    const VL_Palette& palette = renderer.current_renderer_options.palette();
    for (const auto member : kColors) {
        // Taken by value, since modify_color may replace the bundle that a reference would point
        // into.
        const VL_Driver_Color present = color().*member;
        // This test goes first. An index set without a renderer has a zero rgb, so mapping by rgb
        // would replace the wanted entry with black's match.
        if (awaits_palette(present)) {
            (modify_color(in_place).*member).set_index(present.index, &renderer);
        } else if (is_unmapped(present, palette)) {
            (modify_color(in_place).*member).set_rgb(present.rgb, &renderer);
        }
    }
}

void VL_Rendition::use_plain_form() {
    modify_line().use_plain_form();
    modify_face().use_plain_form();
}

void VL_Rendition::swap_contrast_color() {
    VL_Color_Data& colors = modify_color();
    // Whole entries change places, index and drawn value included, so nothing is mapped again and
    // a second call restores the first state.
    std::swap(colors.front, colors.contrast);
}

void VL_Rendition::swap_backface_color() {
    VL_Color_Data& colors = modify_color();
    std::swap(colors.front, colors.back);
    // Shaders move with the colours, so a back face drawn with the front attributes gets its own
    // material.
    std::swap(colors.front_shader, colors.back_shader);
}
