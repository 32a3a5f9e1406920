#pragma once

// The sweep over the contours of a set. It meets each place once in sweep order; there the edges
// that end or pass are taken out of the active list and those that leave are put in, the
// regions between them close, merge, split or go on, and the chains of the filled ones are cut.

#include <deque>
#include <optional>
#include <span>
#include <vector>

#include "graphics/core/math/sweep/active_edges.h"
#include "graphics/core/math/sweep/chains.h"
#include "graphics/core/math/sweep/sweep_events.h"

class VL_Contour_Set_Data;

/// Which winding numbers are filled.
enum class Fill_Rule {
    even_odd,  ///< odd ones
    non_zero,  ///< all but zero
};

/// Told of every piece of an edge as the sweep leaves it, with the regions on either side.
class Boundary_Output {
public:
    virtual ~Boundary_Output() = default;
    virtual void edge_piece(const Active_Edge& edge, Place end, const Region& left,
                            const Region& right) = 0;
};

/// The contours of a set that the sweep takes: those of three points or more, all finite.
std::vector<Sweep_Contour> sweep_contours(const VL_Contour_Set_Data& set);

/// All the points of a set, contour after contour.
std::span<const VL_Point> all_points(const VL_Contour_Set_Data& set);

/// Sweeps the contours: cuts the filled regions into what `chains` takes, and tells `boundaries`
/// of every edge piece; either may be absent.
void sweep_contour_set(Sweep_Grid& grid, std::span<const Sweep_Contour> contours, Fill_Rule rule,
                       Chain_Output* chains, Boundary_Output* boundaries);

template <Edge_Storage storage>
class Contour_Sweep {
public:
    Contour_Sweep(Sweep_Grid& grid, std::span<const Sweep_Contour> contours, Fill_Rule rule,
                  Chain_Output* chains, Boundary_Output* boundaries);

    void run();

private:
    void handle(Place place);
    using Edge_Iterator = typename Active_Edges<storage>::Iterator;
    using Edge_Range = typename Active_Edges<storage>::Range;

    Region& region_left_of(Edge_Iterator edge);
    Region& new_region(int winding);
    bool fills(int winding) const;

    /// Takes out the edges that end or pass at a place, closing the regions between them and
    /// giving the place to the regions beside them; keeps the segments that go on in
    /// `m_going_on`, and gives where the edges were.
    Edge_Iterator end_edges(const Edge_Range& range, Place place, Region& left, Region& right);
    /// Where nothing leaves: the regions either side of the ended edges become one.
    void merge_regions(Edge_Iterator where, Place place, Region& left, Region& right);
    /// Where edges leave from inside a region: the part right of them, which the region gives
    /// up.
    Region& split_off(Place place, Region& region);
    /// Puts in the edges that leave a place, with new regions between them.
    void begin_edges(Edge_Iterator where, Place place, Region& left, Region& right,
                     std::vector<Active_Edge>& leaving);
    /// Queues the crossing of an edge and its right neighbour; nothing past the ends.
    void check_crossing(Edge_Iterator left, Place place);

    Sweep_Grid& m_grid;
    Sweep_Events m_events;
    Active_Edges<storage> m_edges;
    Fill_Rule m_rule;
    std::optional<Chains> m_chains;
    Boundary_Output* m_boundaries;
    Region m_outside;
    std::deque<Region> m_regions;
    /// Kept from place to place for their room.
    std::vector<int> m_going_on;
    std::vector<Active_Edge> m_leaving;
};
