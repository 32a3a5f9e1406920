/*
 * Turns a set of contours into one stream of places in sweep order. The constructor merges points
 * that share a grid place, builds the segments between the merged places and indexes them by lower
 * end. next() then draws from two sources, the sorted contour points and the queue of crossings,
 * which add_crossing can fill while the stream is being read. Order and equality both come from
 * the grid's compare, so the grid must outlive this object.
 */
#include "graphics/core/math/sweep/sweep_events.h"

#include <algorithm>
#include <numeric>

namespace {

/// What crossing a segment adds to the winding number, by the way the contour runs along it.
constexpr int winding_downwards = 1;
constexpr int winding_upwards = -1;

}  // namespace

// std::priority_queue keeps its greatest element on top, so the order is reversed: the later place
// counts as the lesser. Two indexes at one place are told apart by number, and the lower one comes
// out first.
bool Sweep_Events::Later::operator()(Place a, Place b) const {
    const int order = grid->compare(a, b);
    if (order != 0) return order > 0;
    return a > b;
}

Sweep_Events::Sweep_Events(Sweep_Grid& grid, std::span<const Sweep_Contour> contours)
    : m_grid(grid), m_crossings(Later{&grid}) {
    build_events(contours);
}

void Sweep_Events::build_events(std::span<const Sweep_Contour> contours) {
    std::vector<Place> in_order;
    const std::vector<Place> places = merged_places(contours, in_order);
    for (const Sweep_Contour& contour : contours) add_contour(contour, places);

    // A counting sort by lower end. If places 0, 1 and 2 start 2, 0 and 1 segments, the scan gives
    // 0, 2, 2, 3, so place 1 has the empty range from 2 to 2. The extra last element gives the
    // last place an end to its range.
    std::vector<int> starting_count(places.size() + 1, 0);
    for (const Sweep_Segment& segment : m_segments)
        ++starting_count[std::size_t(segment.ends.lower)];
    m_first_starting.assign(places.size() + 1, 0);
    std::exclusive_scan(starting_count.begin(), starting_count.end(), m_first_starting.begin(), 0);
    m_starting.resize(m_segments.size());
    std::vector<int> filled = m_first_starting;
    std::vector<bool> is_an_end(places.size(), false);
    for (std::size_t i = 0; i < m_segments.size(); ++i) {
        const Grid_Segment& ends = m_segments[i].ends;
        m_starting[std::size_t(filled[std::size_t(ends.lower)]++)] = int(i);
        is_an_end[std::size_t(ends.lower)] = true;
        is_an_end[std::size_t(ends.upper)] = true;
    }
    // A point left without any segment, because its neighbours merged with it, raises no event.
    for (const Place place : in_order) {
        if (is_an_end[std::size_t(place)]) m_points_in_order.push_back(place);
    }
}

std::vector<Place> Sweep_Events::merged_places(std::span<const Sweep_Contour> contours,
                                               std::vector<Place>& in_order) const {
    std::size_t total = 0;
    for (const Sweep_Contour& contour : contours) {
        total = std::max(total, std::size_t(contour.first) + contour.points.size());
    }
    std::vector<Place> places(total, no_place);
    Place first_here = no_place;
    for (const Place place : sort_events(contours)) {
        // Sorting has put equal places side by side with the lowest index first, so points 4 and 7
        // at one place both map to 4.
        if (first_here == no_place || m_grid.compare(first_here, place) != 0) {
            first_here = place;
            in_order.push_back(place);
        }
        places[std::size_t(place)] = first_here;
    }
    return places;
}

std::vector<Place> Sweep_Events::sort_events(std::span<const Sweep_Contour> contours) const {
    std::vector<Place> order;
    for (const Sweep_Contour& contour : contours) {
        for (std::size_t i = 0; i < contour.points.size(); ++i) {
            order.push_back(contour.first + int(i));
        }
    }
    std::sort(order.begin(), order.end(), [&](Place a, Place b) {
        const int along = m_grid.compare(a, b);
        return along != 0 ? along < 0 : a < b;
    });
    return order;
}

void Sweep_Events::add_contour(const Sweep_Contour& contour, std::span<const Place> places) {
    const std::size_t count = contour.points.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Place from = places[std::size_t(contour.first) + i];
        const Place to = places[std::size_t(contour.first) + (i + 1) % count];
        if (from == to) continue;
        // Two different merged places do not compare equal, so one end is strictly lower. A side
        // from 2 to 0, with 0 the earlier, is stored as {0, 2} with winding 1.
        const bool runs_upwards = m_grid.compare(from, to) < 0;
        const Grid_Segment ends = runs_upwards ? Grid_Segment{from, to} : Grid_Segment{to, from};
        m_segments.push_back({ends, runs_upwards ? winding_upwards : winding_downwards});
    }
}

std::span<const int> Sweep_Events::segments_from(Place place) const {
    if (!m_grid.is_contour_point(place) || std::size_t(place) + 1 >= m_first_starting.size()) {
        return {};
    }
    const auto first = std::size_t(m_first_starting[std::size_t(place)]);
    const auto last = std::size_t(m_first_starting[std::size_t(place) + 1]);
    return std::span<const int>(m_starting).subspan(first, last - first);
}

Place Sweep_Events::next() {
    for (;;) {
        const bool has_point = m_next_point < m_points_in_order.size();
        if (!has_point && m_crossings.empty()) return no_place;
        // At one place, the contour point comes before the crossings found there.
        const bool takes_point =
            has_point && (m_crossings.empty() ||
                          m_grid.compare(m_points_in_order[m_next_point], m_crossings.top()) <= 0);
        Place place = no_place;
        if (takes_point) {
            place = m_points_in_order[m_next_point++];
        } else {
            place = m_crossings.top();
            m_crossings.pop();
        }
        // Equal places come out one after another, so comparing with the last one is enough to
        // drop repeats. This holds while crossings are queued no earlier than the place last
        // returned.
        if (m_last != no_place && m_grid.compare(place, m_last) == 0) continue;
        m_last = place;
        return place;
    }
}

Event_Kind Sweep_Events::kind_of(Place place, const Sweep_Grid& grid, bool has_edges_through,
                                 bool has_edges_leaving) {
    if (!has_edges_through) return Event_Bottom;
    if (!has_edges_leaving) return Event_Top;
    return grid.is_contour_point(place) ? Event_Regular : Event_Crossing;
}
