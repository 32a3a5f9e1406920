#pragma once

// The scan-line spans of an image's valid-data outlines over a rectangle: which pixels of a row
// lie inside the rings, by the even-odd rule, and inside a write's clipping polygon when it has
// one.

#include <cstdint>
#include <vector>

#include "raster/filters/read_context.h"

class LmPolygon;
class LmPolygonSet;

/// The pixel edge nearest a polygon coordinate: its whole part after adding one half, within 32
/// bits.
int32_t lmNearestPixel(double coordinate);

/// An edge table with one list per row of the rectangle and an active list of the edges that
/// cross the current row, each edge walked down from row to row with a whole x step and an error
/// term. A row's inside runs from one active edge's x to the next (pixels x0 <= x < x1), then
/// from the third to the fourth, and so on. With a clipping polygon too, a pixel is inside when it
/// lies inside the outlines (where there are any) and inside the polygon, each by the even-odd
/// rule.
class LmPolygonSpans {
public:
    LmPolygonSpans(const LmPolygonSet& outlines, const LmRect& rectangle);
    /// `clip` may be null. The polygon's points are rounded to the nearest pixel, and its edges
    /// fall on whole pixels of its columns per pixel.
    LmPolygonSpans(const LmPolygonSet& outlines, const LmPolygon* clip, const LmRect& rectangle);

    /// Stands at pixel `x` of row `y`. Rows are stepped downwards; a row above the current one
    /// walks the table again from the rectangle's first row. A row outside the rectangle has
    /// nothing inside.
    void moveTo(int32_t y, int32_t x);
    /// While outside: the pixels to the next edge, then inside. 0 while inside; -1 when no edge
    /// is left on the row (outside to its end).
    int32_t nextSkip() const;
    /// While inside: the pixels to the next edge, then outside. 0 while outside; -1 when no edge
    /// is left on the row.
    int32_t nextCopy() const;
    /// Moves along the row by `pixels`, passing the edges on the way.
    void advance(int32_t pixels);

private:
    struct Edge {
        int32_t lastRow;    ///< the last row it crosses (the row above its lower end point)
        int64_t x;          ///< where it crosses the current row
        int64_t step;       ///< the whole part of its x step per row, towards zero
        int64_t remainder;  ///< |x run| modulo the height, added to the error each row
        int64_t error;
        int64_t height;
        int32_t
            direction;  ///< +1 or -1: the way of the extra pixel when the error passes the height
        int32_t next;   ///< the next edge of its row's list, or -1
        int32_t shape;  ///< which shape's edge it is: the outlines or the clipping polygon
        /// Walked from its lower end: the error falls by the remainder each row, and the extra
        /// pixel comes when it drops below zero.
        bool fromBelow;
    };

    /// The edges of the outlines, and those of the clipping polygon.
    enum Shape : int32_t { kOutlines, kClip, kShapeCount };

    void addEdge(Shape shape, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                 bool fromBelow = false);
    /// Places the edge, from (x0, upper row) to (x1, lower row), at the row `rows` below its upper
    /// end: its x and its error term there.
    static void placeEdge(Edge& edge, int64_t rows, int32_t x0, int32_t x1, int64_t magnitude);
    static void stepEdge(Edge& edge);
    /// The column at which the edge crosses the current row.
    int64_t columnOf(const Edge& edge) const;
    /// From the position to the next active edge still ahead of it, which there must be.
    int32_t distanceToNextEdge() const;
    void addOutlines(const LmPolygonSet& outlines);
    void addClip(const LmPolygon& clip);
    void restart();
    void stepToNextRow();
    void passEdges();

    std::vector<Edge> m_edges;
    /// The edges as they stand at their first rows, for walking the table again.
    std::vector<Edge> m_startEdges;
    /// The first edge of each row of the rectangle, from its first row, or -1.
    std::vector<int32_t> m_rowLists;
    int32_t m_firstRow;
    int32_t m_rowCount;
    /// The current row from the rectangle's first, or -1 before the first.
    int32_t m_row = -1;
    /// The edges of the current row, by x.
    std::vector<int32_t> m_active;
    /// Along the row: the position, the next active edge still ahead of it, and each shape's
    /// parity. A shape that has no edges at all does not bound the pixels.
    int32_t m_position = 0;
    size_t m_cursor = 0;
    bool m_insideShape[kShapeCount] = {};
    bool m_bounds[kShapeCount] = {};
    int32_t m_columnsPerPixel[kShapeCount] = {1, 1};
    bool m_inside = false;
};
