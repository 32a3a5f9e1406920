/*
 * Rounds points to whole pixels, cuts segments to an area, and chains and inverts transforms.
 * Integer points go through doubles to be mapped, and come back through the one rounding that
 * keeps them in range.
 */
#include "platform/canvas/geometry.h"

#include <cmath>

namespace canvas {
namespace {

/// How far from the origin a nearest point may lie, in pixels.
constexpr int kNearestLimit = 1'000'000'000;

int nearest(double value) {
    constexpr double kLimit = kNearestLimit;
    // A NaN would pass through the clamp, and its cast to int is undefined. Halves round up: 2.5
    // gives 3 and -2.5 gives -2.
    if (std::isnan(value)) return 0;
    return static_cast<int>(std::floor(std::clamp(value, -kLimit, kLimit) + 0.5));
}

/// Narrows the part to where `start + t * delta` lies from `low` to `high`.
bool narrow(double start, double delta, double low, double high, SegmentPart& part) {
    if (delta == 0) return start >= low && start <= high;
    const double atLow = (low - start) / delta;
    const double atHigh = (high - start) / delta;
    // A negative delta meets `high` first, hence the min and max: start 10, delta -20 and range 0
    // to 5 give 0.25 to 0.5.
    part.entry = std::max(part.entry, std::min(atLow, atHigh));
    part.exit = std::min(part.exit, std::max(atLow, atHigh));
    return part.entry <= part.exit;
}

}  // namespace

std::optional<SegmentPart> partWithin(PointF from, PointF to, const Rect& area) {
    SegmentPart part;
    if (!narrow(from.x, to.x - from.x, area.left, area.right, part)) return std::nullopt;
    // Narrows further what x left, so both axes must overlap.
    if (!narrow(from.y, to.y - from.y, area.top, area.bottom, part)) return std::nullopt;
    return part;
}

Point nearestPoint(PointF p) {
    return {nearest(p.x), nearest(p.y)};
}

Point clampedPoint(Point p) {
    return {std::clamp(p.x, -kNearestLimit, kNearestLimit),
            std::clamp(p.y, -kNearestLimit, kNearestLimit)};
}

Point Transform::map(Point p) const {
    return nearestPoint(map(PointF{double(p.x), double(p.y)}));
}

Transform Transform::then(const Transform& next) const {
    const PointF origin = next.map(PointF{dx, dy});
    return {m11 * next.m11 + m12 * next.m21,
            m11 * next.m12 + m12 * next.m22,
            m21 * next.m11 + m22 * next.m21,
            m21 * next.m12 + m22 * next.m22,
            origin.x,
            origin.y};
}

Transform Transform::inverse() const {
    const double scale = determinant();
    if (scale == 0) return {};
    Transform result{m22 / scale, -m12 / scale, -m21 / scale, m11 / scale};
    // The offset is still 0 here, so only the matrix acts: scale 2 with dx 6 gives 0.5 with dx -3.
    const PointF origin = result.map(PointF{-dx, -dy});
    result.dx = origin.x;
    result.dy = origin.y;
    return result;
}

}  // namespace canvas
