/*
 * Keeps a bounding block as a base point and three edges, and fits, transforms, swells and
 * compares it. The flag m_isBox decides how that data is read: a box is handled through its two
 * opposite corners, any other block through its edges. Extending, containment and disjointness are
 * left to a kernel block, which nmBlock builds from the members; extend then reads the result back
 * through set. The set overloads replace the flag, the base and all three edges together, so
 * nothing of the former block remains.
 */
#include "geometry/foundation/bound_block_impl.h"

#include <algorithm>

#include "geometry/foundation/kernel/bound_block.h"
#include "geometry/foundation/kernel/conversions.h"
#include "geometry/foundation/point_sets.h"

namespace {

/// Widens a box by what one edge adds to each coordinate.
void sweepAlong(const KxGeVector3d& edge, KxGePoint3d& minimum, KxGePoint3d& maximum) {
    // Negative components lower the minimum and the others raise the maximum, so calling this once
    // per edge gives exact bounds. From base (0, 0, 0), edges (2, 1, 0) and (-1, 3, 0) give (-1,
    // 0, 0) and (2, 4, 0).
    for (unsigned axis = 0; axis < 3; ++axis)
        (edge[axis] < 0 ? minimum : maximum)[axis] += edge[axis];
}

// The bottom right element must not be near zero, because transformBy divides the edges by it.
bool isAffine(const KxGeMatrix3d& matrix) {
    const NmVector perspective{matrix(3, 0), matrix(3, 1), matrix(3, 2)};
    return std::abs(matrix(3, 3)) >= kNmTolerance && perspective.maxAbs() <= kNmTolerance;
}

// Only the off-diagonal elements count. A mirroring along an axis passes, but a quarter turn about
// Z does not, although it too maps axes onto axes.
bool keepsAxes(const KxGeMatrix3d& m) {
    return NmVector{m(0, 1), m(0, 2), m(1, 0), m(1, 2), m(2, 0), m(2, 1)}.maxAbs() <= kNmTolerance;
}

}  // namespace

KxGeImpBoundBlock3d& KxGeImpBoundBlock3d::operator=(const KxGeImpBoundBlock3d& other) {
    KxGeImpEntity3d::operator=(other);
    m_isBox = other.m_isBox;
    m_base = other.m_base;
    m_edges = other.m_edges;
    notifyModified();
    return *this;
}

// Compares the representation, not the region covered: the same block with its edges in another
// order is unequal. The type test must come first, as the cast relies on it.
bool KxGeImpBoundBlock3d::isEqualTo(const KxGeImpEntity3d& entity, const KxGeTol& tol) const {
    if (entity.type() != type()) return false;
    const auto& other = static_cast<const KxGeImpBoundBlock3d&>(entity);
    const auto sameEdge = [&](const KxGeVector3d& a, const KxGeVector3d& b) {
        return a.isEqualTo(b, tol);
    };
    return m_isBox == other.m_isBox && m_base.isEqualTo(other.m_base, tol) &&
           std::ranges::equal(m_edges, other.m_edges, sameEdge);
}

KxGeImpEntity3d& KxGeImpBoundBlock3d::transformBy(const KxGeMatrix3d& matrix) {
    if (!isAffine(matrix)) return *this;
    // A negative scale swaps the corners, and set sorts them again: 1 to 3 along X, mirrored,
    // becomes base -3 and extent 2.
    if (m_isBox && keepsAxes(matrix)) return set(matrix * m_base, matrix * farCorner());
    m_isBox = false;
    m_base.transformBy(matrix);
    // A vector takes no part in the homogeneous division, so it is done here. With 2 in the bottom
    // right element and an identity elsewhere, edge (4, 0, 0) becomes (2, 0, 0).
    for (KxGeVector3d& edge : m_edges) edge = matrix * edge / matrix(3, 3);
    notifyTransformed(matrix);
    return *this;
}

KxGeImpBoundBlock3d& KxGeImpBoundBlock3d::set(const KxGePoint3d& corner,
                                              const KxGePoint3d& opposite) {
    m_isBox = true;
    m_edges = {};
    for (unsigned axis = 0; axis < 3; ++axis) {
        // Both coordinates are read before the base is written, since swell passes m_base itself
        // as a corner.
        const double low = std::min(corner[axis], opposite[axis]);
        const double high = std::max(corner[axis], opposite[axis]);
        // The difference can round down. From -1 to 1e-20 it is exactly 1, and -1 + 1 gives 0,
        // short of the high value; the next double above 1 reaches past it.
        const double extent = high - low;
        m_base[axis] = low;
        // Rounding must not leave the far corner outside the box.
        m_edges[axis][axis] = low + extent < high ? std::nextafter(extent, INFINITY) : extent;
    }
    return *this;
}

KxGeImpBoundBlock3d& KxGeImpBoundBlock3d::set(const KxGePoint3d& base, const KxGeVector3d& edge0,
                                              const KxGeVector3d& edge1,
                                              const KxGeVector3d& edge2) {
    m_isBox = false;
    m_base = base;
    m_edges = {edge0, edge1, edge2};
    return *this;
}

KxGeImpBoundBlock3d& KxGeImpBoundBlock3d::set(const KxGePoint3dArray& points, double tol) {
    NmMatrix axes = KxGeUtil::momentMatrixOf(points);
    NmVector spreads;
    // When the eigenvectors can't be found, the block keeps its former value.
    if (!axes.symmetricEigen(spreads)) return *this;

    const KxGePoint3d centroid = KxGeUtil::centroidOf(points);
    set(centroid, {}, {}, {});
    int edgeCount = 0;
    for (int k = 0; k < 3; ++k) {
        const KxGeVector3d axis = nmToVector3d(axes.column(k));
        // Projections are measured from the centroid, so the range starts at 0 and always includes
        // it.
        double low = 0;
        double high = 0;
        for (const KxGePoint3d& point : points) {
            const double projection = axis.dotProduct(point - centroid);
            low = std::min(low, projection);
            high = std::max(high, projection);
        }
        // A flat direction uses up no slot and leaves the base level with the centroid, so the
        // edges found stay packed at the front and the rest are zero.
        if (high - low <= tol) continue;
        // The base starts at the centroid and moves to the low end of each axis kept. Projections
        // from -2 to 2 move it back by 2 and give an edge of length 4.
        m_base += axis * low;
        m_edges[edgeCount++] = axis * (high - low);
    }
    return *this;
}

KxGeImpBoundBlock3d& KxGeImpBoundBlock3d::set(const NmBoundBlock& block) {
    const KxGePoint3d base = nmToPoint3d(block.base());
    if (block.isBox()) return set(base, nmToPoint3d(block.upper()));
    // There are only three edge slots, so a block with more edges can't be copied edge by edge.
    if (block.dirCount() > std::min(block.dimension(), 3)) {
        KxGePoint3d minimum = base;
        KxGePoint3d maximum = base;
        for (const NmVector& edge : block.dirs()) sweepAlong(nmToVector3d(edge), minimum, maximum);
        return set(minimum, maximum);
    }
    set(base, {}, {}, {});
    // Fewer than three kernel edges leave the remaining slots at the zero just set.
    std::ranges::transform(block.dirs(), m_edges.begin(), nmToVector3d);
    return *this;
}

void KxGeImpBoundBlock3d::get(KxGePoint3d& base, KxGeVector3d& edge0, KxGeVector3d& edge1,
                              KxGeVector3d& edge2) const {
    base = m_base;
    edge0 = m_edges[0];
    edge1 = m_edges[1];
    edge2 = m_edges[2];
}

void KxGeImpBoundBlock3d::getMinMaxPoints(KxGePoint3d& minimum, KxGePoint3d& maximum) const {
    minimum = m_base;
    maximum = m_base;
    for (const KxGeVector3d& edge : m_edges) sweepAlong(edge, minimum, maximum);
}

KxGeImpBoundBlock3d& KxGeImpBoundBlock3d::setToBox(bool isBox) {
    m_isBox = isBox;
    return *this;
}

NmBoundBlock KxGeImpBoundBlock3d::nmBlock(int dimension) const {
    const NmVector base = nmVectorOf(m_base, dimension);
    if (m_isBox) {
        NmBoundBlock box;
        box.setBox(dimension, base.data(), nmVectorOf(farCorner()).data());
        return box;
    }
    // All three are looked at: swelling may have put a 2D block's thickness in any of them.
    KxGeList<NmVector> edges;
    // Zero edges are left out, also those that become zero when reduced to the dimension asked
    // for.
    for (int k = 2; k >= 0; --k) {
        const NmVector edge = nmVectorOf(m_edges[k], dimension);
        if (!nmToVector3d(edge).isZeroLength()) edges.push_back(edge);
    }
    return NmBoundBlock(base, edges);
}

// The grown block may come back as a box, if the kernel gives one or uses more edges than there
// are dimensions.
KxGeImpBoundBlock3d& KxGeImpBoundBlock3d::extend(const KxGePoint3d& point) {
    NmBoundBlock block = nmBlock(dimension());
    block.extendBy(nmVectorOf(point, dimension()));
    return set(block);
}

// A degenerate edge gets a direction perpendicular to the others.
void KxGeImpBoundBlock3d::getDirections(Edges& directions, std::array<double, 3>& lengths) const {
    const double tol = KxGeContext::gTol.equalPoint();
    for (int k = 0; k < 3; ++k) {
        lengths[k] = m_edges[k].length();
        if (lengths[k] >= tol) directions[k] = m_edges[k] / lengths[k];
    }
    int longest = 0;
    // Starting from opposite ends with strict comparisons keeps the two indices apart when lengths
    // tie: three equal lengths give longest 0 and shortest 2.
    int shortest = 2;
    for (int k = 0; k < 3; ++k) {
        if (lengths[k] > lengths[longest]) longest = k;
        if (lengths[k] < lengths[shortest]) shortest = k;
    }
    if (lengths[shortest] >= tol || longest == shortest) return;
    if (lengths[longest] < tol) {
        directions = {KxGeVector3d::kXAxis, KxGeVector3d::kYAxis, KxGeVector3d::kZAxis};
        return;
    }
    // The three indices add up to 3. For lengths (0, 5, 0) longest is 1, shortest is 2 and middle
    // is 0.
    const int middle = 3 - longest - shortest;
    // The middle direction must be filled in before the cross product uses it. The product is
    // normalized because the edges may be skew.
    if (lengths[middle] < tol) directions[middle] = directions[longest].perpVector();
    directions[shortest] = directions[longest].crossProduct(directions[middle]).normal();
}

KxGeImpBoundBlock3d& KxGeImpBoundBlock3d::swell(double distance) {
    if (m_isBox) {
        // The corners are sorted before the margin is applied, since setToBox can flag a block
        // whose base is not its minimum corner.
        const KxGeVector3d margin(distance, distance, distance);
        set(m_base, farCorner());
        return set(m_base - margin, farCorner() + margin);
    }
    Edges directions;
    std::array<double, 3> lengths;
    getDirections(directions, lengths);
    // The base moves back by the distance along each direction and each edge grows by twice that,
    // so the centre stays put. An edge from 0 to 4 swollen by 1 runs from -1 to 5.
    m_base -= (directions[0] + directions[1] + directions[2]) * distance;
    for (int k = 0; k < 3; ++k) m_edges[k] = directions[k] * (lengths[k] + 2 * distance);
    return *this;
}

bool KxGeImpBoundBlock3d::contains(const KxGePoint3d& point, double tol) const {
    return nmBlock(dimension()).contains(nmVectorOf(point), tol);
}

bool KxGeImpBoundBlock3d::isDisjoint(const KxGeImpBoundBlock3d& other, double tol) const {
    // A 2D and a 3D block are compared in two dimensions.
    const int shared = std::min(dimension(), other.dimension());
    return nmBlock(shared).isDisjoint(other.nmBlock(shared), tol);
}
