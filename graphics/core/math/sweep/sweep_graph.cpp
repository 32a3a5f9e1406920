/*
 * Builds a planar graph from projected contours, cuts its edges where they cross or touch, and
 * sweeps a line over it. Vertices are kept sorted by place, so comparing two vertex indexes
 * compares their places, and much of the code relies on that. Any step that adds vertices or cuts
 * edges must end in build_events, which restores the order of both lists. The sweep hands its
 * visitor the active edges after each event, and the search for crossings is itself such a
 * visitor. Turns are computed in double precision, so some steps allow for rounding.
 */
#include "graphics/core/math/sweep/sweep_graph.h"

#include <numeric>

namespace {

constexpr std::size_t least_corners = 3;

// The sum of three finite floats cannot overflow a double, while an infinity or a NaN in any of
// them leaves the sum not finite, so one test covers all three.
bool is_finite(const VL_Point& point) {
    return std::isfinite(double(point.x) + point.y + point.z);
}

bool have_opposite_signs(double a, double b) {
    return (a < 0 && b > 0) || (a > 0 && b < 0);
}

/// The normal of the largest triangle that the first point makes with two neighbours in the list.
VL_Vector_D plane_normal(std::span<const VL_Point> points) {
    // The points may come from several contours, so the triangles are compared by size and not
    // summed, which could cancel out. With fewer than three points, or with all on one line, the
    // result is the zero vector.
    VL_Vector_D largest{};
    for (std::size_t i = 2; i < points.size(); ++i) {
        const VL_Vector_D normal =
            VD_Newell_Normal(std::array{points[0], points[i - 1], points[i]});
        if (normal.dot(normal) > largest.dot(largest)) largest = normal;
    }
    return largest;
}

}  // namespace

Graph_Axes Graph_Axes::choose_axes(std::span<const VL_Point> points) {
    if (points.empty()) return {};
    const auto extent = [&](float VL_Point::*axis) {
        const auto [least, most] = std::ranges::minmax(points, {}, axis);
        return most.*axis - least.*axis;
    };
    const VL_Vector size{extent(&VL_Point::x), extent(&VL_Point::y), extent(&VL_Point::z)};
    VL_Vector_D dropped{0, 0, 1};
    if (size.y > size.x && size.x <= size.z) dropped = {1, 0, 0};
    if (size.y <= size.x && size.y <= size.z) dropped = {0, 1, 0};

    // The test asks whether the dropped axis lies almost in the plane, which would flatten the
    // projection to a line. A wall above the line x = y, 3 wide in x and y and 1 high, has its
    // least extent in z, but its normal has no z part, so the normal decides and y is dropped. A
    // zero normal fails the strict comparison and keeps the axis of least extent.
    constexpr double least_slant = 1e-3;
    const VL_Vector_D normal = plane_normal(points);
    return across(std::abs(normal.dot(dropped)) < least_slant * normal.length() ? normal : dropped);
}

Graph_Axes Graph_Axes::across(const VL_Vector_D& normal) {
    const VL_Vector_D size{std::abs(normal.x), std::abs(normal.y), std::abs(normal.z)};
    if (size.y >= size.x && size.y >= size.z) return {&VL_Point::x, &VL_Point::z};
    if (size.x >= size.z) return {&VL_Point::y, &VL_Point::z};
    return {};
}

// Sums signed triangles fanned out from the first point, so parts outside a concave contour
// cancel. For the square (0,0), (2,0), (2,2), (0,2) the two turns are 4 and 4, which gives 8,
// twice its area. Fewer than three points give 0.
double Graph_Axes::signed_area(std::span<const VL_Point> contour) const {
    double area = 0;
    for (std::size_t i = 2; i < contour.size(); ++i) {
        area += VD_Turn(place_of(contour[0]), place_of(contour[i - 1]), place_of(contour[i]));
    }
    return area;
}

Sweep_Graph::Sweep_Graph(const Graph_Axes& context, std::span<const int> counts,
                         std::span<const VL_Point> points) {
    int source = 0;
    for (const int count : counts) {
        const std::span contour = points.subspan(source, std::max(count, 0));
        const int first = int(vertices.size());
        if (contour.size() >= least_corners && std::ranges::all_of(contour, is_finite)) {
            for (int i = 0; i < count; ++i) {
                vertices.push_back({context.place_of(contour[i]), contour[i], source + i});
                // For now the edge follows the contour, whichever end is lower; merge_vertices
                // turns it round later.
                edges.push_back({first + i, first + (i + 1) % count, 1});
            }
        }
        // Contours left out are counted too, so that `source` stays a position in the full list of
        // points.
        source += int(contour.size());
    }
    build_events();
}

// The order of the steps matters: merge_vertices makes index order equal sweep order and points
// every edge upwards, which lets merge_edges recognise the same edge run in opposite directions.
// The final sort then puts edges from one vertex in order from left to right, as the sweep needs
// them.
void Sweep_Graph::build_events() {
    merge_vertices();
    merge_edges();
    std::ranges::stable_sort(edges, [&](const Edge& a, const Edge& b) {
        if (a.lower != b.lower) return a.lower < b.lower;
        // All edges from one vertex point into the same half plane, so the turn orders them
        // consistently. It is negative when b's upper end lies to the right of a.
        return VD_Turn(place(a.lower), place(a.upper), place(b.upper)) < 0;
    });
}

void Sweep_Graph::merge_vertices() {
    std::vector<int> order(vertices.size());
    std::iota(order.begin(), order.end(), 0);
    std::ranges::stable_sort(order, [&](int a, int b) { return place(a) < place(b); });

    std::vector<Vertex> merged;
    std::vector<int> new_index(vertices.size());
    for (const int old : order) {
        // The sort is stable, so the first vertex at a place gives its point and source. Crossings
        // are appended at the end, so a contour point wins over a new crossing at the same place.
        if (merged.empty() || merged.back().place != place(old)) merged.push_back(vertices[old]);
        new_index[old] = int(merged.size()) - 1;
    }
    vertices = std::move(merged);
    for (Edge& edge : edges) {
        edge = {new_index[edge.lower], new_index[edge.upper], edge.winding};
        if (edge.lower > edge.upper) edge = {edge.upper, edge.lower, -edge.winding};
    }
}

void Sweep_Graph::merge_edges() {
    const auto ends = [](const Edge& edge) { return std::pair(edge.lower, edge.upper); };
    std::ranges::sort(edges, {}, ends);
    std::vector<Edge> merged;
    for (const Edge& edge : edges) {
        if (!merged.empty() && ends(merged.back()) == ends(edge)) {
            merged.back().winding += edge.winding;
            has_merged_edges = true;
        } else if (edge.lower != edge.upper) {
            merged.push_back(edge);
        }
    }
    // Removed only after all copies are summed, since a later copy can bring a zero back: 1, -1
    // and 1 make 1. Edges run once each way cancel and vanish.
    std::erase_if(merged, [](const Edge& edge) { return edge.winding == 0; });
    edges = std::move(merged);
}

// Both edges must be elements of `edges`, because a cut finds its edge's index from the address.
// Touches are recorded first, then a proper crossing, for which each edge needs its ends strictly
// on opposite sides of the other.
void Sweep_Graph::check_crossing(const Edge& first, const Edge& second,
                                 std::vector<Cut>& cuts) const {
    const auto turn = [&](const Edge& edge, int vertex) {
        return VD_Turn(place(edge.lower), place(edge.upper), place(vertex));
    };
    const auto cut_at_ends = [&](const Edge& edge, const Edge& other) {
        for (const int end : {other.lower, other.upper}) {
            // Index order is sweep order, so an end on the edge's line with an index between its
            // ends lies on the edge itself. Overlapping edges 0-2 and 1-3 on one line are cut at 1
            // and at 2, and the shared parts then merge.
            if (end > edge.lower && end < edge.upper && turn(edge, end) == 0) {
                cuts.push_back({std::size_t(&edge - edges.data()), vertices[end]});
            }
        }
    };
    cut_at_ends(first, second);
    cut_at_ends(second, first);

    const double before = turn(second, first.lower);
    const double after = turn(second, first.upper);
    if (!have_opposite_signs(before, after)) return;
    if (!have_opposite_signs(turn(first, second.lower), turn(first, second.upper))) return;

    // The turn changes linearly along the first edge, so it reaches zero at this fraction: 3
    // before and -1 after give 0.75. Opposite signs keep the divisor from being zero.
    const double t = before / (before - after);
    const Vertex& from = vertices[first.lower];
    const Vertex& to = vertices[first.upper];
    // In single precision, like every other vertex, so that edges which cross at one point share
    // it.
    const Sweep_Place at{float(std::lerp(from.place.s, to.place.s, t)),
                         float(std::lerp(from.place.m, to.place.m, t))};
    const Vertex crossing{at, from.point + (to.point - from.point) * float(t), -1};
    cuts.push_back({std::size_t(&first - edges.data()), crossing});
    cuts.push_back({std::size_t(&second - edges.data()), crossing});
}

/// The first two edges to cross are neighbours on the sweep line before they do.
bool Sweep_Graph::has_crossings() const {
    std::vector<Cut> cuts;
    sweep([&](const Sweep_Event& event, const Active_Edges& active) {
        // Covers just the pairs that the event made neighbours. With position 2, two edges started
        // and six active, these are 1-2, 2-3 and 3-4; with none started, it is the one pair that
        // closed up around the gap.
        const std::size_t end = std::min(event.position + event.started + 1, active.size());
        for (std::size_t i = std::max<std::size_t>(event.position, 1); i < end; ++i) {
            check_crossing(*active[i - 1], *active[i], cuts);
        }
    });
    return !cuts.empty();
}

void Sweep_Graph::split_crossings() {
    // Rounding a crossing bends its edges a little, and they may then cross others.
    constexpr int most_rounds = 4;
    for (int round = 0; round < most_rounds && has_crossings(); ++round) split_all_pairs();
}

void Sweep_Graph::split_all_pairs() {
    std::vector<Cut> cuts;
    for (auto first = edges.begin(); first != edges.end(); ++first) {
        // Edges are sorted by lower vertex, so once one starts at or above the first edge's upper
        // end, no later one can meet it.
        for (auto second = first + 1; second != edges.end() && second->lower < first->upper;
             ++second) {
            check_crossing(*first, *second, cuts);
        }
    }
    // From each edge's upper end down, so that what is left of the edge is the part to cut next.
    std::ranges::sort(cuts, std::greater(), [](const Cut& cut) { return cut.vertex.place; });
    // Each cut shortens the edge in place and appends the upper part, so the recorded indexes stay
    // valid. Cuts at 7 and then 4 turn an edge 0-9 into 7-9, 4-7 and 0-4. A repeated cut makes an
    // edge of no length, which merge_edges drops.
    for (const Cut& cut : cuts) {
        const int vertex = int(vertices.size());
        vertices.push_back(cut.vertex);
        const Edge upper_part{vertex, edges[cut.edge].upper, edges[cut.edge].winding};
        edges[cut.edge].upper = vertex;
        edges.push_back(upper_part);
    }
    build_events();
}

/// Answers where the edges that end at the vertex are, or where it lies if there are none.
std::size_t Sweep_Graph::gather_ending(Active_Edges& active, int vertex, std::size_t count) const {
    const auto ends_here = [&](const Edge* edge) { return edge->upper == vertex; };
    const auto is_left_of_edge = [&](const Edge* edge) {
        return ends_here(edge) ||
               VD_Turn(place(edge->lower), place(edge->upper), place(vertex)) > 0;
    };
    // From left to right the list holds edges that pass left of the vertex, those that end at it,
    // and those to its right, so a binary search finds the first that ends there. With a count of
    // zero it gives the place for new edges.
    auto first = std::partition_point(active.begin(), active.end(), std::not_fn(is_left_of_edge));
    const bool are_together =
        std::size_t(active.end() - first) >= count && std::all_of(first, first + count, ends_here);
    if (!are_together) {
        // Rounding has put another edge between them.
        first = std::ranges::find_if(active, ends_here);
        std::stable_partition(first, active.end(), ends_here);
    }
    return std::size_t(first - active.begin());
}

void Sweep_Graph::sweep(
    const std::function<void(const Sweep_Event&, const Active_Edges&)>& visit) const {
    // Counting the edges that end at each vertex tells gather_ending how many to expect. The
    // active list holds pointers into `edges`, so a visitor must not change that vector.
    std::vector<std::size_t> ending(vertices.size());
    for (const Edge& edge : edges) ++ending[edge.upper];

    Active_Edges active;
    Active_Edges starting;
    auto next = edges.begin();
    for (int vertex = 0; vertex < std::ssize(vertices); ++vertex) {
        starting.clear();
        for (; next != edges.end() && next->lower == vertex; ++next) starting.push_back(&*next);
        if (ending[vertex] == 0 && starting.empty()) continue;

        const std::size_t position = gather_ending(active, vertex, ending[vertex]);
        const auto place = active.begin() + position;
        if (starting.size() == ending[vertex]) {
            std::ranges::copy(starting, place);
        } else {
            active.insert(active.erase(place, place + ending[vertex]), starting.begin(),
                          starting.end());
        }
        visit({vertex, position, ending[vertex], starting.size()}, active);
    }
}
