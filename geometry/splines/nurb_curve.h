#pragma once

#include "geometry/curves/curve.h"
#include "geometry/splines/knot_vector.h"

/// A B-spline in space, rational if it has weights.
class KxGeNurbCurve3d : public KxGeCurve3d {
public:
    using KxGeCurve3d::KxGeCurve3d;

    KxGeNurbCurve3d(int degree, const KxGeKnotVector& knots,
                    const KxGeArray<KxGePoint3d>& controlPoints, bool isPeriodic = false);
    KxGeNurbCurve3d(int degree, const KxGeKnotVector& knots,
                    const KxGeArray<KxGePoint3d>& controlPoints, const KxGeDoubleArray& weights,
                    bool isPeriodic = false);
};
