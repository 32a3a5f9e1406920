#pragma once

// Between the engine's values and the geometry library's.

#include "geometry/foundation/values.h"
#include "viewengine/include/linear_algebra.h"

namespace tarvos {

inline KxGePoint3d toPoint(const Vec3& v) {
    return {v.x, v.y, v.z};
}

inline KxGeVector3d toVector(const Vec3& v) {
    return {v.x, v.y, v.z};
}

inline Vec3 toVec(const KxGePoint3d& point) {
    return {point.x, point.y, point.z};
}

/// The library multiplies columns, the engine rows.
inline KxGeMatrix3d toMatrix(const Mat4& matrix) {
    constexpr unsigned kSize = 4;
    KxGeMatrix3d result;
    for (unsigned row = 0; row < kSize; ++row) {
        for (unsigned column = 0; column < kSize; ++column)
            result(row, column) = matrix.m[column * kSize + row];
    }
    return result;
}

}  // namespace tarvos
