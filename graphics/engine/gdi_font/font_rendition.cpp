#include "graphics/engine/gdi_font/font_rendition.h"

#include "graphics/engine/gdi_font/engine.h"
#include "graphics/engine/gdi_font/font.h"
#include "graphics/engine/gdi_font/outline.h"

canvas::Font GDI_Font_Rendition::font_for(const VL_Rendition& rendition, bool rotate) {
    constexpr int largest_size = 32767;
    constexpr double tenths_per_radian = 572.9578;
    const VL_Text_Data& text = rendition.text();
    const GDI_Font_Data* font = GDI_Font_Data::of(text.font);

    canvas::FontRequest request = font ? font->request : canvas::FontRequest();
    request.height = -std::clamp(truncated(text.height + 0.5), 1, largest_size);
    request.escapement = rotate ? truncated(text.rotation * tenths_per_radian) : 0;
    return canvas::Font(request);
}

int GDI_Font_Rendition::character_extra(const VL_Rendition& rendition, const canvas::Font& font) {
    if (rendition.text().spacing == 1) return 0;
    const int average = font.metrics().averageWidth;
    return truncated(average * double(rendition.text().spacing)) - average;
}

void GDI_Font_Rendition::set_map_rendition() {
    constexpr double twips_per_inch = 1440;
    if (!m_engine.is_in_twips()) return;
    const double scale = m_dc.resolution() / twips_per_inch;
    m_dc.state().transform = {.m11 = scale, .m22 = scale};
    m_engine.flip_base = m_dc.toLogical({0, m_engine.window_size.y}).y - 1;
}

void GDI_Font_Rendition::new_text_rendition(const VL_Rendition& rendition, bool rotate) {
    canvas::DrawState& state = m_dc.state();
    state.font = font_for(rendition, rotate);
    state.horizontalAlign = canvas::HorizontalAlign::Left;
    state.verticalAlign = canvas::VerticalAlign::Baseline;
    state.characterExtra = character_extra(rendition, state.font);
}

void GDI_Font_Rendition::new_color_rendition(const VL_Rendition& rendition) {
    const GDI_Color_Mapping colors = color_mapping();
    canvas::DrawState& state = m_dc.state();
    state.isBackgroundOpaque = false;
    state.mix = colors.mix_of(rendition);
    state.textColor = colors.map_color(rendition, rendition.color().front);
    state.backgroundColor = colors.map_color(rendition, rendition.color().background);
    state.pen = {state.textColor};
    state.brush = {state.textColor};
}

void GDI_Font_Rendition::set_pattern_box_rendition(const VL_Rendition& rendition) {
    const GDI_Color_Mapping colors = color_mapping();
    const VL_Color_Data& color = rendition.color();
    canvas::DrawState& state = m_dc.state();
    state.mix = canvas::Mix::Xor;
    state.pen = canvas::Pen::none();
    state.brush = GDI_Pattern_Brush(*m_engine.renderer, rendition.face().face_pattern, false);
    state.textColor = colors.against(color.background, color.front);
    state.backgroundColor = colors.against(color.background, color.background);
}

void GDI_Font_Rendition::select_checker_brush() {
    constexpr canvas::Brush::Pattern checkers{0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
    m_dc.state().brush = canvas::Brush::patterned(checkers);
}

void GDI_Font_Rendition::set_clip_rendition(const VL_Rendition& rendition) {
    if (m_engine.clipping_off) return;
    m_dc.state().clip = GDI_Flipped(rendition.transform().hard_clip, m_engine.window_size.y - 1);
}

bool GDI_Font_Rendition::set_text_transform(float width_factor, float oblique_angle, bool backwards,
                                            bool upside_down, const VL_Point& origin) {
    if (m_dc.kind() == canvas::SurfaceKind::Recording) return false;
    const canvas::Transform shape{.m11 = width_factor, .m21 = -std::tan(oblique_angle)};
    const canvas::Transform mirror{.m11 = backwards ? -1.0 : 1.0, .m22 = upside_down ? -1.0 : 1.0};
    // Mirrored text turns about its own origin. Moving the viewport to the window's far edge
    // as well would mirror the text's place across the whole window.
    const canvas::Transform to_origin{.dx = origin.x, .dy = origin.y};
    const canvas::Transform viewport = m_dc.state().transform;
    m_dc.state().transform = shape.then(mirror).then(to_origin).then(viewport);
    return true;
}

GDI_Color_Mapping GDI_Font_Rendition::color_mapping() const {
    const VL_Renderer_Options& options = m_engine.renderer->current_renderer_options;
    return {options.color_system(), options.color_system(), options.palette()};
}
