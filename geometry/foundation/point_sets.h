#pragma once

#include "geometry/foundation/array.h"

class KxGeLine3d;
class NmMatrix;

/// Operations on sets of points, and two switches of the library.
struct KxGeUtil {
    /// The origin for an empty set.
    static KxGePoint2d centroidOf(const KxGePoint2dArray& points);
    static KxGePoint3d centroidOf(const KxGePoint3dArray& points);
    /// The sums of the products of the coordinates, taken from the centroid.
    static void getMomentsOfInertiaOf(const KxGePoint2dArray& points, double moments[2][2]);
    static void getMomentsOfInertiaOf(const KxGePoint3dArray& points, double moments[3][3]);
    static NmMatrix momentMatrixOf(const KxGePoint3dArray& points);

    /// Whether the points lie in a band twice the tolerance wide. Only then is the line set, to
    /// the middle of the band.
    static bool getLineDefinedBy(const KxGePoint2dArray& points, KxGeLine2d& line, double tol);
    /// Whether every point is within the tolerance of the principal line or plane through the
    /// centroid. That is set either way, unless the set is empty or not finite.
    static bool getLineDefinedBy(const KxGePoint3dArray& points, KxGeLine3d& line, double tol);
    static bool getPlaneDefinedBy(const KxGePoint3dArray& points, KxGePlane& plane, double tol);

    /// While this is set, offsets stay untrimmed and curves keep their sample data.
    static int exactOffset;
    /// Polled by long iterations, which stop when it answers non-zero.
    static int (*gBreakFunc)();
};
