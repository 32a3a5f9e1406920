// pickmere5: a selector that reports each primitive which touches a rectangle of the window.

#include <span>

#include "graphics/core/foundation/plug_in.h"
#include "graphics/core/render/rendition.h"
#include "graphics/core/render/selector.h"

using namespace VL_Action_Index;

namespace {

/// Four ints, all inclusive: left, right, bottom and top, as in a VL_Int_Rectangle.
constexpr char selection_area[] = "Selection Area";
constexpr VL_Int_XY largest_window{32767, 32767};
constexpr std::size_t triangle_corners = 3;

using Points = std::span<const VL_DCI_Point>;

/// Positive when (x, y) is left of the line from `a` to `b`.
double side_of(const VL_DCI_Point& a, const VL_DCI_Point& b, double x, double y) {
    // The cross product of b - a and the way from a to the point, worked out in double so that
    // large coordinates cannot overflow an int. From (0, 0) to (10, 0), the point (5, 3) gives 10
    // * 3 - 0 * 5 = 30, so it is on the left.
    return (double(b.x) - a.x) * (y - a.y) - (double(b.y) - a.y) * (x - a.x);
}

/// The selection area, out to the edges of its pixels.
struct Area {
    // Once established, the sides lie halfway between whole coordinates, so no corner of a
    // primitive falls exactly on one.
    double left, right, bottom, top;

    // Expects x0 <= x1 and y0 <= y1.
    bool overlaps(double x0, double x1, double y0, double y1) const {
        return x1 >= left && x0 <= right && y1 >= bottom && y0 <= top;
    }

    bool touches_segment(const VL_DCI_Point& a, const VL_DCI_Point& b) const {
        const auto [x0, x1] = std::minmax(a.x, b.x);
        const auto [y0, y1] = std::minmax(a.y, b.y);
        if (!overlaps(x0, x1, y0, y1)) return false;
        // The line misses the area when all four corners are strictly on one side of it. For an
        // area of 9.5 to 20.5 both ways, the segment (0, 12) to (12, 0) passes the box test, but
        // its corner values run from 84 to 348, so it is a miss.
        const auto [lowest, highest] =
            std::minmax({side_of(a, b, left, bottom), side_of(a, b, right, bottom),
                         side_of(a, b, left, top), side_of(a, b, right, top)});
        return lowest <= 0 && highest >= 0;
    }

    bool touches_polyline(Points points) const {
        for (std::size_t i = 0; i < points.size(); ++i) {
            // The first turn pairs point 0 with itself, so that a polyline of one point is tested
            // as a dot.
            if (touches_segment(points[i > 0 ? i - 1 : 0], points[i])) return true;
        }
        return false;
    }

    /// Where no edge touches the area, it is wholly inside or outside: one corner tells which.
    /// An edge that the polygon also goes along the other way bounds no area, as where it goes
    /// out to a hole and back, and its touch is not a hit.
    bool touches_polygon(Points points) const {
        bool is_inside = false;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const VL_DCI_Point& a = points[i];
            const VL_DCI_Point& b = points[(i + 1) % points.size()];
            if (touches_segment(a, b) && !is_retraced(points, a, b)) return true;
            // Counts the edges that cross the height of the area's lower left corner to the right
            // of it; an odd number means inside. For the triangle (0, 0), (100, 0), (0, 100) and
            // the corner (9.5, 9.5), only the slanted edge counts. A retraced edge is met twice
            // and cancels itself.
            const bool crosses_row = (a.y > bottom) != (b.y > bottom);
            if (crosses_row && (side_of(a, b, left, bottom) > 0) == (b.y > a.y)) {
                is_inside = !is_inside;
            }
        }
        return is_inside;
    }

    static bool is_retraced(Points points, const VL_DCI_Point& a, const VL_DCI_Point& b) {
        // An edge of no length is its own reverse. Without this line, a polygon of one point would
        // count as retraced and could not be hit.
        if (a.x == b.x && a.y == b.y) return false;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const VL_DCI_Point& next = points[(i + 1) % points.size()];
            if (points[i].x == b.x && points[i].y == b.y && next.x == a.x && next.y == a.y) {
                return true;
            }
        }
        return false;
    }

    bool touches_strip(Points points) const {
        // The sum is on the left because size() - 3 would wrap around for fewer than three points.
        // Five points give the triangles that start at 0, 1 and 2.
        for (std::size_t i = 0; i + triangle_corners <= points.size(); ++i) {
            if (touches_polygon(points.subspan(i, triangle_corners))) return true;
        }
        return false;
    }
};

class Area_Selector : public VL_Selector_Data {
public:
    Area_Selector() {
        user_options.add({selection_area, VL_Option_Enum::local, 0, 0, 0, 0});
        current_options.add({selection_area, VL_Option_Enum::local, 0, 0, 0, 0});
        physical_renderer_options.set_window_origin({0, 0});
        physical_renderer_options.set_window_size(largest_window);
        physical_renderer_options.set_color_system(VL_Color_System::direct);

        set_selector_actions();
        test_with<&Area::touches_polyline>(draw_2di_polyline, draw_dci_polyline);
        test_with<&Area::touches_polygon>(draw_2di_polygon, draw_dci_polygon);
        test_with<&Area::touches_strip>(draw_2di_polytriangle, draw_dci_polytriangle);
        set_action(draw_dci_dot, test_dot);
        set_action(draw_2di_dot, test_dot);
        set_action(draw_dci_image, test_image);
        set_action(draw_2di_image, test_image);
        // Ellipses and arcs have no area test here; their actions take the standard routine of the
        // same index.
        for (const int index : {int(draw_2di_ellipse), int(draw_2di_elliptical_arc),
                                int(draw_dci_ellipse), int(draw_dci_elliptical_arc)}) {
            actions[index].set(this, VD_Standard_Routines()[index]);
        }
    }

    int establish_renderer() override {
        constexpr double half_pixel = 0.5;
        const VL_Option_Value& sides = current_options.find(selection_area)->value;
        // The sides are inclusive pixels, so 10 to 20 becomes 9.5 to 20.5, and equal sides still
        // cover one pixel. The option is read only here: a change takes effect when the selector
        // is next established.
        m_area = {sides.as_int(0) - half_pixel, sides.as_int(1) + half_pixel,
                  sides.as_int(2) - half_pixel, sides.as_int(3) + half_pixel};
        return 0;
    }

private:
    static const Area& area_of(const VL_Renderer_Data* renderer) {
        return static_cast<const Area_Selector*>(renderer)->m_area;
    }

    static void report(const VL_Renderer_Data* renderer, bool is_hit, const VL_DCI_Point& point) {
        const auto& selector = static_cast<const Area_Selector&>(*renderer);
        // Opened for a miss as well as a hit, and named so that it lasts until the item has been
        // added.
        const Primitive_Scope scope(selector);
        if (is_hit) selector.add_selection_item(float(point.z));
    }

    template <auto Touches, class... Keys>
    void test_with(Keys... keys) {
        // Touches is a template argument, not a capture, so the lambda stays captureless; the
        // trailing auto... takes whatever else an action passes after its points.
        const auto routine = [](const VL_Renderer_Data* renderer, const VL_Rendition*, int count,
                                const VL_DCI_Point* points, auto...) -> void {
            // The first point is read below for its depth, so there has to be one.
            if (count < 1) return;
            report(renderer, (area_of(renderer).*Touches)(Points(points, count)), *points);
        };
        (set_action(keys, routine), ...);
    }

    static void test_dot(const VL_Renderer_Data* renderer, const VL_Rendition*,
                         const VL_DCI_Point* point, const VL_RGB32*) {
        // With both ends equal, all four side values are 0 and the box test alone decides.
        report(renderer, area_of(renderer).touches_segment(*point, *point), *point);
    }

    static void test_image(const VL_Renderer_Data* renderer, const VL_Rendition*,
                           const VL_DCI_Point* top_left, const VL_Shared_Image* image) {
        if (!*image) return;
        // The last column and row are included: an image 10 wide at x = 5 ends at 14, and one 4
        // high with its top at y = 20 ends at 17.
        const double right = top_left->x + ((*image)->width - 1.0);
        const double bottom = top_left->y - ((*image)->height - 1.0);
        report(renderer, area_of(renderer).overlaps(top_left->x, right, bottom, top_left->y),
               *top_left);
    }

    Area m_area{};
};

}  // namespace

VL_PLUG_IN_VERSION("Area selector", "00000008");

extern "C" VL_Selector_Data* VD_Selector() {
    return new Area_Selector;
}
