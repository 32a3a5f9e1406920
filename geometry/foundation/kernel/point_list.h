#pragma once

#include "geometry/foundation/kernel/matrix.h"

/// Points of one dimension in a singly linked chain, so that a curve's samples can be refined by
/// insertion. A node is a storage slot and stays valid until `clear`; node 0 is the head.
class NmPointList {
public:
    static constexpr int kNoNode = -1;

    /// Without a dimension, the list takes that of its first point.
    explicit NmPointList(int dimension = 0) : m_dimension(dimension) {}

    int dimension() const { return m_dimension; }
    int count() const { return static_cast<int>(m_links.size()); }
    int last() const { return m_last; }

    int current() const { return m_current; }
    void setCurrent(int node) { m_current = node; }
    void next() { m_current = m_links[m_current]; }
    /// Whether the cursor has just stepped past the node.
    bool isPast(int node) const { return m_current == m_links[node]; }

    /// Calls `visit(node)` for the nodes from one to another, both included. The cursor stays.
    template <class Visitor>
    void forEachNode(int from, int to, Visitor visit) const {
        for (int node = from; node != kNoNode; node = m_links[node]) {
            visit(node);
            if (node == to) return;
        }
    }
    int countBetween(int from, int to) const;
    /// Of an even number of nodes, the earlier of the middle two.
    int middle(int from, int to) const;

    void point(int node, NmVector& result) const { result.set(m_dimension, coordinates(node)); }
    void currentPoint(NmVector& result) const { point(m_current, result); }
    /// The two halves of a curve sample, which has `size` numbers of each.
    NmVector position(int node, int size) const { return NmVector(size, coordinates(node)); }
    NmVector tangent(int node, int size) const { return NmVector(size, coordinates(node) + size); }

    /// The cursor moves to the new node. Inserting without a cursor starts the list afresh.
    void append(const NmVector& point);
    void insertAfterCurrent(const NmVector& point);
    void translate(const NmVector& offset);
    /// The dimension becomes the matrix's row count.
    void transform(const NmMatrix& matrix);
    void clear();

private:
    const double* coordinates(int node) const {
        return m_points.data() + static_cast<std::size_t>(node) * m_dimension;
    }

    int m_dimension;
    KxGeList<int> m_links;
    KxGeList<double> m_points;
    int m_last = kNoNode;
    int m_current = kNoNode;
};
