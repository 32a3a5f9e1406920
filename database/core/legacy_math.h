#pragma once

// The legacy engine's own arithmetic. Results come first. A function that can fail answers whether
// it succeeded.

#include <cmath>

#include "database/core/angles.h"
#include "geometry/foundation/point2d.h"
#include "geometry/foundation/point3d.h"

/// Whether two reals agree in their first ten digits.
inline bool kxdbRealsNearlyEqual(double first, double second) {
    constexpr double kSumPerDifference = 2e10;
    return first == second || std::abs((first + second) / (first - second)) > kSumPerDifference;
}

/// Within (-pi, pi]; 0 for the zero vector.
inline double kxdbAtan2(double dy, double dx) {
    // Adding zero turns a negative zero into a positive one.
    return std::atan2(dy + 0.0, dx + 0.0);
}

/// The direction from the first place to the second, within [0, 2 pi).
inline double kxdbAngleFromCoords(double x1, double y1, double x2, double y2) {
    return kxdbNormalizeAngle(kxdbAtan2(y2 - y1, x2 - x1));
}

// These take points of two or three coordinates, and look at x and y only.

template <class Point>
double kxdbAngle2d(const Point& from, const Point& to) {
    return kxdbAngleFromCoords(from.x, from.y, to.x, to.y);
}

template <class Point>
double kxdbDistance2dSquared(const Point& a, const Point& b) {
    return KxGeVector2d(a.x - b.x, a.y - b.y).lengthSqrd();
}

template <class Point>
double kxdbDistance2d(const Point& a, const Point& b) {
    return std::sqrt(kxdbDistance2dSquared(a, b));
}

/// The same as kxdbDistance2dSquared.
template <class Point>
double kxdbDistance2dSq(const Point& a, const Point& b) {
    return kxdbDistance2dSquared(a, b);
}

/// The z of the cross product of two vectors of the XY plane.
inline double kxdbCross2d(const KxGeVector2d& u, const KxGeVector2d& w) {
    return u.x * w.y - u.y * w.x;
}

template <class Point>
KxGePoint3d kxdbPolarPoint2d(const Point& base, double angle, double distance) {
    return {base.x + distance * std::cos(angle), base.y + distance * std::sin(angle), 0};
}

bool kxdbCircleFrom3Points(KxGePoint2d& center, double& radius, const KxGePoint2d& first,
                           const KxGePoint2d& second, const KxGePoint2d& third);

/// Within 1e-6 in every coordinate.
bool kxdbPointsEqual3d(const KxGePoint3d& a, const KxGePoint3d& b);
/// Within 1e-10 of their distance from the origin.
bool kxdbPointsClose3d(const KxGePoint3d& a, const KxGePoint3d& b);
bool kxdbInsideCube(const KxGeVector3d& vector, double tolerance);

inline double kxdbVectorLength(const KxGeVector3d& vector) {
    return vector.length();
}

inline double kxdbVector3dLengthSq(const KxGeVector3d& vector) {
    return vector.lengthSqrd();
}

inline double kxdbDotProduct(const KxGeVector3d& a, const KxGeVector3d& b) {
    return a.dotProduct(b);
}

/// The result may be either of the vectors multiplied.
inline void kxdbCrossProduct(KxGeVector3d& product, const KxGeVector3d& a, const KxGeVector3d& b) {
    product = a.crossProduct(b);
}

/// Unlike the other functions here, these two give their result last.
inline void kxdbScaleVector3d(const KxGeVector3d& vector, double scale, KxGeVector3d& scaled) {
    scaled = vector * scale;
}

/// The vector must not be the zero vector.
inline void kxdbUnitizeVector(KxGeVector3d& vector) {
    vector *= 1 / std::sqrt(kxdbVector3dLengthSq(vector));
}

/// Writes nothing for a vector that is not longer than 1e-10.
bool kxdbNormalizeVector(KxGeVector3d& unit, const KxGeVector3d& vector);
bool kxdbDirection(KxGeVector3d& unit, const KxGePoint3d& to, const KxGePoint3d& from);

/// The normal's length is the sine of the angle at the first point. It is the z axis when the
/// points lie on a line.
bool kxdbNormalFrom3Points(KxGeVector3d& normal, const KxGePoint3d& first,
                           const KxGePoint3d& second, const KxGePoint3d& third);

/// The x axis of the entity coordinate system of an extrusion direction.
KxGeVector3d kxdbArbitraryXAxis(const KxGeVector3d& normal);
/// Whether two extrusion directions give the same entity coordinate system.
bool kxdbExtrusionsMatch(const KxGeVector3d& a, const KxGeVector3d& b);

/// The points p with normal . p + offset = 0.
struct KxDbLegacyPlane {
    KxGeVector3d normal{0, 0, 1};
    double offset = 0;
};

bool kxdbPlaneFromNormal(KxDbLegacyPlane& plane, const KxGePoint3d& point,
                         const KxGeVector3d& normal);
bool kxdbPlaneFrom2Vectors(KxDbLegacyPlane& plane, const KxGePoint3d& point, const KxGeVector3d& u,
                           const KxGeVector3d& v);
bool kxdbPlaneFrom3Points(KxDbLegacyPlane& plane, const KxGePoint3d& first,
                          const KxGePoint3d& second, const KxGePoint3d& third);

struct KxDbAxes {
    KxGeVector3d x;
    KxGeVector3d y;
};

/// The world's x and y axes, turned about a unit axis by the angle of that sine and cosine.
void kxdbRotationRows(KxDbAxes& axes, const KxGeVector3d& axis, double sine, double cosine);

/// The bulge of the arc of that radius between two points, whose centre lies on the side of the
/// third. A radius that is too small gives a half circle.
inline double kxdbBulgeFromRadius(const KxGePoint2d& start, const KxGePoint2d& end, double radius,
                                  const KxGePoint2d& side, bool positive) {
    constexpr double kRounding = 0x1p-49;
    const double halfChordSqrd = kxdbDistance2dSq(start, end) / 4;
    if (halfChordSqrd == 0) return 0;

    const double sign = positive ? 1 : -1;
    const double apothemSqrd = radius * radius - halfChordSqrd;
    if (radius * kRounding > apothemSqrd) return sign;

    const double ofLargeArc = (radius + std::sqrt(apothemSqrd)) / std::sqrt(halfChordSqrd);
    if (ofLargeArc == 0) return 0;
    const bool isSmall = sign * kxdbCross2d(end - start, side - start) > 0;
    return isSmall ? sign / ofLargeArc : sign * ofLargeArc;
}
