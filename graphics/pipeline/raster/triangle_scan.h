#pragma once

// One triangle as spans. It gets its left edge and its lowest row, and not its right edge and its
// highest row, so triangles that share an edge share no pixel.

#include "graphics/pipeline/raster/ramps.h"
#include "graphics/pipeline/raster/span.h"

/// The position along an edge, row by row. Richer edges derive from it.
struct VL_Flat_Edge {
    VL_Flat_Edge(const VL_DCI_Point& from, const VL_DCI_Point& to, std::int64_t depth_offset)
        : x(from.x, to.x, to.y - from.y),
          z(from.z + depth_offset, to.z + depth_offset, to.y - from.y) {}

    void write(VL_Span_End& end) const {
        end.x = x.whole();
        end.z = z.value();
    }
    void advance() {
        x.advance();
        z.advance();
    }

    VL_Fixed_Ramp x;
    VL_Exact_Ramp z;
};

struct VL_Gouraud_Edge : VL_Flat_Edge {
    void write(VL_Span_End& end) const {
        VL_Flat_Edge::write(end);
        end.color = color.value();
    }
    void advance() {
        VL_Flat_Edge::advance();
        color.advance();
    }

    VL_Color_Ramp color;
};

/// The indices of a strip's triangle, by ascending y. Equal ones keep their order.
struct VL_Sorted_Triangle {
    VL_Sorted_Triangle(const VL_DCI_Point* points, int first)
        : low(first), middle(first + 1), high(first + 2) {
        if (points[middle].y < points[low].y) std::swap(low, middle);
        if (points[high].y < points[middle].y) std::swap(middle, high);
        if (points[middle].y < points[low].y) std::swap(low, middle);
    }

    int low, middle, high;
};

/// `edge_between(i, j)` makes the edge from point i up to point j. The batch starts at the lowest
/// row.
template <class Edge_Between>
void VD_Scan_Triangle(const VL_DCI_Point* points, const VL_Sorted_Triangle& triangle,
                      VL_Span_Batch& batch, Edge_Between edge_between) {
    const auto [low, middle, high] = triangle;
    if (points[high].y == points[low].y) return;

    auto long_edge = edge_between(low, high);
    const auto scan_half = [&](auto short_edge, bool is_short_left, int rows) {
        for (int row = 0; row < rows; ++row) {
            VL_Span& span = batch.next();
            short_edge.write(is_short_left ? span.left : span.right);
            long_edge.write(is_short_left ? span.right : span.left);
            short_edge.advance();
            long_edge.advance();
        }
    };
    if (const int rows = points[middle].y - points[low].y; rows > 0) {
        const auto edge = edge_between(low, middle);
        scan_half(edge, edge.x.step <= long_edge.x.step, rows);
    }
    if (const int rows = points[high].y - points[middle].y; rows > 0) {
        const auto edge = edge_between(middle, high);
        scan_half(edge, std::int32_t(edge.x.value) < std::int32_t(long_edge.x.value), rows);
    }
    batch.flush();
}
