// Where two contour segments cross: decided from the exact sides of their ends, and the point
// worked out once, as an exact fraction of grid values, when they do. The point that the
// callbacks receive is that fraction rounded to floats, with the dropped coordinate taken along
// the first segment.

#include <cmath>

#include "graphics/core/math/sweep/sweep_context.h"
#include "graphics/core/math/sweep/sweep_grid.h"

namespace {

Exact_Integer cross(const Exact_Integer& am, const Exact_Integer& as, const Exact_Integer& bm,
                    const Exact_Integer& bs) {
    return am * bs - as * bm;
}

}  // namespace

bool Sweep_Grid::cross_inside(const Grid_Segment& a, const Grid_Segment& b) const {
    if (side(a, b.lower) * side(a, b.upper) >= 0) return false;
    return side(b, a.lower) * side(b, a.upper) < 0;
}

std::optional<Place> Sweep_Grid::crossing(const Grid_Segment& a, const Grid_Segment& b,
                                          Place after) {
    if (!cross_inside(a, b)) return std::nullopt;
    const Fraction_Point a_lower = fraction_point(a.lower);
    const Fraction_Point a_upper = fraction_point(a.upper);
    const Fraction_Point b_lower = fraction_point(b.lower);
    const Fraction_Point b_upper = fraction_point(b.upper);
    const Exact_Integer am = a_upper.m - a_lower.m;
    const Exact_Integer as = a_upper.s - a_lower.s;
    const Exact_Integer bm = b_upper.m - b_lower.m;
    const Exact_Integer bs = b_upper.s - b_lower.s;
    // The crossing lies at along / length of the way along a.
    Exact_Integer length = cross(am, as, bm, bs);
    Exact_Integer along = cross(b_lower.m - a_lower.m, b_lower.s - a_lower.s, bm, bs);
    if (length.sign() < 0) {
        length = -length;
        along = -along;
    }
    Fraction_Point place{a_lower.m * length + am * along, a_lower.s * length + as * along, length};
    if (compare(place, fraction_point(after)) <= 0) return std::nullopt;
    const VL_Point point = rounded_point(place, a, along, length);
    m_crossings.push_back({std::move(place), point});
    return m_point_count + int(m_crossings.size()) - 1;
}

VL_Point Sweep_Grid::rounded_point(const Fraction_Point& place, const Grid_Segment& segment,
                                   const Exact_Integer& along, const Exact_Integer& length) const {
    // The dropped coordinate follows the segment in 3D; the other two are the crossing's own.
    const VL_Point_D from = m_points[std::size_t(segment.lower)].as<double>();
    const VL_Point_D to = m_points[std::size_t(segment.upper)].as<double>();
    const double t = Exact_Integer::ratio(along, length);
    const VL_Point_D on_segment = from + (to - from) * t;
    VL_Point point{float(on_segment.x), float(on_segment.y), float(on_segment.z)};
    const double m = std::ldexp(Exact_Integer::ratio(place.m, place.w), m_step_exponent);
    const double s = std::ldexp(Exact_Integer::ratio(place.s, place.w), m_step_exponent);
    VD_Set_Coordinate(point, m_minor_axis, float(m));
    VD_Set_Coordinate(point, m_sweep_axis, float(s));
    return point;
}
