#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "platform/canvas/draw_state.h"

namespace canvas {

/// Turns closed figures into runs of pixels. A pixel is in a figure if its own point is, counting
/// the top and left edges in and the other two out: figures that share an edge share no pixel.
class PolygonScanner {
public:
    /// The columns of a run, from `left` up to but without `right`.
    struct Span {
        int left;
        int right;
    };
    /// Gets a row and its runs, from left to right: a row's runs come at once.
    using SpanSink = std::function<void(int y, std::span<const Span> spans)>;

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
        double height;  ///< bottom y less top y
        int firstRow;
        int endRow;
        int direction;
    };
    /// Where an edge crosses a row, as one number that sorts by the column: the column, offset
    /// to be unsigned, above a lowest bit that is set for an edge that goes down.
    using Crossing = std::uint64_t;

    void addEdge(PointF from, PointF to);
    void placeEdges(const Rect& clip);
    void scanFewEdges(const Rect& clip, FillRule rule, const SpanSink& sink);
    void countCrossings();
    void scanBand(int firstRow, int endRow, const Rect& clip, FillRule rule, const SpanSink& sink);
    void findCrossings(int firstRow, int endRow, const Rect& clip);
    void giveSpans(int y, const Crossing* first, const Crossing* end, FillRule rule,
                   const SpanSink& sink);

    std::vector<Edge> m_edges;
    /// The first row that an edge crosses, and the row after the last.
    int m_firstRow = 0;
    int m_endRow = 0;
    /// How many edges cross each row of the edges' rows, from the first.
    std::vector<std::int64_t> m_rowCrossings;
    /// For each row of a band, where its crossings end in `m_crossings` once they are found.
    std::vector<std::size_t> m_rowEnds;
    /// The crossings of a band, row by row.
    std::vector<Crossing> m_crossings;
    /// The runs of the row being given.
    std::vector<Span> m_spans;
};

}  // namespace canvas
