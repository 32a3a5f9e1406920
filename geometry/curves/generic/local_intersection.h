#pragma once

#include "geometry/foundation/interval.h"
#include "geometry/foundation/kernel/vector.h"

class KxGeImpPointOnCurve3d;

/// Two stretches of curve, evaluated through the points on them. In two dimensions z is ignored.
struct KxGeStretchPair {
    KxGeImpPointOnCurve3d& first;
    KxGeImpPointOnCurve3d& second;
    KxGeInterval range1;
    KxGeInterval range2;
    int dimension = 3;
};

// Each of these moves the two parameters in `params`, within the ranges, and tells whether the
// curves meet there to within `eps`.

/// Newton's method: of order 1 for equal points, of order 2 for parallel tangents as well.
bool kxgeLocalIntersect(const KxGeStretchPair& pair, int order, NmVector& params, double eps);
bool kxgeRefineIntersection(const KxGeStretchPair& pair, NmVector& params, double eps);
/// For curves that may touch, where order 1 alone leaves the place uncertain.
bool kxgeRefineTangentIntersection(const KxGeStretchPair& pair, NmVector& params, double eps);
/// Finds a local minimum of the distance.
bool kxgeMinimizeCurveGap(const KxGeStretchPair& pair, NmVector& params, double eps);
