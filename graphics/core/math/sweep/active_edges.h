#pragma once

// The active edge list: the edges that the sweep line meets, ordered across it. An edge is one
// contour segment, or several that lie along one line from the same place and go the same way.

#include <set>
#include <span>
#include <type_traits>
#include <vector>

#include "graphics/core/math/sweep/chains.h"
#include "graphics/core/math/sweep/sweep_events.h"

struct Active_Edge {
    int segment = 0;                  ///< the index of a contour segment along it
    std::vector<int> other_segments;  ///< those of the others along it, mostly none
    Grid_Segment line;                ///< the segment whose line the edge follows
    Place start = no_place;           ///< where the edge began, its current lower end
    Place upper = no_place;           ///< where its nearest segment ends
    int winding = 0;  ///< what crossing it from left to right adds to the winding number
    /// The region between it and its right neighbour; the one field that changes in the list.
    mutable Region* right_region = nullptr;

    std::size_t segment_count() const { return 1 + other_segments.size(); }
};

/// Where the active list keeps its edges: in a sorted array, whose search and shifts cost less
/// than a tree's nodes while the edges are few, or in a balanced tree, for any number.
enum class Edge_Storage {
    array,
    tree,
};

template <Edge_Storage storage>
class Active_Edges {
    /// The order across the sweep at the place it has reached, told exactly for a place against
    /// an edge, and for an edge that leaves the place against any other.
    struct Order {
        using is_transparent = void;
        const Active_Edges* edges;
        bool operator()(const Active_Edge& a, const Active_Edge& b) const;
        /// An edge before a place: the place lies right of it.
        bool operator()(const Active_Edge& edge, Place place) const;
        /// A place before an edge: the place lies left of it.
        bool operator()(Place place, const Active_Edge& edge) const;
    };
    using Edge_List = std::conditional_t<storage == Edge_Storage::array, std::vector<Active_Edge>,
                                         std::set<Active_Edge, Order>>;

public:
    using Iterator = typename Edge_List::iterator;

    /// The edges that a place touches: those from `first` up to `last` (not included) pass
    /// through it or end there; edges before `first` lie left of it.
    struct Range {
        Iterator first;
        Iterator last;
        bool is_empty() const { return first == last; }
    };

    Active_Edges(const Sweep_Grid& grid, const std::vector<Sweep_Segment>& segments);

    Iterator begin() { return m_edges.begin(); }
    Iterator end() { return m_edges.end(); }

    /// Makes `place` the place the sweep has reached; gives the edges that it lies on.
    Range edges_at(Place place);

    /// Edges for segments that leave the place the sweep has reached, ordered from left to
    /// right, those along one line the same way made one; `edges` is filled anew.
    void edges_leaving(std::span<const int> segments, std::vector<Active_Edge>& edges);

    /// Takes out a range of edges; adds the segments of theirs that go on past the place to
    /// `going_on`, and gives where the edges were. In an array, iterators past the range are no
    /// longer valid.
    Iterator remove(const Range& range, std::vector<int>& going_on);

    /// Moves edges that leave the place in before `where`; gives the range they now fill. In an
    /// array, other iterators are no longer valid.
    Range insert(Iterator where, std::vector<Active_Edge>& edges);

private:
    Edge_List empty_list() const;
    /// Whether a place lies left of an edge's line, seen from its lower end towards its upper.
    bool is_left_of_edge(const Active_Edge& edge, Place place) const;
    /// Whether a place lies right of an edge's line.
    bool is_right_of_edge(const Active_Edge& edge, Place place) const;
    /// Whether `a` leaves the place left of `b`.
    bool leaves_left_of(const Active_Edge& a, const Active_Edge& b) const;
    void join(Active_Edge& edge, const Active_Edge& along) const;

    const Sweep_Grid& m_grid;
    const std::vector<Sweep_Segment>& m_segments;
    Place m_place = no_place;
    Edge_List m_edges;
    std::vector<Active_Edge> m_single;  ///< the leaving segments one by one, kept for its room
};
