/*
 * Measures a string, draws it plainly and yields its characters' outlines, as the base that other
 * text classes build on. The public extents selects the rendition's font, runs the protected
 * measuring methods, which read whatever font the surface holds, and then puts the old font back.
 * Boxes are built flat around the baseline's start, turned there, and moved to the position last.
 * All of the measuring looks only at the current window of the string.
 */
#include "graphics/engine/gdi_font/generic_text.h"

#include "graphics/engine/gdi_font/font_rendition.h"

namespace {

// Corners 0 and 1 lie on the ymin edge, 2 and 3 on the ymax edge, going round the box. part_of and
// map_points_to_bbox rely on this order.
Text_Box corners_of(const VL_Float_Rectangle& area) {
    return {{{area.xmin, area.ymin, 0},
             {area.xmax, area.ymin, 0},
             {area.xmax, area.ymax, 0},
             {area.xmin, area.ymax, 0}}};
}

Text_Box upright_around_origin(const Text_Box& box) {
    // The range starts at zero on both axes, so the result takes in the origin: corners with x
    // from 5 to 10 give 0 to 10.
    VL_Float_Rectangle area{};
    for (const VL_Point& corner : box) {
        area = {std::min(area.xmin, corner.x), std::max(area.xmax, corner.x),
                std::min(area.ymin, corner.y), std::max(area.ymax, corner.y)};
    }
    return corners_of(area);
}

/// Glyphs are moved by a matrix of four numbers of 16 fractional bits each, cut towards zero.
canvas::Transform glyph_matrix_of(const VL_Matrix& matrix) {
    constexpr double fixed_point_one = 65536;
    const auto fixed = [&](int row, int column) {
        // For example, 0.70710678 becomes 46340 / 65536, about 0.70709, and its negative becomes
        // the same amount below zero.
        return std::trunc(double(matrix->elements(row, column)) * fixed_point_one) /
               fixed_point_one;
    };
    return {.m11 = fixed(0, 0), .m12 = fixed(0, 1), .m21 = fixed(1, 0), .m22 = fixed(1, 1)};
}

}  // namespace

VL_Matrix turned_as_the_font(const VL_Rendition& rendition) {
    VL_Matrix turned;
    const float rotation = rendition.text().rotation;
    if (rotation != 0) turned.rotate_z(rotation);
    return turned;
}

// The window starts as the whole string. Its length comes from m_text, since the parameter has
// been moved from by then; this needs m_text to stay declared before m_count.
Generic_Text::Generic_Text(GDI_Font_Engine_Data& engine, const VL_Point& origin,
                           std::u16string text, float height)
    : m_engine(engine),
      m_text(std::move(text)),
      m_count(m_text.size()),
      m_position(origin),
      m_height(height) {}

void Generic_Text::draw(const VL_Rendition&, canvas::Surface& dc, canvas::ImageSurface&) {
    dc.text(truncated(m_position), window());
}

VL_Contour_Set Generic_Text::outline(const VL_Rendition&, canvas::Surface& dc, int resolution,
                                     VL_Glyph_Metrics* metrics) {
    return current_outline(dc.state().font, 0, resolution, VL_Matrix(), metrics)
        .contour_set(Contour_Mode_Unwind);
}

Text_Box Generic_Text::extents(const VL_Rendition& rendition, canvas::Surface& dc, float angle,
                               bool exact, VL_Extent_Metrics* metrics) {
    GDI_Font_Rendition selection(m_engine, dc);
    selection.new_text_rendition(rendition, true);
    if (metrics) extent_metrics(dc, *metrics);
    // The box has to be taken before the restore, while the rendition's font is still on the
    // surface.
    const Text_Box box = extents(dc, angle, exact);
    selection.restore_text_rendition();
    return box;
}

// The window must lie within the string: get_char checks its index against m_count alone, and
// window() throws if the start is past the end.
void Generic_Text::set_text_window(std::size_t first, std::size_t count) {
    m_first = first;
    m_count = count;
}

VL_Float_Rectangle Generic_Text::extents(const canvas::Surface& dc) const {
    if (m_count == 0) return {};
    const canvas::Font& font = dc.state().font;
    // Ink may reach outside the advances. With a total width of 50, a left bearing of -2 and a
    // right bearing of -3, the box runs from -2 to 53. Positive bearings do not shrink it.
    const int leading_overhang = std::max(0, -font.glyphMetrics(window().front()).left);
    const int trailing_overhang = std::max(0, -font.glyphMetrics(window().back()).rightBearing());
    // The extents are running totals, so the last one is the width of the whole window.
    const int width = dc.textExtents(window()).back();
    return {float(-leading_overhang), float(width + trailing_overhang), 0,
            float(font.metrics().height)};
}

Text_Box Generic_Text::extents(const canvas::Surface& dc, float angle, bool exact) const {
    if (m_count == 0) return {};
    const float descent = float(dc.state().font.metrics().descent);
    const float cosine = std::cos(angle);
    const float sine = std::sin(angle);

    Text_Box box = corners_of(extents(dc));
    for (VL_Point& corner : box) {
        // This puts the baseline at zero, so that the box turns about the baseline's start: a
        // height of 20 with a descent of 4 runs from -4 to 16.
        const float y = corner.y - descent;
        corner = {corner.x * cosine - y * sine, corner.x * sine + y * cosine, 0};
    }
    // This has to precede the move to the position, because the upright box is made to hold the
    // origin, which becomes the position only in the next step.
    if (angle != 0 && !exact) box = upright_around_origin(box);
    for (VL_Point& corner : box) corner = corner + VL_Vector{m_position.x, m_position.y, 0};
    return box;
}

void Generic_Text::extent_metrics(const canvas::Surface& dc, VL_Extent_Metrics& metrics) const {
    // Everything is reset except the caller's pointer to the advances, so an empty window reports
    // zeros and writes no advances.
    metrics = {.advances = metrics.advances};
    if (m_count == 0) return;

    const canvas::Font& font = dc.state().font;
    for (const char16_t character : window()) {
        const canvas::GlyphMetrics glyph = font.glyphMetrics(character);
        // A glyph with top 10 and height 14 has 10 above the baseline and 4 below. One with top 10
        // and height 3 floats above it and counts as 3 and 0. One with top -1 and height 2 gives
        // -1 and a depth of 3.
        const int above = std::min(glyph.height, glyph.top);
        metrics.greatest_height = std::max(metrics.greatest_height, float(above));
        metrics.greatest_depth = std::max(metrics.greatest_depth, float(glyph.height - above));
    }
    metrics.leading_bearing = float(font.glyphMetrics(window().front()).left);
    metrics.trailing_bearing = float(font.glyphMetrics(window().back()).rightBearing());
    if (!metrics.advances) return;

    const std::vector<int> ends = dc.textExtents(window());
    for (std::size_t i = 0; i < ends.size(); ++i) {
        // Running totals of 7, 12 and 20 become advances of 7, 5 and 8. The caller's array needs
        // room for one entry per extent.
        metrics.advances[i] = float(ends[i] - (i > 0 ? ends[i - 1] : 0));
    }
}

Outline Generic_Text::outline(const canvas::Font& font, char16_t character, float advance_offset,
                              int resolution, const VL_Matrix& matrix,
                              VL_Glyph_Metrics* metrics) const {
    const canvas::Transform glyph_matrix = glyph_matrix_of(matrix);
    if (metrics) {
        // glyph_metrics gives no value for origin_z, so the caller's own is carried across the
        // assignment.
        const float untouched = metrics->origin_z;
        *metrics = glyph_metrics(font, character, glyph_matrix, advance_offset);
        metrics->origin_z = untouched;
    }
    return Outline::of_glyph(font, character, glyph_matrix, resolution, m_height);
}

// An empty window has no first character, and the null character is used in its place.
Outline Generic_Text::current_outline(const canvas::Font& font, float advance_offset,
                                      int resolution, const VL_Matrix& matrix,
                                      VL_Glyph_Metrics* metrics) const {
    return outline(font, current_char(), advance_offset, resolution, matrix, metrics);
}
