#pragma once

#include "geometry/foundation/kernel/point_list.h"

/// A bounding volume of any dimension: an axis-aligned box, or the parallelepiped that any number
/// of edges span from a base point. Tests on boxes are exact and ignore the tolerance.
class NmBoundBlock {
public:
    NmBoundBlock() = default;
    NmBoundBlock(int dimension, const double* base, int edgeCount, const double* const* edges) {
        setParallelepiped(dimension, base, edgeCount, edges);
    }
    NmBoundBlock(const NmVector& base, const KxGeList<NmVector>& edges)
        : m_base(base), m_edges(edges) {}

    bool isBox() const { return m_upper.length() > 0; }
    int dimension() const { return m_base.length(); }
    /// Of a box, the lower corner.
    const NmVector& base() const { return m_base; }
    const NmVector& upper() const { return m_upper; }
    int dirCount() const { return static_cast<int>(m_edges.size()); }
    const KxGeList<NmVector>& dirs() const { return m_edges; }

    /// Drops the edges and keeps the upper corner.
    void setBase(int dimension, const double* point);
    void setBox(int dimension, const double* corner, const double* opposite);
    void setParallelepiped(int dimension, const double* base, int edgeCount,
                           const double* const* edges);
    void setParallelepiped(const NmVector& base, const KxGeList<NmVector>& edges) {
        *this = NmBoundBlock(base, edges);
    }

    void translateBy(const NmVector& offset);
    /// A box stays one only under a diagonal map.
    void transformBy(const NmMatrix& linearMap);
    /// A parallelepiped gains an edge for a point outside the span of its edges.
    void extendBy(const NmVector& point);

    bool contains(const NmVector& point, double tolerance) const;
    bool containsBaseOf(const NmBoundBlock& other, double tolerance) const {
        return contains(other.m_base, tolerance);
    }
    /// For the ray from the point along the first axis.
    bool isHitByRay(const NmVector& point, double tolerance) const;
    bool isDisjoint(const NmBoundBlock& other, double tolerance) const;

private:
    KxGeList<NmVector> spanningEdges() const;
    bool boxHoldsFromAxis(int firstAxis, const NmVector& point) const;
    bool edgeCoordinates(const NmVector& offset, NmVector& coordinates) const;

    NmVector m_base;
    NmVector m_upper;
    KxGeList<NmVector> m_edges;
};

/// The block, along their principal axes, around the curve samples from one node to another. A
/// sample is a position and a tangent, `step` is their spacing in parameter, and the block grows
/// by the fraction `margin` on every side. False, with the block untouched, when the samples are
/// too coarse or not finite.
bool nmBoundBlockOfPoints(const NmPointList& samples, int dimension, int first, int last,
                          double step, NmBoundBlock& block, double margin);
