/*
 * Reduces sets of points to a centroid and a scatter matrix, and fits lines and planes to them.
 * The eigenvectors of the scatter give the directions of most and least spread: a line follows the
 * widest, a plane takes the narrowest as its normal. Each fit then measures the points against the
 * tolerance. Planar sets are lifted with to3d, so both dimensions share one centroid and one
 * scatter routine.
 */
#include "geometry/foundation/point_sets.h"

#include <algorithm>

#include "geometry/curves/line.h"
#include "geometry/foundation/kernel/conversions.h"
#include "geometry/foundation/kernel/matrix.h"
#include "geometry/foundation/plane.h"
#include "geometry/foundation/xy_plane.h"

using KxGe::to2d;
using KxGe::to3d;

namespace {

// Sums the outer products of the offsets from the centroid. For (0, 0) and (2, 0) the centroid is
// (1, 0), the offsets are (-1, 0) and (1, 0), and the only non-zero entry is 2, at row 0, column
// 0.
NmMatrix scatterOf(const KxGePoint3dArray& points, int dimension) {
    const KxGePoint3d centroid = KxGeUtil::centroidOf(points);
    NmMatrix scatter(dimension);
    for (const KxGePoint3d& point : points)
        scatter.addOuterProduct(nmVectorOf(point - centroid, dimension));
    return scatter;
}

// The caller's array must have kDimension rows, because only its column count is part of the
// parameter's type.
template <int kDimension>
void copyScatter(const KxGePoint3dArray& points, double moments[][kDimension]) {
    const NmMatrix scatter = scatterOf(points, kDimension);
    for (int row = 0; row < kDimension; ++row) std::ranges::copy(scatter.row(row), moments[row]);
}

/// The directions in which a set of points spreads most and least.
class PrincipalAxes {
public:
    PrincipalAxes(const KxGePoint3dArray& points, int dimension)
        : m_axes(scatterOf(points, dimension)) {
        // The decomposition works in place: m_axes enters as the scatter and is then read as one
        // eigenvector per column, with the matching eigenvalues in m_spreads. Check found() before
        // asking for an axis or a spread.
        m_found = !points.isEmpty() && m_axes.symmetricEigen(m_spreads);
    }

    bool found() const { return m_found; }
    double spread(int index) const { return m_spreads[index]; }
    KxGeVector3d axis(std::ptrdiff_t index) const {
        return nmToVector3d(m_axes.column(static_cast<int>(index)));
    }
    KxGeVector3d widest() const {
        return axis(std::ranges::max_element(m_spreads) - m_spreads.begin());
    }
    KxGeVector3d narrowest() const {
        return axis(std::ranges::min_element(m_spreads) - m_spreads.begin());
    }

private:
    NmMatrix m_axes;
    NmVector m_spreads;
    bool m_found;
};

}  // namespace

// Both switches are initialized at compile time, so static initializers elsewhere can already read
// them. The default callback answers 0, which lets iterations run on.
constinit int KxGeUtil::exactOffset = 0;
constinit decltype(KxGeUtil::gBreakFunc) KxGeUtil::gBreakFunc = [] { return 0; };

KxGePoint2d KxGeUtil::centroidOf(const KxGePoint2dArray& points) {
    return to2d(centroidOf(to3d(points)));
}

KxGePoint3d KxGeUtil::centroidOf(const KxGePoint3dArray& points) {
    KxGePoint3d centroid;
    if (points.isEmpty()) return centroid;
    for (unsigned axis = 0; axis < 3; ++axis) {
        // Sums in long double, which loses less to rounding on platforms where it is wider than
        // double.
        long double sum = 0;
        for (const KxGePoint3d& point : points) sum += point[axis];
        centroid[axis] = static_cast<double>(sum / points.length());
    }
    return centroid;
}

void KxGeUtil::getMomentsOfInertiaOf(const KxGePoint2dArray& points, double moments[2][2]) {
    copyScatter<2>(to3d(points), moments);
}

void KxGeUtil::getMomentsOfInertiaOf(const KxGePoint3dArray& points, double moments[3][3]) {
    copyScatter<3>(points, moments);
}

NmMatrix KxGeUtil::momentMatrixOf(const KxGePoint3dArray& points) {
    return scatterOf(points, 3);
}

bool KxGeUtil::getLineDefinedBy(const KxGePoint2dArray& points, KxGeLine2d& line, double tol) {
    const PrincipalAxes axes(to3d(points), 2);
    if (!axes.found()) return false;
    const KxGePoint2d centroid = centroidOf(points);
    const KxGeVector2d direction = to2d(axes.axis(axes.spread(0) > axes.spread(1) ? 0 : 1));
    const KxGeVector2d across = direction.perpVector();

    // Starting from 0 is sound because offsets from the centroid sum to zero, so their range takes
    // in 0 anyway.
    double lowest = 0;
    double highest = 0;
    for (const KxGePoint2d& point : points) {
        const double distance = (point - centroid).dotProduct(across);
        lowest = std::min(lowest, distance);
        highest = std::max(highest, distance);
    }
    if (highest - lowest > 2 * tol) return false;
    // The centroid need not be mid-band. For (0, 0), (10, 0) and (5, 3) it is (5, 1), and the line
    // runs along x. The points reach 1 to one side and 2 to the other, so the band is 3 wide,
    // needs a tolerance of 1.5, and has its middle at y = 1.5.
    line.set(centroid + across * ((lowest + highest) / 2), direction);
    return true;
}

bool KxGeUtil::getLineDefinedBy(const KxGePoint3dArray& points, KxGeLine3d& line, double tol) {
    const PrincipalAxes axes(points, 3);
    if (!axes.found()) return false;
    const KxGePoint3d centroid = centroidOf(points);
    const KxGeVector3d direction = axes.widest();
    line.set(centroid, direction);
    return std::ranges::all_of(points, [&](const KxGePoint3d& point) {
        return (point - centroid).orthoProject(direction).length() <= tol;
    });
}

bool KxGeUtil::getPlaneDefinedBy(const KxGePoint3dArray& points, KxGePlane& plane, double tol) {
    const PrincipalAxes axes(points, 3);
    if (!axes.found()) return false;
    // The plane must be set before the test, which measures the points against it. Collinear
    // points pass too, since a plane through their line fits them.
    plane.set(centroidOf(points), axes.narrowest());
    return std::ranges::all_of(points, [&](const KxGePoint3d& point) {
        return std::abs(plane.signedDistanceTo(point)) <= tol;
    });
}
