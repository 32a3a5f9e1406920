/*
 * Carries points and vectors between the three-coordinate geometry types and the kernel's
 * variable-length vectors, treating a point as its offset from the origin.
 */
#pragma once

#include <algorithm>

#include "geometry/foundation/kernel/vector.h"
#include "geometry/foundation/point3d.h"

/// The first `dimension` coordinates, as a kernel vector.
inline NmVector nmVectorOf(const KxGeVector3d& v, int dimension = 3) {
    // Only three coordinates exist here, so the dimension must not exceed 3.
    const double coordinates[] = {v.x, v.y, v.z};
    return NmVector(dimension, coordinates);
}

inline NmVector nmVectorOf(const KxGePoint3d& p, int dimension = 3) {
    return nmVectorOf(p.asVector(), dimension);
}

/// Missing coordinates are 0.
inline KxGeVector3d nmToVector3d(const NmVector& v) {
    KxGeVector3d result;
    for (int axis = 0; axis < std::min(v.length(), 3); ++axis) result[axis] = v[axis];
    return result;
}

inline KxGePoint3d nmToPoint3d(const NmVector& v) {
    return KxGePoint3d::kOrigin + nmToVector3d(v);
}
