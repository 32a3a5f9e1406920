#include "graphics/core/math/sweep/unwinding_graph.h"

#include <algorithm>
#include <cmath>
#include <compare>
#include <limits>
#include <map>
#include <numeric>
#include <ranges>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "graphics/core/math/contour_set.h"
#include "graphics/core/math/sweep/crossing_edges.h"
#include "graphics/core/math/sweep/exact_sum.h"
#include "graphics/core/math/sweep/sweep_context.h"

namespace {

constexpr std::size_t least_corners = 3;
constexpr double at_start = 1e-6;          ///< parameters up to this are the start node
constexpr double before_end = 0.99999899;  ///< parameters below this lie inside the edge
constexpr double past_end = 1.0000009537;  ///< the last parameter that still meets the edge
constexpr double on_line = 1e-6;  ///< off an edge's line by at most this part of its length
constexpr float float_epsilon = std::numeric_limits<float>::epsilon();
/// How far apart points of single precision may lie and still be taken for one place, or for
/// lying on one line, as a part of the size of their coordinates: two to four float steps.
/// Crossings are worked out in double precision, so this allows for the set's own points only.
constexpr float rounding_width = 2 * float_epsilon;
constexpr float rounding_off_line = 2 * float_epsilon;
/// Ends of collinear edges that only touch at a contour's corner are one place as far apart as
/// this part of their size, beyond what the shorter edge's line allows: copies of a contour drawn
/// a few float steps off it each way touch at ends that many steps apart.
constexpr float touching_width = 16 * float_epsilon;
/// A point of an edge may be moved off its line by as many float steps at the size of the ends
/// of the contour's edge it was cut from, or by the part of that edge's length that lines allow.
constexpr float moved_off_line = 16 * float_epsilon;
/// The rounding that places carry from far corners is theirs where it is more than this many
/// times the rounding of their own points.
constexpr double far_rounding_part = 4;
/// The part of the way along a line past which its far end is the nearer one.
constexpr double half_way = 0.5;
/// A line passes near zero, beside a point, where its own coordinates there are smaller than
/// this part of the size its ends' rounding is measured by there.
constexpr double near_zero_part = 1.0 / 16;
/// Where a line passes near zero, the rounding that its far ends carry counts only as far as this
/// many times the size of its own coordinates beside the point.
constexpr double line_size_part = 2;
/// A place worked out in double precision from ends of a size is rounded by this part of a float
/// step at that size.
constexpr double worked_in_doubles =
    std::numeric_limits<double>::epsilon() / std::numeric_limits<float>::epsilon();
/// Places this many float steps or fewer from the graph's origin, at their size in the set, lie
/// at that origin to the set's rounding.
constexpr float origin_rounding = 4 * float_epsilon;
/// A segment this many float steps long or shorter, at the size of its ends in the set, bounds
/// next to no area however it is read: where crossings crowd around one point, or around the
/// corners of near copies a few float steps apart, such pieces lie between places that rounding
/// left apart, up to six or so steps long.
constexpr float short_segment_width = 8 * float_epsilon;
/// Yet never more than this part of the edges' length: where floats lie a sixteenth apart, a
/// shape a few units wide has corners and crossings that close to one another.
constexpr double rounding_part_of_length = 1e-5;
/// Boxes of edges closer than this part of their extents, or than the least slack, may meet.
constexpr double box_slack = 1e-5;
constexpr double least_box_slack = 1e-6;
/// A point farther off a line than this many times the most that its allowances add up to is
/// off it, told before the sizes those allowances are worked out from.
constexpr double allowance_bound_part = 2;
/// Pieces between two places cover one segment where their ends at each place lie closer together
/// than this part of the shorter piece's length.
constexpr double place_spread_part = 0.5;
/// A reach around an edge holds this many times its share of that slack, and the rounding of
/// its coordinates by this part of their size.
constexpr double reach_slack_part = 2;
constexpr double reach_rounding = 8 * std::numeric_limits<double>::epsilon();
/// The cells of the grid of edges are as large as the reaches of this part of the edges, the
/// smaller ones, on the whole.
constexpr double usual_part = 0.9;
/// The cells are this many times as large as those reaches: in smaller cells, every edge would be
/// listed in more of them, for few fewer pairs of boxes to compare.
constexpr double cell_reach_part = 2;
/// The grid of edges is made anew whenever cuts have made this many times the edges it was made
/// for.
constexpr std::size_t grid_renewal = 2;
/// Nodes within a node's allowance along the sweep are looked up within this many times it: the
/// differences compared with the allowance are rounded.
constexpr double sweep_lookup_part = 2;
/// Rays from at least this many edges' middles at one level count the crossings of that level's
/// line together, from their order along it.
constexpr std::size_t least_rays_to_share = 8;
/// Where the rays would read more than this many times as many edges as there are, the edges
/// are kept counted by where they cross the rays' lines instead.
constexpr std::size_t most_reads_per_edge = 64;
/// Where an edge crosses a line, worked out from its ends, lies within their extent along the
/// line, give or take this part of their size and the least slack: its part of the way along
/// the edge rounds to no less than 0 and no more than 1, and the rounding of the step along the
/// edge and of the sum moves the point by less than two double steps at the ends' size.
constexpr double crossing_rounding = 8 * std::numeric_limits<double>::epsilon();
constexpr double least_crossing_slack = std::numeric_limits<double>::min();
/// Where an end lies beside a line through two others, worked out from points rounded in double
/// precision, holds to this part of their size: pieces cut from one edge lie on its line only
/// to that.
constexpr double beside_rounding = 64 * std::numeric_limits<double>::epsilon();
/// A contour edge is cut at most once where another crosses it and twice where another overlaps
/// it, at that one's ends; so a pair of contour edges adds two edges at most. Rounding may add a
/// few cuts beyond those, but cuts that beget cuts pass this many extra ones, in all and on one
/// contour edge.
constexpr std::size_t cuts_per_other_edge = 2;
constexpr std::size_t edges_per_pair = 2;
constexpr std::size_t most_extra_cuts = 1024;
constexpr std::size_t most_extra_cuts_per_edge = 64;
/// Cuts other than at crossings, where edges overlap or touch, are bounded as well by this many
/// for each contour edge: stacks of edges along one line are cut into as many pieces as they
/// have ends there, each piece overlapping all the others, and examining every pair of them
/// would take far longer than falling back.
constexpr std::size_t most_other_cuts_per_edge = 64;
/// The middle of an edge, rounded, lies off the place where the edge passes the middle's level
/// by no more than this part of the middle's size along the line of its ray: the edge rises
/// across that line no more steeply than along it.
constexpr double ray_start_rounding = 4 * std::numeric_limits<double>::epsilon();
/// Where an edge crosses the line of a ray, worked out in doubles from its end nearer the line,
/// lies within this part of the sizes of that place and of the step to it from the end.
constexpr double ray_crossing_rounding = 8 * std::numeric_limits<double>::epsilon();
constexpr double least_ray_rounding = std::numeric_limits<double>::min();
/// Places within this many times their rounding of a ray's start are told apart from it without
/// rounding: the window's own ends are rounded.
constexpr double ray_window_part = 2;
/// Four products of an exact product and an exact difference, each of eight parts.
constexpr std::size_t meeting_place_parts = 32;
/// Three products of three exact differences, each of thirty-two parts.
constexpr std::size_t ray_gap_parts = 96;
/// How far a turn worked out in doubles from the differences of two places may lie from the
/// exact turn: each difference, product and the sum round once, by a part of the products'
/// sizes, and by the least normal double where they are smaller than that.
constexpr double turn_rounding = 8 * std::numeric_limits<double>::epsilon();
constexpr double least_turn_rounding = std::numeric_limits<double>::min();
/// Twice the parts of an edge's length beyond its ends that still meet it: a meeting worked out
/// in doubles beyond this surely lies beyond those parts, told exactly as well.
constexpr double surely_beyond_part = 2 * at_start;
/// A turn worked out in doubles is taken for a distance beside a line where its rounding is at
/// most this part of it.
constexpr double turn_in_doubles_part = 0x1p-20;

enum Place_Axis { Along_Minor = 0, Along_Sweep = 1 };

bool is_finite(const VL_Point& point) {
    return std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z);
}

/// The node that stands for the node's ring; each node passed on the way leads on past the next.
const Unwind_Node* ring_lead_of(const Unwind_Node* node) {
    while (node->ring_lead != node) {
        node->ring_lead = node->ring_lead->ring_lead;
        node = node->ring_lead;
    }
    return node;
}

/// Splices two rings into one.
template <class T>
void splice_rings(T* a, T* b, T* T::*next, T* T::*prev) {
    T* after_a = a->*next;
    T* after_b = b->*next;
    a->*next = after_b;
    after_b->*prev = a;
    b->*next = after_a;
    after_a->*prev = b;
}

bool coincide(const Unwind_Node* a, const Unwind_Node* b) {
    return ring_lead_of(a) == ring_lead_of(b);
}

/// Joins the rings of two nodes into one, unless they are one already.
void join_nodes(Unwind_Node* a, Unwind_Node* b) {
    const Unwind_Node* lead_a = ring_lead_of(a);
    const Unwind_Node* lead_b = ring_lead_of(b);
    if (lead_a == lead_b) return;
    splice_rings(a, b, &Unwind_Node::coincident_next, &Unwind_Node::coincident_prev);
    lead_b->ring_lead = lead_a;
}

bool is_parallel(const Unwind_Edge* a, const Unwind_Edge* b) {
    return a->ring == b->ring;
}

/// The shorter of the rings of two edges: walked in step, the first to come round.
Unwind_Edge* shorter_ring(Unwind_Edge* a, Unwind_Edge* b) {
    const Unwind_Edge* x = a->parallel_next;
    const Unwind_Edge* y = b->parallel_next;
    while (x != a && y != b) {
        x = x->parallel_next;
        y = y->parallel_next;
    }
    return x == a ? a : b;
}

/// Joins the rings of two edges into one, unless they are one already; the edges of the shorter
/// take the longer one's number.
void join_edges(Unwind_Edge* a, Unwind_Edge* b) {
    if (is_parallel(a, b)) return;
    Unwind_Edge* shorter = shorter_ring(a, b);
    const std::size_t ring = shorter == a ? b->ring : a->ring;
    Unwind_Edge* member = shorter;
    do {
        member->ring = ring;
        member = member->parallel_next;
    } while (member != shorter);
    splice_rings(a, b, &Unwind_Edge::parallel_next, &Unwind_Edge::parallel_prev);
}

/// Whether both ends of an edge lie at one place: rounded as the set is, it has no length, and
/// whatever meets it meets that place.
bool spans_one_place(const Unwind_Edge* edge) {
    return coincide(edge->from, edge->to);
}

/// The lengths of the longest contour edges at a node: of those that it is a corner of, and of
/// those that its edges were cut from. Compared in that order.
struct Longest_Edges {
    double as_corner = 0;
    double cut_from = 0;

    auto operator<=>(const Longest_Edges&) const = default;
};

Longest_Edges longest_edges_at(const Unwind_Node* node) {
    Longest_Edges longest;
    for (const Unwind_Edge* edge : {node->in, node->out}) {
        longest.cut_from = std::max(longest.cut_from, edge->whole_length);
        if (node == edge->whole_from || node == edge->whole_to) {
            longest.as_corner = std::max(longest.as_corner, edge->whole_length);
        }
    }
    return longest;
}

/// One point for all the nodes at a place, which rounding may have put a little apart, so that
/// every contour that passes there meets the others exactly: a corner of the longest contour
/// edge, which moving would turn farthest from where it lies, else a node on the longest, and
/// the least of several. A place may span many float steps of a small contour by a long edge's
/// end, and taken there the long edge would turn aside all along its length.
const VL_Point_D& point_of_place(const Unwind_Node* node) {
    const auto is_before = [](const Unwind_Node* a, const Unwind_Node* b) {
        const Longest_Edges at_a = longest_edges_at(a);
        const Longest_Edges at_b = longest_edges_at(b);
        if (at_a != at_b) return at_a > at_b;
        return std::tie(a->point.x, a->point.y, a->point.z) <
               std::tie(b->point.x, b->point.y, b->point.z);
    };
    const Unwind_Node* chosen = node;
    for (const Unwind_Node* other = node->coincident_next; other != node;
         other = other->coincident_next) {
        if (is_before(other, chosen)) chosen = other;
    }
    return chosen->point;
}

double coordinate(const VL_Point_D& point, int axis) {
    return axis == 0 ? point.x : axis == 1 ? point.y : point.z;
}

void set_coordinate(VL_Point_D& point, int axis, double value) {
    double& at = axis == 0 ? point.x : axis == 1 ? point.y : point.z;
    at = value;
}

/// On each axis, the end of the box of the finite points nearer zero, or zero where the box spans
/// it: no point lies further from it than from zero, so that measured from it, and rounded in
/// double precision, no coordinate rounds more than at its own size. The box's far corner would
/// not do where a set mixes far shapes with small ones near zero: there, crossings rounded at the
/// far shapes' size would move the small ones' by a good part of their float steps.
VL_Point_D origin_of(std::span<const VL_Point> points) {
    VL_Point_D least{INFINITY, INFINITY, INFINITY};
    VL_Point_D most{-INFINITY, -INFINITY, -INFINITY};
    for (const VL_Point& point : points) {
        if (!is_finite(point)) continue;
        least = {std::min(least.x, double(point.x)), std::min(least.y, double(point.y)),
                 std::min(least.z, double(point.z))};
        most = {std::max(most.x, double(point.x)), std::max(most.y, double(point.y)),
                std::max(most.z, double(point.z))};
    }
    if (!std::isfinite(least.x)) return {0, 0, 0};
    const auto nearer_zero = [](double low, double high) {
        if (low > 0) return low;
        if (high < 0) return high;
        return 0.0;
    };
    return {nearer_zero(least.x, most.x), nearer_zero(least.y, most.y),
            nearer_zero(least.z, most.z)};
}

/// A place in the plane of a ray's line: across the line, and along it.
struct Ray_Place {
    double side;
    double along;
};

Exact_Pair exact_difference(double a, double b) {
    return exact_sum(a, -b);
}

int sign_of(double value) {
    return (value > 0) - (value < 0);
}

/// The sign of where the line through f and g passes a level, less where the line through a and
/// b passes it, along that level's line, worked out without rounding. The first line must cross
/// the level; the second passes it at a where it lies along the level. Where two edges part from
/// one place units away to places near zero a hair apart, their lines pass the level far closer
/// together than doubles reaching there from those ends can tell.
int exact_sign_of_gap(const Ray_Place& f, const Ray_Place& g, const Ray_Place& a,
                      const Ray_Place& b, double level) {
    // f + (level - f.side) (g - f) / rise, less a + (level - a.side) (b - a) / edge_rise, times
    // both rises.
    const Exact_Pair rise = exact_difference(g.side, f.side);
    const bool is_flat = a.side == b.side;
    const Exact_Pair edge_rise = is_flat ? Exact_Pair{1, 0} : exact_difference(b.side, a.side);
    const Exact_Pair edge_run = is_flat ? Exact_Pair{0, 0} : exact_difference(b.along, a.along);
    Exact_Sum_Of<ray_gap_parts> gap;
    gap.add_product(exact_difference(f.along, a.along), rise, edge_rise, 1);
    gap.add_product(exact_difference(level, f.side), exact_difference(g.along, f.along), edge_rise,
                    1);
    gap.add_product(exact_difference(level, a.side), edge_run, rise, -1);
    return gap.sign() * sign_of(rise.rounded) * sign_of(edge_rise.rounded);
}

bool at_one_point(const Unwind_Node* a, const Unwind_Node* b) {
    return a->minor == b->minor && a->sweep == b->sweep;
}

/// Whether u and v were cut from contour edges that share a corner.
bool share_a_whole_corner(const Unwind_Edge* u, const Unwind_Edge* v) {
    for (const Unwind_Node* a : {u->whole_from, u->whole_to}) {
        for (const Unwind_Node* b : {v->whole_from, v->whole_to}) {
            if (at_one_point(a, b)) return true;
        }
    }
    return false;
}

/// Whether u and v have an end at one point.
bool share_an_end(const Unwind_Edge* u, const Unwind_Edge* v) {
    for (const Unwind_Node* a : {u->from, u->to}) {
        for (const Unwind_Node* b : {v->from, v->to}) {
            if (at_one_point(a, b)) return true;
        }
    }
    return false;
}

/// How far `point` turns from the line from `from` to `to`, in the sweep's plane: the cross
/// product of the two ways from `from`, worked out without rounding and then rounded, so that
/// its sign is exact. Positive to the left, negative to the right, zero on the line.
double turn_of(const Unwind_Node* from, const Unwind_Node* to, const Unwind_Node* point) {
    Exact_Sum turn;
    turn.add_product(exact_difference(to->minor, from->minor),
                     exact_difference(point->sweep, from->sweep), 1);
    turn.add_product(exact_difference(to->sweep, from->sweep),
                     exact_difference(point->minor, from->minor), -1);
    return turn.rounded();
}

/// A turn worked out in doubles, and how far from the exact one it may lie.
struct Rounded_Turn {
    double value;
    double rounding;
};

Rounded_Turn turn_with_rounding(const Unwind_Node* from, const Unwind_Node* to,
                                const Unwind_Node* point) {
    const double left = (to->minor - from->minor) * (point->sweep - from->sweep);
    const double right = (to->sweep - from->sweep) * (point->minor - from->minor);
    const double rounding =
        turn_rounding * (std::abs(left) + std::abs(right)) + least_turn_rounding;
    return {left - right, rounding};
}

/// A turn as near the exact one as the distances beside lines worked out from it need: in doubles
/// where their rounding is a small part of it, and exactly where not, as beside a line through zero
/// from far corners, where the products of the ways from a far corner cancel.
double close_turn_of(const Unwind_Node* from, const Unwind_Node* to, const Unwind_Node* point) {
    // Along an axis, a product with a way of no length is no turn, without rounding.
    const bool left_is_none = to->minor == from->minor || point->sweep == from->sweep;
    const bool right_is_none = to->sweep == from->sweep || point->minor == from->minor;
    if (left_is_none && right_is_none) return 0;
    const Rounded_Turn turn = turn_with_rounding(from, to, point);
    if (turn.rounding <= turn_in_doubles_part * std::abs(turn.value)) return turn.value;
    return turn_of(from, to, point);
}

/// Whether an edge whose ends turn from a line as `from` and `to` tell surely meets that line
/// beyond one of its ends by more than `part` of its length: both ends lie on one side, and the
/// nearer one nearer the line by that part of the way between them, whatever the rounding.
bool surely_meets_beyond(const Rounded_Turn& from, const Rounded_Turn& to, double part) {
    const auto is_positive = [](const Rounded_Turn& turn) {
        return turn.value - turn.rounding > 0;
    };
    const auto is_negative = [](const Rounded_Turn& turn) {
        return turn.value + turn.rounding < 0;
    };
    const bool on_one_side =
        (is_positive(from) && is_positive(to)) || (is_negative(from) && is_negative(to));
    if (!on_one_side) return false;
    const double from_least = std::abs(from.value) - from.rounding;
    const double from_most = std::abs(from.value) + from.rounding;
    const double to_least = std::abs(to.value) - to.rounding;
    const double to_most = std::abs(to.value) + to.rounding;
    // Beyond the end nearer the line, by the nearer one's distance over the difference.
    if (from_least > to_most) return to_least > part * (from_most - to_least);
    if (to_least > from_most) return from_least > part * (to_most - from_least);
    return false;
}

}  // namespace

Unwinding_Graph::Unwinding_Graph(const VL_Contour_Set_Data& set, int minor_axis, int sweep_axis,
                                 Crossing_Cuts cuts)
    : m_minor(minor_axis), m_sweep(sweep_axis), m_cuts(cuts) {
    std::size_t total = 0;
    for (int i = 0; i < set.contour_count; ++i) total += std::size_t(std::max(set.counts[i], 0));
    m_origin = origin_of({set.points, total});
    m_origin_minor = coordinate(m_origin, m_minor);
    m_origin_sweep = coordinate(m_origin, m_sweep);

    const VL_Point* first = set.points;
    for (int i = 0; i < set.contour_count; ++i) {
        const std::size_t count = std::size_t(std::max(set.counts[i], 0));
        std::span<const VL_Point> contour(first, count);
        first += count;
        while (contour.size() > least_corners && contour.front() == contour.back())
            contour = contour.subspan(1);
        if (contour.size() < least_corners || !std::ranges::all_of(contour, is_finite)) continue;

        // Measured from the origin, points of single precision are exact in double precision
        // where their coordinates lie within 2^29 times the origin's own on each axis, as they
        // do wherever the box spans zero. A box that misses zero yet spans more orders of
        // magnitude than that puts its far points a double step off, at their size, far within
        // a float step: their places keep their order, and map back to the same floats.
        std::vector<Unwind_Node*> nodes;
        for (const VL_Point& point : contour) {
            const VL_Point_D local{point.x - m_origin.x, point.y - m_origin.y,
                                   point.z - m_origin.z};
            if (nodes.empty() || nodes.back()->point != local) nodes.push_back(make_node(local));
        }
        // A last node at the first one's place would make an edge without length.
        if (nodes.size() > 1 && nodes.back()->point == nodes.front()->point) nodes.pop_back();
        if (nodes.size() < 2) continue;
        for (std::size_t k = 0; k < nodes.size(); ++k) {
            Unwind_Edge* edge = make_edge(nodes[k], nodes[(k + 1) % nodes.size()]);
            edge->whole_length = std::sqrt(squared_length(edge));
            edge->whole_from = edge->from;
            edge->whole_to = edge->to;
        }
        m_contours.push_back({nodes.front()});
    }
}

Unwinding_Graph::Place Unwinding_Graph::place(const Unwind_Node* node) const {
    return {node->minor, node->sweep};
}

double Unwinding_Graph::size_of(double value, int axis) const {
    const double in_set = coordinate(m_origin, axis) + value;
    return std::min(std::abs(value), std::abs(in_set));
}

double Unwinding_Graph::size_of_place(const Place& p) const {
    // As `size_of` measures each coordinate, from the origin's own coordinates in the plane.
    const double in_set_m = std::abs(m_origin_minor + p.m);
    const double in_set_s = std::abs(m_origin_sweep + p.s);
    const double size_m = std::min(std::abs(p.m), in_set_m);
    const double size_s = std::min(std::abs(p.s), in_set_s);
    // Measured from the graph's origin, a place there would have no allowance at all, though the
    // set's points there were rounded at their own size: nodes a float step apart there would
    // stay apart, and lie between the nodes of places joined across them. A place lies there
    // only within a few float steps on each axis at its own coordinate's size in the set: where
    // the set lies far out along one axis only, a place on the origin's level many float steps
    // of the other axis away is not there.
    const bool is_at_origin =
        size_m <= origin_rounding * in_set_m && size_s <= origin_rounding * in_set_s;
    if (is_at_origin) return std::max(in_set_m, in_set_s);
    return std::max(size_m, size_s);
}

VL_Point Unwinding_Graph::output_point(const VL_Point_D& point) const {
    return {float(m_origin.x + point.x), float(m_origin.y + point.y), float(m_origin.z + point.z)};
}

bool Unwinding_Graph::within_rounding(const VL_Point_D& x, const VL_Point_D& point,
                                      const Unwind_Edge* edge) const {
    // Rounding the larger coordinate of a crossing moves it off the other edge's line: measured
    // by the smaller one's size, the piece cut there would meet that edge again a step away, and
    // the next piece once more, without end.
    const double plane_size = std::max(edge->from->plane_size, edge->to->plane_size);
    return within_rounding_at(x, point, edge, plane_size);
}

bool Unwinding_Graph::nodes_within_rounding(const Unwind_Node* a, const Unwind_Node* b,
                                            const Unwind_Edge* edge) const {
    const double edge_size = std::max(edge->from->plane_size, edge->to->plane_size);
    const double rounded_size = std::max(a->rounded.plane, b->rounded.plane);
    return within_rounding_at(a->point, b->point, edge, std::min(edge_size, rounded_size));
}

bool Unwinding_Graph::within_rounding_at(const VL_Point_D& x, const VL_Point_D& point,
                                         const Unwind_Edge* edge, double plane_size) const {
    const VL_Point_D& from = edge->from->point;
    const VL_Point_D& to = edge->to->point;
    const auto size_along = [&](int axis) {
        return std::max(size_of(coordinate(from, axis), axis), size_of(coordinate(to, axis), axis));
    };
    const double rounding = rounding_width * plane_size;
    const double piece_length = std::sqrt(squared_length(edge));
    // A piece shorter than the allowance for the edge it was cut from lies within rounding of a
    // point: measured by the piece, the allowance would shrink with every cut, and copies of one
    // edge a float step apart, crossing one another again and again, would be cut into ever
    // shorter pieces whose crossings never lie within it.
    const double whole_width = std::min(rounding, rounding_part_of_length * edge->whole_length);
    const double in_plane_width = piece_length < whole_width
                                      ? whole_width
                                      : std::min(rounding, rounding_part_of_length * piece_length);
    for (int axis = 0; axis < 3; ++axis) {
        const bool in_plane = axis == m_minor || axis == m_sweep;
        const double width = in_plane ? in_plane_width : rounding_width * size_along(axis);
        const double apart = std::abs(coordinate(x, axis) - coordinate(point, axis));
        if (apart > width) return false;
    }
    return true;
}

Unwind_Node* Unwinding_Graph::make_node(const VL_Point_D& point) {
    return make_node(point, Rounded_Sizes{});
}

Unwind_Node* Unwinding_Graph::make_node(const VL_Point_D& point, const Rounded_Sizes& rounded) {
    Unwind_Node* node = &m_nodes.emplace_back();
    node->coincident_next = node;
    node->coincident_prev = node;
    node->ring_lead = node;
    node->point = point;
    node->minor = coordinate(point, m_minor);
    node->sweep = coordinate(point, m_sweep);
    node->plane_size = size_of_place(place(node));
    node->set_size = size_in_set(place(node));
    // Below the least normal float, floats lie that far apart times a float step, whatever the
    // size of their coordinates.
    const double least_size = std::numeric_limits<float>::min();
    node->rounded = {std::max({node->plane_size, rounded.plane, least_size}),
                     std::max({size_in_set(point), rounded.in_set, least_size}),
                     std::max(largest_coordinate(place(node)), rounded.worked)};
    return node;
}

Unwind_Edge* Unwinding_Graph::make_edge(Unwind_Node* from, Unwind_Node* to) {
    Unwind_Edge* edge = &m_edges.emplace_back();
    part_from_ring(edge);
    edge->number = m_edges.size() - 1;
    edge->from = from;
    edge->to = to;
    from->out = edge;
    to->in = edge;
    keep_box(edge);
    return edge;
}

void Unwinding_Graph::keep_box(const Unwind_Edge* edge) {
    const Place a = place(edge->from);
    const Place b = place(edge->to);
    const Edge_Box box{std::min(a.m, b.m), std::max(a.m, b.m),  std::min(a.s, b.s),
                       std::max(a.s, b.s), std::abs(a.m - b.m), std::abs(a.s - b.s)};
    if (edge->number < m_boxes.size()) {
        m_boxes[edge->number] = box;
        ++m_box_rewrites;
    } else {
        m_boxes.push_back(box);
    }
}

void Unwinding_Graph::part_from_ring(Unwind_Edge* edge) {
    edge->parallel_next = edge;
    edge->parallel_prev = edge;
    edge->ring = m_rings++;
}

// --- Intersections ---

bool Unwinding_Graph::split_at_intersections() {
    // Edges cut off by splits are appended, and examined in their turn. Rounding could make cuts
    // beget cuts; past a bound the graph stays as it is.
    const std::size_t initial = m_edges.size();
    m_contour_edges = initial;
    Pair_Pass pass;
    const std::size_t pairs = initial * (initial - 1) / 2;
    pass.most_edges = initial + edges_per_pair * pairs + most_extra_cuts;
    pass.most_other_edges =
        initial + std::min(initial * initial, initial * most_other_cuts_per_edge) + most_extra_cuts;
    m_crossing_edges = 0;
    m_most_cuts = cuts_per_other_edge * (initial - 1) + most_extra_cuts_per_edge;
    m_cuts_of.clear();
    // Each edge is examined against the others in the order of the edges; then each edge that a
    // cut at a point off its line has turned after that is examined again: the pairs it formed
    // before were examined as it lay, and it may now cross edges it did not cross then.
    while (is_within_bounds(pass)) {
        if (pass.first_unpassed < m_edges.size()) {
            pass.edge = pass.first_unpassed++;
        } else if (!pass.bent.empty()) {
            pass.edge = pass.bent.front();
            pass.bent.pop_front();
            pass.is_bent[pass.edge] = false;
        } else {
            break;
        }
        // A grid made for the edges' lengths at the start would hold ever more cut pieces a cell.
        if (m_edges.size() >= grid_renewal * pass.listed_edges) list_edges(pass);
        ++pass.serial;
        examine_against_meeting(pass);
    }
    if (!is_within_bounds(pass)) return false;
    join_places_within_rounding();
    const Place_Names place_of = places_of_nodes();
    part_rings_by_segment(place_of);
    join_edges_between_shared_places(place_of);
    return true;
}

bool Unwinding_Graph::is_within_bounds(const Pair_Pass& pass) const {
    const std::size_t other_edges = m_edges.size() - m_crossing_edges;
    return m_edges.size() < pass.most_edges && other_edges < pass.most_other_edges && !m_is_overrun;
}

void Unwinding_Graph::examine_against_meeting(Pair_Pass& pass) {
    // Only the edges whose reaches share a cell with the pass's edge can meet it.
    pass.next = 0;
    queue_meeting(pass);
    while (!pass.queue.empty() && is_within_bounds(pass)) {
        const std::size_t j = pass.queue.pop();
        pass.next = j + 1;
        Unwind_Edge* u = &m_edges[pass.edge];
        Unwind_Edge* v = &m_edges[j];
        // Boxes that met when queued meet still unless one was made anew since.
        const bool boxes_kept = pass.box_rewrites_at_queue[j] == m_box_rewrites;
        if (u == v || !(boxes_kept || boxes_meet(u, v)) || is_parallel(u, v)) continue;
        const std::size_t edges_before = m_edges.size();
        m_cut_edges.clear();
        m_bent_edges.clear();
        // Edges that follow each other meet at their shared node, unless the second runs back
        // along the first.
        const bool are_consecutive = v->from == u->to || v->to == u->from;
        if (!are_consecutive) {
            examine(u, v);
        } else if (are_collinear(u, v)) {
            examine_collinear(u, v);
        }
        list_cuts(pass, edges_before);
        list_bent(pass);
    }
    pass.queue.clear();
}

void Unwinding_Graph::Edge_Queue::merge_runs(std::vector<std::size_t>& numbers) {
    // Edges queued from one cell, or in number order, come sorted already: the runs they form
    // are merged, neighbours first, rather than all sorted anew.
    std::vector<std::size_t> run_starts;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i == 0 || numbers[i] < numbers[i - 1]) run_starts.push_back(i);
    }
    const auto at = [&](std::size_t i) { return numbers.begin() + std::ptrdiff_t(i); };
    while (run_starts.size() > 1) {
        std::vector<std::size_t> merged_starts;
        for (std::size_t r = 0; r < run_starts.size(); r += 2) {
            merged_starts.push_back(run_starts[r]);
            if (r + 1 == run_starts.size()) break;
            const std::size_t end = r + 2 < run_starts.size() ? run_starts[r + 2] : numbers.size();
            std::inplace_merge(at(run_starts[r]), at(run_starts[r + 1]), at(end));
        }
        run_starts = std::move(merged_starts);
    }
}

void Unwinding_Graph::Edge_Queue::push(std::size_t number) {
    if (m_is_taking) {
        m_later.push(number);
    } else {
        m_first.push_back(number);
    }
}

std::size_t Unwinding_Graph::Edge_Queue::pop() {
    if (!m_is_taking) {
        merge_runs(m_first);
        m_is_taking = true;
    }
    const bool from_first =
        m_next_first < m_first.size() && (m_later.empty() || m_first[m_next_first] < m_later.top());
    if (from_first) return m_first[m_next_first++];
    const std::size_t number = m_later.top();
    m_later.pop();
    return number;
}

void Unwinding_Graph::Edge_Queue::clear() {
    m_first.clear();
    m_next_first = 0;
    m_is_taking = false;
    m_later = {};
}

void Unwinding_Graph::list_bent(Pair_Pass& pass) const {
    if (m_bent_edges.empty()) return;
    pass.is_bent.resize(m_edges.size(), false);
    for (const Unwind_Edge* edge : m_bent_edges) {
        // An edge yet to have its first pass is examined as it lies then.
        const std::size_t k = edge->number;
        if (k >= pass.first_unpassed || pass.is_bent[k]) continue;
        pass.is_bent[k] = true;
        pass.bent.push_back(k);
    }
}

Grid_Box Unwinding_Graph::reach_of(const Unwind_Edge* edge) const {
    const Place a = place(edge->from);
    const Place b = place(edge->to);
    const double extent = std::abs(a.m - b.m) + std::abs(a.s - b.s);
    const double size = std::max({std::abs(a.m), std::abs(a.s), std::abs(b.m), std::abs(b.s)});
    // Twice the edge's share of the slack between two boxes, and room for the rounding of the
    // sums that compare them.
    const double slack =
        reach_slack_part * (box_slack * extent + least_box_slack) + reach_rounding * size;
    return {std::min(a.m, b.m) - slack, std::max(a.m, b.m) + slack, std::min(a.s, b.s) - slack,
            std::max(a.s, b.s) + slack};
}

void Unwinding_Graph::list_edges(Pair_Pass& pass) const {
    std::vector<Grid_Box> reaches;
    std::vector<double> extents_m;
    std::vector<double> extents_s;
    double low_m = INFINITY;
    double low_s = INFINITY;
    for (const Unwind_Edge& edge : m_edges) {
        const Grid_Box reach = reaches.emplace_back(reach_of(&edge));
        low_m = std::min(low_m, reach.low_m);
        low_s = std::min(low_s, reach.low_s);
        extents_m.push_back(reach.high_m - reach.low_m);
        extents_s.push_back(reach.high_s - reach.low_s);
    }
    // Cells as large as the edges' reaches on the whole, leaving out the largest: a few much
    // larger edges, as a frame around many small shapes, are better taken for wide than let
    // every small shape share one cell.
    const auto usual = [](std::vector<double>& extents) {
        const auto end = extents.begin() + std::ptrdiff_t(double(extents.size()) * usual_part);
        std::ranges::nth_element(extents, end);
        const auto counted = std::max<std::ptrdiff_t>(end - extents.begin(), 1);
        return std::accumulate(extents.begin(), extents.begin() + counted, 0.0) / double(counted);
    };
    pass.grid.emplace(low_m, low_s, cell_reach_part * usual(extents_m),
                      cell_reach_part * usual(extents_s));
    for (std::size_t k = 0; k < m_edges.size(); ++k) {
        pass.grid->add(k, pass.grid->cells_of(reaches[k]));
    }
    pass.queued_for.assign(m_edges.size(), not_queued);
    pass.box_rewrites_at_queue.assign(m_edges.size(), 0);
    pass.looked_at.assign(m_edges.size(), not_queued);
    pass.listed_edges = m_edges.size();
}

void Unwinding_Graph::queue_meeting(Pair_Pass& pass) const {
    const Edge_Grid& grid = *pass.grid;
    if (grid.is_widest(pass.edge)) {
        for (std::size_t other = pass.next; other < m_edges.size(); ++other) queue(pass, other);
        return;
    }
    // An edge listed in several of these cells is looked at once: nothing changes meanwhile.
    ++pass.look;
    const auto queue_listed = [&](const Cell_Range& range, const Cell_Lists& lists) {
        const auto queue_once = [&](std::size_t other) {
            if (pass.looked_at[other] == pass.look) return;
            pass.looked_at[other] = pass.look;
            queue(pass, other);
        };
        for (std::int64_t m = range.low_m; m <= range.high_m; ++m) {
            for (std::int64_t s = range.low_s; s <= range.high_s; ++s)
                lists.visit(m, s, queue_once);
        }
    };
    const Cell_Range& cells = grid.cells_of_edge(pass.edge);
    // Wide edges are listed in the cells of a coarser grid: those not listed in one that holds
    // these cells lie apart.
    const Cell_Range wide_cells = grid.wide_cells_of(cells);
    if (grid.is_wide(pass.edge)) {
        // Its cells are very many, and the other edges are listed in the coarser cells as well.
        queue_listed(wide_cells, grid.narrow_edges_by_wide_cell());
    } else {
        queue_listed(cells, grid.edges_by_cell());
    }
    queue_listed(wide_cells, grid.wide_edges_by_cell());
    for (const std::size_t other : grid.widest_edges()) queue(pass, other);
}

void Unwinding_Graph::queue(Pair_Pass& pass, std::size_t other) const {
    // An edge already passed is not examined again in this pass, as a cut made later on its line
    // does not change that; one off its line gives it a pass of its own again.
    if (other < pass.next || pass.queued_for[other] == pass.serial) return;
    // The pass's edge shortens as it is cut, or has a pass of its own again where a cut turns it,
    // so an edge whose box does not meet its box now would be passed over when taken from the
    // queue as well: queued, each long edge listed in many cells, or wide, would be pushed and
    // popped for every short piece near it.
    if (!boxes_meet(pass.edge, other)) return;
    pass.queued_for[other] = pass.serial;
    pass.box_rewrites_at_queue[other] = m_box_rewrites;
    pass.queue.push(other);
}

void Unwinding_Graph::list_cuts(Pair_Pass& pass, std::size_t edges_before) const {
    Edge_Grid& grid = *pass.grid;
    for (std::size_t k = edges_before; k < m_edges.size(); ++k) {
        pass.queued_for.push_back(not_queued);
        pass.box_rewrites_at_queue.push_back(0);
        pass.looked_at.push_back(not_queued);
        grid.add(k, grid.cells_of(reach_of(&m_edges[k])));
        if (grid.may_meet(k, pass.edge)) queue(pass, k);
    }
    // A shortened edge mostly lies within its former box, yet a cut at the end of an edge beside
    // its line may widen it: it is then listed, and looked for, where it reaches now.
    for (const Unwind_Edge* edge : m_cut_edges) {
        const std::size_t k = edge->number;
        if (!grid.add(k, grid.cells_of(reach_of(edge)))) continue;
        if (k == pass.edge) {
            queue_meeting(pass);
        } else if (grid.may_meet(k, pass.edge)) {
            queue(pass, k);
        }
    }
}

double Unwinding_Graph::rounding_at(const Unwind_Node* node) const {
    const double size = node->plane_size;
    const double longest = std::max(node->in->whole_length, node->out->whole_length);
    return std::min(rounding_width * size, rounding_part_of_length * longest);
}

bool Unwinding_Graph::lie_within_rounding(const Unwind_Node* a, const Unwind_Node* b) const {
    const double width = std::min(rounding_at(a), rounding_at(b));
    const Place p = place(a);
    const Place q = place(b);
    return std::abs(p.m - q.m) <= width && std::abs(p.s - q.s) <= width;
}

std::vector<Unwind_Node*> Unwinding_Graph::nodes_by_minor() {
    // A contour left with too few corners leaves its nodes out of every edge.
    std::vector<Unwind_Node*> by_minor;
    for (Unwind_Node& node : m_nodes) {
        if (node.out) by_minor.push_back(&node);
    }
    std::ranges::sort(by_minor, {}, [&](const Unwind_Node* node) { return place(node).m; });
    return by_minor;
}

std::vector<std::size_t> Unwinding_Graph::numbers_by_sweep(
    const std::vector<Unwind_Node*>& by_minor) const {
    std::vector<std::size_t> by_sweep(by_minor.size());
    std::iota(by_sweep.begin(), by_sweep.end(), std::size_t(0));
    std::ranges::sort(by_sweep, {}, [&](std::size_t k) { return place(by_minor[k]).s; });
    return by_sweep;
}

void Unwinding_Graph::join_places_within_rounding() {
    const std::vector<Unwind_Node*> by_minor = nodes_by_minor();
    const std::vector<std::size_t> by_sweep = numbers_by_sweep(by_minor);
    // A pair lies within the narrower of its two allowances, so the first of the pair reaches it.
    std::vector<std::size_t> near;
    for (std::size_t i = 0; i < by_minor.size(); ++i) {
        list_nodes_near(i, by_minor, by_sweep, near);
        for (const std::size_t j : near) {
            if (lie_within_rounding(by_minor[i], by_minor[j])) join_nodes(by_minor[i], by_minor[j]);
        }
    }
}

bool Unwinding_Graph::join_places_spread_over_others() {
    const std::vector<Unwind_Node*> by_minor = nodes_by_minor();
    const std::vector<std::size_t> by_sweep = numbers_by_sweep(by_minor);
    if (!join_nodes_inside_spread_places(by_minor, by_sweep)) return false;
    const Place_Names place_of = places_of_nodes();
    part_rings_by_segment(place_of);
    join_edges_between_shared_places(place_of);
    return true;
}

bool Unwinding_Graph::join_nodes_inside_spread_places(const std::vector<Unwind_Node*>& by_minor,
                                                      const std::vector<std::size_t>& by_sweep) {
    const auto minor_of = [](const Unwind_Node* node) { return node->minor; };
    const auto sweep_of = [&](std::size_t k) { return by_minor[k]->sweep; };
    const auto join_inside = [](Unwind_Node* node, const Place_Spread& spread) {
        if (!spread.holds(node) || coincide(node, spread.node)) return false;
        join_nodes(node, spread.node);
        return true;
    };
    // A place that takes in a node may spread over more nodes still.
    bool has_joined_any = false;
    bool has_joined = true;
    while (has_joined) {
        has_joined = false;
        for (const Place_Spread& spread : spread_places(by_minor)) {
            // The nodes within its box, on the axis where fewer lie.
            const auto from_m = std::ranges::lower_bound(by_minor, spread.low_m, {}, minor_of);
            const auto to_m = std::ranges::upper_bound(by_minor, spread.high_m, {}, minor_of);
            const auto from_s = std::ranges::lower_bound(by_sweep, spread.low_s, {}, sweep_of);
            const auto to_s = std::ranges::upper_bound(by_sweep, spread.high_s, {}, sweep_of);
            if (to_m - from_m <= to_s - from_s) {
                for (auto k = from_m; k != to_m; ++k) has_joined |= join_inside(*k, spread);
            } else {
                for (auto k = from_s; k != to_s; ++k)
                    has_joined |= join_inside(by_minor[*k], spread);
            }
        }
        has_joined_any |= has_joined;
    }
    return has_joined_any;
}

std::vector<Unwinding_Graph::Place_Spread> Unwinding_Graph::spread_places(
    const std::vector<Unwind_Node*>& by_minor) const {
    // The places' points in the order of their first nodes, which joins them alike from run to
    // run; sorted along the minor axis, as the hull is walked.
    std::vector<std::vector<Place>> points_of_places;
    std::vector<Unwind_Node*> first_nodes;
    std::unordered_map<const Unwind_Node*, std::size_t> number_of_place;
    for (Unwind_Node* node : by_minor) {
        const auto [found, is_first] =
            number_of_place.try_emplace(ring_lead_of(node), points_of_places.size());
        if (is_first) {
            points_of_places.emplace_back();
            first_nodes.push_back(node);
        }
        points_of_places[found->second].push_back(place(node));
    }
    std::vector<Place_Spread> spreads;
    for (std::size_t k = 0; k < points_of_places.size(); ++k) {
        std::vector<Place> hull = hull_of(points_of_places[k]);
        if (hull.size() < least_corners) continue;
        const auto [low_m, high_m] = std::ranges::minmax(hull | std::views::transform(&Place::m));
        const auto [low_s, high_s] = std::ranges::minmax(hull | std::views::transform(&Place::s));
        spreads.push_back({std::move(hull), low_m, high_m, low_s, high_s, first_nodes[k]});
    }
    return spreads;
}

double Unwinding_Graph::rounded_turn_of(const Place& a, const Place& b, const Place& c) {
    return (b.m - a.m) * (c.s - a.s) - (b.s - a.s) * (c.m - a.m);
}

std::vector<Unwinding_Graph::Place> Unwinding_Graph::hull_of(std::vector<Place> points) {
    std::ranges::sort(points, {}, [](const Place& p) { return std::pair(p.m, p.s); });
    const auto is_same = [](const Place& a, const Place& b) { return a.m == b.m && a.s == b.s; };
    points.erase(std::unique(points.begin(), points.end(), is_same), points.end());
    if (points.size() < least_corners) return {};
    // The lower chain from the least point to the greatest, then the upper one back.
    std::vector<Place> hull;
    const auto add_to_chain = [&](const Place& p, std::size_t chain_start) {
        while (hull.size() >= chain_start + 2 &&
               rounded_turn_of(hull[hull.size() - 2], hull.back(), p) <= 0) {
            hull.pop_back();
        }
        hull.push_back(p);
    };
    for (const Place& p : points) add_to_chain(p, 0);
    const std::size_t upper_start = hull.size() - 1;
    for (auto p = points.rbegin() + 1; p != points.rend(); ++p) add_to_chain(*p, upper_start);
    hull.pop_back();
    if (hull.size() < least_corners) return {};
    return hull;
}

bool Unwinding_Graph::Place_Spread::holds(const Unwind_Node* other) const {
    const Place p{other->minor, other->sweep};
    if (p.m < low_m || p.m > high_m || p.s < low_s || p.s > high_s) return false;
    for (std::size_t k = 0; k < hull.size(); ++k) {
        if (rounded_turn_of(hull[k], hull[(k + 1) % hull.size()], p) < 0) return false;
    }
    return true;
}

void Unwinding_Graph::list_nodes_near(std::size_t i, const std::vector<Unwind_Node*>& by_minor,
                                      const std::vector<std::size_t>& by_sweep,
                                      std::vector<std::size_t>& near) const {
    const Place p = place(by_minor[i]);
    const double allowance = rounding_at(by_minor[i]);
    const double reach = p.m + allowance;
    const auto is_below = [&](double value, const Unwind_Node* node) {
        return value < place(node).m;
    };
    const auto past_reach =
        std::upper_bound(by_minor.begin() + std::ptrdiff_t(i) + 1, by_minor.end(), reach, is_below);
    const std::size_t end = std::size_t(past_reach - by_minor.begin());
    // Where many nodes share the minor coordinate, as the corners of shapes in a column do, the
    // few of them that lie within the allowance along the sweep are found there instead.
    const auto sweep_of = [&](std::size_t k) { return place(by_minor[k]).s; };
    const double sweep_reach = sweep_lookup_part * allowance;
    const auto from = std::ranges::lower_bound(by_sweep, p.s - sweep_reach, {}, sweep_of);
    const auto to = std::ranges::upper_bound(by_sweep, p.s + sweep_reach, {}, sweep_of);
    near.clear();
    if (end - (i + 1) <= std::size_t(to - from)) {
        for (std::size_t j = i + 1; j < end; ++j) near.push_back(j);
        return;
    }
    for (auto k = from; k != to; ++k) {
        if (*k > i && *k < end) near.push_back(*k);
    }
    // In the order along the minor axis, so that places are joined as they would be from there.
    std::ranges::sort(near);
}

Unwinding_Graph::Place_Names Unwinding_Graph::places_of_nodes() const {
    // Each place is named by one node of its ring.
    Place_Names place_of;
    for (const Unwind_Node& node : m_nodes) {
        if (place_of.contains(&node)) continue;
        const Unwind_Node* member = &node;
        do {
            place_of[member] = &node;
            member = member->coincident_next;
        } while (member != &node);
    }
    return place_of;
}

void Unwinding_Graph::part_rings_by_segment(const Place_Names& place_of) {
    using Segment = std::pair<const Unwind_Node*, const Unwind_Node*>;
    std::unordered_set<const Unwind_Edge*> seen;
    for (Unwind_Edge& edge : m_edges) {
        if (edge.parallel_next == &edge || seen.contains(&edge)) continue;
        std::map<Segment, std::vector<Unwind_Edge*>> segments;
        Unwind_Edge* member = &edge;
        do {
            seen.insert(member);
            segments[std::minmax(place_of.at(member->from), place_of.at(member->to))].push_back(
                member);
            member = member->parallel_next;
        } while (member != &edge);
        if (segments.size() == 1) continue;
        for (const auto& [segment, members] : segments) {
            const std::size_t ring = m_rings++;
            for (std::size_t k = 0; k < members.size(); ++k) {
                Unwind_Edge* next = members[(k + 1) % members.size()];
                members[k]->parallel_next = next;
                members[k]->ring = ring;
                next->parallel_prev = members[k];
            }
        }
    }
}

void Unwinding_Graph::join_edges_between_shared_places(const Place_Names& place_of) {
    std::map<std::pair<const Unwind_Node*, const Unwind_Node*>, std::vector<Unwind_Edge*>> between;
    for (Unwind_Edge& edge : m_edges) {
        const Unwind_Node* from = place_of.at(edge.from);
        const Unwind_Node* to = place_of.at(edge.to);
        if (from == to) continue;
        between[std::minmax(from, to)].push_back(&edge);
    }
    for (const auto& [places, edges] : between) {
        for (std::size_t i = 0; i < edges.size(); ++i) {
            for (std::size_t j = i + 1; j < edges.size(); ++j) {
                if (cover_one_segment(edges[i], edges[j])) join_edges(edges[i], edges[j]);
            }
        }
    }
}

bool Unwinding_Graph::cover_one_segment(const Unwind_Edge* p, const Unwind_Edge* q) const {
    // Pieces may run either way: on one segment, the two sides of a spike cancel, and a third
    // piece along them still counts.
    const bool same_way = coincide(p->from, q->from);
    const Place p_from = place(p->from);
    const Place p_to = place(p->to);
    const Place q_from = place(same_way ? q->from : q->to);
    const Place q_to = place(same_way ? q->to : q->from);
    // Where a place spreads as far as the pieces reach, its nodes may lie on both sides of the
    // other place, or to either side of the pieces' line, and the pieces run apart.
    const double along =
        (p_to.m - p_from.m) * (q_to.m - q_from.m) + (p_to.s - p_from.s) * (q_to.s - q_from.s);
    const auto squared_distance = [](const Place& a, const Place& b) {
        return (a.m - b.m) * (a.m - b.m) + (a.s - b.s) * (a.s - b.s);
    };
    const double most_squared_spread =
        place_spread_part * place_spread_part * std::min(squared_length(p), squared_length(q));
    return along > 0 && squared_distance(p_from, q_from) < most_squared_spread &&
           squared_distance(p_to, q_to) < most_squared_spread;
}

bool Unwinding_Graph::boxes_meet(const Unwind_Edge* u, const Unwind_Edge* v) const {
    return boxes_meet(u->number, v->number);
}

bool Unwinding_Graph::boxes_meet(std::size_t u, std::size_t v) const {
    const Edge_Box& a = m_boxes[u];
    const Edge_Box& b = m_boxes[v];
    const double slack =
        box_slack * (a.extent_m + a.extent_s + b.extent_m + b.extent_s) + least_box_slack;
    const auto apart = [&](double low_a, double high_a, double low_b, double high_b) {
        return high_a + slack < low_b || high_b + slack < low_a;
    };
    return !apart(a.low_m, a.high_m, b.low_m, b.high_m) &&
           !apart(a.low_s, a.high_s, b.low_s, b.high_s);
}

double Unwinding_Graph::squared_length(const Unwind_Edge* edge) const {
    const Place from = place(edge->from);
    const Place to = place(edge->to);
    return (to.m - from.m) * (to.m - from.m) + (to.s - from.s) * (to.s - from.s);
}

bool Unwinding_Graph::are_collinear(const Unwind_Edge* u, const Unwind_Edge* v) const {
    const double u_squared = squared_length(u);
    const double v_squared = squared_length(v);
    if (u_squared == 0 || v_squared == 0) return false;
    // Measured by their angle, a short piece cut from one edge would part from the edge it covers
    // by the rounding of its cut points alone. The shorter one lies on the longer one's contour
    // edge too: a piece cut at the end of a short one beside its line turns a little off that
    // edge, and measured by the piece alone each next short one beside it would turn it further.
    const Unwind_Edge* longer = u_squared >= v_squared ? u : v;
    const Unwind_Edge* shorter = longer == u ? v : u;
    const double length = std::sqrt(std::max(u_squared, v_squared));
    if (!ends_lie_on_lines(shorter, longer, length, Allowance::rounded_sizes)) return false;
    if (are_cut_from_one_line(u, v)) return true;
    if (ends_lie_on_lines(shorter, longer, length, Allowance::part_of_length)) return true;
    // Pieces of contour edges that cross, or part, lie on one line beyond the part of the length
    // only as far as the rounding of their own points allows where the rounding that crossings
    // carry from the far corners they were worked out from is many times that: it says where
    // the crossings may lie, not which way the piece between them runs, which is its contour
    // edge's way. Where edges between far corners pass a hair from zero, every piece cut there
    // lay within that rounding of every line through there; taken for lying on one line, pieces
    // of edges that cross were cut at each other's ends and joined on segments, each cut made
    // more such pieces, and rings of them outgrew the contours, or places were left where an odd
    // number of the kept edges met.
    if (!carries_far_rounding(shorter, longer, length)) return true;
    return ends_lie_on_lines(shorter, longer, length, Allowance::own_sizes);
}

bool Unwinding_Graph::ends_lie_on_lines(const Unwind_Edge* shorter, const Unwind_Edge* longer,
                                        double length, Allowance allowance) const {
    const Unwind_Node* from = longer->from;
    const Unwind_Node* to = longer->to;
    return lies_on_line(shorter->from, from, to, length, allowance) &&
           lies_on_line(shorter->to, from, to, length, allowance) &&
           lies_on_whole_line(shorter->from, longer, allowance) &&
           lies_on_whole_line(shorter->to, longer, allowance);
}

bool Unwinding_Graph::are_cut_from_one_line(const Unwind_Edge* u, const Unwind_Edge* v) const {
    if (u->whole_from == v->whole_from && u->whole_to == v->whole_to) return true;
    const Unwind_Edge* longer = u->whole_length >= v->whole_length ? u : v;
    const Unwind_Edge* shorter = longer == u ? v : u;
    return lies_on_whole_line(shorter->whole_from, longer, Allowance::rounded_sizes) &&
           lies_on_whole_line(shorter->whole_to, longer, Allowance::rounded_sizes);
}

bool Unwinding_Graph::carries_far_rounding(const Unwind_Edge* shorter, const Unwind_Edge* longer,
                                           double length) const {
    // An end at one of the longer edge's ends lies on its line whatever the rounding, and where
    // that is a far corner, its part of the length there would hide the rounding carried to the
    // other end: pieces of two edges from one far corner, one of them cut where a third edge
    // crossed it near their other ends, were taken for lying on one line there, many float
    // steps apart, and the thin wedge between them was lost.
    const auto lies_at_end_of_longer = [&](const Unwind_Node* end) {
        return at_one_point(end, longer->from) || at_one_point(end, longer->to);
    };
    const auto most_allowance = [&](Allowance allowance) {
        const auto beside = [&](const Unwind_Node* end) {
            const double along = part_along(place(end), place(longer->from), place(longer->to));
            return allowance_beside_line(end, longer->from, longer->to, along, length, allowance);
        };
        double most = 0;
        for (const Unwind_Node* end : {shorter->from, shorter->to}) {
            if (!lies_at_end_of_longer(end)) most = std::max(most, beside(end));
        }
        return most;
    };
    return most_allowance(Allowance::rounded_sizes) >
           far_rounding_part * most_allowance(Allowance::own_sizes);
}

bool Unwinding_Graph::lies_on_whole_line(const Unwind_Node* p, const Unwind_Edge* edge,
                                         Allowance allowance) const {
    const Unwind_Node* from = edge->whole_from;
    const Unwind_Node* to = edge->whole_to;
    const double length = edge->whole_length;
    const Off_Line off = off_line(p, from, to, length);
    // A point on the line lies on it however far the edge was bent.
    if (off.distance == 0) return true;
    return is_on_line(off, p, from, to, length, allowance, bend_off_whole_line(p, edge));
}

double Unwinding_Graph::bend_off_whole_line(const Unwind_Node* p, const Unwind_Edge* edge) const {
    const Unwind_Node* from = edge->whole_from;
    const Unwind_Node* to = edge->whole_to;
    if (edge->from == from && edge->to == to) return 0;
    const double along = part_along(place(p), place(from), place(to));
    if (!passes_near_zero_beside(p, from, to, along)) return 0;
    const auto off_line = [&](const Unwind_Node* end) {
        return std::abs(close_turn_of(from, to, end)) / edge->whole_length;
    };
    return std::max(off_line(edge->from), off_line(edge->to));
}

bool Unwinding_Graph::lies_on_line(const Unwind_Node* p, const Unwind_Node* from,
                                   const Unwind_Node* to, double length, Allowance allowance,
                                   double bend) const {
    return is_on_line(off_line(p, from, to, length), p, from, to, length, allowance, bend);
}

Unwinding_Graph::Off_Line Unwinding_Graph::off_line(const Unwind_Node* p, const Unwind_Node* from,
                                                    const Unwind_Node* to, double length) const {
    const double along = part_along(place(p), place(from), place(to));
    return {along, distance_beside(p, from, to, along, length)};
}

bool Unwinding_Graph::is_on_line(const Off_Line& off, const Unwind_Node* p, const Unwind_Node* from,
                                 const Unwind_Node* to, double length, Allowance allowance,
                                 double bend) const {
    const double along = off.along;
    const double distance = off.distance;
    // No allowance is less than nothing: a point on the line, as many are in a flat set whose
    // points lie at one level, needs none worked out.
    if (distance == 0) return true;
    // Neither allowance below is ever more than its part of the length: a point beyond twice
    // both, which no rounding of their sums reaches, is off the line whatever the sizes.
    const double most_allowed =
        allowance_bound_part * (on_line + rounding_part_of_length) * length + bend;
    if (distance > most_allowed) return false;
    return distance <= allowance_beside_line(p, from, to, along, length, allowance) + bend;
}

double Unwinding_Graph::allowance_beside_line(const Unwind_Node* p, const Unwind_Node* from,
                                              const Unwind_Node* to, double along, double length,
                                              Allowance allowance) const {
    // A part of the length allows for ends meant for one line, yet rounded at their size, only
    // where the coordinates are of the length's size: by a long edge's end near zero, a part of
    // its length is many float steps, and a thin wedge there would be taken for a line.
    const Place line_from = place(from);
    const Place line_to = place(to);
    const double size_in_set_there = size_beside(line_from, line_to, along, p->set_size,
                                                 from->set_size, to->set_size, Line_Size::in_set);
    const double part_of_length = on_line * std::min(length, size_in_set_there);
    if (allowance == Allowance::part_of_length) return part_of_length;
    // The line lies where its ends were rounded, off by their rounding in parts by how far along
    // it the point lies, and the point where it was: crossings worked out from far ends are
    // rounded at their size wherever they lie, while by a long edge's end near zero the rounding
    // at its far end's size is many float steps of the set's own points there.
    const double size =
        allowance == Allowance::rounded_sizes
            ? size_beside(line_from, line_to, along, p->rounded.plane, from->rounded.plane,
                          to->rounded.plane, Line_Size::in_plane)
            : size_beside(line_from, line_to, along, p->plane_size, from->plane_size,
                          to->plane_size, Line_Size::in_plane);
    const double rounding = std::min(rounding_off_line * size, rounding_part_of_length * length);
    return part_of_length + rounding;
}

double Unwinding_Graph::part_along(const Place& p, const Place& from, const Place& to) {
    const double d_m = to.m - from.m;
    const double d_s = to.s - from.s;
    const double squared = d_m * d_m + d_s * d_s;
    if (squared == 0) return 0;
    return ((p.m - from.m) * d_m + (p.s - from.s) * d_s) / squared;
}

double Unwinding_Graph::size_where(double along, double at_point, double at_from, double at_to) {
    // The line lies where its rounded ends put it: off by their rounding, in parts by how far
    // along it the point lies.
    return std::max(at_point, std::abs(1 - along) * at_from + std::abs(along) * at_to);
}

double Unwinding_Graph::size_beside(const Place& from, const Place& to, double along,
                                    double at_point, double at_from, double at_to,
                                    Line_Size line_size) const {
    const double at_ends = size_where(along, 0, at_from, at_to);
    // A point rounded at the ends' size or more is measured by its own, wherever the line lies.
    if (at_point >= at_ends) return at_point;
    const double at_line = line_size == Line_Size::in_plane ? line_size_at(from, to, along)
                                                            : line_size_in_set_at(from, to, along);
    if (at_line >= near_zero_part * at_ends) return at_ends;
    return std::max(at_point, line_size_part * at_line);
}

Unwinding_Graph::Place Unwinding_Graph::place_along(const Place& from, const Place& to,
                                                    double along) {
    return Place{from.m + along * (to.m - from.m), from.s + along * (to.s - from.s)};
}

double Unwinding_Graph::line_size_at(const Place& from, const Place& to, double along) const {
    return size_of_place(place_along(from, to, along));
}

double Unwinding_Graph::line_size_in_set_at(const Place& from, const Place& to,
                                            double along) const {
    return size_in_set(place_along(from, to, along));
}

bool Unwinding_Graph::passes_near_zero_beside(const Unwind_Node* p, const Unwind_Node* from,
                                              const Unwind_Node* to, double along) const {
    const double most_near_zero =
        near_zero_part * size_where(along, 0, from->rounded.plane, to->rounded.plane);
    if (p->plane_size >= most_near_zero) return false;
    return line_size_at(place(from), place(to), along) < most_near_zero;
}

double Unwinding_Graph::distance_beside(const Unwind_Node* p, const Unwind_Node* from,
                                        const Unwind_Node* to, double along, double length) const {
    // A point at the level of a line along the level, or on a line across the sweep at the same
    // place, lies on it however the distance is worked out: told first, for the many such points
    // of a flat set whose points lie at a few levels.
    const bool is_on_level = p->sweep == from->sweep && p->sweep == to->sweep;
    const bool is_on_cross_line = p->minor == from->minor && p->minor == to->minor;
    if (length > 0 && (is_on_level || is_on_cross_line)) return 0;
    if (passes_near_zero_beside(p, from, to, along)) {
        return std::abs(close_turn_of(from, to, p)) / length;
    }
    // Measured from the end nearer the point: from a far end, the products' rounding at its size
    // swamps a point near zero beside the line.
    const Unwind_Node* base = along > half_way ? to : from;
    const double d_m = to->minor - from->minor;
    const double d_s = to->sweep - from->sweep;
    return std::abs((p->sweep - base->sweep) * d_m - (p->minor - base->minor) * d_s) / length;
}

void Unwinding_Graph::examine(Unwind_Edge* u, Unwind_Edge* v) {
    const auto meets = [](double p) { return -at_start <= p && p <= past_end; };
    const auto lines_meet_on_both = [&](const std::optional<Meeting>& meeting) {
        return meeting && meets(meeting->on_u.part) && meets(meeting->on_v.part);
    };
    // Where the shorter edge lies beyond an end of the longer one, the two neither overlap nor
    // touch, on one line or not, and where their lines meet beyond either of them they cross
    // nowhere: told before whether they lie on one line, which most pairs of a long flat set do,
    // for less. Beside each other, their lines are taken to meet where doubles put it; crossing,
    // where `has_exact_meeting` says.
    // Edges that meet near zero meet where doubles put it along the longer one, which lies
    // beyond the end that the shorter one lies beyond: only a shared corner's exact meeting may
    // lie elsewhere.
    const auto may_meet = [&] {
        if (lines_meet_on_both(meeting_of(u, v))) return true;
        return meet_at_shared_corner(u, v) && lines_meet_on_both(exact_meeting_of(u, v));
    };
    if (lie_beyond_one_end(u, v) && !may_meet()) return;
    if (are_collinear(u, v)) {
        const std::size_t edges_before = m_edges.size();
        examine_collinear(u, v);
        const bool is_settled = m_edges.size() != edges_before || is_parallel(u, v);
        if (!is_settled) cut_where_beside_lines_cross(u, v);
        return;
    }
    const bool is_exact = has_exact_meeting(u, v);
    const std::optional<Meeting> meeting = is_exact ? exact_meeting_of(u, v) : meeting_of(u, v);
    if (!lines_meet_on_both(meeting)) return;
    const double t = meeting->on_u.part;
    const double w = meeting->on_v.part;
    // Edges that lie on one line to the rounding of doubles have no crossing to cut: worked out
    // from directions that differ by rounding alone, it could fall anywhere along them. Told
    // after the crossing's parameters, which rule out far more pairs for less. Worked out from
    // the exact turns of their ends, it lies where they cross.
    if (!is_exact && lie_on_one_line(u, v)) return;
    const auto is_inside = [](double p) { return at_start < p && p < before_end; };
    const bool is_between_ends = is_inside(t) && is_inside(w);
    if (m_cuts == Crossing_Cuts::apart_from_shared_places && is_between_ends &&
        have_ends_at_one_place(u, v)) {
        return;
    }

    const Worked_Crossing crossing = worked_crossing(u, v, *meeting);
    const VL_Point_D& x = crossing.point;
    const Rounded_Sizes& rounded = crossing.rounded;
    const Crossing_At on_u = crossing_at(u, crossing.meeting.on_u, x, rounded, v);
    const Crossing_At on_v = crossing_at(v, crossing.meeting.on_v, x, rounded, u);
    if (on_u == Crossing_At::none || on_v == Crossing_At::none) return;
    // u first: the order of the cuts numbers the pieces, and so the order they are examined in.
    const std::size_t edges_before = m_edges.size();
    Unwind_Node* node_on_u = node_at(u, on_u, x, rounded);
    Unwind_Node* node_on_v = node_at(v, on_v, x, rounded);
    m_crossing_edges += m_edges.size() - edges_before;
    join_nodes(node_on_u, node_on_v);
}

bool Unwinding_Graph::have_ends_at_one_place(const Unwind_Edge* u, const Unwind_Edge* v) {
    return coincide(u->from, v->from) || coincide(u->from, v->to) || coincide(u->to, v->from) ||
           coincide(u->to, v->to);
}

bool Unwinding_Graph::lie_beyond_one_end(const Unwind_Edge* u, const Unwind_Edge* v) const {
    if (squared_length(v) > squared_length(u)) std::swap(u, v);
    const Place from = place(u->from);
    const Place to = place(u->to);
    const double a = part_along(place(v->from), from, to);
    const double b = part_along(place(v->to), from, to);
    if (a < -at_start && b < -at_start) return true;
    // Past the end also by the way back to it, worked out from that end, which a place near an
    // end near zero keeps the precision of.
    const auto lies_back = [&](const Unwind_Node* q) {
        return part_along(place(q), to, from) <= 0;
    };
    return a > past_end && b > past_end && lies_back(v->from) && lies_back(v->to);
}

bool Unwinding_Graph::has_exact_meeting(const Unwind_Edge* u, const Unwind_Edge* v) const {
    return meet_at_shared_corner(u, v) || meets_near_zero(u, v);
}

bool Unwinding_Graph::meet_at_shared_corner(const Unwind_Edge* u, const Unwind_Edge* v) {
    return share_a_whole_corner(u, v) && !share_an_end(u, v);
}

bool Unwinding_Graph::meets_near_zero(const Unwind_Edge* u, const Unwind_Edge* v) const {
    if (squared_length(v) > squared_length(u)) std::swap(u, v);
    const Place from = place(u->from);
    const Place to = place(u->to);
    const auto lies_near_zero_beside = [&](const Unwind_Node* q) {
        return passes_near_zero_beside(q, u->from, u->to, part_along(place(q), from, to));
    };
    return lies_near_zero_beside(v->from) && lies_near_zero_beside(v->to);
}

Unwinding_Graph::Worked_Crossing Unwinding_Graph::worked_crossing(const Unwind_Edge* u,
                                                                  const Unwind_Edge* v,
                                                                  const Meeting& meeting) const {
    const double t = meeting.on_u.part;
    const double w = meeting.on_v.part;
    const VL_Point_D rough = meeting_point(u, meeting);
    const Rounded_Sizes rounded = crossing_rounded_sizes(u, t, v, w);
    const Place at{coordinate(rough, m_minor), coordinate(rough, m_sweep)};
    if (largest_coordinate(at) >= near_zero_part * rounded.worked) {
        return {rough, rounded, meeting};
    }
    // Near zero, worked out from ends far away, a crossing keeps only their precision, many float
    // steps of its own size: worked out from exact sums, each rounded once before they are
    // divided, it keeps its own to a few units of a double's last place. It lies on
    // the lines as they lie there, and where it lies along each edge is told from the end nearer
    // it: the parts of the whole way, rounded, put a crossing a hair inside an edge at its end.
    const std::optional<Place> exact = exact_meeting_place(u, v);
    if (!exact) return {rough, rounded, meeting};
    VL_Point_D point = rough;
    set_coordinate(point, m_minor, exact->m);
    set_coordinate(point, m_sweep, exact->s);
    const double worked = largest_coordinate(*exact);
    const double in_doubles = worked_in_doubles * worked;
    const double plane = std::max(plane_size_beside(u, t), plane_size_beside(v, w));
    const Meeting at_point{way_to_place(u, *exact), way_to_place(v, *exact)};
    return {point, {std::max(plane, in_doubles), in_doubles, worked}, at_point};
}

Unwinding_Graph::Way_Along Unwinding_Graph::way_to_place(const Unwind_Edge* edge,
                                                         const Place& p) const {
    const Place from = place(edge->from);
    const Place to = place(edge->to);
    return nearer_way(part_along(p, from, to), -part_along(p, to, from));
}

std::optional<Unwinding_Graph::Place> Unwinding_Graph::exact_meeting_place(
    const Unwind_Edge* u, const Unwind_Edge* v) const {
    const Place a = place(u->from);
    const Place b = place(u->to);
    const Place c = place(v->from);
    const Place d = place(v->to);
    // (cross(a, b) (c - d) - cross(c, d) (a - b)) / cross(a - b, c - d), on each axis.
    Exact_Sum divisor;
    divisor.add_product(exact_difference(a.m, b.m), exact_difference(c.s, d.s), 1);
    divisor.add_product(exact_difference(a.s, b.s), exact_difference(c.m, d.m), -1);
    const double rounded_divisor = divisor.rounded();
    if (rounded_divisor == 0 || !std::isfinite(rounded_divisor)) return std::nullopt;
    const auto meeting_along = [&](double Place::*axis) {
        Exact_Sum_Of<meeting_place_parts> sum;
        const Exact_Pair cd = exact_difference(c.*axis, d.*axis);
        const Exact_Pair ab = exact_difference(a.*axis, b.*axis);
        sum.add_product(exact_product(a.m, b.s), cd, 1);
        sum.add_product(exact_product(a.s, b.m), cd, -1);
        sum.add_product(exact_product(c.m, d.s), ab, -1);
        sum.add_product(exact_product(c.s, d.m), ab, 1);
        return sum.rounded() / rounded_divisor;
    };
    const Place meeting{meeting_along(&Place::m), meeting_along(&Place::s)};
    if (!std::isfinite(meeting.m) || !std::isfinite(meeting.s)) return std::nullopt;
    return meeting;
}

double Unwinding_Graph::plane_size_beside(const Unwind_Edge* edge, double along) const {
    return size_beside(place(edge->from), place(edge->to), along, 0, edge->from->rounded.plane,
                       edge->to->rounded.plane, Line_Size::in_plane);
}

std::optional<Unwinding_Graph::Meeting> Unwinding_Graph::exact_meeting_of(
    const Unwind_Edge* u, const Unwind_Edge* v) const {
    if (lines_surely_meet_beyond(u, v)) return std::nullopt;
    const double u_from = turn_of(v->from, v->to, u->from);
    const double u_to = turn_of(v->from, v->to, u->to);
    const double v_from = turn_of(u->from, u->to, v->from);
    const double v_to = turn_of(u->from, u->to, v->to);
    // An edge along the other's line has no one place where it meets it.
    const auto lies_along = [](double from, double to) { return from == 0 && to == 0; };
    if (lies_along(u_from, u_to) || lies_along(v_from, v_to)) return meeting_of(u, v);
    const std::optional<Way_Along> on_u = way_to_line(u_from, u_to);
    const std::optional<Way_Along> on_v = way_to_line(v_from, v_to);
    if (!on_u || !on_v) return std::nullopt;
    return Meeting{*on_u, *on_v};
}

bool Unwinding_Graph::lines_surely_meet_beyond(const Unwind_Edge* u, const Unwind_Edge* v) {
    const auto meets_beyond = [](const Unwind_Edge* edge, const Unwind_Edge* line) {
        return surely_meets_beyond(turn_with_rounding(line->from, line->to, edge->from),
                                   turn_with_rounding(line->from, line->to, edge->to),
                                   surely_beyond_part);
    };
    return meets_beyond(u, v) || meets_beyond(v, u);
}

std::optional<Unwinding_Graph::Way_Along> Unwinding_Graph::way_to_line(double from_turn,
                                                                       double to_turn) {
    // Where both ends turn from the line alike, the edge runs beside it.
    if (from_turn == to_turn) return std::nullopt;
    const double across = from_turn - to_turn;
    return nearer_way(from_turn / across, to_turn / across);
}

Unwinding_Graph::Way_Along Unwinding_Graph::nearer_way(double part, double back) {
    if (part <= half_way) return Way_Along{part, 0, part};
    return Way_Along{1 + back, 1, back};
}

Unwinding_Graph::Crossing_At Unwinding_Graph::crossing_at(const Unwind_Edge* edge,
                                                          const Way_Along& way, const VL_Point_D& x,
                                                          const Rounded_Sizes& rounded,
                                                          const Unwind_Edge* other) const {
    if (spans_one_place(edge)) return Crossing_At::start;
    // A crossing within rounding of an end is that end: a cut there would leave an edge of no
    // length, which every later cut of its ring would copy, or one that parts a place in two.
    // Taken for that end, though, it moves off the other edge's line, and only as far as the
    // other edge allows: a long edge's part of its length, or the rounding of its far ends, is
    // many float steps of a short edge that crosses it, whose pieces would turn by as much.
    const double allowed = allowance_off_line(other, x, rounded);
    const auto may_move_to = [&](const Unwind_Node* end) {
        return distance_in_plane(x, end->point) <= allowed;
    };
    const auto is_near = [&](const Unwind_Node* end) {
        return within_rounding(x, end->point, edge);
    };
    if ((way.part <= at_start || is_near(edge->from)) && may_move_to(edge->from)) {
        return Crossing_At::start;
    }
    if ((way.part >= before_end || is_near(edge->to)) && may_move_to(edge->to)) {
        return Crossing_At::end;
    }
    // Beyond an end that it may not be moved to, the lines meet where the edge does not reach.
    if (way.lies_between_ends()) return Crossing_At::inside;
    return Crossing_At::none;
}

Unwind_Node* Unwinding_Graph::node_at(Unwind_Edge* edge, Crossing_At at, const VL_Point_D& x,
                                      const Rounded_Sizes& rounded) {
    if (at == Crossing_At::start) return edge->from;
    if (at == Crossing_At::end) return edge->to;
    return split_edge(edge, x, rounded);
}

Rounded_Sizes Unwinding_Graph::crossing_rounded_sizes(const Unwind_Edge* u, double along_u,
                                                      const Unwind_Edge* v, double along_v) {
    // Worked out from the ends nearer it, a place is rounded in double precision at their size,
    // or, a part of the way along each edge, as the line between its ends was there; it lies off
    // other lines as those lines do there.
    const auto on_edges = [&](double Rounded_Sizes::*size) {
        const double on_u = size_where(along_u, 0, u->from->rounded.*size, u->to->rounded.*size);
        const double on_v = size_where(along_v, 0, v->from->rounded.*size, v->to->rounded.*size);
        return std::max(on_u, on_v);
    };
    const double worked = on_edges(&Rounded_Sizes::worked);
    const double in_doubles = worked_in_doubles * worked;
    return {std::max(on_edges(&Rounded_Sizes::plane), in_doubles), in_doubles, worked};
}

bool Unwinding_Graph::lie_within_allowances(const Unwind_Node* a, const Unwind_Node* b) const {
    const double apart = distance_in_plane(a->point, b->point);
    for (const Unwind_Node* place : {a, b}) {
        const Unwind_Node* node = place;
        do {
            for (const Unwind_Edge* edge : {node->in, node->out}) {
                if (apart > allowance_off_line(edge, node->point, node->rounded)) return false;
            }
            node = node->coincident_next;
        } while (node != place);
    }
    return true;
}

double Unwinding_Graph::allowance_off_line(const Unwind_Edge* edge, const VL_Point_D& point,
                                           const Rounded_Sizes& rounded) const {
    // A part of a long edge's length is measured where the point lies along the contour's edge:
    // by an end near zero, it is many float steps. So are the float steps, at the sizes the
    // point and the edge's ends there were rounded at: a crossing worked out from far ends is
    // rounded at their size wherever it lies, a point of the set near zero at its own.
    const Place p{coordinate(point, m_minor), coordinate(point, m_sweep)};
    const Place from = place(edge->whole_from);
    const Place to = place(edge->whole_to);
    const double along = part_along(p, from, to);
    // Where the contour's edge passes near zero beside the point, its far ends' rounding counts
    // only as far as the size of its own coordinates there.
    const double size_there = size_beside(from, to, along, size_in_set(p), size_in_set(from),
                                          size_in_set(to), Line_Size::in_set);
    const double size = size_beside(from, to, along, rounded.in_set, edge->whole_from->set_size,
                                    edge->whole_to->set_size, Line_Size::in_set);
    return std::max(on_line * std::min(edge->whole_length, size_there), moved_off_line * size);
}

double Unwinding_Graph::size_in_set(const VL_Point_D& point) const {
    return size_in_set(Place{coordinate(point, m_minor), coordinate(point, m_sweep)});
}

double Unwinding_Graph::size_in_set(const Place& p) const {
    return std::max(std::abs(m_origin_minor + p.m), std::abs(m_origin_sweep + p.s));
}

double Unwinding_Graph::distance_in_plane(const VL_Point_D& a, const VL_Point_D& b) const {
    return std::hypot(coordinate(a, m_minor) - coordinate(b, m_minor),
                      coordinate(a, m_sweep) - coordinate(b, m_sweep));
}

std::optional<Unwinding_Graph::Meeting> Unwinding_Graph::meeting_of(const Unwind_Edge* u,
                                                                    const Unwind_Edge* v) const {
    const Place uf = place(u->from);
    const Place ut = place(u->to);
    const Place vf = place(v->from);
    const Place vt = place(v->to);
    const double du_m = ut.m - uf.m;
    const double du_s = ut.s - uf.s;
    const double dv_m = vt.m - vf.m;
    const double dv_s = vt.s - vf.s;
    const double det = dv_m * du_s - dv_s * du_m;
    if (det == 0) return std::nullopt;
    // From the given ends of each edge, by their parts of the way along it.
    const auto meet_from = [&](double u_base, double v_base) {
        const Place ub = u_base == 0 ? uf : ut;
        const Place vb = v_base == 0 ? vf : vt;
        const double e_m = vb.m - ub.m;
        const double e_s = vb.s - ub.s;
        const double past_u = (e_s * dv_m - e_m * dv_s) / det;
        const double past_v = (du_m * e_s - du_s * e_m) / det;
        return Meeting{{u_base + past_u, u_base, past_u}, {v_base + past_v, v_base, past_v}};
    };
    const auto nearer_end = [](double along) { return along > half_way ? 1.0 : 0.0; };
    // Where the lines meet along u holds to u's length from its start; along v it may not, as
    // the way from u's start to v's may be far longer than v.
    const Meeting first = meet_from(0, 0);
    const Meeting from_u = meet_from(nearer_end(first.on_u.part), 0);
    return meet_from(from_u.on_u.base, nearer_end(from_u.on_v.part));
}

bool Unwinding_Graph::Way_Along::lies_between_ends() const {
    if (base == 0) return past_base > 0 && part < 1;
    return past_base < 0 && part > 0;
}

VL_Point_D Unwinding_Graph::meeting_point(const Unwind_Edge* u, const Meeting& meeting) {
    const VL_Point_D& from = u->from->point;
    const VL_Point_D& to = u->to->point;
    const Way_Along& way = meeting.on_u;
    const VL_Point_D& base = way.base == 0 ? from : to;
    return {base.x + way.past_base * (to.x - from.x), base.y + way.past_base * (to.y - from.y),
            base.z + way.past_base * (to.z - from.z)};
}

void Unwinding_Graph::cut_where_beside_lines_cross(Unwind_Edge* u, Unwind_Edge* v) {
    if (spans_one_place(u) || spans_one_place(v)) return;
    // The crossing's parameters first: they rule out most pairs for less.
    const std::optional<Meeting> meeting = meeting_of(u, v);
    if (!meeting) return;
    const auto is_inside = [](double p) { return at_start < p && p < before_end; };
    if (!is_inside(meeting->on_u.part) || !is_inside(meeting->on_v.part)) return;
    if (!ends_lie_across_line(u, v) || !ends_lie_across_line(v, u)) return;
    const VL_Point_D x = meeting_point(u, *meeting);
    for (const Unwind_Edge* edge : {u, v}) {
        if (within_rounding(x, edge->from->point, edge)) return;
        if (within_rounding(x, edge->to->point, edge)) return;
    }
    const Rounded_Sizes rounded =
        crossing_rounded_sizes(u, meeting->on_u.part, v, meeting->on_v.part);
    Unwind_Node* on_u = split_edge(u, x, rounded);
    Unwind_Node* on_v = split_edge(v, x, rounded);
    join_nodes(on_u, on_v);
}

std::optional<Unwinding_Graph::Beside> Unwinding_Graph::beside_line(
    const Unwind_Edge* edge, const Unwind_Edge* other) const {
    const Place from = place(edge->from);
    const Place to = place(edge->to);
    const double d_m = to.m - from.m;
    const double d_s = to.s - from.s;
    const double length = std::hypot(d_m, d_s);
    if (length == 0) return std::nullopt;
    // Measured from the edge's end nearer the point: from a far end, the products' rounding at
    // its size swamps a point near zero beside the line.
    const auto beside = [&](const Unwind_Node* node) {
        const Place p = place(node);
        const Place base = part_along(p, from, to) > half_way ? to : from;
        return ((p.s - base.s) * d_m - (p.m - base.m) * d_s) / length;
    };
    const double size =
        std::max({largest_coordinate(from), largest_coordinate(to),
                  largest_coordinate(place(other->from)), largest_coordinate(place(other->to))});
    // The line lies where its ends were worked out, in parts by how far along it a point lies;
    // where it passes near zero, as near as its own coordinates there, and a point's exact turn
    // tells which side of it the point lies on.
    const auto size_there = [&](const Unwind_Node* node) {
        const double along = part_along(place(node), from, to);
        return size_beside(from, to, along, node->rounded.worked, edge->from->rounded.worked,
                           edge->to->rounded.worked, Line_Size::in_plane);
    };
    const auto beside_there = [&](const Unwind_Node* node) {
        const double along = part_along(place(node), from, to);
        if (!passes_near_zero_beside(node, edge->from, edge->to, along)) return beside(node);
        return close_turn_of(edge->from, edge->to, node) / length;
    };
    return Beside{beside_there(other->from), beside_there(other->to), beside_rounding * size,
                  beside_rounding * size_there(other->from),
                  beside_rounding * size_there(other->to)};
}

double Unwinding_Graph::largest_coordinate(const Place& p) {
    return std::max(std::abs(p.m), std::abs(p.s));
}

bool Unwinding_Graph::ends_lie_across_line(const Unwind_Edge* edge,
                                           const Unwind_Edge* other) const {
    const std::optional<Beside> beside = beside_line(edge, other);
    if (!beside) return false;
    const double a = beside->from;
    const double b = beside->to;
    const double noise = beside->rounding;
    return (a > noise && b < -noise) || (a < -noise && b > noise);
}

bool Unwinding_Graph::lie_on_one_line(const Unwind_Edge* u, const Unwind_Edge* v) const {
    if (squared_length(v) > squared_length(u)) std::swap(u, v);
    const std::optional<Beside> beside = beside_line(u, v);
    if (!beside) return false;
    // Where the edges were worked out, and each end where it lies: by a long edge's end near
    // zero, the rounding at its far end's size would take a short edge there across it for lying
    // on its line, and an edge from the far end to a place near zero for lying on the line of
    // one from there to a place beside it.
    return std::abs(beside->from) <= beside->rounding_from &&
           std::abs(beside->to) <= beside->rounding_to;
}

void Unwinding_Graph::examine_collinear(Unwind_Edge* u, Unwind_Edge* v) {
    // Measured along the longer edge: the direction of a much shorter one is mostly rounding, and
    // would place the other's far ends at its own.
    if (squared_length(v) > squared_length(u)) std::swap(u, v);
    const Place uf = place(u->from);
    const Place ut = place(u->to);
    const double du_m = ut.m - uf.m;
    const double du_s = ut.s - uf.s;
    const double length = du_m * du_m + du_s * du_s;
    if (length == 0) return;
    const auto parameter = [&](const Unwind_Node* q) {
        const Place p = place(q);
        return ((p.m - uf.m) * du_m + (p.s - uf.s) * du_s) / length;
    };
    // The part of the way back from the end, worked out from that end: from the start, a point
    // near an end near zero keeps only the precision of the start's size.
    const auto parameter_back = [&](const Unwind_Node* q) {
        const Place p = place(q);
        return ((ut.m - p.m) * du_m + (ut.s - p.s) * du_s) / length;
    };
    const double a = parameter(v->from);
    const double b = parameter(v->to);
    const double longer = std::sqrt(length);
    // Within the edge's parameters of an end, a point inside it lies at that end only as near as
    // they allow where it lies: by an end of a long edge near zero, they span many float steps,
    // and an edge on the line there lies along it.
    // `lie_beyond_one_end` tells the pairs that this leaves as they are, before this is called:
    // it holds only while it asks no less than these.
    const auto lies_before_start = [&](const Unwind_Node* q, double p) {
        return p <= at_start && (p <= 0 || lies_within_parameters(q, u->from, p, longer));
    };
    const auto lies_past_end = [&](const Unwind_Node* q, double p) {
        const double back = parameter_back(q);
        return p >= before_end && (back <= 0 || lies_within_parameters(q, u->to, back, longer));
    };
    const bool overlaps = !(lies_before_start(v->from, a) && lies_before_start(v->to, b)) &&
                          !(lies_past_end(v->from, a) && lies_past_end(v->to, b));
    if (!overlaps) {
        // Collinear edges that only touch share the place where they touch. At a corner of the
        // longer one's contour, only where their ends lie as near each other as the shorter
        // one's line allows: along a long edge the parameters taken for its ends span
        // thousandths, and an end that far beside the corner is another contour's.
        // An edge that lies at the corner whole, both ends within its parameters, is that corner
        // at the longer edge's size, as before, where the coordinates there are of that size.
        const double shorter = std::min(u->whole_length, v->whole_length);
        const auto is_at_start = [](double p) { return std::abs(p) <= at_start; };
        const auto is_at_end = [](double p) { return p >= before_end && p <= past_end; };
        const auto lies_whole_at = [&](const Unwind_Node* corner, double part_a, double part_b) {
            return lies_within_parameters(v->from, corner, part_a, longer) &&
                   lies_within_parameters(v->to, corner, part_b, longer);
        };
        const bool whole_at_start =
            is_at_start(a) && is_at_start(b) && lies_whole_at(u->from, a, b);
        const bool whole_at_end =
            is_at_end(a) && is_at_end(b) &&
            lies_whole_at(u->to, parameter_back(v->from), parameter_back(v->to));
        // Pieces of one contour edge touch only across the pieces between them, which joined
        // ends would fold into a place: only as far as the edges there allow.
        const bool are_pieces_of_one_edge =
            u->whole_from == v->whole_from && u->whole_to == v->whole_to;
        const auto may_join = [&](const Unwind_Node* q, const Unwind_Node* end) {
            return !are_pieces_of_one_edge || lie_within_allowances(q, end);
        };
        // Nodes that share a place already are left as they are, untested: where many pieces
        // lie on one segment, the places at its ends hold a node of each, and telling whether
        // pieces of one edge may join walks both rings.
        for (Unwind_Node* q : {v->from, v->to}) {
            const double p = parameter(q);
            if (is_at_start(p) && !coincide(q, u->from) &&
                (whole_at_start || touch(q, u->from, u, shorter, p)) && may_join(q, u->from)) {
                join_nodes(u->from, q);
            }
            if (is_at_end(p) && !coincide(q, u->to) &&
                (whole_at_end || touch(q, u->to, u, shorter, parameter_back(q))) &&
                may_join(q, u->to)) {
                join_nodes(u->to, q);
            }
        }
        return;
    }
    std::vector<Unwind_Edge*> u_pieces{u};
    std::vector<Unwind_Edge*> v_pieces{v};
    const Place along{du_m, du_s};
    cut_at_ends(u, v, along, u_pieces);
    cut_at_ends(v, u, along, v_pieces);
    join_parallel_pieces(u_pieces, v_pieces);
}

bool Unwinding_Graph::touch(const Unwind_Node* end, const Unwind_Node* node,
                            const Unwind_Edge* edge, double length, double part) const {
    // A cut is made where ends of other edges lie beside the line, and those ends lie at it as
    // far as the edge's parameters allow where they lie: taken along a long edge, a millionth of
    // its length by its end near zero would join everything there.
    const bool is_corner = node == edge->whole_from || node == edge->whole_to;
    if (!is_corner) return lies_within_parameters(end, node, part, std::sqrt(squared_length(edge)));
    return lie_at_one_place(end, node, length);
}

bool Unwinding_Graph::lies_within_parameters(const Unwind_Node* point, const Unwind_Node* end,
                                             double part, double length) const {
    const Place p = place(point);
    const Place q = place(end);
    const double size_in_set_there = std::max(size_in_set(p), size_in_set(q));
    const double size = std::max(size_of_node_place(p), size_of_node_place(q));
    return std::abs(part) * length <=
           on_line * std::min(length, size_in_set_there) + touching_width * size;
}

double Unwinding_Graph::size_of_node_place(const Place& p) const {
    return std::max(size_of(p.m, m_minor), size_of(p.s, m_sweep));
}

bool Unwinding_Graph::lie_at_one_place(const Unwind_Node* end, const Unwind_Node* corner,
                                       double length) const {
    const Place p = place(end);
    const Place q = place(corner);
    const double size = std::max(size_of_node_place(p), size_of_node_place(q));
    // A part of the length allows for ends rounded at their size only where their coordinates
    // are of the length's size: near zero it is many float steps.
    const double size_in_set_there = std::max(size_in_set(p), size_in_set(q));
    return std::hypot(p.m - q.m, p.s - q.s) <=
           on_line * std::min(length, size_in_set_there) + touching_width * size;
}

/// Cuts an edge where the other edge's ends fall inside it, the farther end first, so that the
/// nearer one still lies on the edge that keeps the start.
void Unwinding_Graph::cut_at_ends(Unwind_Edge* edge, const Unwind_Edge* other, const Place& along,
                                  std::vector<Unwind_Edge*>& pieces) {
    const Place from = place(edge->from);
    const Place to = place(edge->to);
    const double d_m = along.m;
    const double d_s = along.s;
    // The edge's reach along the direction; an edge across it reaches nowhere along it.
    const double extent = (to.m - from.m) * d_m + (to.s - from.s) * d_s;
    struct End {
        double parameter;
        Unwind_Node* node;
    };
    std::vector<End> ends;
    for (Unwind_Node* q : {other->from, other->to}) {
        const Place p = place(q);
        const double reach = (p.m - from.m) * d_m + (p.s - from.s) * d_s;
        ends.push_back({extent != 0 ? reach / extent : INFINITY, q});
    }
    // The farther first, told by the way from one end to the other: the parts of the edge's
    // length, worked out from its start, of ends near zero on a long edge round alike.
    const Place other_from = place(other->from);
    const Place other_to = place(other->to);
    const double ahead = (other_to.m - other_from.m) * d_m + (other_to.s - other_from.s) * d_s;
    if (ahead * extent > 0) std::swap(ends.front(), ends.back());
    // Beside the line by as much as a part of the longer edge's length, an end across from one
    // of the edge's ends may lie many float steps from it: taken for that end, it would move the
    // corner there past edges that pass between the two, and the pieces on either side of them
    // would count as one segment. It is that end only as near as the shorter edge's line allows.
    const double nearness =
        on_line * std::sqrt(std::min(squared_length(edge), squared_length(other)));
    const auto is_near = [&](const Unwind_Node* node, const Unwind_Node* end) {
        const Place p = place(node);
        const Place q = place(end);
        return std::hypot(p.m - q.m, p.s - q.s) <= nearness;
    };
    // Within the edge's parameters of its ends, an end inside it lies there only as near as the
    // edge's line allows where they lie; farther, it lies along the edge, which is cut there.
    const double edge_length = std::sqrt(squared_length(edge));
    const auto lies_inside_from_start = [&](double parameter, const Unwind_Node* node) {
        return parameter > 0 && !lies_within_parameters(node, edge->from, parameter, edge_length);
    };
    const auto lies_inside_from_end = [&](double parameter, const Unwind_Node* node) {
        return parameter < 1 && !lies_within_parameters(node, edge->to, 1 - parameter, edge_length);
    };
    for (const End& end : ends) {
        // An end within rounding of one of the edge's ends is that end, as for crossings.
        if (nodes_within_rounding(end.node, edge->from, edge)) {
            join_nodes(edge->from, end.node);
        } else if (nodes_within_rounding(end.node, edge->to, edge)) {
            join_nodes(edge->to, end.node);
        } else if (end.parameter <= at_start && !lies_inside_from_start(end.parameter, end.node)) {
            const bool is_at_start = end.parameter >= -at_start && is_near(end.node, edge->from);
            if (is_at_start) join_nodes(edge->from, end.node);
        } else if (end.parameter < before_end && spans_one_place(edge)) {
            join_nodes(edge->from, end.node);
        } else if (end.parameter < before_end || lies_inside_from_end(end.parameter, end.node)) {
            cut_at_end(edge, other, end.node, pieces);
        } else if (end.parameter <= past_end && is_near(end.node, edge->to)) {
            join_nodes(edge->to, end.node);
        }
    }
}

void Unwinding_Graph::cut_at_end(Unwind_Edge* edge, const Unwind_Edge* other, Unwind_Node* end,
                                 std::vector<Unwind_Edge*>& pieces) {
    // An edge whose ends lie within rounding of each other lies at a point. Where its other end
    // lies at one of this edge's ends, so does this one: cut here, beside the line, the edge
    // would turn, and a corner just beside it could change sides of it.
    const Unwind_Node* other_end = end == other->from ? other->to : other->from;
    if (nodes_within_rounding(end, other_end, edge)) {
        for (Unwind_Node* edge_end : {edge->from, edge->to}) {
            if (coincide(other_end, edge_end) || nodes_within_rounding(other_end, edge_end, edge)) {
                join_nodes(edge_end, end);
                return;
            }
        }
    }
    const bool bends = lies_off_line(end->point, edge);
    const std::size_t cut_before = m_cut_edges.size();
    Unwind_Node* cut = split_edge(edge, end->point, end->rounded);
    join_nodes(cut, end);
    pieces.push_back(cut->out);
    if (!bends) return;
    // Every edge of the ring turns at the cut.
    for (std::size_t k = cut_before; k < m_cut_edges.size(); ++k) {
        m_bent_edges.push_back(m_cut_edges[k]);
    }
}

bool Unwinding_Graph::lies_off_line(const VL_Point_D& point, const Unwind_Edge* edge) const {
    const Place from = place(edge->from);
    const Place to = place(edge->to);
    const Place p{coordinate(point, m_minor), coordinate(point, m_sweep)};
    const double d_m = to.m - from.m;
    const double d_s = to.s - from.s;
    const double length = std::hypot(d_m, d_s);
    if (length == 0) return false;
    const double distance = std::abs((p.s - from.s) * d_m - (p.m - from.m) * d_s) / length;
    const auto size_of_place = [&](const Place& q) {
        return std::max(size_of(q.m, m_minor), size_of(q.s, m_sweep));
    };
    const double size = std::max({size_of_place(from), size_of_place(to), size_of_place(p)});
    return distance > rounding_off_line * size;
}

void Unwinding_Graph::join_parallel_pieces(const std::vector<Unwind_Edge*>& u_pieces,
                                           const std::vector<Unwind_Edge*>& v_pieces) {
    for (Unwind_Edge* p : u_pieces) {
        for (Unwind_Edge* q : v_pieces) {
            const bool same_way = coincide(p->from, q->from) && coincide(p->to, q->to);
            const bool other_way = coincide(p->from, q->to) && coincide(p->to, q->from);
            if (same_way || other_way) join_edges(p, q);
        }
    }
}

Unwind_Node* Unwinding_Graph::split_edge(Unwind_Edge* edge, const VL_Point_D& point,
                                         const Rounded_Sizes& rounded) {
    std::vector<Unwind_Edge*> ring;
    Unwind_Edge* member = edge;
    do {
        ring.push_back(member);
        member = member->parallel_next;
    } while (member != edge);
    // Pieces of one edge do not overlap, so no segment has more edges on it than the contours
    // have: a ring longer than that is rounding's work.
    if (ring.size() > m_contour_edges) m_is_overrun = true;
    // An edge that crosses every other edge is cut once by each: cut more often than the other
    // edges could, a contour edge is being cut where rounding puts crossings on its own pieces.
    for (const Unwind_Edge* p : ring) {
        if (++m_cuts_of[p->whole_from] > m_most_cuts) m_is_overrun = true;
    }

    const Place from = place(edge->from);
    const Place to = place(edge->to);
    std::vector<bool> is_same_way;
    for (const Unwind_Edge* p : ring) {
        const Place p_from = place(p->from);
        const Place p_to = place(p->to);
        is_same_way.push_back(
            (p_to.m - p_from.m) * (to.m - from.m) + (p_to.s - p_from.s) * (to.s - from.s) > 0);
    }

    std::vector<Unwind_Edge*> first_halves;
    std::vector<Unwind_Edge*> second_halves;
    Unwind_Node* edge_node = nullptr;
    for (std::size_t k = 0; k < ring.size(); ++k) {
        Unwind_Edge* p = ring[k];
        Unwind_Node* cut = make_node(point, rounded);
        Unwind_Node* end = p->to;
        part_from_ring(p);
        p->to = cut;
        cut->in = p;
        keep_box(p);
        m_cut_edges.push_back(p);
        Unwind_Edge* rest = make_edge(cut, end);
        rest->whole_length = p->whole_length;
        rest->whole_from = p->whole_from;
        rest->whole_to = p->whole_to;
        if (edge_node) join_nodes(edge_node, cut);
        if (!edge_node) edge_node = cut;
        // Halves that cover the same part of the segment share a ring, whichever way they run.
        (is_same_way[k] ? first_halves : second_halves).push_back(p);
        (is_same_way[k] ? second_halves : first_halves).push_back(rest);
    }
    for (Unwind_Edge* half : first_halves) join_edges(first_halves.front(), half);
    for (Unwind_Edge* half : second_halves) join_edges(second_halves.front(), half);
    return edge_node;
}

// --- Winding ---

bool Unwinding_Graph::runs_across(const Unwind_Edge* edge) const {
    const Place from = place(edge->from);
    const Place to = place(edge->to);
    return std::abs(to.m - from.m) >= std::abs(to.s - from.s);
}

void Unwinding_Graph::classify() {
    const std::vector<int> windings = windings_beyond();
    std::unordered_map<const Unwind_Edge*, std::size_t> shared_numbers;
    for (std::size_t k = 0; k < m_edges.size(); ++k) {
        if (m_edges[k].parallel_next != &m_edges[k]) shared_numbers[&m_edges[k]] = k;
    }
    std::vector<Sides> sides_by_number;
    sides_by_number.reserve(m_edges.size());
    std::size_t number = 0;
    for (Unwind_Edge& edge : m_edges) {
        const int own_beyond = windings[number++];
        const Unwind_Edge* reader =
            edge.parallel_next == &edge ? &edge : ray_reader(&edge, shared_numbers);
        const int beyond = reader == &edge ? own_beyond : windings[shared_numbers.at(reader)];
        Sides sides = sides_of(reader, beyond);
        if (!is_beyond_alike(&edge, reader)) std::swap(sides.beyond, sides.before);
        sides_by_number.push_back(sides);
        edge.keep = sides.beyond != 0 && sides.before == 0   ? 1
                    : sides.beyond == 0 && sides.before != 0 ? -1
                                                             : 0;
    }
    drop_unpaired_segments(sides_by_number, shared_numbers);
}

void Unwinding_Graph::drop_unpaired_segments(
    const std::vector<Sides>& sides_by_number,
    const std::unordered_map<const Unwind_Edge*, std::size_t>& shared_numbers) {
    const Place_Names place_of = places_of_nodes();
    std::vector<Unwind_Edge*> segments;
    std::unordered_set<const Unwind_Edge*> listed;
    for (Unwind_Edge& edge : m_edges) {
        if (!listed.insert(&edge).second) continue;
        for (const Unwind_Edge* member = edge.parallel_next; member != &edge;
             member = member->parallel_next) {
            listed.insert(member);
        }
        segments.push_back(&edge);
    }
    std::unordered_map<const Unwind_Node*, int> kept_at_place;
    for (const Unwind_Edge* segment : segments) {
        if (!is_segment_kept(segment)) continue;
        ++kept_at_place[place_of.at(segment->from)];
        ++kept_at_place[place_of.at(segment->to)];
    }
    const auto is_odd_at = [&](const Unwind_Node* node) {
        return kept_at_place[place_of.at(node)] % 2 != 0;
    };
    // Segments whose edges disagree first: the rays of some of their edges surely misread them.
    for (const bool only_disagreeing : {true, false}) {
        for (Unwind_Edge* segment : segments) {
            if (!is_segment_kept(segment)) continue;
            if (only_disagreeing && !has_dropped_edge(segment)) continue;
            if (!is_odd_at(segment->from) || !is_odd_at(segment->to)) continue;
            if (place_of.at(segment->from) == place_of.at(segment->to)) continue;
            drop_segment(segment);
            --kept_at_place[place_of.at(segment->from)];
            --kept_at_place[place_of.at(segment->to)];
        }
    }
    for (Unwind_Edge* segment : segments) {
        if (is_segment_kept(segment)) continue;
        if (!is_odd_at(segment->from) || !is_odd_at(segment->to)) continue;
        if (place_of.at(segment->from) == place_of.at(segment->to)) continue;
        if (!is_disputed(segment, sides_by_number, shared_numbers)) continue;
        keep_segment(segment);
        ++kept_at_place[place_of.at(segment->from)];
        ++kept_at_place[place_of.at(segment->to)];
    }
    for (Unwind_Edge* segment : segments) {
        if (is_segment_kept(segment)) continue;
        if (!is_odd_at(segment->from) || !is_odd_at(segment->to)) continue;
        if (place_of.at(segment->from) == place_of.at(segment->to)) continue;
        if (!is_short_segment(segment)) continue;
        keep_segment(segment);
        ++kept_at_place[place_of.at(segment->from)];
        ++kept_at_place[place_of.at(segment->to)];
    }
}

bool Unwinding_Graph::is_short_segment(const Unwind_Edge* edge) const {
    const double size = std::max(edge->from->set_size, edge->to->set_size);
    return squared_length(edge) <= std::pow(short_segment_width * size, 2);
}

bool Unwinding_Graph::is_disputed(
    const Unwind_Edge* segment, const std::vector<Sides>& sides_by_number,
    const std::unordered_map<const Unwind_Edge*, std::size_t>& shared_numbers) const {
    if (segment->parallel_next == segment) return false;
    const Sides first = sides_by_number[shared_numbers.at(segment)];
    for (const Unwind_Edge* member = segment->parallel_next; member != segment;
         member = member->parallel_next) {
        Sides sides = sides_by_number[shared_numbers.at(member)];
        if (!is_beyond_alike(segment, member)) std::swap(sides.beyond, sides.before);
        if (sides.beyond != first.beyond || sides.before != first.before) return true;
    }
    return false;
}

void Unwinding_Graph::keep_segment(Unwind_Edge* edge) {
    mark_segment(edge, 1);
}

void Unwinding_Graph::drop_segment(Unwind_Edge* edge) {
    mark_segment(edge, 0);
}

void Unwinding_Graph::mark_segment(Unwind_Edge* edge, int keep) {
    Unwind_Edge* member = edge;
    do {
        member->keep = keep;
        member = member->parallel_next;
    } while (member != edge);
}

bool Unwinding_Graph::is_segment_kept(const Unwind_Edge* edge) {
    const Unwind_Edge* member = edge;
    do {
        if (member->keep != 0) return true;
        member = member->parallel_next;
    } while (member != edge);
    return false;
}

bool Unwinding_Graph::has_dropped_edge(const Unwind_Edge* edge) {
    const Unwind_Edge* member = edge;
    do {
        if (member->keep == 0) return true;
        member = member->parallel_next;
    } while (member != edge);
    return false;
}

bool Unwinding_Graph::rises(const Unwind_Edge* edge, bool is_across) const {
    const Place from = place(edge->from);
    const Place to = place(edge->to);
    return is_across ? from.m < to.m : from.s < to.s;
}

Unwinding_Graph::Sides Unwinding_Graph::sides_of(const Unwind_Edge* edge, int beyond) const {
    const bool is_across = runs_across(edge);
    const bool edge_rises = rises(edge, is_across);
    int before = beyond;
    const Unwind_Edge* member = edge;
    do {
        // Told by the place where a member starts where it can be: a short member that rounding
        // has turned may lie level on the edge's axis, and seem to run both ways.
        const bool starts_alike = coincide(member->from, edge->from);
        const bool starts_opposite = coincide(member->from, edge->to);
        const bool member_rises =
            starts_alike != starts_opposite ? starts_alike == edge_rises : rises(member, is_across);
        before += member_rises ? 1 : -1;
        member = member->parallel_next;
    } while (member != edge);
    return {beyond, before};
}

bool Unwinding_Graph::is_beyond_alike(const Unwind_Edge* edge, const Unwind_Edge* other) const {
    if (edge == other) return true;
    // An edge's ray leaves it on its left, taken from its start to its end, where it rises on
    // the ray's axis of it.
    const bool edge_left = rises(edge, runs_across(edge));
    const bool other_left = rises(other, runs_across(other));
    const bool starts_alike = coincide(edge->from, other->from);
    const bool starts_opposite = coincide(edge->from, other->to);
    bool is_alike = starts_alike;
    if (starts_alike == starts_opposite) {
        const Place a = place(edge->from);
        const Place b = place(edge->to);
        const Place c = place(other->from);
        const Place d = place(other->to);
        is_alike = (b.m - a.m) * (d.m - c.m) + (b.s - a.s) * (d.s - c.s) > 0;
    }
    return (edge_left == other_left) == is_alike;
}

const Unwind_Edge* Unwinding_Graph::ray_reader(
    const Unwind_Edge* edge,
    const std::unordered_map<const Unwind_Edge*, std::size_t>& shared_numbers) const {
    if (ray_margin(edge) > 0) return edge;
    const Unwind_Edge* best = edge;
    double best_margin = 0;
    for (const Unwind_Edge* member = edge->parallel_next; member != edge;
         member = member->parallel_next) {
        const double margin = ray_margin(member);
        const bool is_better =
            margin > best_margin || (margin == best_margin && best != edge &&
                                     shared_numbers.at(member) < shared_numbers.at(best));
        if (!is_better) continue;
        best = member;
        best_margin = margin;
    }
    return best;
}

double Unwinding_Graph::ray_margin(const Unwind_Edge* edge) const {
    const bool is_across = runs_across(edge);
    const auto side = [&](const Place& p) { return is_across ? p.m : p.s; };
    const double level = side(middle_of(edge));
    double margin = INFINITY;
    for (const Unwind_Node* end : {edge->from, edge->to}) {
        bool has_below = false;
        bool has_above = false;
        const Unwind_Node* node = end;
        do {
            const double at = side(place(node));
            has_below = has_below || at <= level;
            has_above = has_above || at >= level;
            margin = std::min(margin, std::abs(at - level));
            node = node->coincident_next;
        } while (node != end);
        // A ray between the nodes of a place passes where the place has no extent.
        if (has_below && has_above) return 0;
    }
    return margin;
}

Unwinding_Graph::Place Unwinding_Graph::middle_of(const Unwind_Edge* edge) const {
    const Place from = place(edge->from);
    const Place to = place(edge->to);
    return {(from.m + to.m) / 2, (from.s + to.s) / 2};
}

std::vector<int> Unwinding_Graph::windings_beyond() const {
    std::vector<int> windings(m_edges.size(), 0);
    for (const bool is_across : {true, false}) windings_of_rays(is_across, windings);
    return windings;
}

void Unwinding_Graph::windings_of_rays(bool is_across, std::vector<int>& windings) const {
    // Only an edge that reaches the line of a ray can cross it or end on it. A sweep along the
    // axis across the rays keeps the edges whose extent on that axis holds the ray's level.
    const auto side = [&](const Place& p) { return is_across ? p.m : p.s; };
    std::vector<double> low;
    std::vector<double> high;
    std::vector<Ray> rays;
    for (std::size_t k = 0; k < m_edges.size(); ++k) {
        const Unwind_Edge* edge = &m_edges[k];
        const double from = side(place(edge->from));
        const double to = side(place(edge->to));
        low.push_back(std::min(from, to));
        high.push_back(std::max(from, to));
        if (runs_across(edge) == is_across) rays.push_back({side(middle_of(edge)), k});
    }
    std::ranges::sort(rays, {}, [](const Ray& ray) { return std::pair(ray.level, ray.edge); });
    const std::vector<std::span<const Ray>> levels = levels_of(rays);
    Reaching_Edges reaching(std::move(low), std::move(high));
    // The rays at one level read the edges together where there are enough of them.
    std::size_t reads = 0;
    for (const std::span<const Ray> at_level : levels) {
        const std::size_t readers = at_level.size() >= least_rays_to_share ? 1 : at_level.size();
        reads += readers * reaching.count_at(at_level.front().level);
    }
    if (reads > most_reads_per_edge * m_edges.size()) {
        windings_by_crossing(levels, is_across, windings);
        return;
    }
    for (const std::span<const Ray> at_level : levels) {
        reaching.advance_to(at_level.front().level);
        if (at_level.size() >= least_rays_to_share) {
            windings_at_level(at_level, is_across, reaching.edges(), windings);
        } else {
            for (const Ray& ray : at_level) {
                windings[ray.edge] =
                    winding_beyond(&m_edges[ray.edge], is_across, reaching.edges());
            }
        }
    }
}

std::vector<std::span<const Unwinding_Graph::Ray>> Unwinding_Graph::levels_of(
    std::span<const Ray> rays) {
    std::vector<std::span<const Ray>> levels;
    for (std::size_t first = 0; first < rays.size();) {
        std::size_t end = first;
        while (end < rays.size() && rays[end].level == rays[first].level) ++end;
        levels.push_back(rays.subspan(first, end - first));
        first = end;
    }
    return levels;
}

void Unwinding_Graph::windings_by_crossing(std::span<const std::span<const Ray>> levels,
                                           bool is_across, std::vector<int>& windings) const {
    // A sweep along the axis across the rays keeps the edges that cross the ray's line between
    // their ends. Most of them lie beyond the ray's start, or not, whatever the rounding of where
    // they cross, and are counted together; those that lie near it are taken one by one, as that
    // rounding puts them, and those that end on the line from their order along it.
    Crossing_Edges crossing(extents_of(is_across), is_across);
    std::vector<std::size_t> ending;
    std::vector<std::size_t> unsure;
    for (const std::span<const Ray> at_level : levels) {
        const double level = at_level.front().level;
        crossing.advance_to(level);
        ending.clear();
        crossing.ending_at(level, ending);
        const Line_Crossings ends = crossings_of(ending, is_across, level);
        for (const Ray& ray : at_level) {
            const Unwind_Edge* edge = &m_edges[ray.edge];
            const Ray_Start start = ray_start(edge, is_across);
            const double low = start.at - start.rounding;
            const double high = start.at + start.rounding;
            int winding =
                crossing.surely_beyond(low, high) + crossings_beyond(ends, start, is_across, level);
            unsure.clear();
            crossing.unsure_between(low, high, unsure);
            for (const std::size_t other : unsure) {
                winding += winding_added_beyond(m_edges[other], is_across, level, start);
            }
            // The edge itself and those on its segment are not counted.
            windings[ray.edge] = winding - segment_winding_beyond(edge, is_across, level, start);
        }
    }
}

std::vector<Edge_Extent> Unwinding_Graph::extents_of(bool is_across) const {
    const auto side = [&](const Place& p) { return is_across ? p.m : p.s; };
    const auto along = [&](const Place& p) { return is_across ? p.s : p.m; };
    std::vector<Edge_Extent> extents;
    for (const Unwind_Edge& edge : m_edges) {
        const Place from = place(edge.from);
        const Place to = place(edge.to);
        const double size = std::max(std::abs(along(from)), std::abs(along(to)));
        const double slack = crossing_rounding * size + least_crossing_slack;
        extents.push_back({std::min(side(from), side(to)), std::max(side(from), side(to)),
                           std::min(along(from), along(to)) - slack,
                           std::max(along(from), along(to)) + slack,
                           side(from) >= side(to) ? -1 : 1});
    }
    return extents;
}

std::optional<Unwinding_Graph::Ray_Crossing> Unwinding_Graph::crossing_of(const Unwind_Edge& other,
                                                                          bool is_across,
                                                                          double level) const {
    const int side_axis = is_across ? Along_Minor : Along_Sweep;
    const auto side = [&](const Place& p) { return side_axis == Along_Minor ? p.m : p.s; };
    const auto ray = [&](const Place& p) { return side_axis == Along_Minor ? p.s : p.m; };
    const Place f = place(other.from);
    const Place g = place(other.to);
    const bool crosses =
        (side(f) < level && side(g) > level) || (side(f) > level && side(g) < level);
    if (crosses) {
        // From the end nearer the line: from a far end, the rounding at its size swamps where
        // an edge by a place near zero crosses there.
        const bool from_g = std::abs(level - side(g)) < std::abs(level - side(f));
        const Place& base = from_g ? g : f;
        const Place& other_end = from_g ? f : g;
        const double step =
            (level - side(base)) / (side(other_end) - side(base)) * (ray(other_end) - ray(base));
        const double at = ray(base) + step;
        const double rounding =
            ray_crossing_rounding * (std::abs(step) + std::abs(at)) + least_ray_rounding;
        return Ray_Crossing{at, side(f) >= side(g) ? -1 : 1, rounding, &other, false};
    }
    if (side(g) == level && side(f) != level) {
        return Ray_Crossing{ray(g), passing_at(&other, side_axis, level), 0, &other, true};
    }
    return std::nullopt;
}

Unwinding_Graph::Ray_Start Unwinding_Graph::ray_start(const Unwind_Edge* edge,
                                                      bool is_across) const {
    const Place middle = middle_of(edge);
    const double level = is_across ? middle.m : middle.s;
    const double at = is_across ? middle.s : middle.m;
    const double rounding =
        ray_start_rounding * (std::abs(level) + std::abs(at)) + least_ray_rounding;
    return {at, rounding, edge};
}

bool Unwinding_Graph::lies_beyond(const Ray_Crossing& crossing, const Ray_Start& start,
                                  bool is_across, double level) const {
    // The edges of the ray's own segment are not counted: where they are counted with the others
    // and then taken off, they need only be told alike both times, and on a segment that many
    // edges share, telling each of them without rounding for the ray of each took far longer.
    const bool lies_far = std::abs(crossing.at - start.at) > crossing.rounding + start.rounding;
    if (lies_far || is_parallel(crossing.edge, start.edge)) {
        return is_beyond(crossing.at, start.at, is_across);
    }
    const auto ray_place = [&](const Unwind_Node* node) {
        const Place p = place(node);
        return is_across ? Ray_Place{p.m, p.s} : Ray_Place{p.s, p.m};
    };
    // An edge that ends on the line passes it at that end.
    const Unwind_Node* base = crossing.ends_there ? crossing.edge->to : crossing.edge->from;
    const Unwind_Node* other_end = crossing.ends_there ? crossing.edge->from : crossing.edge->to;
    const int sign =
        exact_sign_of_gap(ray_place(base), ray_place(other_end), ray_place(start.edge->from),
                          ray_place(start.edge->to), level);
    return is_across ? sign > 0 : sign < 0;
}

int Unwinding_Graph::crossings_beyond(const Line_Crossings& line, const Ray_Start& start,
                                      bool is_across, double level) const {
    // Those farther from the start than their rounding lie beyond it, or not, as their places
    // in doubles say; those near it are told one by one.
    const double window = ray_window_part * (start.rounding + line.most_rounding);
    const auto& crossings = line.crossings;
    const auto first_near =
        std::ranges::lower_bound(crossings, start.at - window, {}, &Ray_Crossing::at);
    const auto first_far =
        std::ranges::upper_bound(crossings, start.at + window, {}, &Ray_Crossing::at);
    const std::size_t near_begin = std::size_t(first_near - crossings.begin());
    const std::size_t near_end = std::size_t(first_far - crossings.begin());
    int winding = is_across ? line.sum_before.back() - line.sum_before[near_end]
                            : line.sum_before[near_begin];
    for (std::size_t i = near_begin; i < near_end; ++i) {
        if (lies_beyond(crossings[i], start, is_across, level)) winding += crossings[i].winding;
    }
    return winding;
}

/// The winding number just beyond the edge's midpoint: counted along a ray that leaves it in +s
/// for an edge that runs mainly across the sweep, else in -m.
int Unwinding_Graph::winding_beyond(const Unwind_Edge* edge, bool is_across,
                                    std::span<const std::size_t> reaching) const {
    const Place middle = middle_of(edge);
    const double level = is_across ? middle.m : middle.s;
    const Ray_Start start = ray_start(edge, is_across);
    int winding = 0;
    for (const std::size_t number : reaching) {
        const Unwind_Edge& other = m_edges[number];
        const std::optional<Ray_Crossing> crossing = crossing_of(other, is_across, level);
        if (!crossing || is_parallel(edge, &other)) continue;
        if (lies_beyond(*crossing, start, is_across, level)) winding += crossing->winding;
    }
    return winding;
}

bool Unwinding_Graph::is_beyond(double at, double start, bool is_across) {
    return is_across ? at > start : at < start;
}

int Unwinding_Graph::winding_added_beyond(const Unwind_Edge& other, bool is_across, double level,
                                          const Ray_Start& start) const {
    const std::optional<Ray_Crossing> crossing = crossing_of(other, is_across, level);
    return crossing && lies_beyond(*crossing, start, is_across, level) ? crossing->winding : 0;
}

int Unwinding_Graph::segment_winding_beyond(const Unwind_Edge* edge, bool is_across, double level,
                                            const Ray_Start& start) const {
    int winding = 0;
    const Unwind_Edge* member = edge;
    do {
        winding += winding_added_beyond(*member, is_across, level, start);
        member = member->parallel_next;
    } while (member != edge);
    return winding;
}

void Unwinding_Graph::windings_at_level(std::span<const Ray> rays, bool is_across,
                                        std::span<const std::size_t> reaching,
                                        std::vector<int>& windings) const {
    const double level = rays.front().level;
    const Line_Crossings line = crossings_of(reaching, is_across, level);
    for (const Ray& ray : rays) {
        const Unwind_Edge* edge = &m_edges[ray.edge];
        const Ray_Start start = ray_start(edge, is_across);
        // The edge itself and those on its segment are not counted.
        windings[ray.edge] = crossings_beyond(line, start, is_across, level) -
                             segment_winding_beyond(edge, is_across, level, start);
    }
}

Unwinding_Graph::Line_Crossings Unwinding_Graph::crossings_of(std::span<const std::size_t> edges,
                                                              bool is_across, double level) const {
    Line_Crossings line;
    for (const std::size_t number : edges) {
        const std::optional<Ray_Crossing> crossing = crossing_of(m_edges[number], is_across, level);
        if (!crossing) continue;
        line.crossings.push_back(*crossing);
        line.most_rounding = std::max(line.most_rounding, crossing->rounding);
    }
    std::ranges::sort(line.crossings, {}, &Ray_Crossing::at);
    line.sum_before.assign(line.crossings.size() + 1, 0);
    for (std::size_t i = 0; i < line.crossings.size(); ++i) {
        line.sum_before[i + 1] = line.sum_before[i] + line.crossings[i].winding;
    }
    return line;
}

/// How a boundary that reaches the ray's line at a node passes it: +1 upward, -1 downward, 0 when
/// it turns back.
int Unwinding_Graph::passing_at(const Unwind_Edge* edge, int side_axis, double level) const {
    const auto side = [&](const Unwind_Node* node) {
        const Place p = place(node);
        return side_axis == Along_Minor ? p.m : p.s;
    };
    const double before = side(edge->from);
    const Unwind_Node* node = edge->to;
    for (std::size_t steps = 0; side(node) == level && steps < m_nodes.size(); ++steps) {
        node = node->out->to;
    }
    const double after = side(node);
    if (before < level && after > level) return 1;
    if (before > level && after < level) return -1;
    return 0;
}

// --- Tracing ---

bool Unwinding_Graph::keeps_every_edge() const {
    // Where edges cover one another, the even-odd rule would empty what they enclose.
    const auto is_dropped_or_shared = [](const Unwind_Edge& edge) {
        return edge.keep == 0 || edge.parallel_next != &edge;
    };
    return std::ranges::none_of(m_edges, is_dropped_or_shared);
}

bool Unwinding_Graph::trace(std::vector<int>& counts, std::vector<VL_Point>& points) {
    for (const Unwind_Contour& contour : m_contours) {
        Unwind_Edge* edge = contour.first->out;
        do {
            Unwind_Edge* next = edge->to->out;
            if (edge->keep != 0) {
                const std::size_t before = points.size();
                if (!trace_from(edge, points)) return false;
                counts.push_back(int(points.size() - before));
            }
            edge = next;
        } while (edge != contour.first->out);
    }
    return true;
}

bool Unwinding_Graph::trace_from(Unwind_Edge* start, std::vector<VL_Point>& points) {
    Unwind_Edge* edge = start;
    bool is_forward = true;
    for (std::size_t steps = 0; steps <= m_edges.size(); ++steps) {
        Unwind_Node* node = is_forward ? edge->to : edge->from;
        points.push_back(output_point(point_of_place(node)));
        Unwind_Edge* member = edge;
        do {
            member->keep = 0;
            member = member->parallel_next;
        } while (member != edge);

        // The contour closes where the start edge begins. Its other end only shares a place with
        // the walk: closing there would leave the start edge, used up, out of every contour.
        Unwind_Edge* next = is_forward ? node->out : node->in;
        if (is_forward && next == start) return true;
        if (next->keep != 0) {
            edge = next;
            continue;
        }
        Unwind_Node* other = node->coincident_next;
        for (; other != node; other = other->coincident_next) {
            if (other->out == start) return true;
            if (other->out->keep != 0 || other->in->keep != 0) break;
        }
        if (other == node) return false;
        is_forward = other->out->keep != 0;
        edge = is_forward ? other->out : other->in;
    }
    return false;
}
