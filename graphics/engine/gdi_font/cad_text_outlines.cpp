// A drawing's text as glyph outlines that are warped into its box. The box carries every attribute
// at once: width, slant, mirroring and rotation are all in where its corners lie.

#include <functional>

#include "graphics/engine/gdi_font/cad_text.h"
#include "graphics/engine/gdi_font/engine.h"
#include "graphics/engine/gdi_font/font_rendition.h"

namespace {

using Piece_Sink = std::function<void(std::span<const VL_Point>)>;

// The callback that polygonize takes is a plain function with an untyped target, so the lambda
// captures nothing and the sink travels as that target's address. The sink is this call's own
// parameter and is used only while polygonize runs. Its points arrive as a read-only span, so a
// sink that wants to change them copies them first, as draw_character does.
void for_each_piece(const Outline& glyph, Piece_Sink sink) {
    const auto forward = [](int count, const VL_Point* points, void* target) {
        (*static_cast<Piece_Sink*>(target))({points, std::size_t(count)});
    };
    glyph.contour_set(Contour_Mode_Oriented)->polygonize(forward, &sink);
}

VL_Contour_Set contour_of(const Text_Box& box) {
    return {int(box.size()), box.data(), true};
}

}  // namespace

// Without outline mode the surface is left alone and plain_outline does the work; only that route
// uses `resolution`. Otherwise the box is completed first, because cad_outline maps into
// m_attribute.box(). The result waits in a local so that both selections can be undone before the
// return, the text before the mapping, in reverse order of their setting.
VL_Contour_Set Ozra_Text::outline(const VL_Rendition& rendition, canvas::Surface& dc,
                                  int resolution, VL_Glyph_Metrics* metrics) {
    read_twips_mode();
    if (!m_attribute.outline_mode) return plain_outline(rendition, resolution, metrics);

    complete_box(rendition, dc);
    GDI_Font_Rendition selection(m_engine, dc);
    selection.set_map_rendition();
    selection.new_text_rendition(rendition, false);
    VL_Contour_Set result = cad_outline(rendition, dc, metrics, true);
    selection.restore_text_rendition();
    selection.restore_map_rendition();
    return result;
}

// Tries the whole window's path on `dc` first, and falls back to one glyph where that path is
// empty. With `map` false a recorded path is answered unwarped; the glyph route maps in either
// case. When a mapping fails, the box itself is the contour.
VL_Contour_Set Ozra_Text::cad_outline(const VL_Rendition& rendition, canvas::Surface& dc,
                                      VL_Glyph_Metrics* metrics, bool map) {
    const Text_Box& box = m_attribute.box();
    if (Outline path = record_path(dc); !path.empty()) {
        if (!map) return path.contour_set(Contour_Mode_Plain);
        if (!map_points_to_bbox(path, layout_rectangle(dc), box)) return contour_of(box);
        return Outline::of_path(path.path()).contour_set(Contour_Mode_Plain);
    }

    // The window draws nothing as a whole: its first character is outlined at the design size.
    canvas::Surface& memory_dc = m_engine.memory_context;
    GDI_Font_Rendition selection(m_engine, memory_dc);
    selection.new_text_rendition(at_design_size(rendition), false);
    const VL_Float_Rectangle source = layout_rectangle(memory_dc);
    const float height = source.ymax - source.ymin;
    Outline glyph =
        current_outline(memory_dc.state().font, 0, outline_resolution, VL_Matrix(), metrics);
    // Layout and glyph are both taken by now, since they need the design-size font. Restoring
    // before the test leaves memory_context as it was on both returns below.
    selection.restore_text_rendition();
    if (glyph.empty() || !map_points_to_bbox(glyph, source, box, -source.ymin, &height)) {
        return contour_of(box);
    }
    return glyph.contour_set(Contour_Mode_Unwind);
}

// Takes the glyph at the design size and brings it to the wanted height with a matrix, so no
// surface needs a font selected. A height of 512 on an em square of 2048 gives a scale of 0.25.
VL_Contour_Set Ozra_Text::plain_outline(const VL_Rendition& rendition, int resolution,
                                        VL_Glyph_Metrics* metrics) {
    const VL_Rendition design = at_design_size(rendition);
    const canvas::Font font = GDI_Font_Rendition::font_for(design, true);
    const float scale = rendition.text().height / design.text().height;
    // The extra width that a spacing other than 1 adds, at the final size. Spacing 1.5 with an
    // average width of 1000 and a scale of 0.25 gives 0.5 * 1000 * 0.25 = 125; spacing 1 gives 0.
    const float offset =
        (rendition.text().spacing - 1) * float(font.metrics().averageWidth) * scale;
    VL_Matrix at_size = turned_as_the_font(rendition);
    at_size.scale(scale, scale, 1.0f);
    return current_outline(font, offset, resolution, at_size, metrics)
        .contour_set(Contour_Mode_Unwind);
}

/// The window, laid out from its top-left corner with y downwards.
Outline Ozra_Text::record_path(canvas::Surface& dc) const {
    // The guard undoes the change of alignment, which is meant for this one path.
    const canvas::StateGuard guard(dc);
    dc.state().verticalAlign = canvas::VerticalAlign::Top;
    return Outline::of_path(dc.textPath({0, 0}, window()));
}

/// The window's upright box around a baseline that starts at the origin.
VL_Float_Rectangle Ozra_Text::layout_rectangle(const canvas::Surface& dc) const {
    const VL_Float_Rectangle area = extents(dc);
    const float descent = float(dc.state().font.metrics().descent);
    // Only y moves. Extents from 0 to 1000 with a descent of 200 become -200 to 800, so -ymin is
    // the 200 that the glyph mappings pass along with the full height of 1000.
    return {area.xmin, area.xmax, area.ymin - descent, area.ymax - descent};
}

// Changes only the height, in a copy. The metrics call goes through the engine's start_engine, so
// it reads the renderer's options again and measures on the surface found there, not on
// memory_context.
VL_Rendition Ozra_Text::at_design_size(const VL_Rendition& rendition) const {
    VL_Font_Metrics metrics;
    m_engine.get_font_design_metrics(rendition, &metrics);
    VL_Rendition design = rendition;
    design.modify_text().height = metrics.em_square;
    return design;
}

// A path is recorded only for a display. Other surfaces, and text whose path is empty, are drawn
// character by character. A path that can't be mapped leaves just the outline of the box.
void Ozra_Text::draw_outlines(const VL_Rendition& rendition, canvas::Surface& dc) {
    Outline path = is_display(dc) ? record_path(dc) : Outline();
    if (path.empty()) {
        draw_each_character(rendition, dc);
    } else if (map_points_to_bbox(path, layout_rectangle(dc), m_attribute.box())) {
        draw_path(rendition, dc, path);
    } else {
        draw_bbox(dc, m_attribute.box(), true);
    }
}

void Ozra_Text::draw_path(const VL_Rendition& rendition, canvas::Surface& dc,
                          const Outline& path) const {
    const canvas::StateGuard guard(dc);
    const canvas::Path figures = path.path();
    const bool is_hollow = m_attribute.has(Ozra_Attribute_Block::hollow);
    const bool is_xor = rendition.misc().drawing_mode == VL_Drawing_Mode::exclusive_or;
    dc.state().fillRule = canvas::FillRule::Winding;
    // Hollow text is only stroked, and ordinary text is filled and stroked. In exclusive-or mode
    // filled text gets no stroke, because drawing the edge over the fill would invert the shared
    // pixels a second time.
    if (!is_hollow) dc.fillPath(figures);
    if (is_hollow || !is_xor) dc.strokePath(figures);
}

void Ozra_Text::draw_each_character(const VL_Rendition& rendition, canvas::Surface& dc) {
    const VL_Rendition design = at_design_size(rendition);
    canvas::Surface& memory_dc = m_engine.memory_context;
    GDI_Font_Rendition selection(m_engine, memory_dc);
    selection.new_text_rendition(design, false);

    // Running widths, so entry i is where character i ends. With ends of 600, 1100 and 1800 and a
    // layout 1800 wide, the second character takes the box from 0.33 to 0.61 of its width.
    const std::vector<int> ends = memory_dc.textExtents(window());
    const VL_Float_Rectangle layout = layout_rectangle(memory_dc);
    const float width = layout.xmax - layout.xmin;
    const float height = layout.ymax - layout.ymin;
    // The glyphs are taken at the design size, and flattened for it.
    const float text_height = m_height;
    m_height = design.text().height;
    for (std::size_t i = 0; i < m_count; ++i) {
        Outline glyph = outline(memory_dc.state().font, get_char(i), 0, outline_resolution,
                                VL_Matrix(), nullptr);
        // A character without contours, such as a space, still keeps its share of the box, because
        // the next one starts at ends[i - 1].
        if (glyph.empty()) continue;
        const float start = i > 0 ? float(ends[i - 1]) : 0;
        const Text_Box quad = part_of(m_attribute.box(), start / width, float(ends[i]) / width);
        const VL_Float_Rectangle source{start, float(ends[i]), 0, height};
        if (map_points_to_bbox(glyph, source, quad, -layout.ymin, &height)) {
            draw_character(rendition, dc, glyph);
        } else {
            // The box was turned into the surface's coordinates when drawing began.
            draw_bbox(dc, quad, true);
        }
    }
    // m_height held the design size only for the loop. Any return added above must restore it too,
    // or the object would keep the wrong text height.
    m_height = text_height;
    selection.restore_text_rendition();
}

void Ozra_Text::draw_character(const VL_Rendition& rendition, canvas::Surface& dc,
                               const Outline& glyph) const {
    if (m_attribute.has(Ozra_Attribute_Block::hollow)) {
        for (const canvas::Figure& contour : glyph.path()) dc.polyline(contour);
        return;
    }
    // The renderer sets the surface's pen and clip as it likes.
    const canvas::StateGuard guard(dc);
    for_each_piece(glyph, [&](std::span<const VL_Point> points) {
        // The piece is copied into an outline of one contour, so its points can be flipped without
        // touching the glyph. In twips mode it goes unflipped, straight to the surface; otherwise
        // the renderer draws the flipped points with the caller's rendition.
        Outline piece{{int(points.size())}, {points.begin(), points.end()}};
        if (twips_mode()) {
            dc.polygon(piece.path().front());
            return;
        }
        for (VL_Point& point : piece.points) point = flipped(point);
        m_engine.renderer->call(VL_Action_Index::draw_2d_polygon, &rendition, int(points.size()),
                                piece.points.data(), nullptr);
    });
}

void Ozra_Text::draw_bbox(canvas::Surface& dc, const Text_Box& corners, bool outline_only) {
    // One device pixel in logical units, so the shift of the first two corners stays one pixel
    // under any mapping.
    const int one_pixel = dc.toLogical({0, 1}).y;
    canvas::Figure figure;
    for (const VL_Point& corner : corners) figure.push_back(truncated(corner));
    figure[0].y += one_pixel;
    figure[1].y += one_pixel;
    if (outline_only) {
        dc.strokePath({figure});
    } else {
        dc.polygon(figure);
    }
}
