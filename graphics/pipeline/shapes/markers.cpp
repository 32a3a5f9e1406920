/*
 * Draws markers by interpreting glyph bytes. The routines entered in the table go through their
 * points one by one. The clipping ones first compare the marker's box with the hard clip, to skip
 * it, draw it unclipped or draw it clipped; the others draw at once. Either way a Glyph_Reader
 * then turns the commands into dot, ellipse, polyline and polygon calls at the chosen level.
 */
#include "graphics/pipeline/shapes/markers.h"

#include <numbers>

#include "graphics/pipeline/derived_rendition.h"
#include "graphics/pipeline/shapes/levels.h"
#include "graphics/pipeline/shapes/marker_glyphs.h"
#include "graphics/pipeline/standard_routines.h"

using namespace VL_Action_Index;

namespace {

constexpr float full_turn = 2 * std::numbers::pi_v<float>;

// One set per thread, so that threads do not share derived bundles.
VL_Plain_Bundles& plain_markers() {
    thread_local VL_Plain_Bundles kept;
    return kept;
}

// Walks a glyph once, from the byte after the header to the end command. It reads no length, so
// the glyph must have its end command, and each command its full operands. Points gather in
// m_figure until they are stroked or filled.
class Glyph_Reader {
public:
    Glyph_Reader(const VL_Renderer_Data* renderer, const VL_Rendition* rendition,
                 const VL_Point& point, const std::int8_t* glyph, const VL_RGB32* color,
                 const VL_Level& level)
        : m_renderer(renderer),
          m_plain(VD_Plain_Form(*rendition, plain_markers())),
          m_level(level),
          m_point(point),
          m_header(glyph),
          m_next(glyph + VL_Glyph::header_size),
          m_own_color(color),
          m_color(color) {}

    void draw() {
        while (const std::int8_t command = *m_next++) obey(command);
        // A figure left open is filled as it stands, however few its points.
        if (!m_figure.empty()) fill_figure();
    }

private:
    // A positive command is itself the point count of a polyline. An unknown negative one is
    // passed over as if it had no operands.
    void obey(std::int8_t command) {
        switch (command) {
            case VL_Glyph::dot:
                return draw_dot();
            case VL_Glyph::ellipse:
                return draw_ellipse();
            case VL_Glyph::arc:
                return add_arc();
            case VL_Glyph::close_figure:
                return close_figure();
            case VL_Glyph::start_filling:
                m_is_filling = true;
                return;
            case VL_Glyph::stop_filling:
                m_is_filling = false;
                return close_figure();
            case VL_Glyph::use_contrast_color:
                m_color = &m_plain.color().contrast.rgb;
                return;
            case VL_Glyph::use_own_color:
                m_color = m_own_color;
                return;
            default:
                if (command > 0) add_polyline(command);
        }
    }

    // Takes one operand and moves on. With marker size 10, extent 64 and anchor 64, the byte -32
    // gives (-32 - 64) * 10 / 64 = -15 pixels.
    float next_offset(int anchor, int extent) {
        const float scale = float(m_plain.marker().size) / float(m_header[extent]);
        return float(*m_next++ - m_header[anchor]) * scale;
    }

    VL_Point next_point() {
        // Two statements fix the order: x has to be read before y.
        const float x = next_offset(VL_Glyph::anchor_x, VL_Glyph::extent_x);
        const float y = next_offset(VL_Glyph::anchor_y, VL_Glyph::extent_y);
        return m_point + VL_Vector{x, y, 0};
    }

    void draw_dot() {
        const VL_Point point = next_point();
        m_renderer->call(draw_2d_dot, &m_plain, &point, m_color);
    }

    void draw_ellipse() {
        constexpr float half_pixel = VL_Glyph::ellipse_margin;
        // Looks at the raw operands before they are read. Both points are still read for a flat
        // box, so that m_next ends up at the next command.
        const bool is_flat = m_next[0] == m_next[2] || m_next[1] == m_next[3];
        const VL_Point first = next_point();
        const VL_Vector half = (next_point() - first) * 0.5f;
        if (is_flat) return;
        const VL_Point centre = first + half;
        // The corners may come in either order, so half of the box can be negative. Corners of -64
        // and 64 at size 10 give radii of 10.5.
        const VL_Point radii{std::abs(half.x) + half_pixel, std::abs(half.y) + half_pixel, 0};
        m_renderer->call(m_is_filling ? m_level.ellipse : m_level.elliptical_arc, &m_plain, &centre,
                         &radii, 0, full_turn, m_color);
    }

    void add_polyline(int count) {
        // While filling, successive polylines and arcs extend the same figure, until it is closed
        // or the glyph ends.
        for (int i = 0; i < count; ++i) m_figure.push_back(next_point());
        stroke_unless_filling();
    }

    void add_arc() {
        constexpr float step = full_turn / 36;
        // Braces evaluate their entries from left to right, so the points are read in glyph order.
        const VL_Point points[] = {next_point(), next_point(), next_point()};
        const std::optional<VL_Arc> arc = VD_Arc_Through_Points(points[0], points[1], points[2]);
        if (!arc) {
            m_figure.insert(m_figure.end(), std::begin(points), std::end(points));
        } else if (arc->sweep > 0) {
            const auto at = [&](float a) {
                return arc->centre + arc->u * std::cos(a) + arc->v * std::sin(a);
            };
            // Steps of ten degrees stop short of the end, which is then added exactly. A sweep of
            // 0.5 radians gives points at 0, 0.17, 0.35 and 0.5.
            for (float angle = 0; angle < arc->sweep; angle += step) m_figure.push_back(at(angle));
            m_figure.push_back(at(arc->sweep));
        }
        stroke_unless_filling();
    }

    void stroke_unless_filling() {
        if (m_is_filling) return;
        m_level.polyline(m_renderer, &m_plain, int(m_figure.size()), m_figure.data(), m_color);
        m_figure.clear();
    }

    void close_figure() {
        // One or two points enclose nothing and are dropped here.
        if (m_figure.size() > 2) fill_figure();
        m_figure.clear();
    }

    /// Without a last point that repeats the first.
    void fill_figure() {
        // A standard triangle has four points, the last repeating the tip, and so reaches the
        // polygon action with three.
        if (m_figure.size() > 1 && m_figure.back() == m_figure.front()) m_figure.pop_back();
        m_renderer->call(m_level.polygon, &m_plain, int(m_figure.size()), m_figure.data(), m_color);
        m_figure.clear();
    }

    const VL_Renderer_Data* m_renderer;
    VL_Rendition m_plain;
    const VL_Level& m_level;
    VL_Point m_point;
    // Stays at the start of the glyph, for its anchor and extents, while m_next moves on.
    const std::int8_t* m_header;
    const std::int8_t* m_next;
    const VL_RGB32* m_own_color;
    const VL_RGB32* m_color;
    bool m_is_filling = false;
    std::vector<VL_Point> m_figure;
};

template <bool Clips, class Point>
void draw_colorized_markers(const VL_Renderer_Data* renderer, const VL_Rendition* rendition,
                            int count, const Point* points, const VL_RGB32* colors,
                            bool single_color) {
    for (int i = 0; i < count; ++i) {
        // A null array must stay null for each point, as null stands for the rendition's colour;
        // adding i to it would lose that.
        const VL_RGB32* color = single_color || !colors ? colors : colors + i;
        if (Clips) {
            VD_Draw_Visible_Marker(renderer, rendition, points[i].template as<float>(), color);
        } else {
            VD_Draw_Marker(renderer, rendition, points[i].template as<float>(), nullptr, color,
                           false);
        }
    }
}

template <bool Clips, class Point>
void draw_markers(const VL_Renderer_Data* renderer, const VL_Rendition* rendition, int count,
                  const Point* points) {
    draw_colorized_markers<Clips>(renderer, rendition, count, points, nullptr, true);
}

}  // namespace

void VD_Draw_Marker(const VL_Renderer_Data* renderer, const VL_Rendition* rendition,
                    const VL_Point& point, const std::int8_t* glyph, const VL_RGB32* color,
                    bool clip) {
    // A symbol outside the standard table has no glyph, and nothing is drawn.
    if (!glyph) glyph = VD_Standard_Marker_Glyph(rendition->marker().symbol);
    if (!glyph) return;
    Glyph_Reader(renderer, rendition, point, glyph, color, clip ? level_2d : level_dc).draw();
}

VL_Visibility VD_Marker_Visibility(const VL_Rendition* rendition, const VL_Point& point) {
    const std::int8_t* glyph = VD_Standard_Marker_Glyph(rendition->marker().symbol);
    // The sum is not finite if either coordinate is infinite or NaN, so one test covers both.
    if (!glyph || !std::isfinite(point.x + point.y)) return VL_Visibility::hidden;

    // The box is that of the glyph as it is drawn: about the point itself, not its whole part, to
    // one side of it where the glyph is anchored at its tip, and reaching as far as an ellipse's
    // radii, which are half a pixel longer than its corners.
    const double size = rendition->marker().size;
    // The centre of the box. For an anchor of 64, size 10 and x = 100 it is 90, and the box
    // reaches from 79.5 to 100.5.
    const double x = double(point.x) - size * glyph[VL_Glyph::anchor_x] / glyph[VL_Glyph::extent_x];
    const double y = double(point.y) - size * glyph[VL_Glyph::anchor_y] / glyph[VL_Glyph::extent_y];
    const double reach = std::abs(size) + VL_Glyph::ellipse_margin;
    const auto [left, right, bottom, top] = rendition->transform().hard_clip;
    // A glyph drawn within half a pixel of the clip still rounds to pixels inside it.
    constexpr double pixel_rounding = 0.5;
    if (x + reach < left - pixel_rounding || x - reach > right + pixel_rounding ||
        y + reach < bottom - pixel_rounding || y - reach > top + pixel_rounding) {
        return VL_Visibility::hidden;
    }
    // There is no half-pixel allowance here: a marker that touches the allowance counts as partly
    // visible and is clipped.
    const bool is_inside =
        x - reach >= left && x + reach <= right && y - reach >= bottom && y + reach <= top;
    return is_inside ? VL_Visibility::wholly : VL_Visibility::partly;
}

void VD_Draw_Visible_Marker(const VL_Renderer_Data* renderer, const VL_Rendition* rendition,
                            const VL_Point& point, const VL_RGB32* color) {
    const VL_Visibility visibility = VD_Marker_Visibility(rendition, point);
    if (visibility == VL_Visibility::hidden) return;
    VD_Draw_Marker(renderer, rendition, point, nullptr, color, visibility == VL_Visibility::partly);
}

// Finds the circle's centre relative to the second point, then the sweep that passes through that
// point. For (1, 0), (0, 1), (-1, 0), turn is -2 and offset (0, 4), so the centre is (0, 0), v is
// (0, 1) and the sweep is half a turn.
std::optional<VL_Arc> VD_Arc_Through_Points(const VL_Point& first, const VL_Point& second,
                                            const VL_Point& third) {
    constexpr float angle_tolerance = 1.0f / 180;
    const VL_Vector a{first.x - second.x, first.y - second.y, 0};
    const VL_Vector b{third.x - second.x, third.y - second.y, 0};
    // Twice the signed area of the triangle. It is zero for points on a line or that coincide, and
    // is divided by below.
    const float turn = a.cross(b).z;
    if (turn == 0) return std::nullopt;

    const VL_Vector offset{b.y * a.dot(a) - a.y * b.dot(b), a.x * b.dot(b) - b.x * a.dot(a), 0};
    const VL_Point centre = second + offset * (0.5f / turn);
    const auto angle = [&](const VL_Point& from, const VL_Point& to) {
        return VD_ACos((from - centre).normalized().dot((to - centre).normalized()));
    };
    const float direct = angle(first, third);
    // If the second point lies on the shorter arc, the two partial angles add up to the direct
    // one. With partial angles of a half and a quarter turn but a direct one of a quarter, the arc
    // goes the long way, three quarters of a turn.
    const bool is_short =
        std::abs(angle(first, second) + angle(second, third) - direct) <= angle_tolerance;

    const VL_Vector u = first - centre;
    const VL_Vector left{-u.y, u.x, 0};
    // The sign of turn tells which way round the points run, and v is chosen so that growing
    // angles go from the first towards the second.
    return VL_Arc{centre, u, turn <= 0 ? left : -left, is_short ? direct : full_turn - direct};
}

// Integer and float actions name the same template; the point type is deduced from the action's
// slot.
void VD_Enter_Marker_Routines(VL_Routine_Table& table) {
    table.set(draw_2d_polymarker, draw_markers<true>);
    table.set(draw_2di_polymarker, draw_markers<true>);
    table.set(draw_dc_polymarker, draw_markers<false>);
    table.set(draw_dci_polymarker, draw_markers<false>);
    table.set(draw_2d_colorized_polymarker, draw_colorized_markers<true>);
    table.set(draw_2di_colorized_polymarker, draw_colorized_markers<true>);
    table.set(draw_dc_colorized_polymarker, draw_colorized_markers<false>);
    table.set(draw_dci_colorized_polymarker, draw_colorized_markers<false>);
}
