/*
 * Cuts a segment to a rectangle by asking the canvas library for the part within, as two fractions
 * of its length, and turning each into a whole point; a segment wholly outside gives nullopt.
 */
#include "graphics/driver/gdi/segment_clip.h"

#include <cmath>

namespace {

// From -10 with a delta of 40, t = 0.25 gives 0. The clamp keeps rounding from stepping over a
// limit, and needs low <= high.
int coordinate_at(double t, double start, double delta, double low, double high) {
    return static_cast<int>(std::clamp(start + std::round(t * delta), low, high));
}

}  // namespace

std::optional<std::array<canvas::Point, 2>> clip_segment(canvas::PointF from, canvas::PointF to,
                                                         const VL_Int_Rectangle& limits) {
    // Both keep the same range: the limits call the smaller y `bottom`, and a canvas::Rect `top`.
    const canvas::Rect range{limits.left, limits.bottom, limits.right, limits.top};
    const std::optional<canvas::SegmentPart> part = canvas::partWithin(from, to, range);
    if (!part) return std::nullopt;

    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    const auto point_at = [&](double t) {
        return canvas::Point{coordinate_at(t, from.x, dx, limits.left, limits.right),
                             coordinate_at(t, from.y, dy, limits.bottom, limits.top)};
    };
    return std::array{point_at(part->entry), point_at(part->exit)};
}
