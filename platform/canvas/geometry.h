#pragma once

// Places on a surface. x grows to the right and y downwards.

#include <algorithm>
#include <optional>
#include <vector>

namespace canvas {

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

struct PointF {
    double x = 0;
    double y = 0;
};

/// The pixels from (left, top) up to, but without, the column `right` and the row `bottom`.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool isEmpty() const { return right <= left || bottom <= top; }
    bool contains(Point p) const {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }

    Rect normalized() const {
        return {std::min(left, right), std::min(top, bottom), std::max(left, right),
                std::max(top, bottom)};
    }

    Rect intersected(const Rect& other) const {
        return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                std::min(bottom, other.bottom)};
    }

    bool operator==(const Rect&) const = default;
};

/// Closed figures that are filled together, so that one can be a hole in another.
using Figure = std::vector<Point>;
using Path = std::vector<Figure>;

/// x' = x * m11 + y * m21 + dx, and y' = x * m12 + y * m22 + dy.
struct Transform {
    double m11 = 1;
    double m12 = 0;
    double m21 = 0;
    double m22 = 1;
    double dx = 0;
    double dy = 0;

    bool isIdentity() const { return *this == Transform(); }
    double determinant() const { return m11 * m22 - m12 * m21; }

    PointF map(PointF p) const { return {p.x * m11 + p.y * m21 + dx, p.x * m12 + p.y * m22 + dy}; }

    /// To the nearest point that an `int` can hold.
    Point map(Point p) const;

    /// This transform, and after it `next`.
    Transform then(const Transform& next) const;

    /// The identity for a transform that has no inverse.
    Transform inverse() const;

    bool operator==(const Transform&) const = default;
};

/// The nearest point within a billion pixels of the origin. What is not a number becomes 0.
Point nearestPoint(PointF p);
/// The nearest point of a point of whole pixels, without going through doubles: the point itself,
/// held within a billion pixels of the origin.
Point clampedPoint(Point p);

/// Where a segment enters and leaves an area, as fractions of the way from its start.
struct SegmentPart {
    double entry = 0;
    double exit = 1;
};

/// The part of the segment from `from` to `to` within `area`, whose right and bottom edges count
/// in; none if the segment misses it.
std::optional<SegmentPart> partWithin(PointF from, PointF to, const Rect& area);

}  // namespace canvas
