#pragma once

// One sweep across a contour set. Each boundary edge keeps a chain of pending points; triangles
// are cut from the chains as new points arrive, in the manner of monotone-polygon triangulation
// but without splitting the set first. Crossings found on the way become events of their own.
// Polygonizing runs the same sweep, keeping every point on the chains and handing a region's
// points over as one piece where the triangulation would close it.

#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

#include "graphics/core/math/sweep/active_edges.h"
#include "graphics/core/math/sweep/exact_meeting.h"
#include "graphics/core/math/sweep/exact_turn.h"
#include "graphics/core/math/sweep/sweep_context.h"
#include "graphics/core/math/sweep/sweep_events.h"

class Contour_Sweep {
public:
    /// Rounding can make crossings beget crossings; past this many for each event the sweep takes
    /// no more.
    static constexpr std::size_t most_crossings_per_event = 256;

    Contour_Sweep(const Sweep_Context& context, const VL_Contour_Set_Data& set,
                  std::size_t crossings_per_event = most_crossings_per_event);

    /// Answers false where rounding made crossings beget crossings past the sweep's budget: the
    /// sweep went on to its end without taking more, and where they were begotten edges may have
    /// been left out of order.
    bool run();

private:
    enum class Fan : bool { no, yes };

    // The event queue: the contours' events, sorted, and the crossings found so far.
    const Sweep_Event* next_event();
    Sweep_Event* new_cut(const VL_Point& point);
    /// Whether a queued crossing is taken before a contour event: at a lower level, or at the
    /// same level unless the event is a corner where an edge between the crossing's edges ends
    /// and its contour goes on.
    bool comes_before(const Sweep_Event& crossing, const Sweep_Event& event) const;
    /// Takes a corner at a queued crossing's level out of its turn among the events of its kind
    /// there where it comes before the crossing; answers whether it did, the corner then being the
    /// next contour event.
    bool bring_corner_forward(const Sweep_Event& crossing);
    /// Takes a regular corner at a crossing's level that comes before the crossing out of its turn,
    /// ahead of the bottoms there, from the next event up to `first_regular`; answers whether it
    /// did. `comes_short` tells whether a corner comes before the crossing.
    bool bring_regular_corner_past_bottoms(
        const Sweep_Event& crossing, std::size_t first_regular,
        const std::function<bool(const Sweep_Event&)>& comes_short);
    /// Whether a crossing's first two lines meet above the level it was rounded onto.
    bool meets_above_its_level(const VL_Point* crossing) const;
    /// The open edges just left and right of those that meet a crossing as it stands, beyond
    /// those that pass through it; `has_edges` is false where no edge ends at the crossing.
    struct Beside_Crossing {
        bool has_edges = false;
        const Active_Edge* left = nullptr;
        const Active_Edge* right = nullptr;
    };
    Beside_Crossing edges_beside(const VL_Point* crossing) const;
    /// Whether a crossing lies beyond a top or a regular corner at its level, along the level
    /// seen from the crossing's edges, where the corner's edges are the open edges beside them.
    bool lies_short_of(const VL_Point* crossing, const Beside_Crossing& beside,
                       const Sweep_Event& corner) const;
    static const Active_Edge* open_left_of(const Active_Edge* edge);
    static const Active_Edge* open_right_of(const Active_Edge* edge);
    /// Whether an edge between the first and the last edge that end at a crossing ends at a
    /// corner elsewhere, apart from the crossing: not along its level through it.
    bool ends_between(const VL_Point* crossing, const VL_Point* corner) const;
    /// Whether an edge lies along the level of a crossing, with the crossing between its ends.
    bool runs_along_level_through(const Active_Edge* edge, const VL_Point* x) const;

    /// The contour segment that an active edge follows: its ends are contour points, never
    /// crossings or cuts, whose rounding would move the edge off its own line.
    struct Line {
        const VL_Point* from;  ///< the end earlier in the sweep
        const VL_Point* to;
    };
    void note_neighbours();
    void add_neighbour(const VL_Point* point, const VL_Point* neighbour);
    void add_line(const VL_Point* point, Line line);
    Line line_of(const Active_Edge* edge) const;
    /// The one line among these that is noted at the point too, if exactly one is.
    const Line* only_line_through(const std::vector<Line>& lines, const VL_Point* point) const;
    /// Positive where the point lies left of the line, seen along the sweep.
    double side_of(const Line& line, const VL_Point* point) const;
    /// Whether the point lies on the line, worked out exactly.
    bool lies_on(const Line& line, const VL_Point* point) const;
    VL_Point point_on(const Line& line, double level) const;
    /// Whether a line rises only a few float steps of a level over its length.
    bool is_nearly_level(const Line& line, double level) const;
    /// Positive where the right line lies right of the left one at a sweep coordinate.
    double gap_between(const Line& left, const Line& right, double level) const;
    /// Where a line passes a sweep coordinate across the sweep, times its length in the sweep.
    double scaled_minor_at(const Line& line, double level) const;
    /// The end from which a point on the line at a sweep coordinate is worked out.
    const VL_Point* nearer_end(const Line& line, double level) const;

    // Predicates on the projection.
    double s(const VL_Point* point) const { return VD_Coordinate(*point, m_context.sweep_axis); }
    double m(const VL_Point* point) const { return VD_Coordinate(*point, m_context.minor_axis); }
    Projected_Point projected(const VL_Point* point) const {
        return {VD_Coordinate(*point, m_context.minor_axis),
                VD_Coordinate(*point, m_context.sweep_axis)};
    }
    /// The difference of two points' coordinates along the sweep, and across it, held as floats.
    Float_Difference along_sweep(const VL_Point* to, const VL_Point* from) const {
        return {float(s(to)), float(s(from))};
    }
    Float_Difference across_sweep(const VL_Point* to, const VL_Point* from) const {
        return {float(m(to)), float(m(from))};
    }
    Reach reach_of(const Active_Edge* edge) const;
    void refresh_reaches();
    bool is_left_of_edge(const Active_Edge* edge, const VL_Point* p, const VL_Point* q,
                         bool tolerant) const;
    const VL_Point* point_at_level(const Active_Edge* edge, const Sweep_Event& event);
    /// The point of an edge that a run or a top passes across, at its level, held on the run
    /// from `from` to `to`.
    const VL_Point* point_on_run(const Active_Edge* edge, const Sweep_Event& event,
                                 const VL_Point* from, const VL_Point* to);

    // Chains.
    void emit(const VL_Point* a, const VL_Point* b, const VL_Point* c);
    Active_Edge* pop_left_chain(Active_Edge* edge, const VL_Point* v, Fan fan);
    Active_Edge* pop_right_chain(Active_Edge* edge, const VL_Point* v, Fan fan);
    Active_Edge* pop_chain(Active_Edge* edge, const VL_Point* v);
    void fan_over(Active_Edge* edge, Active_Edge* other, const VL_Point* v);
    bool absorb_closed_right(Active_Edge* edge);
    bool absorb_closed_left(Active_Edge* edge);
    void close_region_at(Active_Edge* left, Active_Edge* right, const VL_Point* x);
    void emit_piece(Active_Edge* edge, const VL_Point* v);
    void check_crossing(Active_Edge* left, Active_Edge* right);
    /// A place in the projection: across the sweep and along it.
    struct Place {
        double minor;
        double level;
    };
    /// Whether the segment from an edge's lower end to a crossing leaves a point of the region
    /// that the edge bounds, at the levels between them, on its outer side, outside the region.
    bool leaves_out_of_region(const Active_Edge* edge, const VL_Point* x) const;
    /// Whether of two points at a crossing's level, the floats on either side of where the lines
    /// meet across the sweep, the chosen one leaves a point of the regions the edges bound
    /// outside and the other one leaves none.
    bool is_rounded_past_region(const Active_Edge* left, const Active_Edge* right,
                                const VL_Point& chosen, const VL_Point& other,
                                double meeting_minor) const;
    /// Whether the segment from either edge's lower end to a crossing leaves a point of the region
    /// it bounds outside (see `leaves_out_of_region`).
    bool leaves_out_of_regions(const Active_Edge* left, const Active_Edge* right,
                               const VL_Point& x) const;
    /// Whether the segment from an edge's lower end to a crossing passes the upper end of the
    /// other boundary of the region it bounds, at the levels between them, on its outer side,
    /// where that boundary is not the edge's partner in the crossing: the region would reach
    /// past where its other boundary ends.
    bool passes_other_boundary_end(const Active_Edge* edge, const Active_Edge* pair,
                                   const VL_Point* x) const;
    /// Whether a crossing moved onto a level, taken at an end there in place of a corner there,
    /// leaves a point of the regions its edges bound outside, and taken at the corner leaves none.
    bool is_moved_out_of_regions(const Active_Edge* left, const Active_Edge* right,
                                 const VL_Point& end, const VL_Point& corner) const;
    /// Of these ends, one at the level nearest a place across the sweep there; null where none
    /// lies at the level.
    const VL_Point* end_nearest(double minor, double level,
                                std::initializer_list<const VL_Point*> ends) const;
    /// A crossing at the level where both edges begin and rise from, or the lower end that it
    /// lies behind there: the left edge runs from a to b, the right one from c to d.
    VL_Point not_behind_lower_ends(const VL_Point& x, const VL_Point* a, const VL_Point* b,
                                   const VL_Point* c, const VL_Point* d) const;
    /// Where two lines meet, worked out from their ends nearer a level; NaN where they are
    /// parallel.
    Place meeting_place(const Line& l, const Line& r, double near_level) const;
    enum class Order { in_order, crossed, unsure };
    /// The order of two edges where they meet, judged by a far end at that level, if either has
    /// one there: b ends the left edge, on line l, and d the right one, on line r.
    Order order_of_ends(const VL_Point* b, const Line& l, const VL_Point* d, const Line& r,
                        double level) const;
    /// Whether two lines of the contours meet at a corner of both.
    static bool share_an_end(const Line& one, const Line& other);
    /// Whether a crossing lies behind the lower ends of both edges, which begin at its level in
    /// order: the left one runs from a to b, the right one from c to d.
    bool lies_behind_both(const VL_Point& x, const VL_Point* a, const VL_Point* b,
                          const VL_Point* c, const VL_Point* d) const;
    /// Whether the point lies at the level of `end` but past it, away from `from`.
    bool lies_past(const VL_Point* point, const VL_Point* from, const VL_Point* end) const;
    /// Whether the contours go on to a later level from `end`, itself or the far end of its run.
    bool goes_on_from(const VL_Point* end) const;
    /// Whether an edge that lies along a level, from one end to the other (a crossing or a cut),
    /// runs across the other line at that level.
    bool runs_past_line(const VL_Point* from, const VL_Point* to, const Line& other,
                        double level) const;
    /// Whether the point is a crossing still waiting in the queue.
    bool is_queued(const VL_Point* crossing) const;
    /// Whether both are crossings queued at one level, the first before the second.
    bool is_queued_before(const VL_Point* first, const VL_Point* second) const;
    /// Two neighbouring edges that cross, with the far ends they had.
    struct Crossing_Pair {
        const Active_Edge* left;
        const Active_Edge* right;
        const VL_Point* b;  ///< the left edge's far end
        const VL_Point* d;  ///< the right edge's far end
    };
    /// Queues a crossing of these edges, whose lines meet at `meets_at`, unrounded, where the
    /// crossing is taken where they meet; `is_moved_up` where it was moved up onto the level of
    /// the edges' lower ends from below it.
    void queue_crossing(Sweep_Event* crossing, const Crossing_Pair& edges,
                        std::optional<double> meets_at, bool is_moved_up);
    /// Whether a crossing at `x` lies apart from both edges' far ends, and a queued crossing at
    /// the place of one of them.
    static bool lies_short_of_far_end_at(const VL_Point* x, const Crossing_Pair& edges,
                                         const VL_Point* queued);
    /// Whether an edge that goes on from a crossing moved up onto a level runs along the level,
    /// to a far end there, past a queued crossing of lines that meet above it, rounded down.
    bool goes_on_along_level_past(const VL_Point* x, const Crossing_Pair& edges,
                                  const VL_Point* queued) const;
    /// Whether a crossing of these edges, whose lines meet just below its level, hands one of them
    /// over to a corner there beside a queued crossing of lines that meet just above it, short of
    /// that crossing along the level.
    bool comes_first_beside(const VL_Point* queued, const Crossing_Pair& edges,
                            double meets_at) const;
    void check_crossings(Active_Edge* edge);
    void set_upper(Active_Edge* edge, const VL_Point* upper);
    /// Hands an edge an upper end that it reaches along a known line of the contours.
    void set_upper_along(Active_Edge* edge, const VL_Point* upper, const Line& line);
    /// A far end that an edge may go on to from a crossing, with the line that leads there.
    struct Line_To {
        const VL_Point* upper;
        Line line;
    };
    /// Hands an edge that leaves a crossing a far end, along the line that leads there where only
    /// one of these does.
    void set_upper_from(Active_Edge* edge, const VL_Point* upper,
                        const std::vector<Line_To>& lines);
    void push_point(Active_Edge* edge, const VL_Point* point) {
        m_edges.push_point(edge, point);
        m_pushed.push_back(edge);
    }
    /// Bends the open edges beside those that took a point onto their chains in an event, each
    /// through that point, where the edge's segment from its lower end passes the point on the
    /// wrong side though the point lies on its line, within the point's own rounding.
    void bend_beside_pushed();
    /// Whether an edge's segment from its lower end passes a point on its line on the side away
    /// from the edge's neighbour that holds the point: on the left of that neighbour, the segment
    /// must not pass right of the point, on the right, not left.
    bool passes_on_wrong_side(const Active_Edge* edge, const VL_Point* point, bool is_left) const;

    // Events; each answers false when the sweep must stop.
    bool handle(const Sweep_Event& event);
    bool handle_kind(const Sweep_Event& event);
    void bottom(const Sweep_Event& event);
    /// Whether a bottom's vertex lies left of an edge, as `is_left_of_edge` tells it but for an
    /// edge that begins above the bottom's level.
    bool is_bottom_left_of(const Active_Edge* edge, const Sweep_Event& bottom) const;
    void bottom_inside(const Sweep_Event& event, Active_Edge* g, Active_Edge* l, Active_Edge* r);
    void pieces_bottom_inside(const Sweep_Event& event, Active_Edge* g, Active_Edge* l,
                              Active_Edge* r);
    void bottom_run(const Sweep_Event& event, Active_Edge* e);
    bool top(const Sweep_Event& event);
    /// Whether an edge right of this one ends at the point.
    bool ends_right_of(const Active_Edge* edge, const VL_Point* end) const;
    void top_between(const Sweep_Event& event, Active_Edge* f);
    void walk_between(const Sweep_Event& event, Active_Edge* l, const VL_Point* c,
                      const VL_Point* upper);
    void run_rising_left(const Sweep_Event& event);
    void run_rising_right(const Sweep_Event& event);
    void regular(const Sweep_Event& event);
    /// The sign, worked out exactly, of the turn from one direction to another: positive where
    /// the second points right of the first, seen along the sweep.
    int turn_sign(const VL_Point* one_from, const VL_Point* one_to, const VL_Point* other_from,
                  const VL_Point* other_to) const;
    bool crossing(const Sweep_Event& event);
    /// The open edges around the first that meet a crossing, with those between them that leave
    /// from it and every one between two that end there.
    std::vector<Active_Edge*> edges_through(Active_Edge* first, const VL_Point* x);
    /// Whether an edge that does not end at a crossing passes through it, exactly or within
    /// rounding.
    bool passes_through(const Active_Edge* edge, const VL_Point* x) const;
    /// Whether an edge begins at a crossing at this crossing's level, apart from it across the
    /// sweep, where one of these lines met it, and crosses none of the others near that level.
    bool has_crossed_apart(const Active_Edge* edge, const Line& own, const VL_Point* x,
                           const std::vector<Line>& lines) const;
    /// Whether two lines are one contour edge, the same ends in the same order.
    static bool is_same_line(const Line& one, const Line& other);
    /// Whether two contour edges cross, each passing between the other's ends, told exactly.
    bool edges_cross(const Line& one, const Line& other) const;
    /// Whether an edge from a place at a crossing's level passes along the level through it.
    bool passes_along_level(const Active_Edge* edge, const Line& own, const VL_Point* x,
                            const std::vector<Line>& lines) const;
    /// Where one line meets another: the determinant of their directions, and how far along
    /// the first they meet, scaled by that determinant (zero determinant: parallel).
    struct Line_Meeting {
        double determinant;
        double along;
    };
    Line_Meeting meeting_of(const Line& one, const Line& other) const;
    /// The farther of a line's ends from zero in the sweep, by its distance.
    double farthest_level(const Line& line) const;
    /// The larger of a point's coordinates in the projection, by their distance from zero.
    double size_of(const VL_Point* point) const;
    /// How closely points on the lines at a crossing's level hold across the sweep.
    double precision_at(const VL_Point* x, std::initializer_list<const Line*> lines) const;
    /// Whether a crossing lies where the line's point at its level does, as it was put there.
    bool lies_at_point_of(const Line& line, const VL_Point* x) const;
    /// How closely points on the lines at a crossing's own level, a float, hold across the sweep.
    double precision_across_at(const VL_Point* x, std::initializer_list<const Line*> lines) const;
    /// Whether the place where two lines meet lies across the sweep where a crossing of them
    /// does, give or take the rounding of its level along the lines and of its place.
    bool lies_across_at(const Line& one, const Line& other, const VL_Point* x, double meeting_m,
                        double meeting_level) const;
    /// Whether three lines pass through one place, worked out without rounding.
    bool meet_at_one_place(const Line& one, const Line& two, const Line& three) const;
    /// Whether a crossing's level is where its lines meet, rounded, or the level of an edge's
    /// end that it was taken at.
    enum class Level_Rounding { rounded, own };
    /// Whether a line passes a crossing of two lines within what rounding of its place does.
    bool lies_within_rounding_of(const Line& own, const VL_Point* x, const Line& one,
                                 const Line& other, Level_Rounding level) const;
    /// Whether lines that meet at this level, rounded, meet at the crossing's level or a float
    /// step from it.
    bool meet_at_level_of(double meeting_level, const VL_Point* x) const;
    /// Whether an edge's lower end lies where a crossing does.
    bool leaves_from(const Active_Edge* edge, const VL_Point* x) const;
    /// Whether an edge ends at a contour corner that lies where a crossing does.
    bool ends_at_corner(const Active_Edge* edge, const VL_Point* x) const;
    /// Whether a point is a contour corner, not a crossing or a cut.
    bool is_corner(const VL_Point* point) const;
    /// Where a continuation leads from a crossing: a run's end there leads along the run.
    const VL_Point* way_on_from(const VL_Point* x, const VL_Point* continuation) const;
    /// A top at a crossing where only one of its edges meets the crossing.
    struct Waiting_Top {
        const VL_Point* top;
        const VL_Point* other_from;  ///< the lower end of the top's other edge
    };
    std::vector<Waiting_Top> tops_waiting_at(const std::vector<Active_Edge*>& through,
                                             const std::vector<const VL_Point*>& corner_of) const;
    /// Where an edge goes on from a crossing, with the contour segment it goes on along where that
    /// is known.
    struct Way_On {
        const VL_Point* point = nullptr;
        std::optional<Line> line;
        /// The corner at the crossing's level, apart from it, where an edge taken in with the
        /// crossing's edges begins: it goes on from there, not from the crossing.
        const VL_Point* begins_beside = nullptr;
    };
    void add_corner_continuations(const std::vector<const VL_Point*>& corners,
                                  std::vector<Way_On>& continuations) const;
    bool crossing_of_many(const VL_Point* x, std::vector<Active_Edge*> through);
    /// Starts the edges that go on from a crossing along ways from corners beside it at those
    /// corners, with their regions.
    void begin_at_corners_beside(const VL_Point* x, const std::vector<Active_Edge*>& going_on,
                                 const std::vector<Way_On>& continuations);
    /// The far ends that the edges through a crossing may go on to, each with its line.
    std::vector<Line_To> lines_on_from(const VL_Point* x,
                                       const std::vector<Active_Edge*>& through) const;
    /// The line to a far end, where only one leads there.
    static const Line* only_line_to(const std::vector<Line_To>& lines, const VL_Point* upper);
    /// Where edges that meet at a crossing go on, from the left, each with the line that leads
    /// there where that is known.
    std::vector<Way_On> continuations_of(const VL_Point* x,
                                         const std::vector<Active_Edge*>& through) const;
    struct Continuation {
        const Active_Edge* edge;
        Line line;  ///< the contour segment the edge followed
        const VL_Point* upper;
    };
    std::vector<Way_On> own_continuations(const VL_Point* x,
                                          const std::vector<Active_Edge*>& through,
                                          std::vector<Continuation>& unclaimed) const;
    /// Whether edges that go on these ways from a crossing lie in this order just past it, told by
    /// their lines where both rise to places above it: parallel lines by the side of one that the
    /// other lies on, others by where they pass the next float level, or by their directions where
    /// they pass it together, where one of those places, not a corner, lies within rounding of the
    /// crossing across the sweep; elsewhere where the lines lie in one order all along the edges
    /// (see `lies_apart_along`). Null where the ways tell it.
    std::optional<bool> goes_on_left_of(const Way_On& one, const Way_On& other,
                                        const VL_Point* x) const;
    /// Whether one line passes the next float level above this one left of the other, where both
    /// reach that level and pass it farther apart than the rounding of places there. Null
    /// otherwise.
    std::optional<bool> lies_left_past_level(const Line& one, const Line& other,
                                             double level) const;
    /// Whether one line passes this level left of the other, where both reach it and pass it
    /// farther apart than the rounding of places there. Null otherwise.
    std::optional<bool> lies_left_at(const Line& one, const Line& other, double level) const;
    /// Whether edges that go on these ways from a crossing lie in this order all along, told by
    /// their lines where both ways lead to the far ends of their lines and the lines lie in one
    /// order, clearly apart, just past the crossing and at the lower of those ends. Null
    /// otherwise.
    std::optional<bool> lies_apart_along(const Way_On& one, const Way_On& other,
                                         const VL_Point* x) const;
    /// Whether edges that go on these ways lie in this order just past a crossing, told by their
    /// lines where one of them begins beside the crossing at its level and both lines pass the
    /// next float level clearly apart. Null otherwise.
    std::optional<bool> begins_beside_left_of(const Way_On& one, const Way_On& other,
                                              const VL_Point* x) const;
    /// The lower end of an edge taken in with a crossing's edges where that is a corner at the
    /// crossing's level, apart from it, and the edge rises from there without passing through the
    /// crossing.
    const VL_Point* corner_beside(const Active_Edge* edge, const VL_Point* x) const;
    /// Whether an edge that leaves a crossing and goes on from a corner beside it at its level
    /// bounds its region along the level between the two.
    bool bounds_along_level(const Active_Edge* edge, const VL_Point* corner,
                            const VL_Point* x) const;
    void note_continuation(const VL_Point* crossing, const Active_Edge* edge, Line line,
                           const VL_Point* upper);

    const Sweep_Context& m_context;
    const bool m_pieces;
    std::vector<Sweep_Event> m_events;
    std::size_t m_next = 0;
    std::deque<Sweep_Event> m_crossings;  ///< taken, queued and cut points; edges point into them
    std::multimap<float, Sweep_Event*> m_queued_crossings;
    /// The level, unrounded, at which the lines of each crossing meet, where it was taken there.
    std::unordered_map<const VL_Point*, double> m_meeting_levels;
    std::size_t m_crossing_budget;
    bool m_has_given_up_crossings = false;
    Active_Edges m_edges;
    std::vector<VL_Point> m_piece;
    std::vector<Active_Edge*> m_changed;  ///< edges handed new upper ends, to check for crossings
    std::vector<Active_Edge*> m_pushed;   ///< edges that took a point onto their chains
    /// The lines that end at each contour point and at each crossing or cut.
    std::unordered_map<const VL_Point*, std::vector<Line>> m_lines;
    /// Each end of a run with width, with the run's other end.
    std::unordered_map<const VL_Point*, const VL_Point*> m_run_ends;
    /// The far ends that edges had before a crossing became their upper end.
    std::unordered_map<const VL_Point*, std::vector<Continuation>> m_continuations;
    /// The line an edge follows up to its upper end, where the sweep handed it that end along a
    /// known line: rounded crossings lie off their lines, so the lines noted at an edge's ends
    /// may not tell which one it follows. Any other new upper end forgets it.
    std::unordered_map<const Active_Edge*, Line> m_followed;
};
