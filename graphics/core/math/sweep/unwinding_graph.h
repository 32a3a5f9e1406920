#pragma once

// The contours of a set as a graph whose edges meet only at nodes: crossings and overlaps are cut
// into shared places (rings of coincident nodes) and shared segments (rings of parallel edges).
// Each edge is then judged by the winding numbers on its two sides, and the edges that part
// winding zero from the rest are traced into new contours: the boundary of the area by the
// non-zero winding rule.

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <queue>
#include <span>
#include <unordered_map>
#include <vector>

#include "graphics/core/math/sweep/edge_grid.h"
#include "graphics/core/math/value_types.h"

class VL_Contour_Set_Data;
struct Edge_Extent;
struct Unwind_Edge;

/// The sizes a place was rounded at. A point of the set is exact, and its sizes are its own; a
/// crossing is worked out in double precision from the ends of two edges, and rounded by a part
/// of a float step at their size, however near zero it lies.
struct Rounded_Sizes {
    /// Measured as a node's `plane_size`: how far the place may lie off other lines. A crossing
    /// lies where the lines it was worked out from do, and those lines lie as their ends were
    /// rounded, in parts by how far along them the crossing lies.
    double plane = 0;
    /// In the set's own coordinates: how far the working alone may have moved the place.
    double in_set = 0;
    /// The larger coordinate, from the graph's origin, of the points it was worked out from:
    /// what doubles round it at.
    double worked = 0;
};

struct Unwind_Node {
    Unwind_Edge* out = nullptr;
    Unwind_Edge* in = nullptr;
    Unwind_Node* coincident_next = this;  ///< the nodes at the same place; alone, a ring of one
    Unwind_Node* coincident_prev = this;
    /// Leads, node by node, to the one that stands for its ring: rings of nodes are only ever
    /// joined, so two nodes share a ring where they lead to one node, found without walking a
    /// ring that many edges pass through.
    mutable const Unwind_Node* ring_lead = this;
    /// Its place, in double precision and from the graph's origin: crossings worked out far from
    /// the origin keep what tells them apart from the corners beside them.
    VL_Point_D point;
    /// Its coordinates in the sweep's plane, across the sweep and along it, and the size that
    /// rounding is measured by there: read for every pair of edges examined, and never changed.
    double minor = 0;
    double sweep = 0;
    double plane_size = 0;
    /// The size of its larger coordinate in the set, measured from the set's origin.
    double set_size = 0;
    /// The sizes its place was rounded at, never less than its own.
    Rounded_Sizes rounded;
};

struct Unwind_Edge {
    Unwind_Node* to = nullptr;
    Unwind_Node* from = nullptr;
    Unwind_Edge* parallel_next = this;  ///< the edges that cover the same segment
    Unwind_Edge* parallel_prev = this;
    /// The same for every edge of its ring, and for no other: rings of edges are joined and
    /// parted, and each part takes a number of its own.
    std::size_t ring = 0;
    int keep = 0;             ///< 0 drop, 1 or -1 keep; also cleared once the edge has been traced
    double whole_length = 0;  ///< in the sweep's plane, of the contour's edge it was cut from
    const Unwind_Node* whole_from = nullptr;  ///< the ends of the contour's edge it was cut from
    const Unwind_Node* whole_to = nullptr;
    std::size_t number = 0;  ///< its place among the graph's edges
};

struct Unwind_Contour {
    Unwind_Node* first;
};

/// Which crossings of edges are cut.
enum class Crossing_Cuts {
    every,
    /// Not those of edges with ends at one place, between their ends: their lines meet there, and
    /// cross nowhere else but where they lie on one line, which rounding alone can make them
    /// seem to. Cut there, pieces of edges a few float steps apart at a shared place crossed again
    /// where the cut turned them, and each cut made another.
    apart_from_shared_places,
};

class Unwinding_Graph {
public:
    /// Contours of fewer than three distinct points, or with one that is not finite, are left out.
    Unwinding_Graph(const VL_Contour_Set_Data& set, int minor_axis, int sweep_axis,
                    Crossing_Cuts cuts = Crossing_Cuts::every);

    /// Whether every crossing and overlap was cut. False where rounding made cuts beget cuts past
    /// a bound: more edges than the contours' edges could ever be cut into, a contour edge cut
    /// more often than the other contour edges could cut it, or more edges on one segment than
    /// the contours have. The graph is then left as it stands.
    bool split_at_intersections();
    /// The edges of all contours: each cut adds one.
    std::size_t edge_count() const { return m_edges.size(); }
    void classify();
    /// Whether the contours already bound the area as they stand: every edge parts winding zero
    /// from the rest, and none covers another.
    bool keeps_every_edge() const;
    /// The kept edges as closed contours; false where they do not close.
    bool trace(std::vector<int>& counts, std::vector<VL_Point>& points);
    /// Joins every node that lies among the nodes of a place, inside their hull, to that place,
    /// and the edges between places anew; false where it joins none, and the graph is as it was.
    /// The nodes of a place spread over more than a point where crossings rounded at the size of
    /// far corners were taken for ends near zero, and a node between them that lies within no
    /// allowance of theirs ends edges that pass between the place's nodes, on either side of
    /// edges that end there: the windings their rays read can leave places where an odd number
    /// of kept edges meet. The edges are then to be classified again.
    bool join_places_spread_over_others();

private:
    struct Place {
        double m, s;
    };
    /// Where an edge lies in the sweep's plane, kept as it is cut: the boxes of edges are
    /// compared for every pair that may meet.
    struct Edge_Box {
        double low_m, high_m, low_s, high_s;
        double extent_m, extent_s;
    };

    /// Numbers of edges, each queued once and taken least first. Those queued before the first is
    /// taken, most of them, are sorted at once; those queued later wait in a heap.
    class Edge_Queue {
    public:
        void push(std::size_t number);
        bool empty() const { return m_next_first == m_first.size() && m_later.empty(); }
        std::size_t pop();
        void clear();

    private:
        /// Sorts numbers that come in sorted runs.
        static void merge_runs(std::vector<std::size_t>& numbers);

        std::vector<std::size_t> m_first;
        std::size_t m_next_first = 0;
        bool m_is_taking = false;
        std::priority_queue<std::size_t, std::vector<std::size_t>, std::greater<>> m_later;
    };

    /// What the pair loop keeps while it examines one edge against the others.
    struct Pair_Pass {
        std::optional<Edge_Grid> grid;
        std::size_t listed_edges = 0;  ///< the edges there were when the grid was made
        std::size_t edge = 0;          ///< the number of the edge examined against the others
        std::size_t serial = 0;  ///< counts the passes: an edge bent by a cut has a second one
        std::size_t next = 0;    ///< the first edge that it has not been examined against yet
        /// The edges yet to examine it against, least number first.
        Edge_Queue queue;
        std::vector<std::size_t> queued_for;  ///< for each edge, the last pass it was queued for
        /// For each edge, the boxes rewritten so far when it was last queued: where none has been
        /// since, its box still meets the pass edge's box as it did then.
        std::vector<std::size_t> box_rewrites_at_queue;
        /// Counts the times the cells of the pass's edge are looked through, and for each edge
        /// the last of them that looked at it.
        std::size_t look = 0;
        std::vector<std::size_t> looked_at;
        std::size_t most_edges = 0;  ///< past this many edges, cutting stops
        /// Past this many edges not cut off at crossings, cutting stops as well.
        std::size_t most_other_edges = 0;
        std::size_t first_unpassed = 0;  ///< the edges before it have had their first pass
        /// The edges bent by a cut after their pass, to be examined again; with whether each is
        /// listed there.
        std::deque<std::size_t> bent;
        std::vector<bool> is_bent;
    };
    static constexpr std::size_t not_queued = SIZE_MAX;

    /// Read in every step of the pair loop and of classifying: kept inline.
    inline Place place(const Unwind_Node* node) const;
    /// The size that rounding is measured by for a coordinate of a node on an axis: the smaller of
    /// its distances from the set's origin, where floats lie closer, and from the graph's origin,
    /// from where the set's points are exact, or a double step off at their size.
    double size_of(double value, int axis) const;
    /// The size that rounding is measured by for a place in the sweep's plane: that of the larger
    /// of its coordinates, or its size in the set where it lies within a few float steps of the
    /// graph's origin.
    double size_of_place(const Place& p) const;
    /// The point in the set's own coordinates, rounded to single precision.
    VL_Point output_point(const VL_Point_D& point) const;
    /// Whether a crossing on an edge lies within the rounding of single precision of a point, at
    /// the size of the edge's coordinates in the set: of the larger in the sweep's plane for both
    /// of those, and of its own for the third; in the plane, no more than a small part of the
    /// edge's length, or of the contour's edge it was cut from where it is shorter than that.
    bool within_rounding(const VL_Point_D& x, const VL_Point_D& point,
                         const Unwind_Edge* edge) const;
    /// The same for two nodes on the edge or beside it, at the larger of the sizes their places
    /// were rounded at, where that is less: the set's own points near zero, by an end there of a
    /// long edge, are exact at their own size.
    bool nodes_within_rounding(const Unwind_Node* a, const Unwind_Node* b,
                               const Unwind_Edge* edge) const;
    /// The same as the first at the size in the sweep's plane.
    bool within_rounding_at(const VL_Point_D& x, const VL_Point_D& point, const Unwind_Edge* edge,
                            double plane_size) const;
    /// A node at a point of the set.
    Unwind_Node* make_node(const VL_Point_D& point);
    /// A node at a place rounded at the sizes, or at its own where they are smaller.
    Unwind_Node* make_node(const VL_Point_D& point, const Rounded_Sizes& rounded);
    Unwind_Edge* make_edge(Unwind_Node* from, Unwind_Node* to);
    /// Makes the edge a ring of its own.
    void part_from_ring(Unwind_Edge* edge);
    /// Keeps the edge's box as its ends now lie.
    void keep_box(const Unwind_Edge* edge);

    /// How far apart on each axis of the sweep's plane the node's point may lie from another and
    /// still be taken for one place: two to four float steps at its size, yet no more than a small
    /// part of the contours' edges that meet there, however short the pieces cut from them.
    double rounding_at(const Unwind_Node* node) const;
    bool lie_within_rounding(const Unwind_Node* a, const Unwind_Node* b) const;
    /// Joins the places whose nodes lie within rounding of each other once every crossing is cut:
    /// places are joined only where two edges meet, and chains of such joins can leave one place
    /// between the nodes of another, so that edges on one segment part there.
    void join_places_within_rounding();
    /// Lists the nodes that may lie within rounding of the i-th of those sorted along the minor
    /// axis and come after it there, in that order: those whose minor coordinate lies within its
    /// allowance, or, where fewer lie near it along the sweep, those of them that lie there.
    /// by_sweep holds the nodes' numbers sorted along the sweep.
    void list_nodes_near(std::size_t i, const std::vector<Unwind_Node*>& by_minor,
                         const std::vector<std::size_t>& by_sweep,
                         std::vector<std::size_t>& near) const;
    /// The area that the nodes of a place spread over: the corners of their hull, anticlockwise,
    /// and its box; with one of the nodes.
    struct Place_Spread {
        std::vector<Place> hull;
        double low_m, high_m, low_s, high_s;
        Unwind_Node* node;

        bool holds(const Unwind_Node* other) const;
    };
    /// Joins every node that lies inside the hull of the nodes of a place to that place, until no
    /// place spreads further; false where it joins none. The nodes are sorted along the minor
    /// axis, and by_sweep holds their numbers in that order sorted along the sweep.
    bool join_nodes_inside_spread_places(const std::vector<Unwind_Node*>& by_minor,
                                         const std::vector<std::size_t>& by_sweep);
    /// The nodes of the edges, sorted along the minor axis.
    std::vector<Unwind_Node*> nodes_by_minor();
    /// Their numbers in that order, sorted along the sweep.
    std::vector<std::size_t> numbers_by_sweep(const std::vector<Unwind_Node*>& by_minor) const;
    /// The places whose nodes span an area, in the order of their first nodes.
    std::vector<Place_Spread> spread_places(const std::vector<Unwind_Node*>& by_minor) const;
    /// Twice the area of the triangle a, b, c: above zero where c lies left of the way from a
    /// to b.
    static double rounded_turn_of(const Place& a, const Place& b, const Place& c);
    /// The corners of the hull of points sorted along the minor axis, anticlockwise; fewer than
    /// three where they lie on one line.
    static std::vector<Place> hull_of(std::vector<Place> points);
    /// Joins the edges that run between one pair of places into one ring, however short: cuts
    /// made after two edges were examined may leave pieces of them on one segment, and an
    /// allowance for rounding at a few float steps' length is too small to tell.
    using Place_Names = std::unordered_map<const Unwind_Node*, const Unwind_Node*>;
    /// For each node, the node that names its place.
    Place_Names places_of_nodes() const;
    /// Parts each ring of edges that joins more than one pair of places into one ring for each
    /// pair: cuts of edges beside one another's lines, and places joined after them, can leave
    /// pieces on one ring that run between different places, and each such pair is a segment of
    /// its own, with its own sides.
    void part_rings_by_segment(const Place_Names& place_of);
    void join_edges_between_shared_places(const Place_Names& place_of);
    /// Whether two edges between one pair of places cover one segment, whichever way each runs:
    /// taken from one place to the other they point alike, and their ends at each place lie
    /// closer together than half the shorter edge's length.
    bool cover_one_segment(const Unwind_Edge* p, const Unwind_Edge* q) const;
    /// The box around an edge that holds the box of every edge that `boxes_meet` says meets it.
    Grid_Box reach_of(const Unwind_Edge* edge) const;
    /// Whether cutting may go on: rounding could make cuts beget cuts.
    bool is_within_bounds(const Pair_Pass& pass) const;
    /// Examines the pass's edge against every edge that may meet it.
    void examine_against_meeting(Pair_Pass& pass);
    /// Lists the edges that the last examination bent after their pass, to be examined again.
    void list_bent(Pair_Pass& pass) const;
    /// Makes the grid anew for the edges as they are.
    void list_edges(Pair_Pass& pass) const;
    /// Queues the edges that may meet the pass's edge, and that it has not been examined against.
    void queue_meeting(Pair_Pass& pass) const;
    void queue(Pair_Pass& pass, std::size_t other) const;
    /// Lists the edges that the last examination cut off, and where shortened edges reach now,
    /// and queues those that may meet the pass's edge.
    void list_cuts(Pair_Pass& pass, std::size_t edges_before) const;
    void examine(Unwind_Edge* u, Unwind_Edge* v);
    /// Whether an end of one edge and an end of the other lie at one place.
    static bool have_ends_at_one_place(const Unwind_Edge* u, const Unwind_Edge* v);
    /// Whether both ends of the shorter edge lie beyond one end of the longer one, along it, by
    /// more than the parameters taken for that end, measured as `examine_collinear` measures them:
    /// there it neither cuts nor joins them.
    bool lie_beyond_one_end(const Unwind_Edge* u, const Unwind_Edge* v) const;
    /// A part of the way along an edge, and the same from the end it was worked out from, 0 its
    /// start or 1 its end: by that end, the part of the whole way rounds onto it.
    struct Way_Along {
        double part;
        double base;
        double past_base;

        /// Whether it lies between the edge's ends, not at one of them.
        bool lies_between_ends() const;
    };
    /// Where a crossing lies on an edge: at one of its ends, between them, or beyond them.
    enum class Crossing_At { start, end, inside, none };
    /// Told by the crossing's part of the way along the edge, its point, and the edge it crosses.
    Crossing_At crossing_at(const Unwind_Edge* edge, const Way_Along& along, const VL_Point_D& x,
                            const Rounded_Sizes& rounded, const Unwind_Edge* other) const;
    /// The edge's node at a crossing: an end, or a cut there, rounded at the sizes.
    Unwind_Node* node_at(Unwind_Edge* edge, Crossing_At at, const VL_Point_D& x,
                         const Rounded_Sizes& rounded);
    /// The sizes a crossing of two edges is rounded at, by its parts of the way along each: those
    /// of the ends it is worked out from, in parts by how far along each edge it lies.
    static Rounded_Sizes crossing_rounded_sizes(const Unwind_Edge* u, double along_u,
                                                const Unwind_Edge* v, double along_v);
    /// How far a point on an edge may be moved off its line and still be taken for lying on it,
    /// where it lies, and with the sizes it was rounded at.
    double allowance_off_line(const Unwind_Edge* edge, const VL_Point_D& point,
                              const Rounded_Sizes& rounded) const;
    /// The larger of the point's coordinates in the sweep's plane, in the set's own coordinates.
    double size_in_set(const VL_Point_D& point) const;
    double size_in_set(const Place& p) const;
    /// Whether two nodes lie within the allowance of every edge at their places.
    bool lie_within_allowances(const Unwind_Node* a, const Unwind_Node* b) const;
    double distance_in_plane(const VL_Point_D& a, const VL_Point_D& b) const;
    /// Where the lines of two edges meet, as parts of the way along each.
    struct Meeting {
        Way_Along on_u;
        Way_Along on_v;
    };
    /// Nothing where the lines are parallel.
    /// Worked out from the ends nearer it: from far ends, a meeting near zero keeps only their
    /// precision.
    std::optional<Meeting> meeting_of(const Unwind_Edge* u, const Unwind_Edge* v) const;
    /// Whether `examine` judges where the lines of u and v meet, and whether to cut them there, by
    /// `exact_meeting_of` in place of `meeting_of`: for pieces of contour edges that share a
    /// corner, and no end, whose lines part at next to no angle, and whose meeting worked out
    /// from their directions in doubles could fall anywhere along them.
    /// So is that of edges that meet near zero, the shorter one there beside the longer one's line
    /// where that passes near zero: worked out in doubles from the far ends, the part of the way
    /// along the short edge keeps only their precision.
    bool has_exact_meeting(const Unwind_Edge* u, const Unwind_Edge* v) const;
    /// Whether u and v are pieces of contour edges that share a corner, and share no end.
    static bool meet_at_shared_corner(const Unwind_Edge* u, const Unwind_Edge* v);
    /// Whether both ends of the shorter edge lie near zero beside the longer one's line, where
    /// that line passes near zero.
    bool meets_near_zero(const Unwind_Edge* u, const Unwind_Edge* v) const;
    /// A crossing's point, the sizes it was rounded at, and where it lies along each edge.
    struct Worked_Crossing {
        VL_Point_D point;
        Rounded_Sizes rounded;
        Meeting meeting;
    };
    /// How far along an edge a place lies, worked out from the end nearer it.
    Way_Along way_to_place(const Unwind_Edge* edge, const Place& p) const;
    /// Where the lines meet, on u's line; far nearer zero than the ends it is worked out from,
    /// worked out exactly, and rounded at its own size.
    Worked_Crossing worked_crossing(const Unwind_Edge* u, const Unwind_Edge* v,
                                    const Meeting& meeting) const;
    /// Where the lines of two edges meet, worked out without rounding and then rounded; nothing
    /// where they are parallel.
    std::optional<Place> exact_meeting_place(const Unwind_Edge* u, const Unwind_Edge* v) const;
    /// The size a place on an edge lies off its line by, a part of the way along it.
    double plane_size_beside(const Unwind_Edge* edge, double along) const;
    /// Where the lines meet, worked out from how far each end turns from the other's line, told
    /// exactly. Nothing where they surely meet beyond the parts of either edge taken for its ends,
    /// told in doubles first, for less: there the pair is not cut.
    std::optional<Meeting> exact_meeting_of(const Unwind_Edge* u, const Unwind_Edge* v) const;
    static bool lines_surely_meet_beyond(const Unwind_Edge* u, const Unwind_Edge* v);
    /// Where an edge whose ends turn from another's line by `from_turn` and `to_turn` meets that
    /// line, worked out from the end nearer it; nothing where it runs beside the line.
    static std::optional<Way_Along> way_to_line(double from_turn, double to_turn);
    /// The way along an edge from its end nearer a place, given its part of the whole way from
    /// the start and, as a negative part, from the end.
    static Way_Along nearer_way(double part, double back);
    /// Where the lines meet, on u's line.
    static VL_Point_D meeting_point(const Unwind_Edge* u, const Meeting& meeting);
    double squared_length(const Unwind_Edge* edge) const;
    /// Whether the ends of the shorter edge lie on the longer one's line: measured against its
    /// length, so that short edges are not all taken for parallel, and allowing for rounding;
    /// and on the line of the contour's edge that the longer one was cut from. Where the contour
    /// edges they were cut from do not lie on one line, beyond the part of the length only as
    /// far as the rounding of their own points allows where rounding carried from far corners is
    /// many times that.
    bool are_collinear(const Unwind_Edge* u, const Unwind_Edge* v) const;
    /// What a point may lie beside a line by and still lie on it: a part of the line's length,
    /// and the rounding of the points at the sizes their places were rounded at, or at their
    /// own; or that part of the length alone.
    enum class Allowance { rounded_sizes, own_sizes, part_of_length };
    /// Whether the shorter edge's ends lie on the longer one's line and on its contour edge's.
    bool ends_lie_on_lines(const Unwind_Edge* shorter, const Unwind_Edge* longer, double length,
                           Allowance allowance) const;
    /// Whether the contour edges that two edges were cut from lie on one line: the shorter one's
    /// corners on the longer one's line.
    bool are_cut_from_one_line(const Unwind_Edge* u, const Unwind_Edge* v) const;
    /// Whether the allowance for the shorter edge's ends beside the longer one's line, those not
    /// at one of its ends, is many times what the rounding of their own points allows: rounding
    /// carried from far corners.
    bool carries_far_rounding(const Unwind_Edge* shorter, const Unwind_Edge* longer,
                              double length) const;
    /// Allows for the rounding of the points at the sizes their places were rounded at, or at
    /// their own: the point's, and the line's ends' in parts by how far along it the point lies.
    bool lies_on_line(const Unwind_Node* p, const Unwind_Node* from, const Unwind_Node* to,
                      double length, Allowance allowance = Allowance::rounded_sizes,
                      double bend = 0) const;
    /// Where a point lies by the line through two nodes: the part of the way along it, and how
    /// far beside it.
    struct Off_Line {
        double along;
        double distance;
    };
    Off_Line off_line(const Unwind_Node* p, const Unwind_Node* from, const Unwind_Node* to,
                      double length) const;
    /// Whether a point that lies so by the line lies on it (see `lies_on_line`).
    bool is_on_line(const Off_Line& off, const Unwind_Node* p, const Unwind_Node* from,
                    const Unwind_Node* to, double length, Allowance allowance, double bend) const;
    /// How far beside the line through two nodes a point may lie and still lie on it, the part
    /// of the way along the line that it lies.
    double allowance_beside_line(const Unwind_Node* p, const Unwind_Node* from,
                                 const Unwind_Node* to, double along, double length,
                                 Allowance allowance) const;
    /// The same for the line of the contour's edge that an edge was cut from, beside which the
    /// edge itself may lie by as far as its ends were bent off it.
    bool lies_on_whole_line(const Unwind_Node* p, const Unwind_Edge* edge,
                            Allowance allowance = Allowance::rounded_sizes) const;
    /// How far the edge's ends lie off the line of its contour's edge, where that line passes
    /// near zero beside the point: there the point's side of that line is told exactly, and a
    /// piece cut at a corner rounded beside the line, far out, lies beside it by as much near
    /// zero. Elsewhere nothing.
    double bend_off_whole_line(const Unwind_Node* p, const Unwind_Edge* edge) const;
    /// How far along the line through two places a point lies, as a part of the way.
    static double part_along(const Place& p, const Place& from, const Place& to);
    /// The size that the rounding of a point and of the line through two others is measured by,
    /// where the point lies along the line: its own, or the ends' in parts by how far along it
    /// lies, whichever is more.
    static double size_where(double along, double at_point, double at_from, double at_to);
    /// How the size of a line's own coordinates is measured: as a node's `plane_size`, or in the
    /// set.
    enum class Line_Size { in_plane, in_set };
    /// The same beside the line through two places: where the line passes near zero, its own
    /// coordinates there many times smaller than its ends' sizes there, the rounding its far ends
    /// carry counts only as far as twice the size of those coordinates. An edge between far
    /// corners on either side of zero passes there as nearly as the points there are rounded, and
    /// the far corners' rounding would take every shape there for lying on its line.
    double size_beside(const Place& from, const Place& to, double along, double at_point,
                       double at_from, double at_to, Line_Size line_size) const;
    /// The place a part of the way along the line through two places.
    static Place place_along(const Place& from, const Place& to, double along);
    /// The size of the line's own coordinates a part of the way along it, as `size_of_place`
    /// measures a node's, and in the set.
    double line_size_at(const Place& from, const Place& to, double along) const;
    double line_size_in_set_at(const Place& from, const Place& to, double along) const;
    /// Whether the line of the edge passes near zero beside the point, measured by the sizes its
    /// ends and the point were rounded at: there the rounding of its far ends says nothing of
    /// which side of it the point lies on, and its exact turn tells.
    bool passes_near_zero_beside(const Unwind_Node* p, const Unwind_Node* from,
                                 const Unwind_Node* to, double along) const;
    /// How far a point lies beside the line through two nodes: worked out from the end nearer it,
    /// or from its exact turn where the line passes near zero beside it.
    double distance_beside(const Unwind_Node* p, const Unwind_Node* from, const Unwind_Node* to,
                           double along, double length) const;
    void examine_collinear(Unwind_Edge* u, Unwind_Edge* v);
    /// Cuts two edges that lie on each other's lines, to the allowance for rounding, but were
    /// not joined on one segment, where they cross between their ends: ends left apart at one
    /// side, beside the other's line, may lie on either side of it, and the edges then cross
    /// where neither has an end.
    void cut_where_beside_lines_cross(Unwind_Edge* u, Unwind_Edge* v);
    /// How far the ends of another edge lie beside an edge's line, on the side of its left
    /// turn, and the rounding of points worked out in double precision at their size.
    struct Beside {
        double from;
        double to;
        double rounding;
        /// The same for each of the other edge's ends, at the sizes it, and the edge's line
        /// where it lies, were worked out at.
        double rounding_from;
        double rounding_to;
    };
    /// Nothing where the edge has no length.
    std::optional<Beside> beside_line(const Unwind_Edge* edge, const Unwind_Edge* other) const;
    /// Whether the other edge's ends lie on either side of the edge's line, farther from it than
    /// the rounding of points worked out in double precision.
    bool ends_lie_across_line(const Unwind_Edge* edge, const Unwind_Edge* other) const;
    /// Whether the shorter edge's ends lie on the longer one's line to the rounding of points
    /// worked out in double precision, each at its own size. Pieces cut from one line may be cut
    /// from edges that lie beside it, and so not be taken for collinear by their contour edges;
    /// their crossing, worked out from directions that differ by rounding alone, could fall
    /// anywhere along them, and each cut there would make more such pieces.
    bool lie_on_one_line(const Unwind_Edge* u, const Unwind_Edge* v) const;
    /// The larger of a place's coordinates from the graph's origin.
    static double largest_coordinate(const Place& p);
    bool boxes_meet(const Unwind_Edge* u, const Unwind_Edge* v) const;
    /// The same for edges by their numbers.
    bool boxes_meet(std::size_t u, std::size_t v) const;
    /// Cuts the edge, and every edge parallel to it, at a point rounded at the sizes; answers the
    /// edge's new node.
    Unwind_Node* split_edge(Unwind_Edge* edge, const VL_Point_D& point,
                            const Rounded_Sizes& rounded);
    /// Whether an end of a collinear edge that only touches the edge at one of its nodes lies
    /// near enough to be one place with it: where the node is a cut, within the edge's
    /// parameters of it where they lie, taken a part of the way along the edge; at a corner of
    /// the edge's contour, as near as the line of a contour's edge of the length allows, give or
    /// take a few float steps at their size.
    bool touch(const Unwind_Node* end, const Unwind_Node* node, const Unwind_Edge* edge,
               double length, double part) const;
    /// Whether a point a part of the way along an edge of the length from one of its ends lies
    /// within the edge's parameters of that end where it lies: a millionth of the length, yet no
    /// more than a millionth of the size of the coordinates there, give or take a few float
    /// steps at their size.
    bool lies_within_parameters(const Unwind_Node* point, const Unwind_Node* end, double part,
                                double length) const;
    /// The larger of a place's coordinates, each at the size that rounding is measured by.
    double size_of_node_place(const Place& p) const;
    /// Whether an end of a collinear edge lies as near a corner as the line of an edge of the
    /// length allows where they lie, give or take a few float steps at their size.
    bool lie_at_one_place(const Unwind_Node* end, const Unwind_Node* corner, double length) const;
    /// Cuts the edge where the other edge's ends fall inside it, measured along a direction.
    void cut_at_ends(Unwind_Edge* edge, const Unwind_Edge* other, const Place& along,
                     std::vector<Unwind_Edge*>& pieces);
    /// Cuts the edge at an end of the other edge that falls inside it, unless the other edge lies
    /// within rounding of a point at one of the edge's ends, and joins the end to the edge there.
    void cut_at_end(Unwind_Edge* edge, const Unwind_Edge* other, Unwind_Node* end,
                    std::vector<Unwind_Edge*>& pieces);
    /// Whether a point lies off the edge's line by more than the rounding of the points.
    bool lies_off_line(const VL_Point_D& point, const Unwind_Edge* edge) const;
    void join_parallel_pieces(const std::vector<Unwind_Edge*>& u_pieces,
                              const std::vector<Unwind_Edge*>& v_pieces);

    /// The winding numbers on the two sides of an edge: beyond it, where its ray goes, and before
    /// it, across every edge of its segment.
    struct Sides {
        int beyond;
        int before;
    };
    Sides sides_of(const Unwind_Edge* edge, int beyond) const;
    /// Whether the edge rises on the axis across the ray from its middle.
    bool rises(const Unwind_Edge* edge, bool is_across) const;
    /// Whether the rays of two edges of one segment leave it on the same side.
    bool is_beyond_alike(const Unwind_Edge* edge, const Unwind_Edge* other) const;
    /// The edge of the segment whose ray tells the windings on its sides: the edge's own, unless
    /// it passes between the nodes of a place at the edge's ends, where pieces of the segment
    /// that lie a little apart end on either side of it. There, the ray would count the edges at
    /// that place as the pieces do not meet them, and the edges of one segment would disagree:
    /// the ray that passes farthest from those nodes stands in, or the least numbered of several.
    const Unwind_Edge* ray_reader(
        const Unwind_Edge* edge,
        const std::unordered_map<const Unwind_Edge*, std::size_t>& shared_numbers) const;
    /// How far the line of the edge's ray passes from the nodes of the places at its ends; none
    /// where it passes between them.
    double ray_margin(const Unwind_Edge* edge) const;
    /// Drops each kept segment where an odd number of kept segments meet at both of its places:
    /// the kept edges bound the area only where an even number meet at each place, and with it
    /// the boundary would end at both. First those whose edges disagree on whether to keep them:
    /// their edges lie a little apart, an edge that ends at one of those places runs between
    /// them, and their rays read the windings on either side of that edge. Then any other: a
    /// piece a few thousandths long that the line of a long edge holds within its allowance is
    /// taken onto that edge, and its corner moves, or a flat contour's two edges are cut at
    /// different places and part; the pieces so moved bound next to no area.
    /// Last, keeps each dropped segment whose edges read different windings on its sides where
    /// an odd number of kept segments meet at both of its places: at places a few float steps
    /// across, where pieces of near copies meet, the rays of a segment's edges pass the nodes
    /// there on different sides, and the boundary runs along it. Then keeps any other such
    /// dropped segment no longer than a few float steps: where many edges pass within a float
    /// step of one point, their crossings crowd closer than the places' allowances, some are
    /// joined and some not, and the rays from pieces between them read windings that the joined
    /// places do not bear out; such a piece lies within the rounding of the points put out for it.
    void drop_unpaired_segments(
        const std::vector<Sides>& sides_by_number,
        const std::unordered_map<const Unwind_Edge*, std::size_t>& shared_numbers);
    /// Whether the edge is no longer than a few float steps at the size of its ends in the set.
    bool is_short_segment(const Unwind_Edge* edge) const;
    /// Whether the edges of a segment read different windings on its sides.
    bool is_disputed(
        const Unwind_Edge* segment, const std::vector<Sides>& sides_by_number,
        const std::unordered_map<const Unwind_Edge*, std::size_t>& shared_numbers) const;
    static void drop_segment(Unwind_Edge* edge);
    static void keep_segment(Unwind_Edge* edge);
    /// Sets every edge of the segment through edge to keep.
    static void mark_segment(Unwind_Edge* edge, int keep);
    /// Whether an edge of the edge's segment is kept.
    static bool is_segment_kept(const Unwind_Edge* edge);
    /// Whether an edge of the edge's segment is dropped.
    static bool has_dropped_edge(const Unwind_Edge* edge);

    /// Whether the edge runs mainly across the sweep, rather than along it.
    bool runs_across(const Unwind_Edge* edge) const;
    Place middle_of(const Unwind_Edge* edge) const;
    /// The winding number beyond each edge, by the edges' numbers.
    std::vector<int> windings_beyond() const;
    /// The same for the edges that run across the sweep, or for those that run along it.
    void windings_of_rays(bool is_across, std::vector<int>& windings) const;
    /// The ray from an edge's middle, by the level of its line across the sweep's axis of it.
    struct Ray {
        double level;
        std::size_t edge;
    };
    /// Where an edge meets the line of a ray, and what it adds to the winding number beyond that
    /// point.
    struct Ray_Crossing {
        double at;
        int winding;
        /// How far from `at` the edge may cross the line: `at` is worked out in doubles.
        double rounding;
        const Unwind_Edge* edge;
        bool ends_there;  ///< the edge ends on the line, at `at`
    };
    /// Where edges meet the line of a ray, sorted along it, and the sum of the windings before
    /// each.
    struct Line_Crossings {
        std::vector<Ray_Crossing> crossings;
        std::vector<int> sum_before;
        double most_rounding = 0;  ///< of the crossings' places
    };
    /// Where the ray from an edge's middle starts along its line: where the edge passes the
    /// line's level, which the middle, rounded, lies at. Held as the middle's coordinate along the
    /// line, which lies within a rounding of the middle's size of that place.
    struct Ray_Start {
        double at;
        double rounding;
        const Unwind_Edge* edge;
    };
    Ray_Start ray_start(const Unwind_Edge* edge, bool is_across) const;
    /// The rays sorted by level, in groups of one level.
    static std::vector<std::span<const Ray>> levels_of(std::span<const Ray> rays);
    /// Nothing where the edge neither crosses the line nor ends on it.
    std::optional<Ray_Crossing> crossing_of(const Unwind_Edge& other, bool is_across,
                                            double level) const;
    static bool is_beyond(double at, double start, bool is_across);
    /// Whether the crossing lies beyond the ray's start: told by their places in doubles where
    /// those lie farther apart than their rounding, and else without rounding from the ends of
    /// the two edges.
    bool lies_beyond(const Ray_Crossing& crossing, const Ray_Start& start, bool is_across,
                     double level) const;
    /// The sum of the windings of the crossings beyond a start.
    int crossings_beyond(const Line_Crossings& line, const Ray_Start& start, bool is_across,
                         double level) const;
    /// Counted over the edges that reach the line of the ray from the edge's middle.
    int winding_beyond(const Unwind_Edge* edge, bool is_across,
                       std::span<const std::size_t> reaching) const;
    /// The same for many rays at one level, from the crossings of its line taken once.
    void windings_at_level(std::span<const Ray> rays, bool is_across,
                           std::span<const std::size_t> reaching, std::vector<int>& windings) const;
    /// The same for the rays at each level, levels from low to high, from the edges kept counted
    /// by where they cross the levels' lines.
    void windings_by_crossing(std::span<const std::span<const Ray>> levels, bool is_across,
                              std::vector<int>& windings) const;
    /// Where each edge lies across the lines of the rays and along them.
    std::vector<Edge_Extent> extents_of(bool is_across) const;
    /// What an edge adds to the winding beyond the start of a ray at the level.
    int winding_added_beyond(const Unwind_Edge& other, bool is_across, double level,
                             const Ray_Start& start) const;
    /// What the edge and those on its segment add to it.
    int segment_winding_beyond(const Unwind_Edge* edge, bool is_across, double level,
                               const Ray_Start& start) const;
    Line_Crossings crossings_of(std::span<const std::size_t> edges, bool is_across,
                                double level) const;
    int passing_at(const Unwind_Edge* edge, int side_axis, double level) const;
    bool trace_from(Unwind_Edge* start, std::vector<VL_Point>& points);

    int m_minor;
    int m_sweep;
    Crossing_Cuts m_cuts;
    /// On each axis, the end of the box of the set's points nearer zero, or zero where the box
    /// spans it: every node's point is measured from it.
    VL_Point_D m_origin{};
    /// Its coordinates across the sweep and along it, read for every size of a place.
    double m_origin_minor = 0;
    double m_origin_sweep = 0;
    std::deque<Unwind_Node> m_nodes;
    std::deque<Unwind_Edge> m_edges;
    std::vector<Unwind_Contour> m_contours;
    std::size_t m_contour_edges = 0;  ///< the edges of the contours, before any cut
    /// Whether a cut found more edges on a segment than that, or cut a contour edge more often
    /// than the other contour edges could.
    bool m_is_overrun = false;
    /// The cuts made in each contour edge, by its first node, and the most it may take.
    std::unordered_map<const Unwind_Node*, std::size_t> m_cuts_of;
    std::size_t m_crossing_edges = 0;  ///< the edges cut off where two edges cross
    std::size_t m_most_cuts = 0;
    std::size_t m_rings = 0;                      ///< the numbers given to rings of edges so far
    std::vector<Edge_Box> m_boxes;                ///< each edge's box, by its number
    std::size_t m_box_rewrites = 0;               ///< the times a kept box was made anew
    std::vector<const Unwind_Edge*> m_cut_edges;  ///< the edges shortened by the last cuts
    /// Those of them cut at a point off their lines: they have turned.
    std::vector<const Unwind_Edge*> m_bent_edges;
};
