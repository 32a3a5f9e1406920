#pragma once

// The sweep that cuts an indexed face into triangles: loops of indices into a point array,
// projected onto a plane, whose loops do not cross. It follows the contour sweep, on projected
// vertices and without crossings, tolerances or cut points.

#include <span>

#include "graphics/core/math/value_types.h"

/// `flag` is 1 for the triangles of a convex face's strip, and otherwise 0.
using VL_Face_Callback = void (*)(void* user_data, long flag, long a, long b, long c);

/// Reports each triangle with flag 0, wound as the loop that the sweep meets first. `loops` are the
/// face's loops of indices; the first one also chooses the projection when `normal` is null or
/// zero.
void VD_Sweep_Face(const VL_Point* points, const VL_Vector* normal,
                   std::span<const std::span<const int>> loops, VL_Face_Callback callback,
                   void* user_data);
