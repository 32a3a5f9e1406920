/*
 * Finds normals, angles and heights for points and vectors in planes and on lines. The normal
 * functions build on each other: the planar test calls the first-normal function for successive
 * corners, and that one supplies a default and unit length around kxgiHasCorner.
 */
#include "database/vectorize/plane_geometry.h"

#include <algorithm>
#include <vector>

#include "database/core/legacy_math.h"
#include "geometry/foundation/matrix3d.h"

namespace {

// Serves as a relative tolerance for distances, but as a squared length in kxgiIsNonZeroVector,
// where vectors must be longer than 1e-5.
constexpr double kTiny = 1e-10;

}  // namespace

bool kxgiPlanarNormal(KxGiPoints points, KxGeVector3d& normal) {
    std::vector<KxGePoint3d> corners;
    // Drops repeated neighbours, which would leave a corner without a direction.
    std::unique_copy(points.begin(), points.end(), std::back_inserter(corners));
    if (!kxgiFirstPolygonNormal(corners, normal)) return false;

    for (KxGiPoints rest = corners; rest.size() >= 3; rest = rest.subspan(1)) {
        KxGeVector3d next;
        kxgiFirstPolygonNormal(rest, next);
        if (!next.isParallelTo(normal)) return false;
    }
    // Points on a line give the z axis, wherever the line runs.
    return std::ranges::all_of(corners, [&](const KxGePoint3d& corner) {
        const KxGeVector3d offset = corner - corners[0];
        return std::abs(offset.dotProduct(normal)) <= kTiny * std::max(1.0, offset.length());
    });
}

bool kxgiFirstPolygonNormal(KxGiPoints points, KxGeVector3d& normal) {
    // Stays as the answer when there are fewer than three points.
    normal = KxGeVector3d::kZAxis;
    const bool hasCorner = kxgiHasCorner(points, normal);
    normal.normalize();
    return hasCorner;
}

bool kxgiHasCorner(KxGiPoints points, KxGeVector3d& normal) {
    if (points.size() < 3) return false;
    kxdbNormalFrom3Points(normal, points[0], points[1], points[2]);
    return true;
}

bool kxgiIsNonZeroVector(const KxGeVector3d& vector) {
    return vector.lengthSqrd() > kTiny;
}

bool kxgiZOnLine(const KxGePoint3d& first, const KxGePoint3d& second, double x, double y,
                 double& z) {
    const KxGeVector3d span = second - first;
    const double run = std::max(std::abs(span.x), std::abs(span.y));
    const double size =
        std::max({std::abs(first.x), std::abs(first.y), std::abs(second.x), std::abs(second.y)});
    // The limit grows with the coordinates: near 1e6 the run must reach 1e-4. The zero test covers
    // lines at the origin, where the limit itself is zero.
    if (run == 0 || run < kTiny * size) return false;

    // Divides by the longer span. From (0,0,0) to (10,4,20), x = 5 gives part 0.5 and z = 10.
    const double part = std::abs(span.x) == run ? (x - first.x) / span.x : (y - first.y) / span.y;
    z = first.z + span.z * part;
    return true;
}

double kxgiAngleInPlane(const KxGeVector3d& vector, const KxGeVector3d& normal) {
    const KxGeVector3d inPlane = KxGeMatrix3d::worldToPlane(normal.normal()) * vector;
    return kxdbAngleFromCoords(0, 0, inPlane.x, inPlane.y);
}
