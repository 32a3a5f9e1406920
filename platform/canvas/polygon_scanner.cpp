#include "platform/canvas/polygon_scanner.h"

#include <algorithm>
#include <cmath>

namespace canvas {
namespace {

int firstPixelFrom(double coordinate, int lowest, int highest) {
    return int(std::ceil(std::clamp<double>(coordinate, lowest, highest)));
}

/// The most crossings that are found and kept at once: a figure that crosses more is scanned in
/// bands of rows, each of at most this many unless one row alone has more.
constexpr std::size_t kMostCrossingsABand = std::size_t(1) << 20;

/// Beyond this many crossings in a row, they are sorted by a sort that takes fewer steps for many.
constexpr std::ptrdiff_t kMostCrossingsSortedByInsertion = 16;

/// A figure of at most this many edges, as a small polygon's, has its crossings found row by row
/// where they are given, without the rows' counts and lists that many edges need.
constexpr std::size_t kMostEdgesOfAFewEdgeScan = 8;

constexpr std::uint32_t kColumnOffset = 0x8000'0000u;
constexpr std::uint64_t kDownwardBit = 1;

std::uint64_t crossingAt(int column, int direction) {
    const std::uint64_t place = std::uint32_t(column) ^ kColumnOffset;
    return place << 1 | (direction > 0 ? kDownwardBit : 0);
}

int columnOf(std::uint64_t crossing) {
    return int(std::uint32_t(crossing >> 1) ^ kColumnOffset);
}

int directionOf(std::uint64_t crossing) {
    return (crossing & kDownwardBit) != 0 ? 1 : -1;
}

/// Sorts the few crossings of a row: they come in the order of their edges in the figures.
void sortRow(std::uint64_t* first, std::uint64_t* end) {
    if (end - first > kMostCrossingsSortedByInsertion) {
        std::sort(first, end);
        return;
    }
    for (std::uint64_t* next = first + 1; next < end; ++next) {
        const std::uint64_t crossing = *next;
        std::uint64_t* at = next;
        for (; at > first && *(at - 1) > crossing; --at) *at = *(at - 1);
        *at = crossing;
    }
}

}  // namespace

void PolygonScanner::addEdge(PointF from, PointF to) {
    if (!std::isfinite(from.x + from.y + to.x + to.y)) return;
    // A level edge crosses no row: it is left out when the rows are found.
    const bool isDownward = from.y < to.y;
    const PointF top = isDownward ? from : to;
    const PointF bottom = isDownward ? to : from;
    const int direction = isDownward ? 1 : -1;
    m_edges.push_back(
        {top.x, top.y, bottom.y, bottom.x - top.x, bottom.y - top.y, 0, 0, direction});
}

/// Finds the rows of the clip that each edge crosses: those at or below its top and above its
/// bottom. An edge that crosses none, as most of a fine curve's do, is left out: each edge is
/// written to its place and counted as kept only if it crosses one.
void PolygonScanner::placeEdges(const Rect& clip) {
    std::size_t kept = 0;
    for (std::size_t at = 0; at < m_edges.size(); ++at) {
        Edge edge = m_edges[at];
        edge.firstRow = firstPixelFrom(edge.topY, clip.top, clip.bottom);
        edge.endRow = firstPixelFrom(edge.bottomY, clip.top, clip.bottom);
        m_edges[kept] = edge;
        kept += edge.firstRow < edge.endRow ? 1 : 0;
    }
    m_edges.resize(kept);
}

/// Counts the edges that cross each row: one more at each edge's first row and one fewer after
/// its last, summed down the rows.
void PolygonScanner::countCrossings() {
    const auto lowest = std::ranges::min_element(m_edges, {}, &Edge::firstRow);
    const auto highest = std::ranges::max_element(m_edges, {}, &Edge::endRow);
    m_firstRow = lowest->firstRow;
    m_endRow = highest->endRow;
    m_rowCrossings.assign(std::size_t(m_endRow - m_firstRow) + 1, 0);
    for (const Edge& edge : m_edges) {
        ++m_rowCrossings[std::size_t(edge.firstRow - m_firstRow)];
        --m_rowCrossings[std::size_t(edge.endRow - m_firstRow)];
    }
    for (std::size_t row = 1; row < m_rowCrossings.size(); ++row) {
        m_rowCrossings[row] += m_rowCrossings[row - 1];
    }
}

void PolygonScanner::scan(const Rect& clip, FillRule rule, const SpanSink& sink) {
    if (!clip.isEmpty()) placeEdges(clip);
    if (!m_edges.empty() && !clip.isEmpty() && m_edges.size() <= kMostEdgesOfAFewEdgeScan) {
        scanFewEdges(clip, rule, sink);
    } else if (!m_edges.empty() && !clip.isEmpty()) {
        countCrossings();
        int bandTop = m_firstRow;
        while (bandTop < m_endRow) {
            int bandEnd = bandTop;
            std::size_t crossings = 0;
            while (bandEnd < m_endRow) {
                const auto more = std::size_t(m_rowCrossings[std::size_t(bandEnd - m_firstRow)]);
                if (bandEnd > bandTop && crossings + more > kMostCrossingsABand) break;
                crossings += more;
                ++bandEnd;
            }
            scanBand(bandTop, bandEnd, clip, rule, sink);
            bandTop = bandEnd;
        }
    }
    m_edges.clear();
}

/// Gives the runs that the banded scan gives, row by row: each row's crossings are those of the
/// edges that cross it, found in the order of the edges and sorted as a band's rows are.
void PolygonScanner::scanFewEdges(const Rect& clip, FillRule rule, const SpanSink& sink) {
    int firstRow = m_edges.front().firstRow;
    int endRow = m_edges.front().endRow;
    for (const Edge& edge : m_edges) {
        firstRow = std::min(firstRow, edge.firstRow);
        endRow = std::max(endRow, edge.endRow);
    }
    Crossing crossings[kMostEdgesOfAFewEdgeScan];
    for (int y = firstRow; y < endRow; ++y) {
        std::size_t count = 0;
        for (const Edge& edge : m_edges) {
            if (y < edge.firstRow || y >= edge.endRow) continue;
            const double x = edge.topX + (y - edge.topY) * edge.width / edge.height;
            const int column = firstPixelFrom(x, clip.left, clip.right);
            crossings[count++] = crossingAt(column, edge.direction);
        }
        sortRow(crossings, crossings + count);
        giveSpans(y, crossings, crossings + count, rule, sink);
    }
}

/// Gives the runs of the rows from `firstRow` up to but without `endRow`.
void PolygonScanner::scanBand(int firstRow, int endRow, const Rect& clip, FillRule rule,
                              const SpanSink& sink) {
    findCrossings(firstRow, endRow, clip);
    std::size_t rowStart = 0;
    for (int y = firstRow; y < endRow; ++y) {
        const std::size_t rowEnd = m_rowEnds[std::size_t(y - firstRow)];
        Crossing* first = m_crossings.data() + rowStart;
        Crossing* end = m_crossings.data() + rowEnd;
        sortRow(first, end);
        giveSpans(y, first, end, rule, sink);
        rowStart = rowEnd;
    }
}

/// Finds where each edge crosses each row of the band, and files the crossings row by row.
/// After it, each row's crossings end where `m_rowEnds` says and begin where the row before's
/// end.
void PolygonScanner::findCrossings(int firstRow, int endRow, const Rect& clip) {
    m_rowEnds.resize(std::size_t(endRow - firstRow));
    std::size_t rowStart = 0;
    for (int y = firstRow; y < endRow; ++y) {
        m_rowEnds[std::size_t(y - firstRow)] = rowStart;
        rowStart += std::size_t(m_rowCrossings[std::size_t(y - m_firstRow)]);
    }
    m_crossings.resize(rowStart);
    for (const Edge& edge : m_edges) {
        const int top = std::max(edge.firstRow, firstRow);
        const int bottom = std::min(edge.endRow, endRow);
        for (int y = top; y < bottom; ++y) {
            const double x = edge.topX + (y - edge.topY) * edge.width / edge.height;
            const int column = firstPixelFrom(x, clip.left, clip.right);
            m_crossings[m_rowEnds[std::size_t(y - firstRow)]++] =
                crossingAt(column, edge.direction);
        }
    }
}

/// Gives the row's runs: those between two crossings where the edges crossed so far put the
/// pixels inside by the rule. Each is written, and counted only if it holds a pixel inside.
void PolygonScanner::giveSpans(int y, const Crossing* first, const Crossing* end, FillRule rule,
                               const SpanSink& sink) {
    if (end - first < 2) return;
    // Room for a run between each two crossings, made once for the most that a row has had.
    const auto most = std::size_t(end - first - 1);
    if (m_spans.size() < most) m_spans.resize(most);
    std::size_t count = 0;
    int winding = 0;
    for (const Crossing* crossing = first; crossing + 1 < end; ++crossing) {
        winding += directionOf(*crossing);
        const bool isInside = rule == FillRule::Winding ? winding != 0 : winding % 2 != 0;
        const int left = columnOf(*crossing);
        const int right = columnOf(*(crossing + 1));
        m_spans[count] = {left, right};
        count += isInside && left < right ? 1 : 0;
    }
    if (count > 0) sink(y, std::span<const Span>(m_spans.data(), count));
}

}  // namespace canvas
