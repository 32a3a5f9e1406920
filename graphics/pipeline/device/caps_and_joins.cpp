/*
 * Builds each cap or join as one small polygon in a fixed array and sends it to draw_2d_polygon.
 * Straight corners are pushed one by one, while round outlines come from `append_arc`, which
 * leaves both ends of the arc to its caller. Each offset lies in x and y alone, so a piece keeps
 * the depth of the point it belongs to.
 */
#include "graphics/pipeline/device/caps_and_joins.h"

#include <array>
#include <initializer_list>
#include <numbers>

namespace {

constexpr int fewest_slices = 4;
constexpr int most_slices = 36;

/// The corners of one cap or join: at most three, an arc's points between its ends, and one more.
class Polygon {
public:
    Polygon(std::initializer_list<VL_Point> corners) {
        for (const VL_Point& corner : corners) push_back(corner);
    }

    // Does not check the bound, so each shape must fit the capacity. A round cap has 3 corners and
    // at most 35 arc points, 38 in all.
    void push_back(const VL_Point& corner) { m_corners[m_count++] = corner; }
    const VL_Point& back() const { return m_corners[m_count - 1]; }
    int size() const { return m_count; }
    const VL_Point* data() const { return m_corners.data(); }

private:
    static constexpr int capacity = most_slices + 4;

    std::array<VL_Point, capacity> m_corners;
    int m_count = 0;
};

VL_Vector in_plane(const VL_Vector& direction) {
    return {direction.x, direction.y, 0};
}

/// The points between the ends of the arc that turns `radius` about `centre` through `sweep`.
void append_arc(Polygon& polygon, const VL_Point& centre, const VL_Vector& radius, float sweep) {
    // The number of slices grows with the square root of the radius: 12 at radius 9, and 36 from
    // radius 81 on.
    const int slices =
        int(std::clamp(4 * std::sqrt(radius.length()), float(fewest_slices), float(most_slices)));
    for (int k = 1; k < slices; ++k) {
        const float angle = sweep * float(k) / float(slices);
        // `VD_Left_Of` keeps the length, so cosine and sine turn the radius without changing it. A
        // negative sweep turns to the right.
        polygon.push_back(centre + radius * std::cos(angle) + VD_Left_Of(radius) * std::sin(angle));
    }
}

void fill(const VL_Renderer_Data* renderer, const VL_Rendition* rendition, const Polygon& polygon,
          const VL_RGB32* color) {
    renderer->call(VL_Action_Index::draw_2d_polygon, rendition, polygon.size(), polygon.data(),
                   color);
}

}  // namespace

void VD_Draw_Line_Cap(const VL_Renderer_Data* renderer, const VL_Rendition* rendition,
                      VL_Line_Cap cap, const VL_Point& point, const VL_Vector& direction,
                      float half_width, const VL_RGB32* color) {
    const VL_Vector across = VD_Left_Of(direction) * half_width;
    const VL_Vector back = in_plane(direction) * -half_width;
    Polygon polygon{point + across, point, point + -across};
    switch (cap) {
        case VL_Line_Cap::square:
            polygon.push_back(point + (back - across));
            polygon.push_back(point + (back + across));
            break;
        case VL_Line_Cap::round:
            // Starts at the right-hand corner and turns right by half a circle to the first
            // corner, which is already there. For direction (1, 0) it runs from (0, -1) through
            // (-1, 0), behind the point, to (0, 1).
            append_arc(polygon, point, -across, -std::numbers::pi_v<float>);
            break;
        case VL_Line_Cap::triangular:
            polygon.push_back(point + back);
            break;
        // Other caps add nothing to the line.
        default:
            return;
    }
    fill(renderer, rendition, polygon, color);
}

void VD_Draw_Line_Join(const VL_Renderer_Data* renderer, const VL_Rendition* rendition,
                       VL_Line_Join join, const VL_Point& point, const VL_Vector& before,
                       float angle, const VL_Vector& after, float half_width,
                       const VL_RGB32* color) {
    constexpr float sharpest_miter = 2.9670599f;
    if (join == VL_Line_Join::none) return;

    // The gap opens on the outside of the turn: to the right of a left turn, hence the minus.
    const float outwards = angle >= 0 ? -half_width : half_width;
    const VL_Vector first_offset = VD_Left_Of(before) * outwards;
    Polygon polygon{point, point + first_offset};
    // The tangent grows without bound towards a half turn, so a sharper miter gets no tip and
    // stays a bevel of three corners.
    if (join == VL_Line_Join::miter && std::abs(angle) <= sharpest_miter) {
        // At a quarter turn the tangent is 1, and the tip lies one `half_width` past the first
        // corner.
        const float reach = half_width * std::tan(std::abs(angle) / 2);
        polygon.push_back(polygon.back() + in_plane(before) * reach);
    } else if (join == VL_Line_Join::round) {
        append_arc(polygon, point, first_offset, angle);
    } else if (join == VL_Line_Join::pointed) {
        // `before - after` points outwards between the two edges: (1, 0) and then (0, 1) give (1,
        // -1).
        polygon.push_back(point + in_plane(before - after).normalized() * half_width);
    }
    polygon.push_back(point + VD_Left_Of(after) * outwards);
    fill(renderer, rendition, polygon, color);
}
