/*
 * Fits circles, normals, planes and extrusion axes to points and vectors, keeping no state between
 * calls. kxdbNormalizeVector() decides what is too short to have a direction, and the direction,
 * normal, axis and plane functions rest on it. The plane functions hand their cross product down
 * to kxdbPlaneFromNormal(). When a circle or plane function returns false, its outputs are
 * untouched.
 */
#include "database/core/legacy_math.h"

#include <algorithm>

namespace {

constexpr double kEqualCoordinate = 1e-6;
constexpr double kTinyLength = 1e-10;
// The square of kTinyLength, for comparing squared lengths without a root. The two must change
// together.
constexpr double kTinySquare = 1e-20;

bool isNearZAxis(const KxGeVector3d& normal) {
    constexpr double kLimit = 1.0 / 64;
    // z is not looked at, so -Z counts as near too.
    return std::abs(normal.x) < kLimit && std::abs(normal.y) < kLimit;
}

}  // namespace

bool kxdbCircleFrom3Points(KxGePoint2d& center, double& radius, const KxGePoint2d& first,
                           const KxGePoint2d& second, const KxGePoint2d& third) {
    constexpr double kLeastTangent = 1e-8;
    const KxGeVector2d u = second - first;
    const KxGeVector2d w = third - second;
    const double cross = kxdbCross2d(u, w);
    // The limit is on the tangent of the turn between the chords, so scale does not matter. Zero
    // is tested apart: if first equals second, both sides are 0 and the comparison alone would let
    // a division by zero through.
    if (cross == 0 || std::abs(cross) < kLeastTangent * std::abs(u.dotProduct(w))) return false;

    // The centre lies on the bisector of the first chord, this many chords to its left.
    const double along = (third - first).dotProduct(w) / (2 * cross);
    // For (0,0), (2,0), (2,2): cross is 4, along is 4 / 8 = 0.5, and the centre is (1,0) + (0,2) *
    // 0.5 = (1,1).
    center = first + u / 2 + u.perpVector() * along;
    radius = center.distanceTo(first);
    return true;
}

bool kxdbPointsEqual3d(const KxGePoint3d& a, const KxGePoint3d& b) {
    return std::abs(a.x - b.x) < kEqualCoordinate && std::abs(a.y - b.y) < kEqualCoordinate &&
           std::abs(a.z - b.z) < kEqualCoordinate;
}

bool kxdbPointsClose3d(const KxGePoint3d& a, const KxGePoint3d& b) {
    const double size = std::max(a.asVector().lengthSqrd(), b.asVector().lengthSqrd());
    // At 1e6 from the origin, points may differ by almost 1e-4. Next to the origin the limit
    // becomes absolute, which avoids dividing by zero.
    return (a - b).lengthSqrd() / (size >= kTinySquare ? size : 1) < kTinySquare;
}

bool kxdbInsideCube(const KxGeVector3d& vector, double tolerance) {
    return std::abs(vector.x) <= tolerance && std::abs(vector.y) <= tolerance &&
           std::abs(vector.z) <= tolerance;
}

bool kxdbNormalizeVector(KxGeVector3d& unit, const KxGeVector3d& vector) {
    // Negated so that a NaN length fails too.
    if (!(kxdbVector3dLengthSq(vector) > kTinySquare)) return false;
    unit = vector / kxdbVectorLength(vector);
    return true;
}

bool kxdbDirection(KxGeVector3d& unit, const KxGePoint3d& to, const KxGePoint3d& from) {
    return kxdbNormalizeVector(unit, to - from);
}

bool kxdbNormalFrom3Points(KxGeVector3d& normal, const KxGePoint3d& first,
                           const KxGePoint3d& second, const KxGePoint3d& third) {
    KxGeVector3d u;
    KxGeVector3d v;
    const bool spansPlane = kxdbDirection(u, second, first) && kxdbDirection(v, third, first) &&
                            u.crossProduct(v).length() > kTinyLength;
    normal = spansPlane ? u.crossProduct(v) : KxGeVector3d::kZAxis;
    return spansPlane;
}

KxGeVector3d kxdbArbitraryXAxis(const KxGeVector3d& normal) {
    const KxGeVector3d& auxiliary =
        isNearZAxis(normal) ? KxGeVector3d::kYAxis : KxGeVector3d::kZAxis;
    // Stays the result for a zero normal, for which the normalizer writes nothing.
    KxGeVector3d axis = KxGeVector3d::kXAxis;
    kxdbNormalizeVector(axis, auxiliary.crossProduct(normal));
    return axis;
}

bool kxdbExtrusionsMatch(const KxGeVector3d& a, const KxGeVector3d& b) {
    // Normals on either side of the 1/64 limit can be almost equal and still get quite different x
    // axes.
    return (a - b).lengthSqrd() < kTinySquare && isNearZAxis(a) == isNearZAxis(b);
}

bool kxdbPlaneFromNormal(KxDbLegacyPlane& plane, const KxGePoint3d& point,
                         const KxGeVector3d& normal) {
    // Stricter than the normalizer alone: (1e-10, 1e-10, 1e-10) is longer than 1e-10 but is
    // refused here.
    if (kxdbInsideCube(normal, kTinyLength)) return false;
    if (!kxdbNormalizeVector(plane.normal, normal)) return false;
    plane.offset = -point.asVector().dotProduct(plane.normal);
    return true;
}

bool kxdbPlaneFrom2Vectors(KxDbLegacyPlane& plane, const KxGePoint3d& point, const KxGeVector3d& u,
                           const KxGeVector3d& v) {
    return kxdbPlaneFromNormal(plane, point, u.crossProduct(v));
}

bool kxdbPlaneFrom3Points(KxDbLegacyPlane& plane, const KxGePoint3d& first,
                          const KxGePoint3d& second, const KxGePoint3d& third) {
    return kxdbPlaneFrom2Vectors(plane, first, second - first, third - second);
}

void kxdbRotationRows(KxDbAxes& axes, const KxGeVector3d& axis, double sine, double cosine) {
    const auto turned = [&](const KxGeVector3d& v) {
        // Rodrigues' formula. About Z with sine 1 and cosine 0, X turns into Y and Y into -X.
        return v * cosine + axis.crossProduct(v) * sine +
               axis * (axis.dotProduct(v) * (1 - cosine));
    };
    axes = {turned(KxGeVector3d::kXAxis), turned(KxGeVector3d::kYAxis)};
}
