/*
 * Builds bounding blocks and tests them against points, rays and each other. A block whose m_upper
 * is not empty is a box and is compared axis by axis; otherwise it is a base with edges, and tests
 * ask whether an offset is a suitable combination of those edges. A box is turned into edges when
 * a map is not diagonal or the other block is no box. nmBoundBlockOfPoints fits a block to curve
 * samples and writes it only after its checks have passed.
 */
#include "geometry/foundation/kernel/bound_block.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

bool isDiagonal(const NmMatrix& matrix) {
    if (matrix.rows() != matrix.cols()) return false;
    for (int i = 0; i < matrix.rows(); ++i) {
        for (int j = 0; j < matrix.cols(); ++j) {
            if (i != j && std::abs(matrix.value(i, j)) > kNmTolerance) return false;
        }
    }
    return true;
}

struct SampleRange {
    const NmPointList& samples;
    int dimension;
    int first;
    int last;

    template <class Visitor>
    void forEachPosition(Visitor visit) const {
        samples.forEachNode(first, last,
                            [&](int node) { visit(node, samples.position(node, dimension)); });
    }
};

struct Extent {
    double low;
    double high;
};

/// How far the curve can reach along the axis. Nothing when the samples leave that too uncertain.
std::optional<Extent> extentAlong(const NmVector& axis, const SampleRange& range,
                                  const NmVector& mean, double step) {
    constexpr double kSafetyFraction = 0.01;
    constexpr double kGreatestWidening = 1.0 / 8;

    Extent sampled{INFINITY, -INFINITY};
    int lowNode = range.first;
    int highNode = range.first;
    range.forEachPosition([&](int node, const NmVector& position) {
        const double projection = (position - mean).dot(axis);
        if (projection < sampled.low) lowNode = node;
        if (projection > sampled.high) highNode = node;
        sampled = {std::min(sampled.low, projection), std::max(sampled.high, projection)};
    });

    // Beside an inner extreme the curve may bulge past its samples.
    const auto overshoot = [&](int node) {
        // The range ends at these nodes, so there is no curve beyond them to allow for.
        if (node == range.first || node == range.last) return 0.0;
        return std::abs(2 * step * range.samples.tangent(node, range.dimension).dot(axis));
    };
    Extent extent{sampled.low - overshoot(lowNode), sampled.high + overshoot(highNode)};
    const double safety = kSafetyFraction * (extent.high - extent.low);
    extent = {extent.low - safety, extent.high + safety};

    const double widening = (sampled.low - extent.low) + (extent.high - sampled.high);
    // Samples from 0 to 10 with an overshoot of 0.5 at both ends reach from -0.61 to 10.61 with
    // the safety; the widening of 1.22 is within 10 / 8 = 1.25. An overshoot of 0.6 gives 1.424
    // and is refused. The tolerance lets a nearly flat extent through.
    if (widening <= (sampled.high - sampled.low) * kGreatestWidening + kNmTolerance) return extent;
    return std::nullopt;
}

}  // namespace

void NmBoundBlock::setBase(int dimension, const double* point) {
    m_base.set(dimension, point);
    m_edges.clear();
}

void NmBoundBlock::setBox(int dimension, const double* corner, const double* opposite) {
    setBase(dimension, corner);
    // This makes the block a box before extendBy looks, so the corners are sorted per axis and may
    // come in any order: (3, 0) and (1, 2) give base (1, 0) and upper (3, 2).
    m_upper = m_base;
    extendBy(NmVector(dimension, opposite));
}

void NmBoundBlock::setParallelepiped(int dimension, const double* base, int edgeCount,
                                     const double* const* edges) {
    setBase(dimension, base);
    m_upper.setLength(0);
    for (int k = 0; k < edgeCount; ++k) m_edges.emplace_back(dimension, edges[k]);
}

void NmBoundBlock::translateBy(const NmVector& offset) {
    m_base += offset;
    m_upper += offset;
}

KxGeList<NmVector> NmBoundBlock::spanningEdges() const {
    if (!isBox()) return m_edges;
    KxGeList<NmVector> edges(dimension(), NmVector(dimension()));
    for (int axis = 0; axis < dimension(); ++axis) edges[axis][axis] = m_upper[axis] - m_base[axis];
    return edges;
}

void NmBoundBlock::transformBy(const NmMatrix& linearMap) {
    if (isBox() && isDiagonal(linearMap)) {
        // Both products are formed before setBox overwrites the corners. A negative factor swaps
        // the ends of an axis, which setBox puts right again.
        setBox(dimension(), (linearMap * m_base).data(), (linearMap * m_upper).data());
        return;
    }
    if (isBox()) {
        setParallelepiped(m_base, spanningEdges());
        // A box that is flat along an axis yields a zero edge there, which spans nothing and would
        // make the equations in edgeCoordinates singular.
        std::erase_if(m_edges, [](const NmVector& edge) { return edge.maxAbs() <= kNmTolerance; });
    }
    m_base = linearMap * m_base;
    for (NmVector& edge : m_edges) edge = linearMap * edge;
}

// False when the offset is no combination of the edges.
bool NmBoundBlock::edgeCoordinates(const NmVector& offset, NmVector& coordinates) const {
    if (m_edges.empty()) return offset.maxAbs() <= kNmTolerance;
    NmMatrix edges(dimension(), dirCount());
    for (int k = 0; k < dirCount(); ++k) edges.setColumn(k, m_edges[k]);
    coordinates = offset;
    // The solve works on a copy, so `edges` still holds the columns for the remainder below. That
    // remainder exposes an offset outside the span: with edges along x and y, no coordinates can
    // account for the z part of (2, 3, 1).
    if (!NmMatrix(edges).solveNormal(coordinates, kNmTolerance)) return false;
    // Edges that span the space leave only rounding over.
    return dirCount() >= dimension() || (offset - edges * coordinates).maxAbs() <= kNmTolerance;
}

void NmBoundBlock::extendBy(const NmVector& point) {
    if (isBox()) {
        for (int axis = 0; axis < dimension(); ++axis) {
            m_base[axis] = std::min(m_base[axis], point[axis]);
            m_upper[axis] = std::max(m_upper[axis], point[axis]);
        }
        return;
    }
    const NmVector offset = NmVector(dimension(), point.data()) - m_base;
    NmVector coordinates;
    if (!edgeCoordinates(offset, coordinates)) {
        m_edges.push_back(offset);
        return;
    }
    for (int k = 0; k < dirCount(); ++k) {
        if (coordinates[k] < 0) {
            // The base must move before its edge is scaled, as the shift is measured in the old
            // edge. A coordinate of -0.5 moves the base back by half an edge and makes the edge
            // 1.5 times as long, so its far end stays put.
            m_base += nmScaleVector(coordinates[k], m_edges[k]);
            m_edges[k] *= 1 - coordinates[k];
        } else if (coordinates[k] > 1) {
            m_edges[k] *= coordinates[k];
        }
    }
}

bool NmBoundBlock::boxHoldsFromAxis(int firstAxis, const NmVector& point) const {
    for (int axis = firstAxis; axis < dimension(); ++axis) {
        // Written as a negated test so that a NaN coordinate counts as outside.
        if (!(m_base[axis] <= point[axis] && point[axis] <= m_upper[axis])) return false;
    }
    return true;
}

bool NmBoundBlock::contains(const NmVector& point, double tolerance) const {
    if (isBox()) return boxHoldsFromAxis(0, point);
    const NmVector offset = nmNegated(m_base) + point;
    if (m_edges.empty()) return offset.maxAbs() <= tolerance;
    return nmIsNonNegativeCombination(m_edges, offset, dirCount(), tolerance);
}

bool NmBoundBlock::isHitByRay(const NmVector& point, double tolerance) const {
    if (isBox()) return point[0] <= m_upper[0] && boxHoldsFromAxis(1, point);
    KxGeList<NmVector> columns = m_edges;
    // A hit means point + t * x = base + a sum of edge parts, with t not negative. Moving t to the
    // other side gives this reversed column, which comes after the edges and is left out of the
    // count passed below.
    NmVector& backAlongRay = columns.emplace_back(dimension());
    backAlongRay[0] = -1;
    return nmIsNonNegativeCombination(columns, nmNegated(m_base) + point, dirCount(), tolerance);
}

bool NmBoundBlock::isDisjoint(const NmBoundBlock& other, double tolerance) const {
    if (isBox() && other.isBox()) {
        for (int axis = 0; axis < dimension(); ++axis) {
            if (m_upper[axis] < other.m_base[axis] || m_base[axis] > other.m_upper[axis])
                return true;
        }
        return false;
    }
    if (isBox()) return NmBoundBlock(m_base, spanningEdges()).isDisjoint(other, tolerance);
    if (other.isBox())
        return isDisjoint(NmBoundBlock(other.m_base, other.spanningEdges()), tolerance);
    if (m_edges.empty()) return !other.containsBaseOf(*this, tolerance);

    // They share a point when the other's base lies in this block widened by its reversed edges.
    NmBoundBlock widened = *this;
    // A common point has base + a = other base + b, where a and b are sums of edge parts, so the
    // difference of the bases is a - b. In one dimension, [0, 2] and a block from 3 with edge -2
    // give a reach of 0 to 4, which holds 3.
    for (const NmVector& edge : other.m_edges) widened.m_edges.push_back(nmNegated(edge));
    return !widened.containsBaseOf(other, tolerance);
}

bool nmBoundBlockOfPoints(const NmPointList& samples, int dimension, int first, int last,
                          double step, NmBoundBlock& block, double margin) {
    const SampleRange range{samples, dimension, first, last};
    NmVector mean(dimension);
    range.forEachPosition([&](int, const NmVector& position) { mean += position; });
    mean /= samples.countBetween(first, last);
    // A NaN or infinity in any sample carries through the sum, so testing the mean covers all of
    // them.
    if (!std::ranges::all_of(mean, [](double value) { return std::isfinite(value); })) return false;

    NmMatrix axes(dimension);
    range.forEachPosition(
        [&](int, const NmVector& position) { axes.addOuterProduct(position - mean); });
    NmVector spreads;
    if (!axes.symmetricEigen(spreads)) return false;

    NmVector base = mean;
    KxGeList<NmVector> edges;
    for (int k = 0; k < dimension; ++k) {
        // Without spread there is no edge along this axis, and the base keeps the coordinate of
        // the mean.
        if (spreads[k] <= 0) continue;
        const NmVector axis = axes.column(k);
        const std::optional<Extent> extent = extentAlong(axis, range, mean, step);
        if (!extent) return false;
        const double length = extent->high - extent->low;
        // Extents are measured from the mean, where the base starts. A low end of -5, a length of
        // 10 and a margin of 0.1 put the base at -6 and make the edge 12 long.
        base += nmScaleVector(extent->low - margin * length, axis);
        edges.push_back(nmScaleVector(length * (1 + 2 * margin), axis));
    }
    block.setParallelepiped(base, edges);
    return true;
}
