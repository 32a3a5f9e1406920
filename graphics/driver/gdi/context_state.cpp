#include "graphics/driver/gdi/context_state.h"

#include <cmath>

namespace {

canvas::PenStyle style_of(int line_pattern) {
    constexpr int dashed = 1;
    constexpr int dotted = 2;
    if (line_pattern == dashed) return canvas::PenStyle::Dash;
    return line_pattern == dotted ? canvas::PenStyle::Dot : canvas::PenStyle::Solid;
}

canvas::PenCap cap_of(VL_Line_Cap cap) {
    if (cap == VL_Line_Cap::butt) return canvas::PenCap::Flat;
    return cap == VL_Line_Cap::square ? canvas::PenCap::Square : canvas::PenCap::Round;
}

canvas::PenJoin join_of(VL_Line_Join join) {
    if (join == VL_Line_Join::miter) return canvas::PenJoin::Miter;
    return join == VL_Line_Join::bevel ? canvas::PenJoin::Bevel : canvas::PenJoin::Round;
}

}  // namespace

void GDI_Context_State::adopt_options(const VL_Renderer_Data& renderer) {
    const VL_Renderer_Options& options = renderer.current_renderer_options;
    colors.device_system = renderer.bottom->current_renderer_options.color_system();
    colors.own_system = options.color_system();
    set_palette(options.palette());
    flip_base = options.window_size().y - 1;
    m_flipped_clip = GDI_Flipped(m_hard_clip, flip_base);
}

void GDI_Context_State::set_palette(const VL_Palette& palette) {
    colors.palette = palette;
    for (std::size_t index = 0; index < color_table.size(); ++index) {
        const VL_Palette_Entry& entry = palette->entries[index];
        color_table[index] = entry.use_count > 0 ? entry.color.word() : canvas::kBlack;
    }
}

void GDI_Context_State::begin_picture() {
    m_saved.push_back({context, context ? context->state() : canvas::DrawState()});
}

void GDI_Context_State::end_picture() {
    if (m_saved.empty()) return;
    // A surface that the client has replaced meanwhile may be gone.
    if (context && context == m_saved.back().context) context->state() = m_saved.back().state;
    m_saved.pop_back();
}

void GDI_Context_State::select_pen(const VL_Rendition& rendition) {
    const VL_Line_Data& line = rendition.line();
    canvas::DrawState& state = context->state();
    state.mix = colors.mix_of(rendition);
    state.pen = {colors.map_color(rendition, rendition.color().front),
                 line.weight > 1 ? line.weight : 0, style_of(line.line_pattern), cap_of(line.cap),
                 join_of(line.join)};
    if (line.line_pattern == VL_Line_Patterns::solid) return;
    state.isBackgroundOpaque = rendition.misc().flags & VL_Misc_Data::opaque_pattern;
    state.backgroundColor = colors.map_color(rendition, rendition.color().contrast);
}

void GDI_Context_State::select_brush(const VL_Renderer_Data& renderer,
                                     const VL_Rendition& rendition) {
    const canvas::Color front = colors.map_color(rendition, rendition.color().front);
    const int pattern = rendition.face().face_pattern;
    canvas::DrawState& state = context->state();
    state.mix = colors.mix_of(rendition);
    state.pen = canvas::Pen::none();
    state.brush = {front};
    if (pattern == VL_Face_Patterns::solid) return;

    const bool invert = rendition.misc().flags & VL_Misc_Data::invert_pattern;
    state.brush = GDI_Pattern_Brush(renderer, pattern, invert);
    state.textColor = front;
    state.backgroundColor = colors.map_color(rendition, rendition.color().contrast);
}

void GDI_Context_State::select_hard_clip(const VL_Rendition& rendition) {
    if (clipping_off) {
        remove_clip();
        return;
    }
    if (rendition.transform().hard_clip != m_hard_clip) {
        m_hard_clip = rendition.transform().hard_clip;
        m_flipped_clip = GDI_Flipped(m_hard_clip, flip_base);
    }
    context->state().clip = m_flipped_clip;
}

canvas::Point GDI_Context_State::flipped(const VL_Point& point) const {
    return canvas::nearestPoint(
        {std::nearbyint(point.x), flip_base - std::nearbyint(double(point.y))});
}
