#pragma once

// Points and rectangles of the plane as C++ values.

#include <algorithm>
#include <array>
#include <cmath>

#include "viewengine/include/map.h"
#include "viewengine/model/vector_operators.h"

constexpr Vec2 operator+(Vec2 a, Vec2 b) {
    return {a.x + b.x, a.y + b.y};
}

constexpr Vec2 operator-(Vec2 a, Vec2 b) {
    return {a.x - b.x, a.y - b.y};
}

constexpr Vec2 operator*(Vec2 v, double factor) {
    return {v.x * factor, v.y * factor};
}

constexpr bool operator==(Vec2 a, Vec2 b) {
    return a.x == b.x && a.y == b.y;
}

constexpr Vec2 operator*(Vec2 p, const Mat2& m) {
    return {m.a * p.x + m.c * p.y + m.e, m.b * p.x + m.d * p.y + m.f};
}

/// `a` acts first.
inline Mat2 operator*(const Mat2& a, const Mat2& b) {
    Mat2 result;
    mat2Multiply(&result, &a, &b);
    return result;
}

namespace tarvos {

inline constexpr Mat2 kIdentity2d{1, 0, 0, 1, 0, 0};
/// A device takes the angles of its font in these.
inline constexpr double kTenthDegreesPerRadian = 3600 / kFullTurn;

constexpr Vec2 xyOf(const Vec3& point) {
    return {point.x, point.y};
}

/// What a matrix does to the points of the plane z = 0, in x and y.
constexpr Mat2 planPartOf(const Mat4& matrix) {
    const double* m = matrix.m;
    return {m[0], m[1], m[4], m[5], m[12], m[13]};
}

inline double lengthOf(Vec2 v) {
    return std::hypot(v.x, v.y);
}

inline bool isFinite(Vec2 point) {
    return std::isfinite(point.x) && std::isfinite(point.y);
}

/// Towards zero, and to no more than a billion either way. What is not a number becomes 0.
inline int truncated(double value) {
    constexpr double kLimit = 1e9;
    return std::isnan(value) ? 0 : static_cast<int>(std::clamp(value, -kLimit, kLimit));
}

/// The rectangle of two corners, ordered.
constexpr Rect2 rectOf(Vec2 a, Vec2 b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

constexpr Rect2 rectOf(const LongRect& rect) {
    return {double(rect.x0), double(rect.y0), double(rect.x1), double(rect.y1)};
}

constexpr Rect2 rectAround(Vec2 centre, double halfWidth, double halfHeight) {
    const Vec2 half{halfWidth, halfHeight};
    return rectOf(centre - half, centre + half);
}

constexpr Rect2 ordered(const Rect2& rect) {
    return rectOf({rect.x0, rect.y0}, {rect.x1, rect.y1});
}

/// The ordered rectangle of the images of two corners.
constexpr Rect2 mapped(const Rect2& rect, const Mat2& matrix) {
    return rectOf(Vec2{rect.x0, rect.y0} * matrix, Vec2{rect.x1, rect.y1} * matrix);
}

constexpr Rect2 inflated(const Rect2& rect, double margin) {
    return {rect.x0 - margin, rect.y0 - margin, rect.x1 + margin, rect.y1 + margin};
}

constexpr Vec2 centreOf(const Rect2& rect) {
    return {(rect.x0 + rect.x1) / 2, (rect.y0 + rect.y1) / 2};
}

constexpr bool contains(const Rect2& rect, Vec2 p) {
    return p.x >= rect.x0 && p.x <= rect.x1 && p.y >= rect.y0 && p.y <= rect.y1;
}

/// The greater minima and the lesser maxima. The corners are crossed if nothing is in common.
template <class Rect>
constexpr Rect commonPart(const Rect& a, const Rect& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

template <class Rect>
constexpr Rect united(const Rect& a, const Rect& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

/// The rectangle in x and y around the images of a box's eight corners.
Rect2 projected(const Box3& box, const Mat4& matrix);

/// Cuts a segment down to its part in a rectangle. False when there is none.
bool clipSegment(Vec2& from, Vec2& to, const Rect2& rect);

}  // namespace tarvos
