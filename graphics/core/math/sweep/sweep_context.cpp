/*
 * Chooses which two coordinates a contour set is swept in, then runs the even-odd sweep on them
 * with an emitter for triangles or for pieces. The axes chosen by choose_axes stay in the context
 * and are read when either run builds its grid, so they must be set beforehand. Each run also
 * records its callback and clears the other kind.
 */
#include "graphics/core/math/sweep/sweep_context.h"

#include <array>

#include "graphics/core/math/sweep/contour_sweep.h"
#include "graphics/core/math/sweep/piece_emission.h"
#include "graphics/core/math/sweep/triangle_emission.h"

namespace {

enum Axis : int { X_Axis = 0, Y_Axis = 1, Z_Axis = 2 };

/// The largest normal of the triangles that fan out from the first point.
VL_Vector_D plane_normal(std::span<const VL_Point> points) {
    VL_Vector_D largest{};
    for (std::size_t i = 2; i < points.size(); ++i) {
        const VL_Vector_D normal =
            VD_Newell_Normal(std::array{points[0], points[i - 1], points[i]});
        // Taking the largest avoids a fan triangle that is nearly a line. A normal that is not a
        // number fails the comparison and is passed over.
        if (normal.dot(normal) > largest.dot(largest)) largest = normal;
    }
    return largest;
}

double component(const VL_Vector_D& vector, int axis) {
    return axis == X_Axis ? vector.x : axis == Y_Axis ? vector.y : vector.z;
}

}  // namespace

int VD_Largest_Axis(const VL_Vector_D& vector) {
    const double x = std::abs(vector.x);
    const double y = std::abs(vector.y);
    const double z = std::abs(vector.z);
    if (y >= x && y >= z) return Y_Axis;
    return x >= z ? X_Axis : Z_Axis;
}

VL_Vector_D VD_Newell_Normal(std::span<const VL_Point> contour) {
    VL_Vector_D normal{};
    const std::size_t count = contour.size();
    for (std::size_t i = 0; i < count; ++i) {
        const VL_Point_D p = contour[i].as<double>();
        const VL_Point_D d = contour[(i + count - 1) % count].as<double>();
        // The sum crossed with the difference equals twice d cross p, so the total is four times
        // the area in length. The triangle (0,0,0), (1,0,0), (0,1,0) gives (0,0,2).
        const VL_Vector_D sum{p.x + d.x, p.y + d.y, p.z + d.z};
        normal = normal + sum.cross(p - d);
    }
    return normal;
}

void Sweep_Context::choose_axes(std::span<const VL_Point> points) {
    VL_Point least{};
    VL_Point most{};
    bool is_first = true;
    for (const VL_Point& point : points) {
        if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z)) continue;
        least = is_first ? point
                         : VL_Point{std::min(least.x, point.x), std::min(least.y, point.y),
                                    std::min(least.z, point.z)};
        most = is_first ? point
                        : VL_Point{std::max(most.x, point.x), std::max(most.y, point.y),
                                   std::max(most.z, point.z)};
        is_first = false;
    }
    const VL_Vector size = most - least;
    // The axis of least extent is dropped; a size of (4, 0.1, 3) drops y. On a tie z goes before
    // y, and y before x, so without any finite point z is dropped.
    int dropped = Z_Axis;
    if (size.y > size.x && size.z > size.x) {
        dropped = X_Axis;
    } else if (size.y <= size.x && size.z > size.y) {
        dropped = Y_Axis;
    }

    // A face seen edge-on along the dropped axis would project to a line.
    constexpr double least_slant = 1e-3;
    const VL_Vector_D normal = plane_normal(points);
    const double length = normal.length();
    // An upright square over the diagonal from (0,0,0) to (1,1,0) with height 1 has equal extents,
    // so z would be dropped. Its normal has no z part, and the tie between x and y then drops y
    // instead.
    if (length > 0 && std::abs(component(normal, dropped)) < least_slant * length) {
        dropped = VD_Largest_Axis(normal);
    }
    // Dropping y leaves the pair x and z, which is mirrored compared with y, z and x, y.
    minor_axis = dropped == X_Axis ? Y_Axis : X_Axis;
    sweep_axis = dropped == Z_Axis ? Y_Axis : Z_Axis;
}

void Sweep_Context::triangulate(const VL_Contour_Set_Data& set, VL_Triangle_Callback callback,
                                void* data) {
    triangle_callback = callback;
    polygon_callback = nullptr;
    user_data = data;
    // The emitter works from this grid, so the grid is built first and outlives it.
    Sweep_Grid grid(all_points(set), minor_axis, sweep_axis);
    Triangle_Emission triangles(grid, callback, data);
    const std::vector<Sweep_Contour> contours = sweep_contours(set);
    sweep_contour_set(grid, contours, Fill_Rule::even_odd, &triangles, nullptr);
}

void Sweep_Context::polygonize(const VL_Contour_Set_Data& set, VL_Piece_Callback callback,
                               void* data) {
    triangle_callback = nullptr;
    polygon_callback = callback;
    user_data = data;
    Sweep_Grid grid(all_points(set), minor_axis, sweep_axis);
    Piece_Emission pieces(grid, callback, data);
    const std::vector<Sweep_Contour> contours = sweep_contours(set);
    sweep_contour_set(grid, contours, Fill_Rule::even_odd, &pieces, nullptr);
}
