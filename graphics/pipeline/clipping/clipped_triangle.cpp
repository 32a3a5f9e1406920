#include "graphics/pipeline/clipping/clipped_triangle.h"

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
          m_area(area_with(0, triangle.corners[0].point)) {
        ++m_pixels.right;
        ++m_pixels.top;
    }

    void draw() {
        // A triangle of no area covers no pixel. Its edges run along one line there and back, and
        // where rounding lets the two ways leave the window by different sides, the window's
        // corners between those sides would turn it into an area as large as the window.
        if (m_area == 0) return;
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
        while (side != last) {
            const VL_Clip_Code next = m_area > 0 ? side_before(side) : side_after(side);
            append(corner_at(window_corner(m_area > 0 ? side : next)));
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

    Weights weights_at(const VL_Point_D& point) const {
        if (m_area == 0) return {1, 0, 0};
        return {area_with(0, point) / m_area, area_with(1, point) / m_area,
                area_with(2, point) / m_area};
    }

    bool covers(const VL_Point_D& point) const {
        return m_area != 0 && std::ranges::min(weights_at(point)) >= 0;
    }

    Weights in_space(Weights weights) const {
        double sum = 0;
        for (std::size_t i = 0; i < weights.size(); ++i) {
            weights[i] /= m_triangle.corners[i].w;
            sum += weights[i];
        }
        for (double& weight : weights) weight /= sum;
        return weights;
    }

    /// The attributes at any point of the triangle's plane.
    VL_Clip_Corner corner_at(const VL_Point_D& point) const {
        const Weights flat = weights_at(point);
        const Weights spatial =
            m_in_perspective && m_triangle.has_parameters ? in_space(flat) : flat;
        const auto mix = [&](const Weights& weights, auto part, auto member) {
            const auto& [a, b, c] = m_triangle.corners;
            const double base = a.*part.*member;
            return base + weights[1] * (b.*part.*member - base) +
                   weights[2] * (c.*part.*member - base);
        };
        const auto channel = [&](auto member) {
            return VD_To_Byte(mix(flat, &VL_Clip_Corner::color, member));
        };
        const auto texture = [&](auto member) {
            return float(mix(spatial, &VL_Clip_Corner::parameter, member));
        };
        const auto normal = [&](auto member) {
            return float(mix(flat, &VL_Clip_Corner::normal, member));
        };

        const auto& [a, b, c] = m_triangle.corners;
        VL_Clip_Corner corner = a;
        corner.point = {point.x, point.y, mix(flat, &VL_Clip_Corner::point, &VL_Point_D::z)};
        if (m_triangle.colors == m_triangle.per_corner) {
            corner.color = {channel(&VL_RGB32::red), channel(&VL_RGB32::green),
                            channel(&VL_RGB32::blue)};
        }
        corner.parameter = {texture(&VL_Parameter::u), texture(&VL_Parameter::v),
                            texture(&VL_Parameter::w)};
        corner.w = float(spatial[0] * a.w + spatial[1] * b.w + spatial[2] * c.w);
        corner.normal =
            VL_Vector{normal(&VL_Vector::x), normal(&VL_Vector::y), normal(&VL_Vector::z)}
                .normalized();
        return corner;
    }

    const VL_Renderer_Data* m_renderer;
    const VL_Rendition* m_rendition;
    const VL_Clip_Triangle& m_triangle;
    VL_Int_Rectangle m_pixels;  ///< the hard clip, out to the far edges of its last pixels
    bool m_in_perspective;
    double m_area;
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
