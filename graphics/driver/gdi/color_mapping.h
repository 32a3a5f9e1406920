#pragma once

#include "graphics/core/render/rendition.h"
#include "platform/canvas/draw_state.h"

/// Turns a rendition's colours into those of a surface. The driver and the font engine share it.
struct GDI_Color_Mapping {
    VL_Color_System device_system = VL_Color_System::direct;
    VL_Color_System own_system = VL_Color_System::direct;
    VL_Palette palette;

    canvas::Color plain(const VL_Driver_Color& color) const {
        const bool is_direct = own_system == VL_Color_System::direct;
        return (is_direct ? color.rgb : palette.color(color.index)).word();
    }

    /// What exclusive-or must draw, so that `color` shows on the background.
    canvas::Color against(const VL_Driver_Color& background, const VL_Driver_Color& color) const {
        if (device_system == VL_Color_System::direct) {
            return color.rgb.word() ^ background.value.word();
        }
        return palette.color(color.index ^ background.index).word();
    }

    canvas::Color map_color(const VL_Rendition& rendition, const VL_Driver_Color& color) const {
        return mix_of(rendition) == canvas::Mix::Xor ? against(rendition.color().background, color)
                                                     : plain(color);
    }

    static canvas::Mix mix_of(const VL_Rendition& rendition) {
        const bool is_xor = rendition.misc().drawing_mode == VL_Drawing_Mode::exclusive_or;
        return is_xor ? canvas::Mix::Xor : canvas::Mix::Copy;
    }
};

/// One of the renderer's face patterns as a brush.
inline canvas::Brush GDI_Pattern_Brush(const VL_Renderer_Data& renderer, int pattern, bool invert) {
    canvas::Brush::Pattern rows{};
    const bool is_in_table = pattern >= 0 && pattern < VL_Face_Patterns::user;
    if (is_in_table) std::copy_n(renderer.face_patterns[pattern], rows.size(), rows.begin());
    for (std::uint8_t& row : rows) row = invert ? ~row : row;
    return canvas::Brush::patterned(rows);
}

/// An inclusive rectangle with y upwards, as the pixels of a surface.
inline canvas::Rect GDI_Flipped(const VL_Int_Rectangle& area, int flip_base) {
    const canvas::Point top_left =
        canvas::nearestPoint({area.left + 0.0, flip_base - 0.0 - area.top});
    const canvas::Point end =
        canvas::nearestPoint({area.right + 1.0, flip_base + 1.0 - area.bottom});
    return {top_left.x, top_left.y, end.x, end.y};
}
