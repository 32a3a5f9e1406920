/*
 * Keeps the edges that the sweep line meets in order across it, and rebuilds them where the sweep
 * stops. edges_at has to come first: it stores the place in m_place, which the later steps read.
 * The edges it finds go through remove, which hands back the segments that continue; edges_leaving
 * turns segments into sorted edges, and insert puts these where the old ones were. An edge put in
 * must start at the place reached.
 */
#include "graphics/core/math/sweep/active_edges.h"

#include <algorithm>

namespace {

constexpr int on_the_line = 0;
constexpr int to_the_left = 1;

}  // namespace

template <Edge_Storage storage>
bool Active_Edges<storage>::Order::operator()(const Active_Edge& edge, Place place) const {
    return edges->is_right_of_edge(edge, place);
}

template <Edge_Storage storage>
bool Active_Edges<storage>::Order::operator()(Place place, const Active_Edge& edge) const {
    return edges->is_left_of_edge(edge, place);
}

template <Edge_Storage storage>
bool Active_Edges<storage>::Order::operator()(const Active_Edge& a, const Active_Edge& b) const {
    // Edges are put in only where they leave the place, beside edges that do not pass it.
    const Place place = edges->m_place;
    const bool a_leaves = a.start == place;
    const bool b_leaves = b.start == place;
    // The place lies on both lines, so its side cannot order the two; their directions can.
    if (a_leaves && b_leaves) return edges->leaves_left_of(a, b);
    if (a_leaves) return (*this)(place, b);
    if (b_leaves) return (*this)(a, place);
    // Two edges that both lie beside the place keep the order of where they began.
    return edges->is_right_of_edge(b, a.start);
}

template <Edge_Storage storage>
bool Active_Edges<storage>::is_left_of_edge(const Active_Edge& edge, Place place) const {
    return m_grid.side(edge.line, place) > on_the_line;
}

template <Edge_Storage storage>
bool Active_Edges<storage>::is_right_of_edge(const Active_Edge& edge, Place place) const {
    return m_grid.side(edge.line, place) < on_the_line;
}

template <Edge_Storage storage>
Active_Edges<storage>::Active_Edges(const Sweep_Grid& grid,
                                    const std::vector<Sweep_Segment>& segments)
    : m_grid(grid), m_segments(segments), m_edges(empty_list()) {}

template <Edge_Storage storage>
typename Active_Edges<storage>::Edge_List Active_Edges<storage>::empty_list() const {
    if constexpr (storage == Edge_Storage::tree) {
        // The tree's order holds a pointer to this object, so a list kept in a tree must stay at
        // the address where it was built.
        return Edge_List(Order{this});
    } else {
        return {};
    }
}

template <Edge_Storage storage>
typename Active_Edges<storage>::Range Active_Edges<storage>::edges_at(Place place) {
    m_place = place;
    if constexpr (storage == Edge_Storage::array) {
        // An edge counts as equal to the place when the place is on its line, so the equal run is
        // the range. Without one, both ends are the spot where a new edge would go in.
        const Iterator first = std::lower_bound(m_edges.begin(), m_edges.end(), place, Order{this});
        const Iterator last = std::upper_bound(first, m_edges.end(), place, Order{this});
        return {first, last};
    } else {
        const Iterator first = m_edges.lower_bound(place);
        const Iterator last = m_edges.upper_bound(place);
        return {first, last};
    }
}

template <Edge_Storage storage>
bool Active_Edges<storage>::leaves_left_of(const Active_Edge& a, const Active_Edge& b) const {
    return m_grid.compare_directions(a.line, b.line) == to_the_left;
}

template <Edge_Storage storage>
void Active_Edges<storage>::join(Active_Edge& edge, const Active_Edge& along) const {
    edge.other_segments.push_back(along.segment);
    edge.other_segments.insert(edge.other_segments.end(), along.other_segments.begin(),
                               along.other_segments.end());
    // Windings may cancel: segments of 1 and -1 along one line make an edge of 0, which still
    // stays in the list.
    edge.winding += along.winding;
    // The joined edge has to end at the nearest upper end, since the segments along it change
    // there; the longer ones go on from that place in new edges.
    if (m_grid.compare(along.upper, edge.upper) < 0) {
        edge.upper = along.upper;
        edge.line = along.line;
    }
}

template <Edge_Storage storage>
void Active_Edges<storage>::edges_leaving(std::span<const int> segments,
                                          std::vector<Active_Edge>& edges) {
    std::vector<Active_Edge>& single = m_single;
    single.clear();
    for (const int segment : segments) {
        const Sweep_Segment& contour_segment = m_segments[std::size_t(segment)];
        Active_Edge& edge = single.emplace_back();
        edge.segment = segment;
        edge.line = contour_segment.ends;
        // A segment cut at a crossing begins again at the place reached, while its line stays that
        // of the whole segment, so cuts do not shift it.
        edge.start = m_place;
        edge.upper = contour_segment.ends.upper;
        edge.winding = contour_segment.winding;
    }
    std::sort(single.begin(), single.end(),
              [&](const Active_Edge& a, const Active_Edge& b) { return leaves_left_of(a, b); });
    edges.clear();
    for (Active_Edge& edge : single) {
        // Neither leaves left of the other, so they have the same direction. Sorting has put such
        // edges side by side, and a look at the last one is enough.
        const bool is_along_the_last = !edges.empty() && !leaves_left_of(edges.back(), edge) &&
                                       !leaves_left_of(edge, edges.back());
        if (is_along_the_last) {
            join(edges.back(), edge);
        } else {
            edges.push_back(std::move(edge));
        }
    }
}

template <Edge_Storage storage>
typename Active_Edges<storage>::Iterator Active_Edges<storage>::remove(const Range& range,
                                                                       std::vector<int>& going_on) {
    const auto keep_going_on = [&](int segment) {
        // Segments that end here are dropped. The list is added to, not cleared, so the caller has
        // to empty it first.
        if (m_segments[std::size_t(segment)].ends.upper != m_place) going_on.push_back(segment);
    };
    for (Iterator edge = range.first; edge != range.last; ++edge) {
        keep_going_on(edge->segment);
        for (const int segment : edge->other_segments) keep_going_on(segment);
    }
    return m_edges.erase(range.first, range.last);
}

template <Edge_Storage storage>
typename Active_Edges<storage>::Range Active_Edges<storage>::insert(
    Iterator where, std::vector<Active_Edge>& edges) {
    if constexpr (storage == Edge_Storage::array) {
        const Iterator first = m_edges.insert(where, std::make_move_iterator(edges.begin()),
                                              std::make_move_iterator(edges.end()));
        return {first, first + std::ptrdiff_t(edges.size())};
    } else {
        Iterator first = where;
        bool is_first = true;
        for (Active_Edge& edge : edges) {
            // In a tree `where` stays valid and each edge goes in just before it, so the new edges
            // keep their order and `where` ends their range.
            const Iterator inserted = m_edges.insert(where, std::move(edge));
            if (is_first) first = inserted;
            is_first = false;
        }
        return {first, where};
    }
}

template class Active_Edges<Edge_Storage::array>;
template class Active_Edges<Edge_Storage::tree>;
