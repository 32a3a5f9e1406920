/*
 * Changes a surface's drawing state for text work and puts it back afterwards. Each set saves what
 * it is about to change in its own optional, and only if that is still empty; the matching restore
 * writes the value back and empties the optional, so a restore without a set does nothing. Several
 * pairs touch the same state: the mapping and the text transform share the transform, and the
 * colours, the pattern box and the checker brush share the brush. Nested sets therefore have to be
 * undone in reverse order.
 */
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
    // The 0.5 makes the cut round to the nearest: 11.6 gives 12, and the request holds -12. A
    // height of 0.3 gives 0, which the clamp raises to 1.
    request.height = -std::clamp(truncated(text.height + 0.5), 1, largest_size);
    // The escapement is in tenths of a degree, so a quarter turn of 1.5708 radians gives 900.
    request.escapement = rotate ? truncated(text.rotation * tenths_per_radian) : 0;
    return canvas::Font(request);
}

// The extra is measured on the average width of the font handed in. With an average of 7, a
// spacing of 1.5 gives 10 - 7 = 3, and a spacing of 0.5 gives 3 - 7 = -4, which draws the
// characters together.
int GDI_Font_Rendition::character_extra(const VL_Rendition& rendition, const canvas::Font& font) {
    if (rendition.text().spacing == 1) return 0;
    const int average = font.metrics().averageWidth;
    return truncated(average * double(rendition.text().spacing)) - average;
}

// The order matters where pairs share state. If the text transform was set on top of the twips
// mapping, it saved the twips transform; putting the mapping back first would let that saved
// transform overwrite it. The brush is handled likewise: checker, then pattern box, then colours.
GDI_Font_Rendition::~GDI_Font_Rendition() {
    restore_text_transform();
    restore_checker_brush();
    restore_pattern_box_rendition();
    restore_clip_rendition();
    restore_color_rendition();
    restore_text_rendition();
    restore_map_rendition();
}

void GDI_Font_Rendition::set_map_rendition() {
    constexpr double twips_per_inch = 1440;
    if (!m_engine.is_in_twips()) return;
    canvas::Transform& transform = m_dc.state().transform;
    if (!m_map_mode) m_map_mode = transform;
    // At a resolution of 96 the scale is 1/15, so 15 twips cover one unit of the surface.
    const double scale = m_dc.resolution() / twips_per_inch;
    // The scale is the mapping's own; the logical origin stays where it was on the surface.
    transform = {.m11 = scale, .m22 = scale, .dx = transform.dx, .dy = transform.dy};
    // The window's height is in surface units, so it is converted only once the new transform is
    // in place; before that the answer would be in the old units.
    m_engine.flip_base = m_dc.toLogical({0, m_engine.window_size.y}).y - 1;
}

void GDI_Font_Rendition::restore_map_rendition() {
    if (!m_map_mode) return;
    m_dc.state().transform = *m_map_mode;
    m_map_mode.reset();
}

void GDI_Font_Rendition::new_text_rendition(const VL_Rendition& rendition, bool rotate) {
    canvas::DrawState& state = m_dc.state();
    // The empty last member records that the character extra has not been touched yet.
    if (!m_text) m_text = {state.font, state.horizontalAlign, state.verticalAlign, std::nullopt};
    state.font = font_for(rendition, rotate);
    state.horizontalAlign = canvas::HorizontalAlign::Left;
    state.verticalAlign = canvas::VerticalAlign::Baseline;
    if (rendition.text().spacing == 1) return;
    // The extra is saved apart from the font, because an earlier set with a spacing of 1 may have
    // filled m_text without changing it. What is found here is then still the value from before
    // that set.
    if (!m_text->character_extra) m_text->character_extra = state.characterExtra;
    // This reads the font just selected above, so it cannot move ahead of that.
    state.characterExtra = character_extra(rendition, state.font);
}

void GDI_Font_Rendition::restore_text_rendition() {
    if (!m_text) return;
    canvas::DrawState& state = m_dc.state();
    if (m_text->character_extra) state.characterExtra = *m_text->character_extra;
    state.horizontalAlign = m_text->horizontal_align;
    state.verticalAlign = m_text->vertical_align;
    state.font = m_text->font;
    m_text.reset();
}

void GDI_Font_Rendition::new_color_rendition(const VL_Rendition& rendition) {
    const GDI_Color_Mapping colors = color_mapping();
    if (!m_colors) m_colors = saved_colors();
    canvas::DrawState& state = m_dc.state();
    state.isBackgroundOpaque = false;
    state.mix = colors.mix_of(rendition);
    state.textColor = colors.map_color(rendition, rendition.color().front);
    state.backgroundColor = colors.map_color(rendition, rendition.color().background);
    // Pen and brush both follow the mapped text colour, so shapes drawn with them match the
    // characters.
    state.pen = {state.textColor};
    state.brush = {state.textColor};
}

void GDI_Font_Rendition::restore_color_rendition() {
    if (!m_colors) return;
    // The background mode is put back here and not in put_back, which the pattern box shares.
    m_dc.state().isBackgroundOpaque = m_colors->is_background_opaque;
    put_back(*m_colors);
    m_colors.reset();
}

void GDI_Font_Rendition::set_pattern_box_rendition(const VL_Rendition& rendition) {
    const GDI_Color_Mapping colors = color_mapping();
    const VL_Color_Data& color = rendition.color();
    if (!m_pattern_box) m_pattern_box = saved_colors();
    canvas::DrawState& state = m_dc.state();
    state.mix = canvas::Mix::Xor;
    // Without a pen no edge line is mixed into the surface along with the pattern.
    state.pen = canvas::Pen::none();
    state.brush = GDI_Pattern_Brush(*m_engine.renderer, rendition.face().face_pattern, false);
    state.textColor = colors.against(color.background, color.front);
    state.backgroundColor = colors.against(color.background, color.background);
}

void GDI_Font_Rendition::restore_pattern_box_rendition() {
    if (!m_pattern_box) return;
    // The pattern box leaves the background mode alone.
    put_back(*m_pattern_box);
    m_pattern_box.reset();
}

void GDI_Font_Rendition::select_checker_brush() {
    constexpr canvas::Brush::Pattern checkers{0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
    if (!m_replaced_brush) m_replaced_brush = m_dc.state().brush;
    m_dc.state().brush = canvas::Brush::patterned(checkers);
}

void GDI_Font_Rendition::restore_checker_brush() {
    if (!m_replaced_brush) return;
    m_dc.state().brush = *m_replaced_brush;
    m_replaced_brush.reset();
}

void GDI_Font_Rendition::set_clip_rendition(const VL_Rendition& rendition) {
    if (m_engine.clipping_off) return;
    // The outer optional says whether a clip was saved, and the inner one may itself be empty, for
    // a surface that had none. The restore does not look at clipping_off, so a clip set earlier is
    // still put back if clipping has been turned off since.
    if (!m_clip_box) m_clip_box = m_dc.state().clip;
    m_dc.state().clip = GDI_Flipped(rendition.transform().hard_clip, m_engine.window_size.y - 1);
}

void GDI_Font_Rendition::restore_clip_rendition() {
    if (!m_clip_box) return;
    m_dc.state().clip = *m_clip_box;
    m_clip_box.reset();
}

bool GDI_Font_Rendition::set_text_transform(float width_factor, float oblique_angle, bool backwards,
                                            bool upside_down, const VL_Point& origin) {
    // Nothing has been changed or saved at this point, so after false the caller still draws in
    // the transform it had.
    if (m_dc.kind() == canvas::SurfaceKind::Recording) return false;
    // Elements left out keep their identity values. The slant is negative because y runs downwards
    // on the surface: at an angle of 0.2, a point 10 above the baseline has y = -10 and moves
    // about 2 to the right.
    const canvas::Transform shape{.m11 = width_factor, .m21 = -std::tan(oblique_angle)};
    const canvas::Transform mirror{.m11 = backwards ? -1.0 : 1.0, .m22 = upside_down ? -1.0 : 1.0};
    // Mirrored text turns about its own origin. Moving the viewport to the window's far edge
    // as well would mirror the text's place across the whole window.
    const canvas::Transform to_origin{.dx = origin.x, .dy = origin.y};
    const canvas::Transform viewport = m_dc.state().transform;
    if (!m_text_transform) m_text_transform = viewport;
    // Stretch, slant and mirror come first, while the text's origin is still at zero; only then is
    // it moved to its place and mapped to the surface. Moving it earlier would stretch and mirror
    // the place as well.
    m_dc.state().transform = shape.then(mirror).then(to_origin).then(viewport);
    return true;
}

void GDI_Font_Rendition::restore_text_transform() {
    if (!m_text_transform) return;
    m_dc.state().transform = *m_text_transform;
    m_text_transform.reset();
}

// The mapping is built anew for each set, from the options that the renderer has at that moment.
GDI_Color_Mapping GDI_Font_Rendition::color_mapping() const {
    const VL_Renderer_Options& options = m_engine.renderer->current_renderer_options;
    return {options.color_system(), options.color_system(), options.palette()};
}

GDI_Font_Rendition::Saved_Colors GDI_Font_Rendition::saved_colors() const {
    const canvas::DrawState& state = m_dc.state();
    return {state.isBackgroundOpaque, state.mix, state.textColor,
            state.backgroundColor,    state.pen, state.brush};
}

void GDI_Font_Rendition::put_back(const Saved_Colors& colors) {
    canvas::DrawState& state = m_dc.state();
    state.brush = colors.brush;
    state.textColor = colors.text_color;
    state.backgroundColor = colors.background_color;
    state.pen = colors.pen;
    state.mix = colors.mix;
}
