#include "database/annotation/hatch/hatch_outlines.h"

#include <algorithm>
#include <cmath>

namespace {

/// Points closer than this to an outline lie on it, and decide nothing.
constexpr double kOnOutline = 1e-6;

struct Outline {
    const KxGePoint2dArray* points;
    KxGePoint2d min;
    KxGePoint2d max;
    double area;
};

/// The point after the i-th, round to the first after the last.
const KxGePoint2d& nextOf(const KxGePoint2dArray& points, int i) {
    return i + 1 < points.length() ? points[i + 1] : points[0];
}

double enclosedArea(const KxGePoint2dArray& points) {
    double twice = 0;
    for (int i = 0; i < points.length(); ++i) {
        const KxGePoint2d& a = points[i];
        const KxGePoint2d& b = nextOf(points, i);
        twice += a.x * b.y - a.y * b.x;
    }
    return std::abs(twice) / 2;
}

Outline outlineOf(const KxGePoint2dArray& points) {
    Outline outline{&points, points.first(), points.first(), enclosedArea(points)};
    for (const KxGePoint2d& point : points) {
        outline.min.set(std::min(outline.min.x, point.x), std::min(outline.min.y, point.y));
        outline.max.set(std::max(outline.max.x, point.x), std::max(outline.max.y, point.y));
    }
    return outline;
}

bool boxHolds(const Outline& outer, const Outline& inner) {
    return inner.min.x >= outer.min.x - kOnOutline && inner.min.y >= outer.min.y - kOnOutline &&
           inner.max.x <= outer.max.x + kOnOutline && inner.max.y <= outer.max.y + kOnOutline;
}

/// Squared, which orders distances as they are and needs no root.
double squaredDistanceToSide(const KxGePoint2d& point, const KxGePoint2d& a, const KxGePoint2d& b) {
    const KxGeVector2d side = b - a;
    const double squared = side.dotProduct(side);
    const double along =
        squared > 0 ? std::clamp((point - a).dotProduct(side) / squared, 0.0, 1.0) : 0;
    const KxGeVector2d away = point - (a + side * along);
    return away.dotProduct(away);
}

enum class Place { kInside, kOutside, kOnOutline };

/// By the crossings of a ray towards +x.
Place placeOf(const KxGePoint2d& point, const KxGePoint2dArray& outline) {
    bool isInside = false;
    for (int i = 0; i < outline.length(); ++i) {
        const KxGePoint2d& a = outline[i];
        const KxGePoint2d& b = nextOf(outline, i);
        // A point farther from the side's box than the tolerance is farther from the side.
        const bool isNearBox = point.x >= std::min(a.x, b.x) - kOnOutline &&
                               point.x <= std::max(a.x, b.x) + kOnOutline &&
                               point.y >= std::min(a.y, b.y) - kOnOutline &&
                               point.y <= std::max(a.y, b.y) + kOnOutline;
        if (isNearBox && squaredDistanceToSide(point, a, b) < kOnOutline * kOnOutline)
            return Place::kOnOutline;
        if ((a.y > point.y) == (b.y > point.y)) continue;
        const double crossing = a.x + (point.y - a.y) / (b.y - a.y) * (b.x - a.x);
        if (crossing > point.x) isInside = !isInside;
    }
    return isInside ? Place::kInside : Place::kOutside;
}

/// The first point of the inner outline that lies off the outer one decides.
bool holds(const Outline& outer, const Outline& inner) {
    if (!(inner.area < outer.area) || !boxHolds(outer, inner)) return false;
    for (const KxGePoint2d& point : *inner.points) {
        const Place place = placeOf(point, *outer.points);
        if (place != Place::kOnOutline) return place == Place::kInside;
    }
    return false;
}

}  // namespace

std::vector<int> kxdbHatchOutermostOutlines(const std::vector<KxGePoint2dArray>& outlines) {
    std::vector<Outline> shapes;
    shapes.reserve(outlines.size());
    for (const KxGePoint2dArray& points : outlines) shapes.push_back(outlineOf(points));

    // The largest outline around each one; a larger one still may hold that in turn.
    std::vector<int> largest(outlines.size());
    for (size_t inner = 0; inner < shapes.size(); ++inner) {
        largest[inner] = int(inner);
        for (size_t outer = 0; outer < shapes.size(); ++outer) {
            const bool isLarger = shapes[outer].area > shapes[largest[inner]].area;
            if (outer != inner && isLarger && holds(shapes[outer], shapes[inner]))
                largest[inner] = int(outer);
        }
    }
    // Each step goes to a larger area, so every chain ends.
    std::vector<int> roots(outlines.size());
    for (size_t i = 0; i < roots.size(); ++i) {
        int root = int(i);
        while (largest[root] != root) root = largest[root];
        roots[i] = root;
    }
    return roots;
}
