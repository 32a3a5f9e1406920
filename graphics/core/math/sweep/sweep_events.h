#pragma once

// The events of the sweep: the places of the contours, each met once in sweep order, the
// segments that leave each of them, and the queue into which crossings are put as they are
// found.

#include <queue>
#include <span>
#include <vector>

#include "graphics/core/math/sweep/sweep_grid.h"

/// What happens at an event, from the edges that end or pass there and the edges that leave.
enum Event_Kind : int {
    Event_Top = 0,       ///< edges end, none leaves: regions close or merge
    Event_Bottom = 3,    ///< edges leave a place no edge passes: regions begin or split
    Event_Regular = 4,   ///< a contour point where edges end or pass and edges leave
    Event_Crossing = 5,  ///< edges cross between contour points
};

/// A contour segment with the way the contour runs along it: `winding` is what crossing it from
/// its left to its right adds to the winding number, 1 where the contour runs from its upper end
/// to its lower one and -1 the other way.
struct Sweep_Segment {
    Grid_Segment ends;
    int winding;
};

/// One contour: its points, and the index of its first point among the set's points.
struct Sweep_Contour {
    std::span<const VL_Point> points;
    int first;
};

class Sweep_Events {
public:
    /// Takes the contours of three points or more whose points are all finite. Points at one
    /// place of the grid become one place, the first of them; segments of no length are left out.
    Sweep_Events(Sweep_Grid& grid, std::span<const Sweep_Contour> contours);

    const std::vector<Sweep_Segment>& segments() const { return m_segments; }

    /// The segments whose lower end is the place.
    std::span<const int> segments_from(Place place) const;

    /// The next place in sweep order, or `no_place` after the last. A place met already (a crossing
    /// found twice, or one at a contour point) is passed over.
    Place next();

    /// Queues a crossing.
    void add_crossing(Place place) { m_crossings.push(place); }

    /// The kind of an event, from whether edges end or pass there and whether any leave.
    static Event_Kind kind_of(Place place, const Sweep_Grid& grid, bool has_edges_through,
                              bool has_edges_leaving);

private:
    /// The earlier place comes first.
    struct Later {
        const Sweep_Grid* grid;
        bool operator()(Place a, Place b) const;
    };

    void build_events(std::span<const Sweep_Contour> contours);
    /// The points of the contours in sweep order, those at one place by index.
    std::vector<Place> sort_events(std::span<const Sweep_Contour> contours) const;
    /// The place of each point, the first point there, and those places in sweep order.
    std::vector<Place> merged_places(std::span<const Sweep_Contour> contours,
                                     std::vector<Place>& in_order) const;
    void add_contour(const Sweep_Contour& contour, std::span<const Place> places);

    Sweep_Grid& m_grid;
    std::vector<Sweep_Segment> m_segments;
    /// The segments from each contour point, as ranges into `m_starting`.
    std::vector<int> m_first_starting;
    std::vector<int> m_starting;
    /// The contour points that segments end at, in sweep order, and the next one to take.
    std::vector<Place> m_points_in_order;
    std::size_t m_next_point = 0;
    std::priority_queue<Place, std::vector<Place>, Later> m_crossings;
    Place m_last = no_place;
};
