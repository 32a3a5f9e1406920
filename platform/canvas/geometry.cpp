#include "platform/canvas/geometry.h"

#include <cmath>

namespace canvas {
namespace {

int nearest(double value) {
    constexpr double kLimit = 1e9;
    if (std::isnan(value)) return 0;
    return static_cast<int>(std::floor(std::clamp(value, -kLimit, kLimit) + 0.5));
}

}  // namespace

Point nearestPoint(PointF p) {
    return {nearest(p.x), nearest(p.y)};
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
    const PointF origin = result.map(PointF{-dx, -dy});
    result.dx = origin.x;
    result.dy = origin.y;
    return result;
}

}  // namespace canvas
