/*
 * Cuts the segments of a polyline into dashes and gaps and sends each visible piece to the
 * renderer. Dash_Phase keeps the place in the pattern, and Pattern_Walker goes over the points
 * once, so a dash can run on round a corner unless the line asks for a fitted pattern. A segment's
 * pieces come first, then the join at its far end, which depends on the pen state the segment left
 * behind. Pieces go out through the renderer's own actions with a thin, solid rendition, since a
 * wide or dashed one would lead back here.
 */
#include "graphics/pipeline/device/pattern_walker.h"

#include <optional>

#include "graphics/pipeline/derived_rendition.h"
#include "graphics/pipeline/device/caps_and_joins.h"
#include "graphics/pipeline/interpolation.h"

using namespace VL_Action_Index;

namespace {

/// A piece of at most this many pixels is a dot, or one stroke across a wide line.
constexpr double longest_dot = 1.5;

/// Where a walk along a dash pattern stands. Distances count from the segment's start.
class Dash_Phase {
public:
    /// Nothing for a solid line, and for a pattern that could never advance.
    static std::optional<Dash_Phase> of(const VL_Renderer_Data& renderer,
                                        const VL_Line_Data& line) {
        // The words are the period, the number of elements, then the elements. A pattern number
        // that is neither `user` nor within the table from 1 up leaves this null, which means
        // solid.
        const std::int16_t* words = nullptr;
        if (line.line_pattern == VL_Line_Patterns::user) {
            if (line.dash_pattern) words = line.dash_pattern->words.data();
        } else if (line.line_pattern > 0 && line.line_pattern < VL_Line_Patterns::table_size) {
            words = renderer.line_patterns[line.line_pattern];
        }
        if (!words || words[0] <= 0 || words[1] <= 0) return std::nullopt;

        // A view, not a copy: the words in the line's dash pattern or the renderer's table must
        // outlive the phase.
        const std::span elements(words + 2, words[1]);
        const double scale = renderer.bottom->pattern_scale;
        // If all elements were 0, exact_end would stand still and the loop in walk_segment() would
        // not end. The negated comparison also turns away a scale that is NaN.
        if (std::ranges::min(elements) < 0 || std::ranges::max(elements) == 0 || !(scale > 0)) {
            return std::nullopt;
        }
        return Dash_Phase(elements, words[0], scale);
    }

    /// Starts again, halfway through the first dash, so that the segment holds whole periods.
    void fit(double length) {
        // Rounds to the nearest count of periods, at least one. A length of 100 with period 8 and
        // scale 2 gives 6.25, so 6 repeats, and a unit of 100 / 48 instead of 2.
        const double repeats = std::max(1.0, std::trunc(length / (m_period * m_scale) + 0.5));
        m_unit = length / (m_period * repeats);
        start(0.5);
    }

    // The pen flips apart from the index, so with an odd number of elements the second round swaps
    // dashes and gaps: 4, 2, 1 gives dash 4, gap 2, dash 1, gap 4.
    void advance() {
        pen_down = !pen_down;
        m_index = (m_index + 1) % m_elements.size();
        // Must come before exact_end moves. The widening stays out of exact_end, so the pattern
        // does not drift: from 10, an element of 0.25 is drawn to 11, but the next is measured
        // from 10.25.
        draw_end = exact_end + std::max(element_length(), 1.0);
        exact_end += element_length();
    }

    // What is left of the current element carries over: an end at 12 on a segment of 10 becomes 2
    // on the next.
    void leave_segment(double length) {
        exact_end -= length;
        draw_end -= length;
    }

    double element_length() const { return m_elements[m_index] * m_unit; }

    bool pen_down = true;
    double exact_end = 0;
    double draw_end = 0;  ///< an element shorter than a pixel still gets one

private:
    Dash_Phase(std::span<const std::int16_t> elements, int period, double scale)
        : m_elements(elements), m_period(period), m_scale(scale), m_unit(scale) {
        start(1);
    }

    void start(double share_of_first) {
        pen_down = true;
        m_index = 0;
        exact_end = element_length() * share_of_first;
        draw_end = std::max(exact_end, 1.0);
    }

    std::span<const std::int16_t> m_elements;
    int m_period;
    double m_scale;
    // Pixels per pattern unit: the scale itself until fit() stretches or shrinks it.
    double m_unit;
    std::size_t m_index = 0;
};

struct Segment {
    int index;
    VL_Point start;
    VL_Vector direction;  ///< of unit length in x and y
    double length;

    // Depth moves along as well, because z was divided by the same length: a step of (3, 4, 10)
    // has length 5 and direction (0.6, 0.8, 2).
    VL_Point at(double distance) const { return start + direction * float(distance); }
};

/// What the pieces are drawn with: thin solid lines, and for a wide line the plain form.
VL_Rendition piece_rendition(const VL_Rendition& rendition) {
    // Thread-local, so that threads drawing at the same time do not share the derived bundles.
    thread_local VL_Plain_Bundles plain_pieces;
    thread_local VL_Derived_Bundle<VL_Line_Data> thin_lines;
    const auto make_thin = [](VL_Line_Data& line) {
        line.line_pattern = VL_Line_Patterns::solid;
        line.dash_pattern = {};
        line.weight = 1;
    };
    VL_Rendition pieces =
        rendition.line().weight > 1 ? VD_Plain_Form(rendition, plain_pieces) : rendition;
    const VL_Pointer<VL_Line_Data>& thin = thin_lines.of(pieces.net->line, make_thin);
    pieces.modify_net_data()->line = thin;
    return pieces;
}

class Pattern_Walker {
public:
    Pattern_Walker(const VL_Renderer_Data* renderer, const VL_Rendition* rendition,
                   std::span<const VL_Point> points, VL_Line_Colors colors)
        : m_renderer(renderer),
          m_line(rendition->line()),
          m_plain(piece_rendition(*rendition)),
          m_points(points),
          m_colors(colors),
          m_phase(Dash_Phase::of(*renderer, m_line)),
          m_gap_color(rendition->color().contrast.rgb),
          m_draws_gaps(rendition->misc().flags == VL_Misc_Data::opaque_pattern),
          m_half_width(float(m_line.weight) / 2) {}

    void walk() {
        const int last = int(m_points.size()) - 2;
        // A closed line has a join where its ends meet, in place of two caps.
        const bool has_caps = is_wide() && !is_closed();
        if (has_caps) draw_cap(m_points.front(), segment(0), m_half_width, m_colors.at(0));
        for (int i = 0; i <= last; ++i) {
            walk_segment(segment(i));
            // The join must follow its segment's pieces, as draw_join() reads whether the pen is
            // down at the corner.
            if (is_wide() && (i < last || is_closed()))
                draw_join(segment(i), segment(i < last ? i + 1 : 0));
        }
        if (has_caps) draw_cap(m_points.back(), segment(last), -m_half_width, end_color(last));
    }

private:
    bool is_wide() const { return m_line.weight > 1; }
    bool is_gouraud() const { return m_colors.kind == VL_Line_Colors::per_vertex; }
    bool is_pen_down() const { return !m_phase || m_phase->pen_down; }
    // Per-vertex colours have one for the far end of a segment; the other kinds keep one colour
    // along it.
    const VL_RGB32* end_color(int index) const {
        return m_colors.at(is_gouraud() ? index + 1 : index);
    }

    bool is_closed() const {
        if (m_points.front() != m_points.back()) return false;
        // Ends that meet in different Gouraud colours count as open, since one join could not
        // match both.
        return !is_gouraud() || m_colors.colors[0] == m_colors.colors[m_points.size() - 1];
    }

    Segment segment(int index) const {
        const VL_Vector along = m_points[index + 1] - m_points[index];
        const double length = std::hypot(double(along.x), double(along.y));
        // Repeated points and overflowing distances get length 0, which walk_segment() skips, and
        // a made-up direction that avoids dividing by zero.
        if (length == 0 || !std::isfinite(length)) return {index, m_points[index], {1, 0, 0}, 0};
        return {index, m_points[index], along * float(1 / length), length};
    }

    void walk_segment(const Segment& segment) {
        if (segment.length == 0) return;
        if (!m_phase) {
            draw_piece(segment, 0, segment.length, segment.length);
            return;
        }
        if (m_line.fit_pattern) m_phase->fit(segment.length);
        double start = 0;
        // Each piece starts where the last one was drawn to, not at its exact end, so a widened
        // dot is not painted over by its neighbour.
        for (; m_phase->exact_end <= segment.length; m_phase->advance()) {
            draw_piece(segment, start, m_phase->draw_end, m_phase->element_length());
            start = m_phase->draw_end;
        }
        draw_piece(segment, start, segment.length, m_phase->element_length());
        m_phase->leave_segment(segment.length);
    }

    void draw_piece(const Segment& segment, double from, double to, double nominal_length) {
        if (!is_pen_down() && !m_draws_gaps) return;
        // For per-vertex colours this points at the start vertex's colour, with the far vertex's
        // right after it.
        VL_Line_Colors colors{VL_Line_Colors::single, m_colors.at(segment.index)};
        VL_RGB32 blend[2];
        if (!is_pen_down()) {
            colors.colors = &m_gap_color;
        } else if (is_gouraud()) {
            const VL_RGB32* ends = colors.colors;
            blend[0] = VD_Between(ends[0], ends[1], from / segment.length);
            blend[1] = VD_Between(ends[0], ends[1], to / segment.length);
            // VD_Between gives opaque colours, so the start vertex's alpha is put back.
            blend[0].alpha = blend[1].alpha = ends[0].alpha;
            colors = {VL_Line_Colors::per_vertex, blend};
        }
        const VL_Point ends[] = {segment.at(from), segment.at(to)};
        // The dot test takes the element's full length, not the drawn one, so a long dash cut to
        // one pixel by a corner remains a line.
        if (is_wide()) {
            draw_wide(ends, VD_Left_Of(segment.direction) * m_half_width, colors,
                      nominal_length <= longest_dot);
        } else {
            draw_thin(ends, colors, nominal_length <= longest_dot);
        }
    }

    void draw_thin(const VL_Point* ends, VL_Line_Colors colors, bool is_dot) const {
        if (is_dot) {
            m_renderer->call(draw_dc_dot, &m_plain, ends, colors.colors);
        } else if (colors.kind == VL_Line_Colors::per_vertex) {
            m_renderer->call(draw_dc_gouraud_polyline, &m_plain, 2, ends, colors.colors);
        } else if (colors.colors) {
            m_renderer->call(draw_dc_colorized_polyline, &m_plain, 2, ends, colors.colors, true);
        } else {
            m_renderer->call(draw_dc_polyline, &m_plain, 2, ends);
        }
    }

    void draw_wide(const VL_Point* ends, const VL_Vector& across, VL_Line_Colors colors,
                   bool is_stroke) const {
        constexpr int count = 6;
        // Points 1 to 4 are the rectangle's corners and form the two triangles with area. The
        // first and last triangles lie on the end edges, through the centre points.
        const VL_Point strip[count] = {ends[0],          ends[0] + across,  ends[0] + -across,
                                       ends[1] + across, ends[1] + -across, ends[1]};
        const VL_RGB32* color = colors.colors;
        // Starting at strip + 1, two points give one line across the start of the piece.
        if (is_stroke && color) {
            m_renderer->call(draw_2d_colorized_polyline, &m_plain, 2, strip + 1, color, true);
        } else if (is_stroke) {
            m_renderer->call(draw_2d_polyline, &m_plain, 2, strip + 1);
        } else if (colors.kind == VL_Line_Colors::per_vertex) {
            const VL_RGB32 each[count] = {color[0], color[0], color[0],
                                          color[1], color[1], color[1]};
            m_renderer->call(draw_2d_gouraud_polytriangle, &m_plain, count, strip, each);
        } else if (color) {
            m_renderer->call(draw_2d_colorized_polytriangle, &m_plain, count, strip, color, true);
        } else {
            m_renderer->call(draw_2d_polytriangle, &m_plain, count, strip);
        }
    }

    void draw_cap(const VL_Point& point, const Segment& segment, float half_width,
                  const VL_RGB32* color) const {
        VD_Draw_Line_Cap(m_renderer, &m_plain, m_line.cap, point, segment.direction, half_width,
                         color);
    }

    void draw_join(const Segment& before, const Segment& after) const {
        if (after.length == 0 || (!is_pen_down() && !m_draws_gaps)) return;
        const VL_Vector& a = before.direction;
        const VL_Vector& b = after.direction;
        // The cosine loses the side, so the cross product below restores the sign: from (1, 0) to
        // (0, 1) the turn is positive, to (0, -1) negative.
        const float turn = VD_ACos(a.x * b.x + a.y * b.y);
        if (turn == 0) return;
        VD_Draw_Line_Join(m_renderer, &m_plain, m_line.join, after.start, a,
                          a.y * b.x > a.x * b.y ? -turn : turn, b, m_half_width,
                          is_pen_down() ? end_color(before.index) : &m_gap_color);
    }

    const VL_Renderer_Data* m_renderer;
    // Refers into the caller's rendition, which must outlive the walker.
    const VL_Line_Data& m_line;
    VL_Rendition m_plain;
    std::span<const VL_Point> m_points;
    VL_Line_Colors m_colors;
    std::optional<Dash_Phase> m_phase;
    VL_RGB32 m_gap_color;
    bool m_draws_gaps;
    float m_half_width;
};

}  // namespace

void VD_Walk_Line_Pattern(const VL_Renderer_Data* renderer, const VL_Rendition* rendition,
                          std::span<const VL_Point> points, VL_Line_Colors colors) {
    // The walker reads the first segment unasked, so it needs two points. A new one for each call
    // starts the pattern afresh on each polyline.
    if (points.size() >= 2) Pattern_Walker(renderer, rendition, points, colors).walk();
}
