/*
 * Answers questions of order and side about places without rounding error. Coordinates become
 * whole multiples of one power of two, the step, chosen by the constructor from the finest bit in
 * use. If the values are small enough, the narrow mode works in 64-bit integers with 128-bit
 * products; otherwise doubles give a quick answer where they can and Exact_Integer settles the
 * rest. Crossings are fractions with a common weight, so questions about them go through
 * Exact_Integer in both modes.
 */
#include "graphics/core/math/sweep/sweep_grid.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <limits>

#include "graphics/core/math/sweep/sweep_context.h"

namespace {

/// Bits of a float's significand, the hidden one included.
constexpr int significand_bits = 24;
/// Grid values below 2^62 leave differences that fit 63 bits and products of two that fit 127.
constexpr int narrow_bits = 62;

int sign_of(__int128 value) {
    return value > 0 ? 1 : value < 0 ? -1 : 0;
}

/// A finite float as a signed odd integer (or zero) times a power of two.
struct Float_Parts {
    std::int64_t odd;
    int exponent;
};

// For 6, frexp gives 0.75 and exponent 3; scaled by 2^24 that is 3 * 2^22, so 22 trailing zeros
// are shifted out and the result is 3 with exponent 1. Zero returns early because it has no lowest
// set bit to shift down to.
Float_Parts parts_of(float value) {
    if (value == 0) return {0, 0};
    int exponent = 0;
    const double fraction = std::frexp(double(value), &exponent);
    auto significand = std::int64_t(std::ldexp(fraction, significand_bits));
    exponent -= significand_bits;
    const int trailing = std::countr_zero(std::uint64_t(std::abs(significand)));
    significand >>= trailing;
    return {significand, exponent + trailing};
}

bool is_finite(const VL_Point& point) {
    return std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z);
}

Exact_Integer cross(const Exact_Integer& am, const Exact_Integer& as, const Exact_Integer& bm,
                    const Exact_Integer& bs) {
    return am * bs - as * bm;
}

}  // namespace

// choose_step must run first, since it fixes both the step and the mode that decides which arrays
// are filled. The points are viewed and not copied, so they must outlive the grid.
Sweep_Grid::Sweep_Grid(std::span<const VL_Point> points, int minor_axis, int sweep_axis)
    : m_points(points),
      m_point_count(int(points.size())),
      m_minor_axis(minor_axis),
      m_sweep_axis(sweep_axis) {
    choose_step(points);
    const std::size_t count = points.size();
    if (m_is_narrow) {
        m_narrow_m.resize(count);
        m_narrow_s.resize(count);
    } else {
        m_wide_m.resize(count);
        m_wide_s.resize(count);
        m_double_m.resize(count);
        m_double_s.resize(count);
    }
    for (std::size_t i = 0; i < count; ++i) {
        // A point that is not finite keeps its slot, so that a place remains the index of its
        // point.
        if (!is_finite(points[i])) continue;
        const float m = VD_Coordinate(points[i], minor_axis);
        const float s = VD_Coordinate(points[i], sweep_axis);
        if (m_is_narrow) {
            m_narrow_m[i] = narrow_grid_value(m);
            m_narrow_s[i] = narrow_grid_value(s);
        } else {
            m_wide_m[i] = grid_value(m);
            m_wide_s[i] = grid_value(s);
            // Scaling by a power of two is exact here: even the widest range of floats stays far
            // inside that of a double. compare relies on this when it orders wide contour points
            // by their doubles.
            m_double_m[i] = std::ldexp(double(m), -m_step_exponent);
            m_double_s[i] = std::ldexp(double(s), -m_step_exponent);
        }
    }
}

// The step is the smallest exponent among the odd parts. For 6 = 3 * 2^1 and 0.75 = 3 * 2^-2 it is
// 2^-2, and the grid values are 24 and 3. The highest magnitude exponent is 3, so values stay
// below 2^5 and the narrow mode is enough. Zero says nothing about the step and is passed over.
void Sweep_Grid::choose_step(std::span<const VL_Point> points) {
    int finest = INT_MAX;
    int highest = INT_MIN;
    for (const VL_Point& point : points) {
        if (!is_finite(point)) continue;
        for (const int axis : {m_minor_axis, m_sweep_axis}) {
            const float coordinate = VD_Coordinate(point, axis);
            if (coordinate == 0) continue;
            const Float_Parts parts = parts_of(coordinate);
            finest = std::min(finest, parts.exponent);
            int magnitude_exponent = 0;
            std::frexp(double(coordinate), &magnitude_exponent);
            highest = std::max(highest, magnitude_exponent);
        }
    }
    if (finest == INT_MAX) return;
    m_step_exponent = finest;
    m_is_narrow = highest - finest <= narrow_bits;
}

Exact_Integer Sweep_Grid::grid_value(float coordinate) const {
    const Float_Parts parts = parts_of(coordinate);
    return Exact_Integer(parts.odd).shifted_left(parts.exponent - m_step_exponent);
}

std::int64_t Sweep_Grid::narrow_grid_value(float coordinate) const {
    // At most 24 significant bits below 2^62: the double holds the grid value exactly.
    return std::int64_t(std::ldexp(double(coordinate), -m_step_exponent));
}

const VL_Point* Sweep_Grid::point_of(Place place) const {
    if (is_contour_point(place)) return &m_points[std::size_t(place)];
    // Crossings are numbered after the contour points: with 10 points, place 12 is the crossing at
    // index 2.
    return &m_crossings[std::size_t(place - m_point_count)].point;
}

Sweep_Grid::Fraction_Point Sweep_Grid::fraction_point(Place place) const {
    if (!is_contour_point(place)) return m_crossings[std::size_t(place - m_point_count)].place;
    const auto index = std::size_t(place);
    if (m_is_narrow) {
        return {Exact_Integer(m_narrow_m[index]), Exact_Integer(m_narrow_s[index]),
                Exact_Integer(std::int64_t(1))};
    }
    return {m_wide_m[index], m_wide_s[index], Exact_Integer(std::int64_t(1))};
}

int Sweep_Grid::compare(Place a, Place b) const {
    if (a == b) return 0;
    if (m_is_narrow && is_contour_point(a) && is_contour_point(b)) {
        const auto i = std::size_t(a);
        const auto j = std::size_t(b);
        if (m_narrow_s[i] != m_narrow_s[j]) return m_narrow_s[i] < m_narrow_s[j] ? -1 : 1;
        if (m_narrow_m[i] != m_narrow_m[j]) return m_narrow_m[i] < m_narrow_m[j] ? -1 : 1;
        return 0;
    }
    // In the wide mode the doubles hold contour coordinates exactly, so this comparison needs no
    // error bound.
    if (!m_is_narrow && is_contour_point(a) && is_contour_point(b)) {
        const auto i = std::size_t(a);
        const auto j = std::size_t(b);
        if (m_double_s[i] != m_double_s[j]) return m_double_s[i] < m_double_s[j] ? -1 : 1;
        if (m_double_m[i] != m_double_m[j]) return m_double_m[i] < m_double_m[j] ? -1 : 1;
        return 0;
    }
    return compare(fraction_point(a), fraction_point(b));
}

// Compares the fractions s/w, then m/w, by multiplying crosswise, which keeps the order because
// weights are positive. For 3/2 against 4/3 the difference is 9 - 8 = 1, so p comes later.
int Sweep_Grid::compare(const Fraction_Point& p, const Fraction_Point& q) {
    const int along = (p.s * q.w - q.s * p.w).sign();
    if (along != 0) return along;
    return (p.m * q.w - q.m * p.w).sign();
}

// The sign is 1 when the place is left of the segment, -1 when it is right and 0 when it is on its
// line. For a segment from (0, 0) straight up to s = 4 and a place at m = -1, s = 2, the cross
// product is 0 * 2 - 4 * -1 = 4, so the place is on the left.
int Sweep_Grid::side(const Grid_Segment& segment, Place place) const {
    if (m_is_narrow && is_contour_point(place)) {
        return narrow_cross(segment.lower, segment.upper, segment.lower, place);
    }
    if (is_contour_point(place)) {
        const std::optional<int> sign =
            filtered_cross(segment.lower, segment.upper, segment.lower, place);
        if (sign) return *sign;
    }
    const Fraction_Point lower = fraction_point(segment.lower);
    const Fraction_Point upper = fraction_point(segment.upper);
    const Fraction_Point p = fraction_point(place);
    // The segment's ends are contour points of weight 1, so only the place's weight counts. These
    // are its offsets from the lower end times that positive weight, which leaves the sign alone.
    const Exact_Integer em = p.m - lower.m * p.w;
    const Exact_Integer es = p.s - lower.s * p.w;
    return cross(upper.m - lower.m, upper.s - lower.s, em, es).sign();
}

// Crosses b's direction with a's, so 1 means that a leans further left. With a going straight up
// and b up to the right at (1, 1), the result is 1 * 1 - 1 * 0 = 1. Both segments must run from
// lower to upper end, or the sign flips.
int Sweep_Grid::compare_directions(const Grid_Segment& a, const Grid_Segment& b) const {
    if (m_is_narrow) return narrow_cross(b.lower, b.upper, a.lower, a.upper);
    const std::optional<int> sign = filtered_cross(b.lower, b.upper, a.lower, a.upper);
    if (sign) return *sign;
    const Fraction_Point a_lower = fraction_point(a.lower);
    const Fraction_Point a_upper = fraction_point(a.upper);
    const Fraction_Point b_lower = fraction_point(b.lower);
    const Fraction_Point b_upper = fraction_point(b.upper);
    return cross(b_upper.m - b_lower.m, b_upper.s - b_lower.s, a_upper.m - a_lower.m,
                 a_upper.s - a_lower.s)
        .sign();
}

int Sweep_Grid::turn(Place a, Place b, Place c) const {
    if (m_is_narrow && is_contour_point(a) && is_contour_point(b) && is_contour_point(c)) {
        return narrow_cross(a, b, b, c);
    }
    if (is_contour_point(a) && is_contour_point(b) && is_contour_point(c)) {
        const std::optional<int> sign = filtered_cross(a, b, b, c);
        if (sign) return *sign;
    }
    // The orientation of three places in homogeneous form, each weight being positive.
    const Fraction_Point p = fraction_point(a);
    const Fraction_Point q = fraction_point(b);
    const Fraction_Point r = fraction_point(c);
    // Expands the determinant whose rows are the m, s and w of the places. For (0, 0), (1, 0) and
    // (0, 1), all of weight 1, only the weight term remains and gives 1, a left turn, the same
    // sign as the contour point paths above.
    const Exact_Integer minor_term = p.m * (q.s * r.w - r.s * q.w);
    const Exact_Integer sweep_term = p.s * (q.m * r.w - r.m * q.w);
    const Exact_Integer weight_term = p.w * (q.m * r.s - r.m * q.s);
    return (minor_term - sweep_term + weight_term).sign();
}

int Sweep_Grid::narrow_cross(Place a, Place b, Place c, Place d) const {
    const auto i = std::size_t(a);
    const auto j = std::size_t(b);
    const auto k = std::size_t(c);
    const auto l = std::size_t(d);
    // The subtraction is done before the result widens to 128 bits, so the limit on grid values is
    // needed here already, not just for the products.
    const __int128 first_m = m_narrow_m[j] - m_narrow_m[i];
    const __int128 first_s = m_narrow_s[j] - m_narrow_s[i];
    const __int128 second_m = m_narrow_m[l] - m_narrow_m[k];
    const __int128 second_s = m_narrow_s[l] - m_narrow_s[k];
    return sign_of(first_m * second_s - first_s * second_m);
}

std::optional<int> Sweep_Grid::filtered_cross(Place a, Place b, Place c, Place d) const {
    if (m_is_narrow) return std::nullopt;
    const auto i = std::size_t(a);
    const auto j = std::size_t(b);
    const auto k = std::size_t(c);
    const auto l = std::size_t(d);
    const double first = (m_double_m[j] - m_double_m[i]) * (m_double_s[l] - m_double_s[k]);
    const double second = (m_double_s[j] - m_double_s[i]) * (m_double_m[l] - m_double_m[k]);
    const double difference = first - second;
    // Each difference and product rounds once, the final difference once more.
    constexpr double relative_error = 4 * std::numeric_limits<double>::epsilon();
    // With both products near 2^60 the bound is about 2^-50 * 2^61 = 2048: a difference of 4096
    // settles the sign, one of 1024 does not. A difference of zero is never reported as a sign but
    // left to the exact path, so callers must handle an empty answer.
    const double bound = relative_error * (std::abs(first) + std::abs(second));
    if (difference > bound) return 1;
    if (difference < -bound) return -1;
    return std::nullopt;
}
