/*
 * Draws a text that is fitted to a box of four corners. The constructor reads the caller's
 * attributes, and draw() then completes the box, selects the surface's settings, turns position
 * and box to downward y, and cuts the text to the characters near the clip area. What is left goes
 * out as word boxes, outlines or glyph runs, with score lines where asked for. The steps share the
 * text window (m_first, m_count), the position and the attribute's box, which change in place as
 * drawing goes on, so their order matters.
 */
#include "graphics/engine/gdi_font/cad_text.h"

#include <numbers>

#include "graphics/engine/gdi_font/engine.h"
#include "graphics/engine/gdi_font/font_rendition.h"

using Block = Ozra_Attribute_Block;

namespace {

// One bit for each side that the point lies beyond: 1 and 2 for x, 4 and 8 for y. In an area of 0
// to 100 both ways, (120, -5) gives 2 | 4 = 6. A point on an edge counts as inside.
unsigned outcode(const VL_Point& point, const VL_Float_Rectangle& area) {
    return (point.x < area.xmin) | (point.x > area.xmax) << 1 | (point.y < area.ymin) << 2 |
           (point.y > area.ymax) << 3;
}

/// How far along the line from `start` to `end` the foot of (x, y) lies, kept within 0 and 1.
float projected(float x, float y, const VL_Point& start, const VL_Point& end) {
    // For a line from (0, 0) to (100, 0), the point (30, 40) gives 3000 / 10000 = 0.3. A line of
    // no length has no direction to divide by, and gives 0.
    const VL_Vector along{end.x - start.x, end.y - start.y, 0};
    const float square = along.dot(along);
    if (square == 0) return 0;
    return std::clamp(VL_Vector{x - start.x, y - start.y, 0}.dot(along) / square, 0.0f, 1.0f);
}

VL_Float_Rectangle logical_clip(const VL_Rendition& rendition, const canvas::Surface& dc,
                                int window_height) {
    // The conversion to logical units follows the mapping selected on the surface, so draw() calls
    // this after set_map_rendition().
    const canvas::Rect pixels = GDI_Flipped(rendition.transform().hard_clip, window_height - 1);
    const canvas::Point first = dc.toLogical({pixels.left, pixels.top});
    const canvas::Point second = dc.toLogical({pixels.right, pixels.bottom});
    return {float(first.x), float(second.x), float(first.y), float(second.y)};
}

}  // namespace

Ozra_Text::Ozra_Text(GDI_Font_Engine_Data& engine, const VL_Point& origin, std::u16string text,
                     float height, long attributes)
    : Generic_Text(engine, origin, std::move(text), height) {
    // Such a text keeps an empty m_fractions, so cut() leaves it whole and process_scores() draws
    // nothing. The height limit below is not applied to it either.
    if (attributes == GDI_Font_Option::default_attributes) return;
    // Any other value is read as an address here, so the block must be alive during construction.
    m_attribute = {*reinterpret_cast<const Block*>(attributes), m_text.size()};
    m_fractions = m_attribute.cumulative_fractions();
    if (m_height > engine.max_text_height()) {
        m_attribute.outline_mode = true;
        m_height = engine.max_text_height();
    }
}

void Ozra_Text::draw(const VL_Rendition& rendition, canvas::Surface& dc, canvas::ImageSurface&) {
    read_twips_mode();
    complete_box(rendition, dc);
    GDI_Font_Rendition selection(m_engine, dc);
    selection.set_map_rendition();
    selection.new_text_rendition(rendition, !m_attribute.outline_mode);
    // Paths of outlines, hollow glyphs and scores take the surface's pen and brush, so the text's
    // colours go in also where it is drawn as outlines.
    selection.new_color_rendition(rendition);
    selection.set_clip_rendition(rendition);

    // Position and box are flipped in place, so this must happen once, after the box is complete
    // and before clip(), whose rectangle has y downwards. The caller's box stays with y upwards,
    // and toggle_score() flips its own points.
    m_position = flipped(m_position);
    Text_Box box = m_attribute.box();
    for (VL_Point& corner : box) corner = flipped(corner);
    m_attribute.set_bbox(box);
    m_clipped = clip(logical_clip(rendition, dc, m_engine.window_size.y));
    // clip() empties the window when nothing can be seen. The selections are still undone below,
    // in the reverse of the order in which they were made.
    if (m_count > 0) draw_faces(rendition, dc, selection);

    selection.restore_clip_rendition();
    selection.restore_color_rendition();
    selection.restore_text_rendition();
    selection.restore_map_rendition();
}

void Ozra_Text::draw_faces(const VL_Rendition& rendition, canvas::Surface& dc,
                           GDI_Font_Rendition& selection) {
    // The second box restores the background, and leaves the pattern in the text. Where there is
    // no exclusive-or, it would cover the text instead.
    const bool is_patterned =
        rendition.face().face_pattern != VL_Face_Patterns::solid && is_display(dc);
    if (is_patterned) draw_pattern_box(rendition, dc, selection);
    draw_text(rendition, dc, selection);
    if (is_patterned) draw_pattern_box(rendition, dc, selection);
}

bool Ozra_Text::is_display(const canvas::Surface& dc) {
    return dc.kind() == canvas::SurfaceKind::Window || dc.kind() == canvas::SurfaceKind::Offscreen;
}

Text_Box Ozra_Text::extents(const VL_Rendition& rendition, canvas::Surface& dc, float angle,
                            bool exact, VL_Extent_Metrics* metrics) {
    read_twips_mode();
    return Generic_Text::extents(rendition, dc, angle, exact, metrics);
}

void Ozra_Text::read_twips_mode() {
    m_twips_mode = m_engine.is_in_twips();
}

VL_Point Ozra_Text::flipped(const VL_Point& point) const {
    // With a flip_base of 1000, a y of 200 becomes 800, and flipping again gives 200 back.
    return {point.x, float(m_engine.flip_base) - point.y, 0};
}

void Ozra_Text::complete_box(const VL_Rendition& rendition, canvas::Surface& dc) {
    // The caller's box also serves as the mark that a box is known, so once a measured box is
    // stored here, a further call does nothing.
    if (m_attribute.caller_box) return;
    m_attribute.set_bbox(extents(rendition, dc, rendition.text().rotation, true, nullptr));
    m_attribute.caller_box = m_attribute.box();
}

bool Ozra_Text::clip(const VL_Float_Rectangle& rectangle) {
    constexpr float least_height = 1e-6f;
    const Text_Box& box = m_attribute.box();
    unsigned any = 0;
    // All bits set is the neutral start for the `&=` below, as 0 is for the `|=`.
    unsigned all = ~0u;
    for (const VL_Point& corner : box) {
        any |= outcode(corner, rectangle);
        all &= outcode(corner, rectangle);
    }
    if (any == 0) return false;
    // A bit common to the four corners means that the box lies wholly beyond one side. If each x
    // is above xmax, `all` is 2, and no character can show.
    if (all != 0) {
        set_text_window(0, 0);
        m_attribute.forget_draw_advances();
        return true;
    }

    // The line from `start` to `end` crosses the box at the height of the text's position, from
    // the left side to the right. A box with almost no height would make the division below
    // meaningless, so its bottom edge serves instead.
    const float height = (box[3] - box[0]).length();
    const bool is_flat = height <= least_height;
    const VL_Point start = is_flat ? box[0] : m_position;
    const VL_Point end = between(box[1], box[2], is_flat ? 0 : (start - box[0]).length() / height);
    // The text may run at any angle, so any corner of the rectangle may give the least or the
    // greatest share. On a line from (0, 0) to (200, 0), a rectangle from x = 50 to 100 gives 0.25
    // and 0.5.
    const auto [from, to] = std::minmax({projected(rectangle.xmin, rectangle.ymin, start, end),
                                         projected(rectangle.xmax, rectangle.ymin, start, end),
                                         projected(rectangle.xmax, rectangle.ymax, start, end),
                                         projected(rectangle.xmin, rectangle.ymax, start, end)});
    cut(start, end, from, to);
    return true;
}

// Keeps whole characters, from the one in which `from` falls to the last that begins at or before
// `to`. With fractions 0, 0.25, 0.5, 0.75, 1 and a range of 0.3 to 0.6, `first` is 1 and `after`
// is 3, so two characters stay and the box shrinks to 0.25 to 0.75. The fractions need one entry
// more than the text has characters, as `after` can equal the text's size.
void Ozra_Text::cut(const VL_Point& start, const VL_Point& end, float from, float to) {
    if (m_fractions.empty()) return;
    std::size_t first = 0;
    while (first + 1 < m_text.size() && m_fractions[first + 1] <= from) ++first;
    std::size_t after = first + 1;
    while (after < m_text.size() && m_fractions[after] <= to) ++after;

    m_position = between(start, end, m_fractions[first]);
    m_attribute.set_bbox(part_of(m_attribute.box(), m_fractions[first], m_fractions[after]));
    // The advances must begin at the same character as the window, or each glyph would get the
    // width of another.
    m_attribute.start_draw_advances_at(first);
    set_text_window(first, after - first);
}

void Ozra_Text::draw_pattern_box(const VL_Rendition& rendition, canvas::Surface& dc,
                                 GDI_Font_Rendition& selection) {
    selection.set_pattern_box_rendition(rendition);
    draw_bbox(dc, m_attribute.box(), false);
    selection.restore_pattern_box_rendition();
}

void Ozra_Text::draw_text(const VL_Rendition& rendition, canvas::Surface& dc,
                          GDI_Font_Rendition& selection) {
    // Word boxes stand in for the whole text: this return comes before the outline choice and the
    // scores.
    if (m_attribute.has(Block::greeked)) {
        selection.select_checker_brush();
        draw_word_boxes(dc);
        selection.restore_checker_brush();
        return;
    }
    const bool is_recording = dc.kind() == canvas::SurfaceKind::Recording;
    if (m_attribute.outline_mode || (is_recording && (m_attribute.is_distorted() || m_clipped))) {
        draw_outlines(rendition, dc);
    } else if (selection.set_text_transform(m_attribute.width_factor, m_attribute.oblique_angle,
                                            m_attribute.has(Block::backwards),
                                            m_attribute.has(Block::upside_down), m_position)) {
        // The transform was given the text's position, so the run starts at the origin; passing
        // the position again would count it twice.
        draw_glyph_run(dc, {0, 0, 0});
        selection.restore_text_transform();
    } else {
        draw_glyph_run(dc, m_position);
    }
    if (m_attribute.has(Block::scored)) process_scores(dc);
}

void Ozra_Text::draw_glyph_run(canvas::Surface& dc, const VL_Point& origin) {
    const canvas::Point start = truncated(origin);
    const std::span<const int> draw_advances = m_attribute.draw_advances(m_height);
    if (!is_eight_bit()) {
        dc.text(start, window(), draw_advances);
        return;
    }
    // Text that came as 8-bit characters is laid out by whole widths: its own advances, or else
    // the widths that the font gives it.
    std::vector<int> widths(draw_advances.begin(), draw_advances.end());
    int total = m_attribute.baseline_length();
    if (draw_advances.empty()) {
        const VL_Float_Rectangle measured = extents(dc);
        widths = widths_of_window(dc);
        total = truncated(measured.xmax - measured.xmin);
    }
    if (total <= longest_run) {
        dc.text(start, window(), widths);
    } else {
        draw_in_pieces(dc, start, widths);
    }
}

std::vector<int> Ozra_Text::widths_of_window(const canvas::Surface& dc) const {
    std::vector<int> widths = dc.textExtents(window());
    // The extents are running totals. Going from the back, each one is reduced by a neighbour that
    // is still a total: 10, 25, 31 become 10, 15, 6.
    for (std::size_t i = widths.size(); i-- > 1;) widths[i] -= widths[i - 1];
    return widths;
}

void Ozra_Text::draw_in_pieces(canvas::Surface& dc, canvas::Point start,
                               std::span<const int> widths) const {
    constexpr double radians_per_tenth = std::numbers::pi / 1800;
    // A height of 1000 gives pieces of 32 characters. The lower bound of 1 keeps the loop moving
    // when the height exceeds longest_run.
    const std::size_t piece = std::max(1, truncated(longest_run / double(m_height)));
    const double turn = dc.state().font.request().escapement * radians_per_tenth;
    std::int64_t reach = 0;
    for (std::size_t first = 0; first < m_count; first += piece) {
        // The point is worked out from `start` and the whole reach, so the truncation of one piece
        // does not add to the next. At an escapement of 900, a quarter turn, a reach of 1000 moves
        // the piece up by 1000, which is a smaller y.
        const std::size_t count = std::min(piece, m_count - first);
        // Each piece goes on where the one before it ended, along the text's baseline.
        const canvas::Point at{start.x + truncated(double(reach) * std::cos(turn)),
                               start.y - truncated(double(reach) * std::sin(turn))};
        const std::span<const int> its_widths =
            widths.size() >= first + count ? widths.subspan(first, count) : std::span<const int>();
        dc.text(at, window().substr(first, count), its_widths);
        for (const int width : its_widths) reach += width;
    }
}

void Ozra_Text::draw_word_boxes(canvas::Surface& dc) {
    constexpr float margin = 0.1f;
    const Text_Box& box = m_attribute.box();
    Text_Box band = box;
    for (std::size_t i = 0; i < box.size(); ++i) {
        // Corner i is paired with the one above or below it, 0 with 3 and 1 with 2. Edges at y =
        // 100 and y = 0 move in to 90 and 10, which leaves a gap between lines of boxes.
        band[i].y = between(box[i], box[box.size() - 1 - i], margin).y;
    }

    for (std::size_t start = 0; start < m_count;) {
        const std::size_t end = std::min(window().find(u' ', start), m_count);
        // The pen would draw the outline of a word of nothing as a line.
        if (end == start) {
            ++start;
            continue;
        }
        // Words are placed by character count, not by advances: in "ab cde" the boxes span 0 to
        // 2/6 and 3/6 to 1. The indices count from the window's start, as the box was cut along
        // with it.
        const Text_Box word = part_of(band, float(start) / m_count, float(end) / m_count);
        dc.polygon(canvas::Figure{truncated(word[0]), truncated(word[1]), truncated(word[2]),
                                  truncated(word[3])});
        start = end + 1;
    }
}

void Ozra_Text::process_scores(canvas::Surface& dc) const {
    if (m_fractions.empty()) return;
    // Score positions count from the start of the whole text, as m_fractions does, so they are
    // measured along the caller's uncut box.
    const Text_Box& box = *m_attribute.caller_box;
    Score overline{box[3], box[2]};
    Score underline{box[0], box[1]};
    for (const int position : m_attribute.overlines) toggle_score(dc, overline, position);
    for (const int position : m_attribute.underlines) toggle_score(dc, underline, position);

    const int window_end = int(m_first + m_count);
    for (Score* score : {&overline, &underline}) {
        // An odd number of positions leaves a line open, and it then runs to the window's end.
        if (score->is_open) toggle_score(dc, *score, window_end);
    }
}

void Ozra_Text::toggle_score(canvas::Surface& dc, Score& score, int position) const {
    const int window_end = int(m_first + m_count);
    // Positions outside the window move to its nearer end. In a window from 5 to 10, the positions
    // 2 and 7 draw from 5 to 7, while 1 and 3 both land on 5 and draw nothing.
    const float fraction = m_fractions[std::clamp(position, int(m_first), window_end)];
    const canvas::Point on_edge = truncated(between(score.edge_start, score.edge_end, fraction));
    const canvas::Point point{on_edge.x, m_engine.flip_base - on_edge.y};
    score.is_open = !score.is_open;
    if (score.is_open) {
        score.start = point;
    } else if (score.start != point) {
        dc.moveTo(score.start);
        dc.lineTo(point);
    }
}
