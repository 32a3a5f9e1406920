/*
 * Wraps the engine's pointer-based vector and matrix functions in operators that return values,
 * and adds shared constants. Points are row vectors on the left of a matrix.
 */
#pragma once

// The engine's points and matrices as C++ values.

#include <numbers>

#include "viewengine/include/linear_algebra.h"

constexpr Vec3 operator+(const Vec3& a, const Vec3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

constexpr Vec3 operator-(const Vec3& a, const Vec3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

constexpr Vec3 operator*(const Vec3& v, double factor) {
    return {v.x * factor, v.y * factor, v.z * factor};
}

// Exact, with no tolerance: 0.0 equals -0.0, and a NaN coordinate makes even a point unequal to
// itself.
constexpr bool operator==(const Vec3& a, const Vec3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// In `p * a * b` the point goes through a and then b, with no matrix product formed.
inline Vec3 operator*(const Vec3& point, const Mat4& matrix) {
    Vec3 result;
    mat4XformPoint(&result, &point, &matrix);
    return result;
}

/// `a` acts first.
inline Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 result;
    mat4Multiply(&result, &a, &b);
    return result;
}

namespace tarvos {

inline constexpr double kPi = std::numbers::pi;
inline constexpr double kFullTurn = 2 * kPi;
/// What the engine takes for zero: 2^-23.
inline constexpr double kNegligible = 0x1p-23;

inline constexpr Vec3 kXAxis{1, 0, 0};
inline constexpr Vec3 kYAxis{0, 1, 0};
inline constexpr Vec3 kZAxis{0, 0, 1};
inline constexpr Mat4 kIdentity{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};

// Multiplying a point in object coordinates by the result gives its world coordinates.
inline Mat4 objectToWorld(const Vec3& extrusion) {
    Mat4 result;
    mat4FromExtrusion(&result, &extrusion);
    return result;
}

}  // namespace tarvos
