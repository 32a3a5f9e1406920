/*
 * Narrows the edge's parameter range, which starts as 0 to 1, by one window side after another. A
 * side that excludes `from` can raise the entry, one that excludes `to` can lower the exit, and
 * one that excludes both ends the search at once. What remains is the visible part, unless the
 * exit then comes before the entry.
 */
#include "graphics/pipeline/clipping/edge_crossing.h"

namespace {

struct Side {
    VL_Clip_Code code;
    double VL_Point_D::*axis;
    double position;
    double outwards;

    // A point exactly on the side is not excluded, so an edge along the border stays visible.
    bool excludes(const VL_Point_D& point) const { return outwards * (point.*axis - position) > 0; }
};

}  // namespace

std::optional<std::array<VL_Edge_Crossing, 2>> VD_Cross_Window(const VL_Float_Rectangle& window,
                                                               const VL_Point_D& from,
                                                               const VL_Point_D& to) {
    // One NaN or infinity among the four makes the sum non-finite, so one test covers them all.
    if (!std::isfinite(from.x + from.y + to.x + to.y)) return std::nullopt;
    if (window.xmin > window.xmax || window.ymin > window.ymax) return std::nullopt;

    // The sides along y come last, and so win a tie. Only an exact one: an allowance in the
    // fraction would grow with the edge, and move an edge from far away by many pixels.
    const Side sides[] = {{VL_Clip_Bits::left, &VL_Point_D::x, window.xmin, -1},
                          {VL_Clip_Bits::right, &VL_Point_D::x, window.xmax, 1},
                          {VL_Clip_Bits::below, &VL_Point_D::y, window.ymin, -1},
                          {VL_Clip_Bits::above, &VL_Point_D::y, window.ymax, 1}};
    VL_Edge_Crossing entry{0, 0, from};
    VL_Edge_Crossing exit{1, 0, to};
    for (const Side& side : sides) {
        const bool enters = side.excludes(from);
        const bool leaves = side.excludes(to);
        if (enters && leaves) return std::nullopt;
        if (!enters && !leaves) continue;

        // Just one end is excluded here, so the ends differ along this axis and the divisor is not
        // zero. From x = -10 to 30 with xmin at 0, t is 10 / 40 = 0.25.
        const double t = (side.position - from.*side.axis) / (to.*side.axis - from.*side.axis);
        VL_Point_D point = from + (to - from) * t;
        point.x = std::clamp<double>(point.x, window.xmin, window.xmax);
        point.y = std::clamp<double>(point.y, window.ymin, window.ymax);
        // The crossing lies on the side exactly, free of the rounding in t.
        point.*side.axis = side.position;
        if (enters && t >= entry.t) entry = {t, side.code, point};
        if (leaves && t <= exit.t) exit = {t, side.code, point};
    }
    // Equal fractions pass, so an edge that only touches a corner can still give two crossings at
    // one point.
    if (exit.t < entry.t) return std::nullopt;
    return std::array{entry, exit};
}
