#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "raster/filters/polygon.h"

/// The pixels of a buffer whose centres lie inside a closed polygon, row by row: the spans between
/// the polygon's crossings of each row's centre line, in even-odd order. The edges are bucketed by
/// their first row, so that a polygon of millions of points costs its points once and each row
/// only the edges that cross it.
class PolygonSpans {
public:
    /// Pixel centres lie at integers; the buffer is `width` by `height` pixels.
    PolygonSpans(const std::vector<LmPolygonPointReal>& polygon, int32_t width, int32_t height);

    /// Calls `span` with each row and the first and last column inside, from the top row.
    void forEachSpan(
        const std::function<void(int32_t row, int32_t first, int32_t last)>& span) const;

private:
    /// Calls `span` with the runs of pixels between the flips of one row.
    void emitRow(int32_t row, const std::vector<uint8_t>& flips,
                 const std::function<void(int32_t row, int32_t first, int32_t last)>& span) const;

    struct Edge {
        double top;
        double slope;
        double xAtTop;
        int32_t lastRow;

        /// Where the edge crosses the centre line of the row.
        double crossing(int32_t row) const { return xAtTop + (row - top) * slope; }
    };

    /// Calls `span` with the pixels between the crossings of one row taken in pairs, in order.
    void emitPairs(int32_t row, const std::vector<Edge>& active,
                   const std::function<void(int32_t row, int32_t first, int32_t last)>& span) const;

    int32_t m_width;
    int32_t m_height;
    std::vector<std::vector<Edge>> m_startingAt;
};
