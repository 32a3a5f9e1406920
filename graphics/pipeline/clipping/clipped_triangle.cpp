#include "graphics/pipeline/clipping/clipped_triangle.h"

#include <optional>

#include "graphics/pipeline/clipping/classify.h"
#include "graphics/pipeline/clipping/clipped_line.h"
#include "graphics/pipeline/clipping/edge_crossing.h"
#include "graphics/pipeline/interpolation.h"

using namespace VL_Action_Index;

namespace {

/// The attributes `t` of the way along an edge, and `s` of the way for those of the texture.
VL_Clip_Corner corner_between(const VL_Triangle_Attributes& attributes, const VL_Clip_Corner& from,
                              const VL_Clip_Corner& to, double t, double s) {
    VL_Clip_Corner corner = from;
    corner.point = from.point + (to.point - from.point) * t;
    if (attributes.colors == attributes.per_corner)
        corner.color = VD_Between(from.color, to.color, t);
    corner.parameter = VD_Between(from.parameter, to.parameter, s);
    corner.w = VD_Between(from.w, to.w, s);
    if (attributes.has_normals) corner.normal = VD_Between(from.normal, to.normal, t).normalized();
    return corner;
}

/// The plane of one attribute over a triangle: its value at the first corner, and how fast it
/// changes along x and along y.
struct Attribute_Plane {
    double at_first = 0;
    double along_x = 0;
    double along_y = 0;

    double at(const VL_Point_D& first, const VL_Point_D& point) const {
        return at_first + (point.x - first.x) * along_x + (point.y - first.y) * along_y;
    }
};

/// Finds the planes of a triangle's attributes from their values at its corners.
class Triangle_Gradients {
public:
    explicit Triangle_Gradients(const std::array<VL_Clip_Corner, 3>& corners)
        : m_second(corners[1].point - corners[0].point),
          m_third(corners[2].point - corners[0].point),
          m_area(m_second.x * m_third.y - m_third.x * m_second.y) {}

    /// Twice the signed area: positive when the corners go counter-clockwise.
    double area() const { return m_area; }

    /// Only for a triangle of some area.
    Attribute_Plane plane(double first, double second, double third) const {
        const double to_second = second - first;
        const double to_third = third - first;
        return {first, (m_third.y * to_second - m_second.y * to_third) / m_area,
                -(m_third.x * to_second - m_second.x * to_third) / m_area};
    }

private:
    VL_Vector_D m_second;  ///< from the first corner
    VL_Vector_D m_third;   ///< from the first corner
    double m_area;
};

/// The attribute planes of what a corner carries.
template <std::size_t Count>
using Attribute_Planes = std::array<Attribute_Plane, Count>;

/// Where one row meets an edge of the triangle, and the texture there.
struct Row_Crossing {
    double x;
    VL_Parameter parameter;
    float w;
};

class Triangle_Clipper {
public:
    Triangle_Clipper(const VL_Renderer_Data* renderer, const VL_Rendition* rendition,
                     const VL_Clip_Triangle& triangle)
        : m_renderer(renderer),
          m_rendition(rendition),
          m_triangle(triangle),
          m_pixels(rendition->transform().hard_clip),
          m_in_perspective(rendition->misc().perspective_textures &
                           VL_Misc_Data::perspective_parameters),
          m_gradients(triangle.corners) {
        ++m_pixels.right;
        ++m_pixels.top;
    }

    void draw() {
        // A triangle of no area covers no pixel. Its edges run along one line there and back, and
        // where rounding lets the two ways leave the window by different sides, the window's
        // corners between those sides would turn it into an area as large as the window.
        if (m_gradients.area() == 0) return;
        find_planes();
        clip_edges();
        if (m_count == 0 && covers(window_corner(VL_Clip_Bits::left))) {
            for (const VL_Clip_Code side : {VL_Clip_Bits::left, VL_Clip_Bits::above,
                                            VL_Clip_Bits::below, VL_Clip_Bits::right}) {
                append(corner_at(window_corner(side)));
            }
            VD_Draw_Corner_Strip(m_renderer, m_rendition, m_triangle, m_count, m_polygon.data());
            return;
        }
        if (m_count < std::ssize(m_triangle.corners)) return;
        std::array<VL_Clip_Corner, most_corners> strip;
        for (int i = 0; i < m_count; ++i) strip[i] = m_polygon[VD_Zig_Zag_Index(i, m_count)];
        VD_Draw_Corner_Strip(m_renderer, m_rendition, m_triangle, m_count, strip.data());
    }

private:
    static constexpr int most_corners = 10;
    using Weights = std::array<double, 3>;

    void append(const VL_Clip_Corner& corner) {
        if (m_count < most_corners) m_polygon[m_count++] = corner;
    }

    void clip_edges() {
        const VL_Float_Rectangle window =
            VD_Clip_Window(m_pixels, m_renderer->current_renderer_options.clipping_fudge());
        VL_Clip_Code first_entry = 0;
        VL_Clip_Code last_exit = 0;
        for (std::size_t i = 0; i < m_triangle.corners.size(); ++i) {
            const VL_Clip_Corner& from = m_triangle.corners[i];
            const VL_Clip_Corner& to = m_triangle.corners[(i + 1) % m_triangle.corners.size()];
            const auto crossings = VD_Cross_Window(window, from.point, to.point);
            if (!crossings) continue;

            const auto& [entry, exit] = *crossings;
            if (m_count == 0) first_entry = entry.side;
            VD_Add_Window_Corners(last_exit, entry.side);
            if (entry.side != 0) append(corner_on_edge(from, to, entry));
            append(exit.side != 0 ? corner_on_edge(from, to, exit) : to);
            last_exit = exit.side;
        }
        VD_Add_Window_Corners(last_exit, first_entry);
    }

    VL_Clip_Corner corner_on_edge(const VL_Clip_Corner& from, const VL_Clip_Corner& to,
                                  const VL_Edge_Crossing& crossing) const {
        const double s =
            m_in_perspective ? VD_In_Perspective(crossing.t, from.w, to.w) : crossing.t;
        VL_Clip_Corner corner = corner_between(m_triangle, from, to, crossing.t, s);
        corner.point = crossing.point;
        return corner;
    }

    /// Goes round the window, the way the triangle winds, from one side to another.
    void VD_Add_Window_Corners(VL_Clip_Code side, VL_Clip_Code last) {
        if (side == 0 || last == 0) return;
        const bool is_counter_clockwise = m_gradients.area() > 0;
        while (side != last) {
            const VL_Clip_Code next = is_counter_clockwise ? side_before(side) : side_after(side);
            append(corner_at(window_corner(is_counter_clockwise ? side : next)));
            side = next;
        }
    }

    // Clockwise.
    static VL_Clip_Code side_after(VL_Clip_Code side) {
        return side == VL_Clip_Bits::below ? VL_Clip_Bits::left : VL_Clip_Code(side << 1);
    }
    static VL_Clip_Code side_before(VL_Clip_Code side) {
        return side == VL_Clip_Bits::left ? VL_Clip_Bits::below : VL_Clip_Code(side >> 1);
    }

    /// The corner at which a side ends, going counter-clockwise.
    VL_Point_D window_corner(VL_Clip_Code side) const {
        const bool is_left = side == VL_Clip_Bits::left || side == VL_Clip_Bits::above;
        const bool is_bottom = side == VL_Clip_Bits::left || side == VL_Clip_Bits::below;
        return {double(is_left ? m_pixels.left : m_pixels.right),
                double(is_bottom ? m_pixels.bottom : m_pixels.top), 0};
    }

    /// Twice the signed area of the triangle with `point` in the place of corner i.
    double area_with(std::size_t i, const VL_Point_D& point) const {
        const auto& corners = m_triangle.corners;
        const VL_Vector_D first = corners[(i + 1) % corners.size()].point - point;
        const VL_Vector_D second = corners[(i + 2) % corners.size()].point - point;
        return first.x * second.y - first.y * second.x;
    }

    bool covers(const VL_Point_D& point) const {
        const double area = m_gradients.area();
        const Weights weights{area_with(0, point) / area, area_with(1, point) / area,
                              area_with(2, point) / area};
        return std::ranges::min(weights) >= 0;
    }

    /// The plane of the attribute that `value` reads from a corner.
    template <class Read>
    Attribute_Plane plane_of(Read value) const {
        const auto& [a, b, c] = m_triangle.corners;
        return m_gradients.plane(value(a), value(b), value(c));
    }

    /// Only for the attributes that the triangle has.
    void find_planes() {
        m_z = plane_of([](const VL_Clip_Corner& corner) { return corner.point.z; });
        if (m_triangle.colors == m_triangle.per_corner) {
            m_color = {plane_of([](const VL_Clip_Corner& corner) { return corner.color.red; }),
                       plane_of([](const VL_Clip_Corner& corner) { return corner.color.green; }),
                       plane_of([](const VL_Clip_Corner& corner) { return corner.color.blue; })};
        }
        if (m_triangle.has_parameters) {
            m_parameter = {
                plane_of([](const VL_Clip_Corner& corner) { return corner.parameter.u; }),
                plane_of([](const VL_Clip_Corner& corner) { return corner.parameter.v; }),
                plane_of([](const VL_Clip_Corner& corner) { return corner.parameter.w; })};
            m_w = plane_of([](const VL_Clip_Corner& corner) { return corner.w; });
        }
        if (m_triangle.has_normals) {
            m_normal = {plane_of([](const VL_Clip_Corner& corner) { return corner.normal.x; }),
                        plane_of([](const VL_Clip_Corner& corner) { return corner.normal.y; }),
                        plane_of([](const VL_Clip_Corner& corner) { return corner.normal.z; })};
        }
    }

    template <std::size_t Count>
    std::array<double, Count> values_at(const Attribute_Planes<Count>& planes,
                                        const VL_Point_D& point) const {
        std::array<double, Count> values;
        for (std::size_t i = 0; i < Count; ++i) values[i] = planes[i].at(first_point(), point);
        return values;
    }

    const VL_Point_D& first_point() const { return m_triangle.corners[0].point; }

    /// The attributes at a window corner, which may lie anywhere in the triangle's plane.
    VL_Clip_Corner corner_at(const VL_Point_D& point) const {
        VL_Clip_Corner corner = m_triangle.corners[0];
        corner.point = {point.x, point.y, m_z.at(first_point(), point)};
        if (m_triangle.colors == m_triangle.per_corner) {
            const auto [red, green, blue] = values_at(m_color, point);
            corner.color = {VD_To_Byte(red), VD_To_Byte(green), VD_To_Byte(blue)};
        }
        if (m_triangle.has_parameters) {
            const Row_Crossing ends = VD_Triangle_Span_Ends(point);
            corner.parameter = ends.parameter;
            corner.w = ends.w;
        }
        if (m_triangle.has_normals) {
            const auto [x, y, z] = values_at(m_normal, point);
            corner.normal = VL_Vector{float(x), float(y), float(z)}.normalized();
        }
        return corner;
    }

    /// The texture at a point of the triangle's plane. In perspective it is found along the row
    /// between the two edges that the row crosses, each crossing itself in perspective along its
    /// edge. A row that meets no two edges apart, as one through the bottom or the top corner
    /// does, takes the texture's planes instead.
    Row_Crossing VD_Triangle_Span_Ends(const VL_Point_D& point) const {
        if (m_in_perspective) {
            if (const auto along_row = in_perspective_along_row(point)) return *along_row;
        }
        const auto [u, v, w] = values_at(m_parameter, point);
        return {point.x, {float(u), float(v), float(w)}, float(m_w.at(first_point(), point))};
    }

    std::optional<Row_Crossing> in_perspective_along_row(const VL_Point_D& point) const {
        static constexpr std::pair<int, int> edges[] = {{0, 1}, {0, 2}, {1, 2}};
        std::array<Row_Crossing, std::size(edges)> crossings;
        std::size_t count = 0;
        for (const auto& [from, to] : edges) {
            const VL_Clip_Corner& a = m_triangle.corners[from];
            const VL_Clip_Corner& b = m_triangle.corners[to];
            if ((a.point.y >= point.y) == (b.point.y >= point.y)) continue;
            const double s = (point.y - a.point.y) / (b.point.y - a.point.y);
            crossings[count++] = crossing_between(a.point.x, b.point.x, a, b, s);
        }
        if (count != 2 || crossings[0].x == crossings[1].x) return std::nullopt;
        const auto& [first, second, unused] = crossings;
        const double s = (point.x - first.x) / (second.x - first.x);
        return crossing_between(first.x, second.x, first, second, s);
    }

    /// What lies `s` of the way on the screen from one end to the other.
    template <class End>
    static Row_Crossing crossing_between(double from_x, double to_x, const End& from, const End& to,
                                         double s) {
        const double in_space = VD_In_Perspective(s, from.w, to.w);
        return {from_x + s * (to_x - from_x), VD_Between(from.parameter, to.parameter, in_space),
                VD_Between(from.w, to.w, in_space)};
    }

    const VL_Renderer_Data* m_renderer;
    const VL_Rendition* m_rendition;
    const VL_Clip_Triangle& m_triangle;
    VL_Int_Rectangle m_pixels;  ///< the hard clip, out to the far edges of its last pixels
    bool m_in_perspective;
    Triangle_Gradients m_gradients;
    Attribute_Plane m_z;
    Attribute_Planes<3> m_color;      ///< red, green, blue
    Attribute_Planes<3> m_parameter;  ///< u, v, w
    Attribute_Plane m_w;
    Attribute_Planes<3> m_normal;
    std::array<VL_Clip_Corner, most_corners> m_polygon;
    int m_count = 0;
};

template <class T>
struct Column : VL_Work_Array<T> {
    Column(int count, const VL_Clip_Corner* corners, T VL_Clip_Corner::*member)
        : VL_Work_Array<T>(count) {
        for (int i = 0; i < count; ++i) (*this)[i] = corners[i].*member;
    }
};

}  // namespace

void VD_Draw_Corner_Strip(const VL_Renderer_Data* renderer, const VL_Rendition* rendition,
                          const VL_Triangle_Attributes& attributes, int count,
                          const VL_Clip_Corner* corners) {
    const VL_Float_Points points(count, Column(count, corners, &VL_Clip_Corner::point).data());
    const Column colors(count, corners, &VL_Clip_Corner::color);
    if (attributes.has_parameters) {
        const Column normals(count, corners, &VL_Clip_Corner::normal);
        renderer->call(draw_dc_textured_polytriangle, rendition, count, points.data(),
                       attributes.colors != attributes.none ? colors.data() : nullptr,
                       Column(count, corners, &VL_Clip_Corner::parameter).data(),
                       Column(count, corners, &VL_Clip_Corner::w).data(),
                       attributes.has_normals ? normals.data() : nullptr);
    } else if (attributes.colors == attributes.per_corner) {
        renderer->call(draw_dc_gouraud_polytriangle, rendition, count, points.data(),
                       colors.data());
    } else if (attributes.colors == attributes.flat) {
        renderer->call(draw_dc_colorized_polytriangle, rendition, count, points.data(),
                       colors.data(), true);
    } else {
        renderer->call(draw_dc_polytriangle, rendition, count, points.data());
    }
}

void VD_Draw_Clipped_2D_Triangle(const VL_Renderer_Data* renderer, const VL_Rendition* rendition,
                                 const VL_Clip_Triangle& triangle) {
    Triangle_Clipper(renderer, rendition, triangle).draw();
}

void VD_Draw_Clipped_2DW_Triangle(const VL_Renderer_Data* renderer, const VL_Rendition* rendition,
                                  const VL_Clip_Triangle& triangle) {
    const auto is_in_front = [&](const VL_Clip_Corner& corner) {
        return corner.w > rendition->transform().camera->wlimit;
    };
    const auto cut = [&](const VL_Clip_Corner& front, const VL_Clip_Corner& behind) {
        const VL_W_Cut limit(rendition, front.point, front.w, behind.point, behind.w);
        VL_Clip_Corner corner =
            corner_between(triangle, front, behind, limit.fraction, limit.fraction);
        corner.point = limit.point;
        corner.w = limit.w;
        return corner;
    };
    const auto draw = [&](const VL_Clip_Corner& a, const VL_Clip_Corner& b,
                          const VL_Clip_Corner& c) {
        VD_Draw_Clipped_2D_Triangle(renderer, rendition,
                                    {VL_Triangle_Attributes(triangle), {a, b, c}});
    };

    // Turn the triangle until its first corner is in front, and its last one is not.
    std::array corners = triangle.corners;
    for (std::size_t turn = 0; turn < corners.size(); ++turn) {
        const auto& [a, b, e] = corners;
        if (!is_in_front(a) || is_in_front(e)) {
            std::ranges::rotate(corners, corners.begin() + 1);
        } else if (is_in_front(b)) {
            draw(a, b, cut(a, e));
            draw(cut(a, e), b, cut(b, e));
            return;
        } else {
            draw(a, cut(a, b), cut(a, e));
            return;
        }
    }
}
