#include "graphics/core/math/sweep/active_edges.h"

#include <algorithm>

namespace {

constexpr int on_the_line = 0;
constexpr int to_the_left = 1;

}  // namespace

bool Active_Edges::Order::operator()(const std::unique_ptr<Active_Edge>& edge, Place place) const {
    return edges->m_grid.side(edge->line, place) < on_the_line;
}

bool Active_Edges::Order::operator()(Place place, const std::unique_ptr<Active_Edge>& edge) const {
    return edges->m_grid.side(edge->line, place) > on_the_line;
}

bool Active_Edges::Order::operator()(const std::unique_ptr<Active_Edge>& a,
                                     const std::unique_ptr<Active_Edge>& b) const {
    // Edges are put in only where they leave the place, beside edges that do not pass it.
    const Place place = edges->m_place;
    const bool a_leaves = a->start == place;
    const bool b_leaves = b->start == place;
    if (a_leaves && b_leaves) return edges->leaves_left_of(*a, *b);
    if (a_leaves) return (*this)(place, b);
    if (b_leaves) return (*this)(a, place);
    // Two edges that both lie beside the place keep the order of where they began.
    return edges->m_grid.side(b->line, a->start) < on_the_line;
}

Active_Edges::Range Active_Edges::edges_at(Place place) {
    m_place = place;
    const Iterator first = m_edges.lower_bound(place);
    const Iterator last = m_edges.upper_bound(place);
    return {first, last};
}

bool Active_Edges::leaves_left_of(const Active_Edge& a, const Active_Edge& b) const {
    return m_grid.compare_directions(a.line, b.line) == to_the_left;
}

void Active_Edges::join(Active_Edge& edge, const Active_Edge& along) const {
    edge.segments.insert(edge.segments.end(), along.segments.begin(), along.segments.end());
    edge.winding += along.winding;
    if (m_grid.compare(along.upper, edge.upper) < 0) {
        edge.upper = along.upper;
        edge.line = along.line;
    }
}

std::vector<std::unique_ptr<Active_Edge>> Active_Edges::edges_leaving(
    std::span<const int> segments) const {
    std::vector<std::unique_ptr<Active_Edge>> single;
    for (const int segment : segments) {
        const Sweep_Segment& contour_segment = m_segments[std::size_t(segment)];
        auto edge = std::make_unique<Active_Edge>();
        edge->segments = {segment};
        edge->line = contour_segment.ends;
        edge->start = m_place;
        edge->upper = contour_segment.ends.upper;
        edge->winding = contour_segment.winding;
        single.push_back(std::move(edge));
    }
    std::sort(single.begin(), single.end(),
              [&](const auto& a, const auto& b) { return leaves_left_of(*a, *b); });
    std::vector<std::unique_ptr<Active_Edge>> edges;
    for (std::unique_ptr<Active_Edge>& edge : single) {
        const bool is_along_the_last = !edges.empty() && !leaves_left_of(*edges.back(), *edge) &&
                                       !leaves_left_of(*edge, *edges.back());
        if (is_along_the_last) {
            join(*edges.back(), *edge);
        } else {
            edges.push_back(std::move(edge));
        }
    }
    return edges;
}

std::vector<int> Active_Edges::remove(const Range& range, Iterator& where) {
    std::vector<int> going_on;
    for (Iterator edge = range.first; edge != range.last; ++edge) {
        for (const int segment : (*edge)->segments) {
            if (m_segments[std::size_t(segment)].ends.upper != m_place) going_on.push_back(segment);
        }
    }
    where = m_edges.erase(range.first, range.last);
    return going_on;
}

Active_Edges::Iterator Active_Edges::insert(Iterator where,
                                            std::vector<std::unique_ptr<Active_Edge>>&& edges) {
    Iterator first = where;
    bool is_first = true;
    for (std::unique_ptr<Active_Edge>& edge : edges) {
        const Iterator inserted = m_edges.insert(where, std::move(edge));
        if (is_first) first = inserted;
        is_first = false;
    }
    return first;
}
