#include "graphics/driver/gdi/segment_clip.h"

#include <cmath>

namespace {

/// Narrows [entry, exit] to the parameters at which `start + t * delta` is from `low` to `high`.
bool narrow(double start, double delta, double low, double high, double& entry, double& exit) {
    if (delta == 0) return start >= low && start <= high;
    const double at_low = (low - start) / delta;
    const double at_high = (high - start) / delta;
    entry = std::max(entry, std::min(at_low, at_high));
    exit = std::min(exit, std::max(at_low, at_high));
    return entry <= exit;
}

int coordinate_at(double t, double start, double delta, double low, double high) {
    return static_cast<int>(std::clamp(start + std::round(t * delta), low, high));
}

}  // namespace

std::optional<std::array<canvas::Point, 2>> clip_segment(canvas::PointF from, canvas::PointF to,
                                                         const VL_Int_Rectangle& limits) {
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    double entry = 0;
    double exit = 1;
    if (!narrow(from.x, dx, limits.left, limits.right, entry, exit)) return std::nullopt;
    if (!narrow(from.y, dy, limits.bottom, limits.top, entry, exit)) return std::nullopt;

    const auto point_at = [&](double t) {
        return canvas::Point{coordinate_at(t, from.x, dx, limits.left, limits.right),
                             coordinate_at(t, from.y, dy, limits.bottom, limits.top)};
    };
    return std::array{point_at(entry), point_at(exit)};
}
