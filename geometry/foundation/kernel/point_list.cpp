/*
 * Stores coordinates in slots that are only added at the end, while a separate array of links
 * gives the order along the chain, so an insertion in the middle moves no other point. Appending
 * is an insertion with the cursor first set to the tail.
 */
#include "geometry/foundation/kernel/point_list.h"

int NmPointList::countBetween(int from, int to) const {
    int nodes = 0;
    forEachNode(from, to, [&](int) { ++nodes; });
    return nodes;
}

int NmPointList::middle(int from, int to) const {
    int node = from;
    // Four nodes give (4 - 1) / 2 = 1 step, which ends on the second.
    for (int steps = (countBetween(from, to) - 1) / 2; steps > 0; --steps) node = m_links[node];
    return node;
}

void NmPointList::append(const NmVector& point) {
    m_current = m_last;
    insertAfterCurrent(point);
}

void NmPointList::insertAfterCurrent(const NmVector& point) {
    if (m_current == kNoNode) clear();
    if (m_dimension == 0) m_dimension = point.length();
    // A shorter point is padded with zeros and a longer one is cut, so that every slot has the
    // same size.
    for (int i = 0; i < m_dimension; ++i) m_points.push_back(i < point.length() ? point[i] : 0);

    // Read before the new link is pushed, so the count is the index of the new slot.
    const int node = count();
    m_links.push_back(kNoNode);
    if (m_current != kNoNode) {
        m_links[node] = m_links[m_current];
        m_links[m_current] = node;
    }
    if (m_current == m_last) m_last = node;
    m_current = node;
}

void NmPointList::translate(const NmVector& offset) {
    for (std::size_t i = 0; i < m_points.size(); ++i)
        m_points[i] += offset[static_cast<int>(i % m_dimension)];
}

void NmPointList::transform(const NmMatrix& matrix) {
    KxGeList<double> images;
    for (int node = 0; node < count(); ++node) {
        const NmVector image = matrix * position(node, m_dimension);
        images.insert(images.end(), image.begin(), image.end());
    }
    // Replaced only after the loop, which still reads the old coordinates with the old dimension.
    m_points.swap(images);
    m_dimension = matrix.rows();
}

void NmPointList::clear() {
    m_links.clear();
    m_points.clear();
    m_last = kNoNode;
    m_current = kNoNode;
}
