#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/canvas/draw_state.h"

namespace canvas {

/// Turns closed figures into runs of pixels. A pixel is in a figure if its own point is, counting
/// the top and left edges in and the other two out: figures that share an edge share no pixel.
class PolygonScanner {
public:
    /// Gets a row, and the columns from `left` up to but without `right`.
    using SpanSink = std::function<void(int y, int left, int right)>;

    /// Adds one figure of points that have an `x` and a `y`.
    template <class Points>
    void addFigure(const Points& points) {
        for (std::size_t i = 0; i < points.size(); ++i) {
            const auto& next = i + 1 < points.size() ? points[i + 1] : points[0];
            addEdge({double(points[i].x), double(points[i].y)}, {double(next.x), double(next.y)});
        }
    }

    /// Gives the runs within `clip`, each pixel once, and forgets the figures.
    void scan(const Rect& clip, FillRule rule, const SpanSink& sink);

private:
    /// An edge from its upper end down, which crosses the rows from `firstRow` up to but without
    /// `endRow` of the clip.
    struct Edge {
        double topX;
        double topY;
        double bottomY;
        double width;   ///< bottom x less top x
        double height;  ///< bottom y less top y, never 0
        int firstRow;
        int endRow;
        int direction;
    };
    /// Where an edge crosses a row, as one number that sorts by the column: the column in the
    /// high half, offset to be unsigned, and the edge's index in the low half.
    using Crossing = std::uint64_t;

    void addEdge(PointF from, PointF to);
    void placeEdges(const Rect& clip);
    void orderByFirstRow();
    void scanRow(int y, const Rect& clip, FillRule rule, const SpanSink& sink);
    void findCrossings(int y, const Rect& clip);
    void keepCrossingEdges(int y);

    std::vector<Edge> m_edges;
    /// The edges that cross a row of the clip, by their first row.
    std::vector<std::uint32_t> m_byFirstRow;
    std::vector<std::uint32_t> m_rowCounts;
    /// Those edges that cross the row being scanned, in the order of their columns at the row
    /// before, so that they come nearly sorted.
    std::vector<std::uint32_t> m_active;
    std::vector<Crossing> m_crossings;
};

}  // namespace canvas
