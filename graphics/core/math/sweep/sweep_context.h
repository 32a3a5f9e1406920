#pragma once

// The sweep that cuts the area of a contour set into triangles, or into pieces without holes. It
// projects the points onto two coordinate axes, orders the runs of the contours along one of them
// and crosses the set once, keeping the boundaries that the sweep line meets in an active list.

#include <span>

#include "graphics/core/math/value_types.h"

class VL_Contour_Set_Data;

using VL_Triangle_Callback = void (*)(const VL_Point*, const VL_Point*, const VL_Point*,
                                      void* user_data);
using VL_Piece_Callback = void (*)(int count, const VL_Point* points, void* user_data);

/// Made once for a contour set, by its first sweep, which also fixes the axes. Each sweep leaves
/// nothing behind in it but the axes.
struct Sweep_Context {
    /// Drops the axis of least extent. Where that would leave the points on a line, it drops the
    /// axis of the largest component of their normal instead.
    void choose_axes(std::span<const VL_Point> points);

    /// The even-odd interior of the set's contours, as triangles or as pieces that are simple and
    /// meet every sweep line once. The points live during the callback only.
    void triangulate(const VL_Contour_Set_Data& set, VL_Triangle_Callback callback,
                     void* user_data);
    void polygonize(const VL_Contour_Set_Data& set, VL_Piece_Callback callback, void* user_data);

    int minor_axis = 0;  ///< the coordinate across the sweep: 0 x, 1 y, 2 z
    int sweep_axis = 1;  ///< the coordinate along it
    VL_Triangle_Callback triangle_callback = nullptr;
    VL_Piece_Callback polygon_callback = nullptr;
    void* user_data = nullptr;
};

/// Twice the area of a contour, as a vector at right angles to it.
VL_Vector_D VD_Newell_Normal(std::span<const VL_Point> contour);

/// The axis of a vector's largest component (0 x, 1 y, 2 z); of equal ones, y before the others
/// and x before z.
int VD_Largest_Axis(const VL_Vector_D& vector);

/// The coordinate of a point on an axis: 0 x, 1 y, 2 z.
constexpr float VD_Coordinate(const VL_Point& point, int axis) {
    return axis == 0 ? point.x : axis == 1 ? point.y : point.z;
}

/// Sets the coordinate of a point on an axis.
constexpr void VD_Set_Coordinate(VL_Point& point, int axis, float value) {
    float& coordinate = axis == 0 ? point.x : axis == 1 ? point.y : point.z;
    coordinate = value;
}
