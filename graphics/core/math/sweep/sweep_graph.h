#pragma once

// Contours as a graph in a plane, and a line that sweeps across it.

#include <compare>
#include <functional>
#include <span>
#include <vector>

#include "graphics/core/math/sweep/sweep_context.h"
#include "graphics/core/math/value_types.h"

/// A place along the sweep, and across it. The sweep meets places in their order, so that no edge
/// lies along the sweep line.
struct Sweep_Place {
    double s, m;
    auto operator<=>(const Sweep_Place&) const = default;
};

/// Positive when `c` is left of the line from `a` to `b`, with m to the right and s upwards.
inline double VD_Turn(const Sweep_Place& a, const Sweep_Place& b, const Sweep_Place& c) {
    return (b.m - a.m) * (c.s - a.s) - (b.s - a.s) * (c.m - a.m);
}

/// The two axes onto which points are projected.
struct Graph_Axes {
    /// Drops the axis of the least extent, unless the points would then lie on a line.
    static Graph_Axes choose_axes(std::span<const VL_Point> points);
    /// Drops the axis of the normal's largest component.
    static Graph_Axes across(const VL_Vector_D& normal);

    Sweep_Place place_of(const VL_Point& point) const {
        return {point.*sweep_axis, point.*minor_axis};
    }
    /// Twice the area of a projected contour; positive when it runs counter-clockwise.
    double signed_area(std::span<const VL_Point> contour) const;

    float VL_Point::*minor_axis = &VL_Point::x;
    float VL_Point::*sweep_axis = &VL_Point::y;
};

struct Sweep_Graph {
    struct Vertex {
        Sweep_Place place;
        VL_Point point;
        int source;  ///< its position among the contours' points; -1 for a crossing
    };

    /// From the vertex that the sweep meets first to the one that it meets later.
    struct Edge {
        int lower, upper;
        int winding;  ///< how many contours run up along it, less those that run down
    };

    /// What happens at one vertex: `ended` edges leave the active list at `position`, and `started`
    /// edges take their place.
    struct Sweep_Event {
        int vertex;
        std::size_t position, ended, started;
    };
    using Active_Edges = std::vector<const Edge*>;

    /// Contours of fewer than three points, or with one that is not finite, are left out.
    Sweep_Graph(const Graph_Axes& context, std::span<const int> counts,
                std::span<const VL_Point> points);

    /// Cuts edges where they cross or touch, so that they meet at vertices only.
    void split_crossings();

    /// Visits the vertices in order. The list runs from left to right, as it is after the event.
    void sweep(const std::function<void(const Sweep_Event&, const Active_Edges&)>& visit) const;

    const Sweep_Place& place(int vertex) const { return vertices[vertex].place; }

    std::vector<Vertex> vertices;  ///< in the order of the sweep, each place once
    std::vector<Edge> edges;       ///< by lower vertex and then from left to right, each pair once
    bool has_merged_edges = false;

private:
    struct Cut {
        std::size_t edge;
        Vertex vertex;
    };

    void build_events();
    void merge_vertices();
    void merge_edges();
    bool has_crossings() const;
    void split_all_pairs();
    void check_crossing(const Edge& first, const Edge& second, std::vector<Cut>& cuts) const;
    std::size_t gather_ending(Active_Edges& active, int vertex, std::size_t count) const;
};
