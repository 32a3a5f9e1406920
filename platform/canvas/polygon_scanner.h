#pragma once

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
    struct Edge {
        PointF top;
        PointF bottom;
        int direction;
    };
    struct Crossing {
        int x;
        int direction;
    };

    void addEdge(PointF from, PointF to);
    void scanRow(int y, const Rect& clip, FillRule rule, const SpanSink& sink);

    std::vector<Edge> m_edges;
    /// Those of `m_edges` that cross the row, which stay in place while it is scanned.
    std::vector<const Edge*> m_active;
    std::vector<Crossing> m_crossings;
};

}  // namespace canvas
