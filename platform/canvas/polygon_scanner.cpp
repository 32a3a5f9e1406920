#include "platform/canvas/polygon_scanner.h"

#include <algorithm>
#include <cmath>

namespace canvas {
namespace {

int firstPixelFrom(double coordinate, int lowest, int highest) {
    return int(std::ceil(std::clamp<double>(coordinate, lowest, highest)));
}

constexpr int kColumnShift = 32;
constexpr std::uint64_t kIndexMask = 0xffff'ffffu;
constexpr std::uint32_t kColumnOffset = 0x8000'0000u;

std::uint64_t crossingAt(int column, std::uint32_t index) {
    const std::uint64_t place = std::uint32_t(column) ^ kColumnOffset;
    return place << kColumnShift | index;
}

int columnOf(std::uint64_t crossing) {
    return int(std::uint32_t(crossing >> kColumnShift) ^ kColumnOffset);
}

std::uint32_t edgeOf(std::uint64_t crossing) {
    return std::uint32_t(crossing & kIndexMask);
}

}  // namespace

void PolygonScanner::addEdge(PointF from, PointF to) {
    if (!std::isfinite(from.x + from.y + to.x + to.y)) return;
    if (from.y == to.y) return;
    const bool isDownward = from.y < to.y;
    const PointF top = isDownward ? from : to;
    const PointF bottom = isDownward ? to : from;
    const int direction = isDownward ? 1 : -1;
    m_edges.push_back(
        {top.x, top.y, bottom.y, bottom.x - top.x, bottom.y - top.y, 0, 0, direction});
}

/// Finds the rows of the clip that each edge crosses: those at or below its top and above its
/// bottom. An edge that crosses none, as most of a fine curve's do, is left out.
void PolygonScanner::placeEdges(const Rect& clip) {
    std::size_t kept = 0;
    for (Edge& edge : m_edges) {
        edge.firstRow = firstPixelFrom(edge.topY, clip.top, clip.bottom);
        edge.endRow = firstPixelFrom(edge.bottomY, clip.top, clip.bottom);
        if (edge.firstRow < edge.endRow) m_edges[kept++] = edge;
    }
    m_edges.resize(kept);
}

/// Orders the edges by their first row, counting how many start at each row of their span.
void PolygonScanner::orderByFirstRow() {
    const auto [lowest, highest] = std::ranges::minmax_element(m_edges, {}, &Edge::firstRow);
    const int firstRow = lowest->firstRow;
    m_rowCounts.assign(std::size_t(highest->firstRow - firstRow) + 2, 0);
    for (const Edge& edge : m_edges) ++m_rowCounts[std::size_t(edge.firstRow - firstRow) + 1];
    for (std::size_t row = 1; row < m_rowCounts.size(); ++row) {
        m_rowCounts[row] += m_rowCounts[row - 1];
    }
    m_byFirstRow.resize(m_edges.size());
    for (std::uint32_t index = 0; index < m_edges.size(); ++index) {
        const std::size_t row = std::size_t(m_edges[index].firstRow - firstRow);
        m_byFirstRow[m_rowCounts[row]++] = index;
    }
}

void PolygonScanner::scan(const Rect& clip, FillRule rule, const SpanSink& sink) {
    if (!clip.isEmpty()) placeEdges(clip);
    if (!m_edges.empty() && !clip.isEmpty()) {
        orderByFirstRow();
        auto waiting = m_byFirstRow.begin();
        int y = m_edges[*waiting].firstRow;
        while (waiting != m_byFirstRow.end() || !m_active.empty()) {
            if (m_active.empty()) y = m_edges[*waiting].firstRow;
            while (waiting != m_byFirstRow.end() && m_edges[*waiting].firstRow == y) {
                m_active.push_back(*waiting++);
            }
            scanRow(y, clip, rule, sink);
            ++y;
        }
    }
    m_edges.clear();
    m_active.clear();
}

/// Gives the row's runs, and lets go of the edges that end at it.
void PolygonScanner::scanRow(int y, const Rect& clip, FillRule rule, const SpanSink& sink) {
    findCrossings(y, clip);
    keepCrossingEdges(y);
    int winding = 0;
    for (std::size_t i = 0; i + 1 < m_crossings.size(); ++i) {
        winding += m_edges[edgeOf(m_crossings[i])].direction;
        const bool isInside = rule == FillRule::Winding ? winding != 0 : winding % 2 != 0;
        const int left = columnOf(m_crossings[i]);
        const int right = columnOf(m_crossings[i + 1]);
        if (isInside && left < right) sink(y, left, right);
    }
}

/// Sorts the crossings by their column as they are found: the active edges come in the order of
/// the row before, so that each moves by few places, if any.
void PolygonScanner::findCrossings(int y, const Rect& clip) {
    m_crossings.resize(m_active.size());
    for (std::size_t found = 0; found < m_active.size(); ++found) {
        const std::uint32_t index = m_active[found];
        const Edge& edge = m_edges[index];
        const double x = edge.topX + (y - edge.topY) * edge.width / edge.height;
        const Crossing crossing = crossingAt(firstPixelFrom(x, clip.left, clip.right), index);
        std::size_t at = found;
        for (; at > 0 && m_crossings[at - 1] > crossing; --at)
            m_crossings[at] = m_crossings[at - 1];
        m_crossings[at] = crossing;
    }
}

/// Keeps, in the order of their columns, the edges that also cross the next row.
void PolygonScanner::keepCrossingEdges(int y) {
    std::size_t kept = 0;
    for (const Crossing crossing : m_crossings) {
        const std::uint32_t index = edgeOf(crossing);
        if (y + 1 < m_edges[index].endRow) m_active[kept++] = index;
    }
    m_active.resize(kept);
}

}  // namespace canvas
