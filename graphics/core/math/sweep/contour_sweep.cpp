/*
 * Sweeps contours place by place and passes what it finds to a chain output and a boundary output,
 * either of which may be null. At each place, handle ends the edges that touch it, gathers those
 * that leave it, and then merges, splits or carries on the regions beside it. Regions are reached
 * through the edges: each edge points to the one on its right, and m_outside lies left of the
 * first.
 */
#include "graphics/core/math/sweep/contour_sweep.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "graphics/core/math/contour_set.h"

namespace {

constexpr std::size_t least_corners = 3;
/// The most contour points whose edges are kept in an array: the active list never holds more
/// edges than there are segments, so a shift moves at most this many.
constexpr std::size_t most_points_for_an_array = 256;

bool is_finite(const VL_Point& point) {
    return std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z);
}

}  // namespace

std::span<const VL_Point> all_points(const VL_Contour_Set_Data& set) {
    std::size_t total = 0;
    // Negative counts are taken as zero, as in sweep_contours, so both agree on where each
    // contour's points lie: counts 4, -1, 3 give 7 points.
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
        // Dropped contours are stepped over too, so `first` stays an index into the whole set:
        // with counts 4, 2, 3 the second is dropped and the third begins at 6.
        first += count;
    }
    return contours;
}

void sweep_contour_set(Sweep_Grid& grid, std::span<const Sweep_Contour> contours, Fill_Rule rule,
                       Chain_Output* chains, Boundary_Output* boundaries) {
    std::size_t point_count = 0;
    for (const Sweep_Contour& contour : contours) point_count += contour.points.size();
    if (point_count <= most_points_for_an_array) {
        Contour_Sweep<Edge_Storage::array>(grid, contours, rule, chains, boundaries).run();
    } else {
        Contour_Sweep<Edge_Storage::tree>(grid, contours, rule, chains, boundaries).run();
    }
}

template <Edge_Storage storage>
Contour_Sweep<storage>::Contour_Sweep(Sweep_Grid& grid, std::span<const Sweep_Contour> contours,
                                      Fill_Rule rule, Chain_Output* chains,
                                      Boundary_Output* boundaries)
    : m_grid(grid),
      m_events(grid, contours),
      m_edges(grid, m_events.segments()),
      m_rule(rule),
      m_boundaries(boundaries) {
    if (chains) m_chains.emplace(grid, *chains);
}

template <Edge_Storage storage>
void Contour_Sweep<storage>::run() {
    // Handling a place may add crossings to m_events, so the places still to come are not fixed
    // when the loop starts.
    for (Place place = m_events.next(); place != no_place; place = m_events.next()) {
        handle(place);
    }
}

template <Edge_Storage storage>
bool Contour_Sweep<storage>::fills(int winding) const {
    // The remainder is compared with 0, not 1, because a negative odd winding leaves -1: -3 % 2 is
    // -1 and still fills.
    return m_rule == Fill_Rule::even_odd ? winding % 2 != 0 : winding != 0;
}

template <Edge_Storage storage>
Region& Contour_Sweep<storage>::new_region(int winding) {
    // Edges keep the addresses of regions, so m_regions must not move its elements as it grows.
    Region& region = m_regions.emplace_back();
    region.winding = winding;
    region.is_filled = fills(winding);
    return region;
}

template <Edge_Storage storage>
Region& Contour_Sweep<storage>::region_left_of(Edge_Iterator edge) {
    return edge == m_edges.begin() ? m_outside : *std::prev(edge)->right_region;
}

template <Edge_Storage storage>
void Contour_Sweep<storage>::handle(Place place) {
    const Edge_Range range = m_edges.edges_at(place);
    const bool has_edges_through = !range.is_empty();
    Region& left = region_left_of(range.first);
    // Both regions are looked up before end_edges takes out the edges that lead to them. With no
    // edge through the place, it lies inside one region, which then serves as both.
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

template <Edge_Storage storage>
typename Contour_Sweep<storage>::Edge_Iterator Contour_Sweep<storage>::end_edges(
    const Edge_Range& range, Place place, Region& left, Region& right) {
    if (m_boundaries) {
        for (Edge_Iterator edge = range.first; edge != range.last; ++edge) {
            m_boundaries->edge_piece(*edge, place, region_left_of(edge), *edge->right_region);
        }
    }
    if (m_chains) {
        // Regions between two edges of the range end here. The loop stops before the last edge,
        // whose right region is `right`; the range must not be empty.
        for (Edge_Iterator edge = range.first; std::next(edge) != range.last; ++edge) {
            Region& between = *edge->right_region;
            if (between.is_filled) m_chains->close(between, place);
        }
        if (left.is_filled) m_chains->arrive(left, place, Chain_Side::right);
        if (right.is_filled) m_chains->arrive(right, place, Chain_Side::left);
    }
    return m_edges.remove(range, m_going_on);
}

template <Edge_Storage storage>
void Contour_Sweep<storage>::check_crossing(Edge_Iterator left, Place place) {
    if (left == m_edges.end()) return;
    const Edge_Iterator right = std::next(left);
    if (right == m_edges.end()) return;
    // Two edges are neighbours just before they cross, so it is enough to test each pair as it
    // becomes adjacent.
    const std::optional<Place> crossing = m_grid.crossing(left->line, right->line, place);
    if (crossing) m_events.add_crossing(*crossing);
}

template <Edge_Storage storage>
void Contour_Sweep<storage>::merge_regions(Edge_Iterator where, Place place, Region& left,
                                           Region& right) {
    assert(left.winding == right.winding);
    // Chains::merge needs one part on each side, which the arrivals in end_edges have left. The
    // edge that pointed to `right` is gone, so `left` alone goes on.
    if (m_chains && left.is_filled) Chains::merge(left, right);
    if (where != m_edges.begin()) check_crossing(std::prev(where), place);
}

template <Edge_Storage storage>
Region& Contour_Sweep<storage>::split_off(Place place, Region& region) {
    Region& right = new_region(region.winding);
    if (m_chains && region.is_filled) m_chains->split(region, place, right);
    return right;
}

template <Edge_Storage storage>
void Contour_Sweep<storage>::begin_edges(Edge_Iterator where, Place place, Region& left,
                                         Region& right, std::vector<Active_Edge>& leaving) {
    // The winding is summed from left to right: from 0, edges of 1 and -1 give 1 between them and
    // 0 at the end, which has to match `right`.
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
    // Inserting moves the edges out of `leaving`, so their regions are set before this.
    const Edge_Range inserted = m_edges.insert(where, leaving);
    // Only the outermost new edges gain a neighbour that could cross them; the new edges leave one
    // place in different directions and cannot meet each other again.
    if (inserted.first != m_edges.begin()) check_crossing(std::prev(inserted.first), place);
    if (inserted.last != m_edges.begin()) check_crossing(std::prev(inserted.last), place);
}

template class Contour_Sweep<Edge_Storage::array>;
template class Contour_Sweep<Edge_Storage::tree>;
