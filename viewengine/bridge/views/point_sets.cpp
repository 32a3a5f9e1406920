// How a set of points lies in space, for measuring areas.

#include <cmath>
#include <span>

#include "geometry/curves/line.h"
#include "geometry/foundation/plane.h"
#include "viewengine/bridge/database_values.h"
#include "viewengine/include/bridge.h"

using namespace tarvos;

namespace {

// Finds three points that span a plane, tests whether the whole set lies in it, and turns the set
// until that plane is level. The indexes that isColinear writes when it answers 0 suit the other
// two functions, which build their plane from them; three points on one line would define none.
// The caller's array is turned in place, so the original positions are lost.
KxGePlane planeThrough(const Vec3* points, int i, int j, int k) {
    return {toPoint(points[i]), toPoint(points[j]), toPoint(points[k])};
}

/// The first point from the third on that lies off the line through two others, or -1.
int firstOffLine(std::span<const Vec3> points, const KxGePoint3d& first,
                 const KxGePoint3d& second) {
    // Coincident points give the line no direction.
    if (first.isEqualTo(second)) return -1;
    const KxGeLine3d line(first, second);
    for (size_t k = 2; k < points.size(); ++k) {
        const KxGePoint3d point = toPoint(points[k]);
        if (!point.isEqualTo(first) && !point.isEqualTo(second) && !line.isOn(point))
            return static_cast<int>(k);
    }
    return -1;
}

double snappedToZero(double value) {
    return std::abs(value) <= kNegligible ? 0 : value;
}

}  // namespace

// With fewer than three points the answer is 1, because the search for a third starts at index 2.
// The indexes are written only along with a 0.
int isColinear(const Vec3* points, int count, int* i, int* j, int* k) {
    for (int first = 0; first < count; ++first) {
        for (int second = 1; second < count; ++second) {
            const int third = firstOffLine(std::span(points, count), toPoint(points[first]),
                                           toPoint(points[second]));
            if (third < 0) continue;
            *i = first;
            *j = second;
            *k = third;
            return 0;
        }
    }
    return 1;
}

int isCoplanar(const Vec3* points, int count, int i, int j, int k) {
    const KxGePlane plane = planeThrough(points, i, j, k);
    for (int n = 0; n < count; ++n) {
        if (std::abs(plane.signedDistanceTo(toPoint(points[n]))) > kNegligible) return 0;
    }
    return 1;
}

int project3dPtsToPlane(Vec3* points, int count, int i, int j, int k) {
    // Taken before the loop, which overwrites the three points that define the plane.
    const Vec3 normal = toVec(planeThrough(points, i, j, k).normal());
    Mat4 rotation;
    mat4FromViewDir(&rotation, &normal);
    for (int n = 0; n < count; ++n) {
        const Vec3 turned = points[n] * rotation;
        points[n] = {snappedToZero(turned.x), snappedToZero(turned.y), snappedToZero(turned.z)};
    }
    return 1;
}
