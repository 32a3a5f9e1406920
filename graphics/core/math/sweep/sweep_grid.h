#pragma once

// The places the sweep works with, on an integer grid. The contour points are snapped once onto a
// grid whose step is the finest step that any of their coordinates needs, so that every float
// lands on it exactly; crossings are kept as exact fractions of grid values. Every order, side
// and crossing the sweep asks for is decided from these without rounding. Coordinates here are
// the two of the sweep's projection: m across the sweep, s along it.

#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <vector>

#include "graphics/core/math/sweep/exact_integer.h"
#include "graphics/core/math/value_types.h"

/// A place of the sweep: a contour point (its index among the set's points) or a crossing.
using Place = int;

/// No place.
constexpr Place no_place = -1;

/// A straight piece of a contour between two places that are contour points, from its lower end
/// in sweep order to its upper one.
struct Grid_Segment {
    Place lower;
    Place upper;
};

class Sweep_Grid {
public:
    /// Snaps the points on the two axes. Points that are not finite are left off the grid and
    /// must not be asked about.
    Sweep_Grid(std::span<const VL_Point> points, int minor_axis, int sweep_axis);

    bool is_contour_point(Place place) const { return place < m_point_count; }

    /// The point that the callbacks receive for a place; it lives as long as the grid.
    const VL_Point* point_of(Place place) const;

    /// The order of two places along the sweep: by s, then by m. -1, 0 or 1.
    int compare(Place a, Place b) const;

    /// Which side of the line through a segment a place lies on: 1 left of it (seen from its
    /// lower end towards its upper one), -1 right of it, 0 on it.
    int side(const Grid_Segment& segment, Place place) const;

    /// How the directions of two segments, each from its lower end, turn: 1 where `a` lies left
    /// of `b`, -1 where it lies right, 0 where they point the same way.
    int compare_directions(const Grid_Segment& a, const Grid_Segment& b) const;

    /// Which way a turns into c at b: 1 to the left, -1 to the right, 0 straight on or back.
    int turn(Place a, Place b, Place c) const;

    /// Where two segments cross, each at a point inside it, as a new place, when that lies past
    /// `after` in sweep order; none otherwise. Touching at an end is no crossing.
    std::optional<Place> crossing(const Grid_Segment& a, const Grid_Segment& b, Place after);

private:
    /// A place as exact fractions of grid values: (m, s) / w with w > 0.
    struct Fraction_Point {
        Exact_Integer m;
        Exact_Integer s;
        Exact_Integer w;
    };

    struct Crossing {
        Fraction_Point place;
        VL_Point point;  ///< rounded once, for the callbacks
    };

    void choose_step(std::span<const VL_Point> points);
    Exact_Integer grid_value(float coordinate) const;
    std::int64_t narrow_grid_value(float coordinate) const;
    Fraction_Point fraction_point(Place place) const;
    static int compare(const Fraction_Point& p, const Fraction_Point& q);
    VL_Point rounded_point(const Fraction_Point& place, const Grid_Segment& segment,
                           const Exact_Integer& along, const Exact_Integer& length) const;
    /// The sign of (b - a) x (d - c) for contour points on a narrow grid.
    int narrow_cross(Place a, Place b, Place c, Place d) const;
    /// The sign of (b - a) x (d - c) for contour points, where doubles tell it for certain.
    std::optional<int> filtered_cross(Place a, Place b, Place c, Place d) const;
    /// Whether these segments cross, each at a point inside it.
    bool cross_inside(const Grid_Segment& a, const Grid_Segment& b) const;

    std::span<const VL_Point> m_points;
    int m_point_count = 0;
    int m_minor_axis = 0;
    int m_sweep_axis = 1;
    /// The grid's step is 2^m_step_exponent.
    int m_step_exponent = 0;
    /// Whether every grid value fits 62 bits, so that sides of contour points are decided in
    /// 128-bit products.
    bool m_is_narrow = true;
    std::vector<std::int64_t> m_narrow_m;
    std::vector<std::int64_t> m_narrow_s;
    std::vector<Exact_Integer> m_wide_m;
    std::vector<Exact_Integer> m_wide_s;
    /// The wide grid values again as doubles, which hold them exactly: their differences and
    /// products decide where they are far enough from zero.
    std::vector<double> m_double_m;
    std::vector<double> m_double_s;
    std::deque<Crossing> m_crossings;
};
