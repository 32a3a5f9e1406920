/*
 * Gives searches along curves finite ranges, clamped values and a vector's factors along two axes.
 * The sampled search walks over pairs of neighbouring samples, interpolates a root wherever the
 * function changes sign, and lets KxGeNearest keep the one closest to the start.
 */
#include "geometry/curves/generic/search.h"

#include "geometry/foundation/kernel/matrix.h"

KxGeGrid::KxGeGrid(const KxGeInterval& interval, int pieces)
    : m_low(interval.lowerBound()), m_high(interval.upperBound()), m_pieces(pieces) {
    constexpr double kOpenReach = 1000;
    if (!interval.isBoundedBelow()) m_low = interval.element() - kOpenReach;
    if (!interval.isBoundedAbove()) m_high = interval.element() + kOpenReach;
}

NmVector kxgeBoundsOf(const KxGeInterval& interval) {
    NmVector bounds;
    if (interval.isBoundedBelow()) bounds.append(interval.lowerBound());
    if (interval.isBoundedAbove()) bounds.append(interval.upperBound());
    return bounds;
}

double kxgeClampedTo(const KxGeInterval& interval, double value) {
    if (interval.isBoundedBelow() && value < interval.lowerBound()) return interval.lowerBound();
    if (interval.isBoundedAbove() && value > interval.upperBound()) return interval.upperBound();
    return value;
}

KxGeInterval kxgeClosedAt(const KxGeInterval& interval, double reach) {
    return {interval.isBoundedBelow() ? interval.lowerBound() : -reach,
            interval.isBoundedAbove() ? interval.upperBound() : reach};
}

// Solves the normal equations of least squares: the matrix holds the axes' products with each
// other, and solve turns the right-hand side into the factors.
NmVector kxgeResolveAlong(const KxGeVector3d& vector, const KxGeVector3d& axis1,
                          const KxGeVector3d& axis2, double tolerance) {
    NmMatrix products(2);
    products.at(0, 0) = axis1.lengthSqrd();
    products.at(0, 1) = axis1.dotProduct(axis2);
    products.at(1, 0) = axis1.dotProduct(axis2);
    products.at(1, 1) = axis2.lengthSqrd();
    NmVector factors{vector.dotProduct(axis1), vector.dotProduct(axis2)};
    products.solve(factors, tolerance);
    return factors;
}

double kxgeNearestSampledRoot(const KxGeImpCurve3d& curve, double start,
                              const KxGeSampleFunction& function) {
    constexpr double kShareOfSize = 0.001;
    const KxGeGrid range(curve.interval(), 1);
    KxGePoint3d lowest;
    KxGePoint3d highest;
    curve.boundBlock(3, true).getMinMaxPoints(lowest, highest);
    KxGePoint3dArray points;
    KxGeDoubleArray params;
    KxGeVector3dArray tangents;
    curve.getSamplePoints(range.low(), range.high(), kShareOfSize * lowest.distanceTo(highest),
                          points, params, &tangents);

    KxGeNearest<double> best;
    // With one piece the step is the whole range, so a root in it beats this offer for a start
    // inside it.
    best.offer(start, range.step() + 1);
    for (int i = 1; i < points.length(); ++i) {
        const double before = function(points[i - 1], tangents[i - 1]);
        const double after = function(points[i], tangents[i]);
        if (!(before * after <= 0)) continue;
        // Values of 1 before and -3 after put the root 1 / 4 of the way along. A zero before is
        // taken apart, since two zeros would give 0 / 0.
        const double root =
            std::lerp(params[i - 1], params[i], before == 0 ? 0 : before / (before - after));
        const double distance = std::abs(root - start);
        const bool closed = points.first() == points.last();
        // Across the seam of a closed range from 0 to 10, a start at 1 and a root at 9 are 2
        // apart, not 8.
        best.offer(root, closed ? std::min(distance, range.step() - distance) : distance);
    }
    return best.value();
}
