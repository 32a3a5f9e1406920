#pragma once

#include "graphics/core/math/sweep/face_sweep.h"
#include "graphics/core/math/value_types.h"

struct VL_Polygon_Rank {
    enum Flag : int {
        concave = 1,  ///< it turns both ways
        complex = 2,  ///< it winds more than once, or has no edge of any length
    };

    bool is_convex() const { return flags == 0; }

    int flags = 0;
};

/// A triangle is always convex; fewer than two points are complex, and are not read.
VL_Polygon_Rank VD_Rank_Polygon(int count, const VL_Point* points);
/// For a face of one loop: a count, and then indices into `points` up to `face_end`. A count of 3
/// is convex unread; otherwise the points are all those the indices name.
VL_Polygon_Rank VD_Rank_Polygon(const VL_Point* points, const int* face, const int* face_end);

/// Calls `emit(a, b, c)` with the positions of the triangles of a convex polygon, which wind as it
/// does.
template <class Emit>
void VD_Zig_Zag_Triangles(int count, Emit emit) {
    for (int low = 1, high = count - 1; low < high; ++low, --high) {
        emit((high + 1) % count, low, high);
        if (low + 1 < high) emit(low, low + 1, high);
    }
}

/// Cuts a face into triangles that wind as it does. It is loops that do not cross, each a count and
/// then that many indices into `points`; the magnitude of a later loop's count is used. `normal`
/// may be null. Triangles wind as the loop with the face's lowest corner in its projection: the
/// outer loop, where one holds the others. The callback runs under the global object lock.
void VD_Triangulate_Face(const VL_Point* points, const VL_Vector* normal, const int* face,
                         const int* face_end, VL_Face_Callback callback, void* user_data);
