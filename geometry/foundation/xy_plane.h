/*
 * Converts values between the plane and space by adding a zero z or by dropping z, whatever it
 * was, so lifting and then lowering gives back the same x and y.
 */
#pragma once

#include "geometry/foundation/array.h"
#include "geometry/foundation/matrix2d.h"
#include "geometry/foundation/matrix3d.h"

// Two-dimensional geometry is worked on in the plane z = 0. These lift values into that plane and
// read them back.
namespace KxGe {

constexpr KxGePoint3d to3d(const KxGePoint2d& p) {
    return {p.x, p.y, 0};
}
constexpr KxGeVector3d to3d(const KxGeVector2d& v) {
    return {v.x, v.y, 0};
}
constexpr KxGePoint2d to2d(const KxGePoint3d& p) {
    return {p.x, p.y};
}
constexpr KxGeVector2d to2d(const KxGeVector3d& v) {
    return {v.x, v.y};
}

inline KxGeMatrix3d to3d(const KxGeMatrix2d& matrix) {
    // The third row and column of the plane matrix hold its translation and homogeneous part, so
    // they go to index 3: entry (0, 2) lands at (0, 3). Row and column 2 keep what the default
    // matrix has there.
    constexpr unsigned kLifted[3] = {0, 1, 3};
    KxGeMatrix3d result;
    for (unsigned row = 0; row < 3; ++row) {
        for (unsigned col = 0; col < 3; ++col)
            result(kLifted[row], kLifted[col]) = matrix(row, col);
    }
    return result;
}

template <class T>
auto to3d(const KxGeArray<T>& values) {
    KxGeArray<decltype(to3d(T()))> result(values.length());
    for (const T& value : values) result.append(to3d(value));
    return result;
}

template <class T>
auto to2d(const KxGeArray<T>& values) {
    KxGeArray<decltype(to2d(T()))> result(values.length());
    for (const T& value : values) result.append(to2d(value));
    return result;
}

}  // namespace KxGe
