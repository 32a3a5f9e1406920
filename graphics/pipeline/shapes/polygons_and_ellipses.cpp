// Polygons as triangles, and ellipses as polygons and polylines, at either level.

#include <algorithm>
#include <limits>
#include <numbers>
#include <vector>

#include "graphics/core/math/contour_set.h"
#include "graphics/core/math/polygon_rank.h"
#include "graphics/pipeline/derived_rendition.h"
#include "graphics/pipeline/points.h"
#include "graphics/pipeline/shapes/levels.h"
#include "graphics/pipeline/standard_routines.h"

using namespace VL_Action_Index;

namespace {

constexpr int triangle_corners = 3;
// The size of the stack array in fill_convex. Larger polygons are triangulated instead, even if
// convex.
constexpr int most_strip_corners = 64;
constexpr float full_turn = 2 * std::numbers::pi_v<float>;

/// How a colour reaches the colorized triangles: as the colour of a whole strip, or of its first
/// triangle. A single triangle takes it the same either way; a renderer that takes over the
/// triangles sees which.
enum class Strip_Color : bool { of_first_triangle = false, of_all = true };

// Holds what stays the same for all triangles of one polygon, and picks the action by whether
// there is a colour and by the point type. Each fill method ends in fill_strip.
struct Face_Target {
    void fill_strip(int count, const VL_Point* points, Strip_Color single) const {
        if (color) {
            renderer->call(level.colorized_polytriangle, rendition, count, points, color,
                           bool(single));
        } else {
            renderer->call(level.polytriangle, rendition, count, points);
        }
    }

    void fill_strip(int count, const VL_DCI_Point* points, Strip_Color single) const {
        if (color) {
            renderer->call(level.integer_colorized_polytriangle, rendition, count, points, color,
                           bool(single));
        } else {
            renderer->call(level.integer_polytriangle, rendition, count, points);
        }
    }

    /// A triangle of the given points: float ones as a strip, integer ones as a triangle.
    void fill_triangle(const VL_Point* points) const {
        fill_strip(triangle_corners, points, Strip_Color::of_all);
    }
    void fill_triangle(const VL_DCI_Point* points) const {
        fill_strip(triangle_corners, points, Strip_Color::of_first_triangle);
    }

    // The count must not exceed most_strip_corners, which draw_polygon checks. Corners in outline
    // order do not form a strip, hence the reordering.
    void fill_convex(int count, const VL_Point* points) const {
        VL_Point strip[most_strip_corners];
        for (int i = 0; i < count; ++i) strip[i] = points[VD_Zig_Zag_Index(i, count)];
        fill_strip(count, strip, Strip_Color::of_all);
    }

    // For polygons of any shape. The triangulation reports each triangle through a plain function,
    // which cannot capture, so this object travels along as `self`.
    void fill_any(int count, const VL_Point* points) {
        const auto fill = [](const VL_Point* a, const VL_Point* b, const VL_Point* c, void* self) {
            // The corners arrive as three separate pointers, while a strip needs them side by
            // side.
            const VL_Point corners[] = {*a, *b, *c};
            static_cast<const Face_Target*>(self)->fill_strip(triangle_corners, corners,
                                                              Strip_Color::of_first_triangle);
        };
        VL_Contour_Set(count, points, false)->triangulate(fill, this);
    }

    /// Float copies of integer points may lose their place: the triangles are found from the
    /// copies, but drawn from the given points wherever their corners can be told apart.
    void fill_any(int count, const VL_DCI_Point* points) {
        const VL_Float_Points floats(count, points);
        // If no coordinate was rounded, the copies are as good as the given points, and the lookup
        // table is not needed.
        if (std::all_of(points, points + count, is_exact_as_float)) {
            fill_any(count, floats.data());
            return;
        }
        // Refers to this object, the points and its own table, all of which outlive the
        // triangulation below.
        Exact_Corners corners(*this, count, points, floats.data());
        VL_Contour_Set(count, floats.data(), false)->triangulate(Exact_Corners::fill, &corners);
    }

    const VL_Level& level;
    const VL_Renderer_Data* renderer;
    const VL_Rendition* rendition;
    // Null for the rendition's own colour, else a single colour and not one for each point.
    const VL_RGB32* color;

private:
    static bool is_exact_as_float(const VL_DCI_Point& point) {
        // A float has 24 binary digits, so every whole number up to 16777216 is exact, while
        // 16777217 becomes 16777216.
        constexpr int largest_exact = 1 << std::numeric_limits<float>::digits;
        const auto is_exact = [](int value) {
            // Widened first, because the absolute value of the lowest int does not fit in an int.
            return std::abs(std::int64_t(value)) <= largest_exact;
        };
        return is_exact(point.x) && is_exact(point.y) && is_exact(point.z);
    }

    /// The given point of which a float copy is, where only one has that copy.
    class Exact_Corners {
    public:
        Exact_Corners(const Face_Target& target, int count, const VL_DCI_Point* points,
                      const VL_Point* floats)
            : m_target(target), m_points(points) {
            for (int i = 0; i < count; ++i) m_index_of.push_back({key(floats[i]), i});
            // Sorted by coordinates, which index_of needs for its binary search, and which puts
            // equal copies side by side.
            std::ranges::sort(m_index_of);
        }

        // The plain function that the triangulation calls; it passes on to the object behind
        // `self`.
        static void fill(const VL_Point* a, const VL_Point* b, const VL_Point* c, void* self) {
            static_cast<const Exact_Corners*>(self)->fill(a, b, c);
        }

    private:
        using Key = std::array<float, 3>;
        using Entry = std::pair<Key, int>;

        static Key key(const VL_Point& point) { return {point.x, point.y, point.z}; }

        /// -1 where no given point, or more than one, has that copy.
        int index_of(const VL_Point& point) const {
            const Key wanted = key(point);
            const auto less = [](const Entry& entry, const Key& k) { return entry.first < k; };
            const auto first = std::lower_bound(m_index_of.begin(), m_index_of.end(), wanted, less);
            if (first == m_index_of.end() || first->first != wanted) return -1;
            const auto next = std::next(first);
            // Equal keys are neighbours, so a look at the next entry is enough. Points with x of
            // 16777216 and 16777217, and the same y and z, share a copy and give -1. So does a
            // point that was given twice.
            const bool is_shared = next != m_index_of.end() && next->first == wanted;
            return is_shared ? -1 : first->second;
        }

        void fill(const VL_Point* a, const VL_Point* b, const VL_Point* c) const {
            const int indices[] = {index_of(*a), index_of(*b), index_of(*c)};
            // A strip has one point type, so a single corner without a match sends the whole
            // triangle out as floats.
            if (std::ranges::min(indices) < 0) {
                const VL_Point corners[] = {*a, *b, *c};
                m_target.fill_strip(triangle_corners, corners, Strip_Color::of_first_triangle);
                return;
            }
            const VL_DCI_Point corners[] = {m_points[indices[0]], m_points[indices[1]],
                                            m_points[indices[2]]};
            m_target.fill_strip(triangle_corners, corners, Strip_Color::of_first_triangle);
        }

        const Face_Target& m_target;
        const VL_DCI_Point* m_points;
        std::vector<Entry> m_index_of;
    };
};

// Takes the simplest way that fits: a triangle as it is, a small convex float polygon as one
// strip, and anything else by triangulation. Integer polygons above three corners are always
// triangulated.
template <const VL_Level& Level, class Point>
void draw_polygon(const VL_Renderer_Data* renderer, const VL_Rendition* rendition, int count,
                  const Point* points, const VL_RGB32* color) {
    Face_Target target{Level, renderer, rendition, color};
    // Fewer than three corners enclose nothing.
    if (count < triangle_corners) return;
    if (count == triangle_corners) {
        target.fill_triangle(points);
    } else if constexpr (std::is_same_v<Point, VL_DCI_Point>) {
        target.fill_any(count, points);
    } else if (count <= most_strip_corners && VD_Rank_Polygon(count, points).is_convex()) {
        // The corner count was tested before the rank, so a large polygon is not ranked and the
        // strip array cannot overflow.
        target.fill_convex(count, points);
    } else {
        target.fill_any(count, points);
    }
}

// An ellipse or a part of one, with angles in radians, and the points that approximate it. Both
// the filled and the stroked form take their points from here, so their curves agree.
struct Ellipse_Outline {
    Ellipse_Outline(const VL_Point& centre, const VL_Point& radii, double start, double end)
        : centre(centre), radii(radii), start(start), end(end) {
        constexpr double nearly_full = 6.273185482248664;
        // A range within about a hundredth of a radian of a full turn, or beyond it, becomes
        // exactly 0 to full_turn. That is why is_full can compare for equality.
        if (end - start > nearly_full) {
            this->start = 0;
            this->end = full_turn;
        }
    }

    // Looks at the larger radius, so a long thin ellipse is no dot. Whatever gets past this test
    // with finite radii has a radius above 1, and points_per_turn takes no root of a negative
    // number.
    bool is_dot() const { return std::max(radii.x, radii.y) <= 1; }
    bool is_full() const { return start == 0 && end == full_turn; }

    /// Also false for what is not finite, or too large for any device's coordinates.
    bool may_show(const VL_Rendition& rendition) const {
        constexpr float largest_radius = 1e10f;
        const VL_Int_Rectangle& clip = rendition.transform().hard_clip;
        // Room for the line's weight around the outline, and two pixels more.
        const double margin = rendition.line().weight + 2.0;
        const double x_reach = std::abs(radii.x) + margin;
        const double y_reach = std::abs(radii.y) + margin;
        // Each comparison is false for NaN, so a centre or radius that is NaN is rejected. The
        // angles are tested apart, before count() turns their difference into an int.
        return std::max(x_reach, y_reach) < largest_radius && std::isfinite(end - start) &&
               centre.x + x_reach >= clip.left && centre.x - x_reach <= clip.right &&
               centre.y + y_reach >= clip.bottom && centre.y - y_reach <= clip.top;
    }

    VL_Point at(double angle) const {
        return {float(centre.x + radii.x * std::cos(angle)),
                float(centre.y + radii.y * std::sin(angle)), centre.z};
    }

    /// How many points lie from the start on, without the end.
    int count() const {
        constexpr double turns_per_radian = 0.15915493866300567;
        // At least one point, even for a tiny range or an end before the start. Radii of 100 give
        // 40 points per turn, and so about 10 for a quarter.
        return std::max(VD_To_Int((end - start) * points_per_turn() * turns_per_radian), 1);
    }

    /// Writes the count() points from the start on, without the end.
    void write_points(VL_Point* points) const {
        // The spacing depends on the radii alone and not on the range, so the last point written
        // usually lies less than a step before the end. Callers add the end themselves.
        const float step = full_turn / points_per_turn();
        const int n = count();
        float angle = float(start);
        for (int i = 0; i < n; ++i, angle += step) points[i] = at(angle);
    }

    VL_Point centre;
    VL_Point radii;
    double start;
    double end;

private:
    // Growing with the root of the radius keeps the error even: at radius 100, 40 segments miss
    // the curve by about 0.31 pixels, and at 400, 80 segments miss it by as much.
    float points_per_turn() const { return 4 * std::sqrt(std::max(radii.x, radii.y)); }
};

// A full ellipse is the polygon of its outline. A partial one gets its end point and the centre as
// well, which makes it a pie slice.
void fill_ellipse(const VL_Level& level, const VL_Renderer_Data* renderer,
                  const VL_Rendition* rendition, const Ellipse_Outline& outline,
                  const VL_RGB32* color) {
    constexpr int pie_corners = 2;
    int count = outline.count();
    // Room for the two extra corners, which are written only for a slice; `count` grows along with
    // them.
    VL_Work_Array<VL_Point> points(count + pie_corners);
    outline.write_points(points.data());
    if (!outline.is_full()) {
        points[count++] = outline.at(outline.end);
        points[count++] = outline.centre;
    }
    renderer->call(level.polygon, rendition, count, points.data(), color);
}

/// A dash pattern runs on along an arc, and does not start again at each of its short segments.
VL_Rendition smooth_rendition(const VL_Rendition& rendition) {
    const VL_Line_Data& given = rendition.line();
    // A line that already has both settings needs no derived bundle.
    if (!given.fit_pattern && given.join == VL_Line_Join::bevel) return rendition;

    // One per thread, so that threads do not share the derived line.
    thread_local VL_Derived_Bundle<VL_Line_Data> smooth_lines;
    const auto make_smooth = [](VL_Line_Data& line) {
        line.fit_pattern = false;
        line.join = VL_Line_Join::bevel;
    };
    return VD_With_Bundles(rendition, smooth_lines.of(rendition.net->line, make_smooth),
                           rendition.net->face);
}

// An open line from the start to the exact end. For a full ellipse the end falls on the start,
// which brings the line back round.
void stroke_arc(const VL_Level& level, const VL_Renderer_Data* renderer,
                const VL_Rendition* rendition, const Ellipse_Outline& outline,
                const VL_RGB32* color) {
    const int count = outline.count();
    VL_Work_Array<VL_Point> points(count + 1);
    outline.write_points(points.data());
    points[count] = outline.at(outline.end);

    // A local that lives until the polyline call, which takes its address, has returned.
    const VL_Rendition smooth = smooth_rendition(*rendition);
    level.polyline(renderer, &smooth, count + 1, points.data(), color);
}

// Draw is either fill_ellipse or stroke_arc, and both work on float outlines. The dot action gets
// the centre as it was given, so it must take the same point type as the action being entered.
template <const VL_Level& Level, const auto& Dot_Action, auto Draw, class Point>
void draw_ellipse(const VL_Renderer_Data* renderer, const VL_Rendition* rendition,
                  const Point* centre, const Point* radii, double start, double end,
                  const VL_RGB32* color) {
    const Ellipse_Outline outline(centre->template as<float>(), radii->template as<float>(), start,
                                  end);
    // Tested before may_show, so a dot goes to its action without a look at the clip here.
    if (outline.is_dot()) {
        renderer->call(Dot_Action, rendition, centre, color);
    } else if (outline.may_show(*rendition)) {
        Draw(Level, renderer, rendition, outline, color);
    }
}

}  // namespace

// Level and dot action have to match the action on the left: clipping with clipping, and integer
// with integer.
void VD_Enter_Shape_Routines(VL_Routine_Table& table) {
    table.set(draw_2d_polygon, draw_polygon<level_2d>);
    table.set(draw_2di_polygon, draw_polygon<level_2d>);
    table.set(draw_dc_polygon, draw_polygon<level_dc>);
    table.set(draw_dci_polygon, draw_polygon<level_dc>);
    table.set(draw_2d_ellipse, draw_ellipse<level_2d, draw_2d_dot, fill_ellipse>);
    table.set(draw_2di_ellipse, draw_ellipse<level_2d, draw_2di_dot, fill_ellipse>);
    table.set(draw_dc_ellipse, draw_ellipse<level_dc, draw_dc_dot, fill_ellipse>);
    table.set(draw_dci_ellipse, draw_ellipse<level_dc, draw_dci_dot, fill_ellipse>);
    table.set(draw_2d_elliptical_arc, draw_ellipse<level_2d, draw_2d_dot, stroke_arc>);
    table.set(draw_2di_elliptical_arc, draw_ellipse<level_2d, draw_2di_dot, stroke_arc>);
    table.set(draw_dc_elliptical_arc, draw_ellipse<level_dc, draw_dc_dot, stroke_arc>);
    table.set(draw_dci_elliptical_arc, draw_ellipse<level_dc, draw_dci_dot, stroke_arc>);
}
