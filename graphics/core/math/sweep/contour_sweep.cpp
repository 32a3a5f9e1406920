#include "graphics/core/math/sweep/contour_sweep.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "graphics/core/math/contour_set.h"

namespace {

constexpr std::size_t least_corners = 3;

bool is_finite(const VL_Point& point) {
    return std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z);
}

}  // namespace

std::span<const VL_Point> all_points(const VL_Contour_Set_Data& set) {
    std::size_t total = 0;
    for (int i = 0; i < set.contour_count; ++i) total += std::size_t(std::max(set.counts[i], 0));
    return {set.points, total};
}

std::vector<Sweep_Contour> sweep_contours(const VL_Contour_Set_Data& set) {
    std::vector<Sweep_Contour> contours;
    int first = 0;
    for (int i = 0; i < set.contour_count; ++i) {
        const int count = std::max(set.counts[i], 0);
        const std::span<const VL_Point> points(set.points + first, std::size_t(count));
        // A point that is not finite leaves its contour without a shape.
        const bool is_usable =
            points.size() >= least_corners && std::all_of(points.begin(), points.end(), is_finite);
        if (is_usable) contours.push_back({points, first});
        first += count;
    }
    return contours;
}

Contour_Sweep::Contour_Sweep(Sweep_Grid& grid, std::span<const Sweep_Contour> contours,
                             Fill_Rule rule, Chain_Output* chains, Boundary_Output* boundaries)
    : m_grid(grid),
      m_events(grid, contours),
      m_edges(grid, m_events.segments()),
      m_rule(rule),
      m_boundaries(boundaries) {
    if (chains) m_chains.emplace(grid, *chains);
}

void Contour_Sweep::run() {
    for (Place place = m_events.next(); place != no_place; place = m_events.next()) {
        handle(place);
    }
}

bool Contour_Sweep::fills(int winding) const {
    return m_rule == Fill_Rule::even_odd ? winding % 2 != 0 : winding != 0;
}

Region& Contour_Sweep::new_region(int winding) {
    Region& region = m_regions.emplace_back();
    region.winding = winding;
    region.is_filled = fills(winding);
    return region;
}

Region& Contour_Sweep::region_left_of(Edge_Iterator edge) {
    return edge == m_edges.begin() ? m_outside : *std::prev(edge)->right_region;
}

void Contour_Sweep::handle(Place place) {
    const Active_Edges::Range range = m_edges.edges_at(place);
    const bool has_edges_through = !range.is_empty();
    Region& left = region_left_of(range.first);
    Region& right = has_edges_through ? *std::prev(range.last)->right_region : left;
    m_going_on.clear();
    const Edge_Iterator where =
        has_edges_through ? end_edges(range, place, left, right) : range.first;
    const std::span<const int> starting = m_events.segments_from(place);
    m_going_on.insert(m_going_on.end(), starting.begin(), starting.end());
    m_edges.edges_leaving(m_going_on, m_leaving);

    switch (Sweep_Events::kind_of(place, m_grid, has_edges_through, !m_leaving.empty())) {
        case Event_Top:
            merge_regions(where, place, left, right);
            break;
        case Event_Bottom:
            begin_edges(where, place, left, split_off(place, left), m_leaving);
            break;
        case Event_Regular:
        case Event_Crossing:
            begin_edges(where, place, left, right, m_leaving);
            break;
    }
}

Contour_Sweep::Edge_Iterator Contour_Sweep::end_edges(const Active_Edges::Range& range, Place place,
                                                      Region& left, Region& right) {
    if (m_boundaries) {
        for (Edge_Iterator edge = range.first; edge != range.last; ++edge) {
            m_boundaries->edge_piece(*edge, place, region_left_of(edge), *edge->right_region);
        }
    }
    if (m_chains) {
        for (Edge_Iterator edge = range.first; std::next(edge) != range.last; ++edge) {
            Region& between = *edge->right_region;
            if (between.is_filled) m_chains->close(between, place);
        }
        if (left.is_filled) m_chains->arrive(left, place, Chain_Side::right);
        if (right.is_filled) m_chains->arrive(right, place, Chain_Side::left);
    }
    return m_edges.remove(range, m_going_on);
}

void Contour_Sweep::check_crossing(Edge_Iterator left, Place place) {
    if (left == m_edges.end()) return;
    const Edge_Iterator right = std::next(left);
    if (right == m_edges.end()) return;
    const std::optional<Place> crossing = m_grid.crossing(left->line, right->line, place);
    if (crossing) m_events.add_crossing(*crossing);
}

void Contour_Sweep::merge_regions(Edge_Iterator where, Place place, Region& left, Region& right) {
    assert(left.winding == right.winding);
    if (m_chains && left.is_filled) Chains::merge(left, right);
    if (where != m_edges.begin()) check_crossing(std::prev(where), place);
}

Region& Contour_Sweep::split_off(Place place, Region& region) {
    Region& right = new_region(region.winding);
    if (m_chains && region.is_filled) m_chains->split(region, place, right);
    return right;
}

void Contour_Sweep::begin_edges(Edge_Iterator where, Place place, Region& left, Region& right,
                                std::vector<Active_Edge>& leaving) {
    int winding = left.winding;
    for (std::size_t i = 0; i < leaving.size(); ++i) {
        winding += leaving[i].winding;
        if (i + 1 == leaving.size()) {
            assert(winding == right.winding);
            leaving[i].right_region = &right;
            continue;
        }
        Region& between = new_region(winding);
        if (m_chains && between.is_filled) between.parts.push_back(m_chains->started_at(place));
        leaving[i].right_region = &between;
    }
    const Edge_Iterator first = m_edges.insert(where, leaving);
    if (first != m_edges.begin()) check_crossing(std::prev(first), place);
    if (where != m_edges.begin()) check_crossing(std::prev(where), place);
}
