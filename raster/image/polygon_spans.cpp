/*
 * Walks the rows of a rectangle through a set of outlines, and a clip polygon if there is one, and
 * tells how many columns to skip or copy before the next edge. The constructor turns each side
 * into an edge filed under its first row. moveTo then brings the edges of a row into m_active in
 * order of column, and nextSkip, nextCopy and advance go along it. Going down continues from the
 * current row; going back up starts again from the saved edges.
 */
#include "raster/image/polygon_spans.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "raster/filters/polygon.h"

int32_t lmNearestPixel(double coordinate) {
    constexpr double kLeast = std::numeric_limits<int32_t>::min();
    constexpr double kMost = std::numeric_limits<int32_t>::max();
    // NaN would pass through clamp unchanged, and converting it to an integer is undefined, so it
    // is caught first.
    if (std::isnan(coordinate)) return 0;
    return static_cast<int32_t>(std::clamp(std::floor(coordinate + 0.5), kLeast, kMost));
}

LmPolygonSpans::LmPolygonSpans(const LmPolygonSet& outlines, const LmRect& rectangle)
    : LmPolygonSpans(outlines, nullptr, rectangle) {}

LmPolygonSpans::LmPolygonSpans(const LmPolygonSet& outlines, const LmPolygon* clip,
                               const LmRect& rectangle)
    : m_firstRow(rectangle.y0), m_rowCount(std::max(rectangle.height(), 0)) {
    m_rowLists.assign(static_cast<size_t>(m_rowCount), -1);
    // A shape that is absent bounds nothing: passEdges then treats every column as inside it.
    m_bounds[kOutlines] = !outlines.isEmpty();
    m_bounds[kClip] = clip != nullptr;
    // Set before any clip edge is added, because addEdge sorts by columnOf, which multiplies by
    // this.
    if (clip) m_columnsPerPixel[kClip] = clip->columnsPerPixel();
    addOutlines(outlines);
    if (clip) addClip(*clip);
    // Saved while each edge still stands at its first row, for restart.
    m_startEdges = m_edges;
}

void LmPolygonSpans::addOutlines(const LmPolygonSet& outlines) {
    for (int32_t ring = 0; ring < outlines.ringCount(); ++ring) {
        const LmPolygonPoint* points = outlines.ring(ring);
        const int32_t count = outlines.ringSize(ring);
        // No side is added from the last point back to the first, so a ring has to end on its
        // first point to be closed.
        for (int32_t index = 0; index + 1 < count; ++index) {
            addEdge(kOutlines, points[index].x, points[index].y, points[index + 1].x,
                    points[index + 1].y);
        }
    }
}

void LmPolygonSpans::addClip(const LmPolygon& clip) {
    const LmPolygonPointReal* points = clip.points();
    for (int32_t index = 0; index + 1 < clip.pointCount(); ++index) {
        addEdge(kClip, lmNearestPixel(points[index].x), lmNearestPixel(points[index].y),
                lmNearestPixel(points[index + 1].x), lmNearestPixel(points[index + 1].y),
                clip.walkedFromBelow());
    }
}

void LmPolygonSpans::addEdge(Shape shape, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                             bool fromBelow) {
    // A level edge crosses no row.
    if (y0 == y1) return;
    if (y0 > y1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    // The row of the lower end is left out: a side from y 2 to y 5 covers rows 2, 3 and 4, so
    // where one side ends and the next goes on down, the corner's row is counted once.
    const int32_t lastRow = y1 - 1;
    const int64_t lastRectangleRow = int64_t{m_firstRow} + m_rowCount - 1;
    if (lastRow < m_firstRow || y0 > lastRectangleRow) return;
    const int64_t run = int64_t{x1} - x0;
    const int64_t height = int64_t{y1} - y0;
    const int64_t magnitude = std::llabs(run);
    Edge edge{};
    edge.shape = shape;
    edge.fromBelow = fromBelow;
    edge.lastRow = lastRow;
    edge.height = height;
    edge.direction = run < 0 ? -1 : 1;
    edge.step = run / height;
    edge.remainder = magnitude % height;
    // An edge that starts above the rectangle is stepped down to its first row at once.
    const int64_t skipped = std::max<int64_t>(0, int64_t{m_firstRow} - y0);
    placeEdge(edge, skipped, x0, x1, magnitude);
    const int32_t firstRow = static_cast<int32_t>(std::max<int64_t>(y0, m_firstRow)) - m_firstRow;

    // The row's list is kept sorted by x.
    const auto index = static_cast<int32_t>(m_edges.size());
    int32_t* link = &m_rowLists[static_cast<size_t>(firstRow)];
    while (*link >= 0 && columnOf(m_edges[static_cast<size_t>(*link)]) < columnOf(edge)) {
        link = &m_edges[static_cast<size_t>(*link)].next;
    }
    edge.next = *link;
    *link = index;
    m_edges.push_back(edge);
}

// Sets x and error to what stepEdge would have reached after that many rows, so an edge cut off by
// the top of the rectangle goes on exactly.
void LmPolygonSpans::placeEdge(Edge& edge, int64_t rows, int32_t x0, int32_t x1,
                               int64_t magnitude) {
    // Rows and run each span up to 33 bits: their product needs more than 64.
    using Wide = __int128;
    if (!edge.fromBelow) {
        // From the upper end, the whole part of its run over the rows walked.
        const Wide moved = Wide{rows} * magnitude;
        edge.x = x0 + edge.direction * static_cast<int64_t>(moved / edge.height);
        edge.error = static_cast<int64_t>(moved % edge.height);
        return;
    }
    // From the lower end, which is walked first: its row is height - 1 rows below the upper end's.
    const Wide moved = Wide{edge.height - 1 - rows} * magnitude;
    edge.x = x1 - edge.direction * static_cast<int64_t>(moved / edge.height);
    edge.error = static_cast<int64_t>(moved % edge.height);
}

// Whole numbers only, so no rounding builds up. For x from 0 to 5 over 3 rows, step is 1 and
// remainder 2: an edge walked from above stands at 0, 1 and 3, one from below at 2, 4 and 5. The
// error stays between 0 and height - 1, so a row carries at most one extra column.
void LmPolygonSpans::stepEdge(Edge& edge) {
    edge.x += edge.step;
    if (!edge.fromBelow) {
        edge.error += edge.remainder;
        if (edge.error >= edge.height) {
            edge.error -= edge.height;
            edge.x += edge.direction;
        }
        return;
    }
    edge.error -= edge.remainder;
    if (edge.error < 0) {
        edge.error += edge.height;
        edge.x += edge.direction;
    }
}

void LmPolygonSpans::restart() {
    // Walking changed the edges' x and error terms; their lists stay as they were.
    m_edges = m_startEdges;
    m_active.clear();
    m_row = -1;
}

void LmPolygonSpans::moveTo(int32_t y, int32_t x) {
    const int64_t row = int64_t{y} - m_firstRow;
    m_position = x;
    m_cursor = 0;
    // passEdges flips these from the left end of the row, so they have to start as outside.
    std::fill(std::begin(m_insideShape), std::end(m_insideShape), false);
    m_inside = false;
    if (row < 0 || row >= m_rowCount) {
        // With no active edge and nothing inside, nextSkip answers -1 for a row outside the
        // rectangle.
        restart();
        return;
    }
    if (row < m_row) restart();
    while (m_row < row) stepToNextRow();
    passEdges();
}

void LmPolygonSpans::stepToNextRow() {
    if (m_row >= 0) {
        // Edges already active move on before others join, because the joining ones are already
        // placed for this row.
        for (const int32_t index : m_active) stepEdge(m_edges[static_cast<size_t>(index)]);
    }
    ++m_row;
    const int32_t y = m_firstRow + m_row;
    std::erase_if(m_active,
                  [&](int32_t index) { return m_edges[static_cast<size_t>(index)].lastRow < y; });
    for (int32_t index = m_rowLists[static_cast<size_t>(m_row)]; index >= 0;
         index = m_edges[static_cast<size_t>(index)].next) {
        m_active.push_back(index);
    }
    std::stable_sort(m_active.begin(), m_active.end(), [&](int32_t left, int32_t right) {
        return columnOf(m_edges[static_cast<size_t>(left)]) <
               columnOf(m_edges[static_cast<size_t>(right)]);
    });
}

void LmPolygonSpans::passEdges() {
    // Even-odd rule: each edge passed flips its own shape. An edge at the position itself counts
    // as passed, so edges at 10 and 20 put columns 10 to 19 inside.
    while (m_cursor < m_active.size() &&
           columnOf(m_edges[static_cast<size_t>(m_active[m_cursor])]) <= m_position) {
        const int32_t shape = m_edges[static_cast<size_t>(m_active[m_cursor])].shape;
        m_insideShape[shape] = !m_insideShape[shape];
        ++m_cursor;
    }
    m_inside = (m_insideShape[kOutlines] || !m_bounds[kOutlines]) &&
               (m_insideShape[kClip] || !m_bounds[kClip]);
}

// Zero means that the position is inside, -1 that the rest of the row is outside. The next edge
// may enter the outlines but not the clip, so one skip can be followed by another.
int32_t LmPolygonSpans::nextSkip() const {
    if (m_inside) return 0;
    if (m_cursor >= m_active.size()) return -1;
    return distanceToNextEdge();
}

int32_t LmPolygonSpans::nextCopy() const {
    if (!m_inside) return 0;
    if (m_cursor >= m_active.size()) return -1;
    return distanceToNextEdge();
}

int64_t LmPolygonSpans::columnOf(const Edge& edge) const {
    return int64_t{edge.x} * m_columnsPerPixel[edge.shape];
}

// Needs an edge at the cursor. The result is at least 1, since passEdges has gone by the edges at
// or left of the position.
int32_t LmPolygonSpans::distanceToNextEdge() const {
    const int64_t distance =
        columnOf(m_edges[static_cast<size_t>(m_active[m_cursor])]) - m_position;
    return static_cast<int32_t>(std::min<int64_t>(distance, std::numeric_limits<int32_t>::max()));
}

// The cursor only goes forward, so `pixels` must not be negative, and a -1 from nextSkip or
// nextCopy is not a distance to pass here.
void LmPolygonSpans::advance(int32_t pixels) {
    m_position += pixels;
    passEdges();
}
