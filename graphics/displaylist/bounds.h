#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>

namespace DL {

/// A coordinate in display-list units.
using Scalar = std::int32_t;
inline constexpr Scalar scalarMinimum = std::numeric_limits<Scalar>::min();
inline constexpr Scalar scalarMaximum = std::numeric_limits<Scalar>::max();

/// Towards zero, and kept within the range. What is not a number becomes 0.
inline Scalar to_scalar(double value) {
    if (std::isnan(value)) return 0;
    return static_cast<Scalar>(std::clamp<double>(value, scalarMinimum, scalarMaximum));
}

struct Point {
    Scalar x, y;
    friend bool operator==(const Point&, const Point&) = default;
};

/// A position that need not be whole: in pixels, or in display-list units.
struct Place {
    double x, y;
};

/// Inclusive on all sides. It starts empty.
struct Bounds {
    Scalar x0 = scalarMaximum;
    Scalar y0 = scalarMaximum;
    Scalar x1 = scalarMinimum;
    Scalar y1 = scalarMinimum;

    void add(Point p) { add({p.x, p.y, p.x, p.y}); }
    void add(const Bounds& other) {
        *this = {std::min(x0, other.x0), std::min(y0, other.y0), std::max(x1, other.x1),
                 std::max(y1, other.y1)};
    }
    bool is_empty() const { return x0 > x1 || y0 > y1; }
    bool overlaps(const Bounds& other) const {
        return x0 <= other.x1 && other.x0 <= x1 && y0 <= other.y1 && other.y0 <= y1;
    }
    bool contains(const Bounds& other) const {
        return x0 <= other.x0 && other.x1 <= x1 && y0 <= other.y0 && other.y1 <= y1;
    }
    Bounds intersected(const Bounds& other) const {
        return {std::max(x0, other.x0), std::max(y0, other.y0), std::min(x1, other.x1),
                std::min(y1, other.y1)};
    }
    friend bool operator==(const Bounds&, const Bounds&) = default;
};

/// The bounds widened to the points, as `Bounds::add` of each point gives them.
Bounds widened_by(const Bounds& bounds, std::span<const Point> points);

struct Window {
    double x0, y0, x1, y1;

    static Window of(const Bounds& b) {
        return {double(b.x0), double(b.y0), double(b.x1), double(b.y1)};
    }
    double width() const { return x1 - x0; }
    double height() const { return y1 - y0; }
};

/// A scale and an offset along each axis.
struct Mapping {
    Place scale{1, 1};
    Place offset{0, 0};

    /// Carries one window onto another. A side of no length is not scaled.
    static Mapping between(const Window& from, const Window& to) {
        const auto ratio = [](double a, double b) { return a != 0 && b != 0 ? a / b : 1; };
        const Place scale{ratio(to.width(), from.width()), ratio(to.height(), from.height())};
        return {scale, {to.x0 - from.x0 * scale.x, to.y0 - from.y0 * scale.y}};
    }

    Place operator()(Place p) const { return {p.x * scale.x + offset.x, p.y * scale.y + offset.y}; }
    Place operator()(Point p) const { return (*this)(Place{double(p.x), double(p.y)}); }
    Window operator()(const Window& w) const {
        const Place first = (*this)(Place{w.x0, w.y0});
        const Place second = (*this)(Place{w.x1, w.y1});
        return {first.x, first.y, second.x, second.y};
    }
    Mapping inverse() const {
        return {{1 / scale.x, 1 / scale.y}, {-offset.x / scale.x, -offset.y / scale.y}};
    }
};

}  // namespace DL
