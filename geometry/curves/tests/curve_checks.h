/*
 * Builds the small curves that the curve tests start from, and measures a bounded curve by
 * sampling it. The samples are taken over the interval that the curve reports, so that interval
 * must be finite. The least value over them is an upper bound for what an exact search finds.
 */
#pragma once

#include <algorithm>
#include <memory>

#include "geometry/curves/curve_intersection.h"
#include "geometry/curves/elliptic_arc.h"
#include "geometry/curves/line.h"
#include "geometry/curves/line_segment.h"
#include "geometry/curves/point_on_curve.h"
#include "geometry/curves/ray.h"
#include "geometry/foundation/plane.h"
#include "geometry/foundation/tests/samples.h"

// What the tests of curves share.

using KxGe::kHalfPi;
using KxGe::kPi;
using KxGe::kTwoPi;

inline KxGeLineSeg3d segment(const KxGePoint3d& start, const KxGePoint3d& end) {
    return {start, end};
}

inline KxGeEllipArc3d ellipse(double a, double b, double start = 0, double end = kTwoPi) {
    return {KxGePoint3d::kOrigin, KxGeVector3d::kXAxis, KxGeVector3d::kYAxis, a, b, start, end};
}

inline KxGeEllipArc3d randomEllipticArc(RandomGeometry& random) {
    const KxGeVector3d major = random.vector();
    const double start = random.number(7);
    // The cross product sets the minor axis square to the major one. With a random part between -3
    // and 3 the sweep stays between 0.2 and 6.2, short of a full turn.
    KxGeEllipArc3d arc(random.point(2), major, major.crossProduct(random.vector()),
                       2 + random.number(1.5), 2 + random.number(1.5), start,
                       start + 3.2 + random.number(3));
    if (random.number() < 0) arc.reverseParam();
    return arc;
}

/// Evenly spaced points of a bounded curve, both ends included.
inline KxGePoint3dArray densePoints(const KxGeCurve3d& curve, int pieces = 500) {
    KxGeInterval range;
    curve.getInterval(range);
    KxGePoint3dArray points;
    for (int i = 0; i <= pieces; ++i)
        points.append(curve.evalPoint(range.lowerBound() + range.length() * i / pieces));
    return points;
}

/// The least value that the measure takes on the dense points.
template <class Measure>
double leastOver(const KxGeCurve3d& curve, Measure measure) {
    // A measure that gives NaN is passed over, since std::min then keeps its first argument.
    double least = INFINITY;
    for (const KxGePoint3d& point : densePoints(curve)) least = std::min(least, measure(point));
    return least;
}
