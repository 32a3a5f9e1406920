#include "graphics/core/math/sweep/contour_sweep.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "graphics/core/math/sweep/exact_turn.h"

namespace {

constexpr std::size_t most_crossings = std::size_t(1) << 22;
constexpr std::size_t least_piece = 3;
/// How closely a place worked out in doubles from contour points holds, relative to their size.
constexpr double working_precision = 4 * std::numeric_limits<double>::epsilon();
/// How many float steps across the sweep a place may lie from a crossing for the way to it to
/// tell nothing of the direction of the line it lies on: both are rounded.
constexpr double ways_apart_within_rounding = 2;

/// How far apart two products of differences of floats, rounded to doubles, may lie and still
/// be equal exactly: each difference and each product rounds once, by a part of its size.
constexpr double rounding_of_products = 8 * std::numeric_limits<double>::epsilon();

/// How many float steps of a level a line must rise over its length for its direction to tell
/// where it lies just past that level: a line that rises fewer is nearly level, and a float step
/// of the level carries a place on it far across the sweep.
constexpr double least_rise_in_steps = 16;

/// The distance from a value, rounded to a float, to the next float farther from zero.
double float_step_at(double value) {
    const float magnitude = std::abs(float(value));
    return double(std::nextafter(magnitude, INFINITY)) - magnitude;
}

/// How closely a place worked out in doubles must hold, in float steps at its own size, to stand
/// for the place itself once rounded to a float.
constexpr double float_steps_held = 1.0 / 16;

/// Whether a value worked out in doubles to within `precision` may round to another float than
/// the place it stands for: near zero, reached from ends far away, it holds only to their size.
bool is_too_coarse(double value, double precision) {
    return precision > float_steps_held * float_step_at(value);
}

/// How far, in float steps at their own size, two places worked out in doubles or again from
/// exact sums may lie from where they stand for: each within `float_steps_held`, with room to
/// spare for the rounding of the doubles themselves.
constexpr double held_at_worst = 4 * float_steps_held;

/// How many times more closely the other line must hold where two lines meet across the sweep
/// for that place to be measured along it: where both hold it about as closely, the choice
/// between them is rounding, and the place is measured along the line its level is.
constexpr double held_far_more_closely = 16;

/// How many float steps across the sweep a corner at a crossing's level must lie from the crossing
/// to be a place apart from it: nearer, rounding of the crossing's place may put it either side.
constexpr double corner_apart_in_steps = 16;

/// How a level worked out in doubles was rounded onto a float level: from below it, up, or from
/// above it, down. Listed in the order of the places they stand for.
enum class Rounding { up, none, down };

Rounding rounding_onto(double unrounded, float level) {
    if (unrounded < level) return Rounding::up;
    return unrounded > level ? Rounding::down : Rounding::none;
}

VL_Point interpolated(const VL_Point& a, const VL_Point& b, double t) {
    return {float(a.x + t * (double(b.x) - a.x)), float(a.y + t * (double(b.y) - a.y)),
            float(a.z + t * (double(b.z) - a.z))};
}

}  // namespace

Contour_Sweep::Contour_Sweep(const Sweep_Context& context, const VL_Contour_Set_Data& set,
                             std::size_t crossings_per_event)
    : m_context(context),
      m_pieces(context.polygon_callback != nullptr),
      m_events(build_events(set, context.minor_axis, context.sweep_axis)),
      m_crossing_budget(std::min(m_events.size() * crossings_per_event, most_crossings)) {
    note_neighbours();
}

// --- Lines ---

void Contour_Sweep::note_neighbours() {
    for (const Sweep_Event& event : m_events) {
        add_neighbour(event.vertex, event.vertex_neighbour);
        add_neighbour(event.vertex_neighbour, event.vertex);
        add_neighbour(event.run_end, event.end_neighbour);
        add_neighbour(event.end_neighbour, event.run_end);
        if (event.vertex != event.run_end) {
            m_run_ends[event.vertex] = event.run_end;
            m_run_ends[event.run_end] = event.vertex;
        }
    }
}

void Contour_Sweep::add_neighbour(const VL_Point* point, const VL_Point* neighbour) {
    const bool is_earlier =
        s(neighbour) < s(point) || (s(neighbour) == s(point) && m(neighbour) < m(point));
    add_line(point, is_earlier ? Line{neighbour, point} : Line{point, neighbour});
}

void Contour_Sweep::add_line(const VL_Point* point, Line line) {
    std::vector<Line>& lines = m_lines[point];
    const auto same = [&](const Line& other) { return is_same_line(other, line); };
    if (std::ranges::none_of(lines, same)) lines.push_back(line);
    m_edges.touch_ending_at(point);
}

double Contour_Sweep::side_of(const Line& line, const VL_Point* point) const {
    // Measured from the line's end nearer the point: a point near zero a hair beside a line from
    // a corner there, measured from a far end, would round onto the line.
    const auto distance = [&](const VL_Point* end) {
        return std::abs(m(point) - m(end)) + std::abs(s(point) - s(end));
    };
    const VL_Point* end = distance(line.from) <= distance(line.to) ? line.from : line.to;
    const double along = (s(point) - s(end)) * (m(line.to) - m(line.from));
    const double across = (m(point) - m(end)) * (s(line.to) - s(line.from));
    const double side = along - across;
    // Where the products lie within their rounding of each other, the side is worked out again
    // exactly: a corner near zero a hair beside a line from corners units away, or a line from
    // one of them a hair apart in direction, would round onto the line.
    if (std::abs(side) > rounding_of_products * (std::abs(along) + std::abs(across))) return side;
    return exact_value_of(along_sweep(point, end), across_sweep(line.to, line.from),
                          across_sweep(point, end), along_sweep(line.to, line.from));
}

bool Contour_Sweep::lies_on(const Line& line, const VL_Point* point) const {
    // Exactly: lines from one place to places near zero a hair apart, units away, part there,
    // though rounded products take them for one line.
    return turn_sign(line.from, point, line.from, line.to) == 0;
}

Contour_Sweep::Line Contour_Sweep::line_of(const Active_Edge* edge) const {
    const VL_Point* upper = edge->upper();
    const VL_Point* lower = edge->first_point();
    const auto followed = m_followed.find(edge);
    if (followed != m_followed.end()) return followed->second;
    const auto found = m_lines.find(upper);
    if (found == m_lines.end() || found->second.empty()) return {lower ? lower : upper, upper};
    // Of the lines that end at the upper end, the one that passes closest to the lower end;
    // lines on one line are told apart by whether they reach as far down as the lower end.
    const std::vector<Line>& lines = found->second;
    if (!lower || lower == upper || lines.size() == 1) return lines.front();
    // Lines of several contours on one line are all nearest; an edge follows the one that starts
    // at its lower end.
    const auto starts_at_lower = [&](const Line& line) { return line.from == lower; };
    const auto own = std::ranges::find_if(lines, starts_at_lower);
    if (own != lines.end()) return *own;
    // An edge that leaves a crossing follows one of the lines that meet there: where only one of
    // them reaches the upper end too, that is the edge's line. A nearly level line may pass
    // nearer to the lower end than the edge's own line does, by less than a float step.
    const Line* shared = only_line_through(lines, lower);
    if (shared) return *shared;
    const Line* best = nullptr;
    double best_distance = INFINITY;
    bool best_reaches = false;
    for (const Line& line : lines) {
        const double length = std::hypot(m(line.to) - m(line.from), s(line.to) - s(line.from));
        const double distance = length > 0 ? std::abs(side_of(line, lower)) / length : INFINITY;
        const bool reaches = s(line.from) <= s(lower);
        if (reaches != best_reaches ? reaches : distance < best_distance) {
            best_distance = distance;
            best = &line;
            best_reaches = reaches;
        }
    }
    return best ? *best : lines.front();
}

const Contour_Sweep::Line* Contour_Sweep::only_line_through(const std::vector<Line>& lines,
                                                            const VL_Point* point) const {
    const auto found = m_lines.find(point);
    if (found == m_lines.end()) return nullptr;
    const Line* shared = nullptr;
    for (const Line& line : lines) {
        const auto same = [&](const Line& other) { return is_same_line(other, line); };
        if (std::ranges::none_of(found->second, same)) continue;
        if (shared) return nullptr;
        shared = &line;
    }
    return shared;
}

bool Contour_Sweep::is_nearly_level(const Line& line, double level) const {
    return s(line.to) - s(line.from) <= least_rise_in_steps * float_step_at(level);
}

double Contour_Sweep::gap_between(const Line& left, const Line& right, double level) const {
    const double left_s = s(left.to) - s(left.from);
    const double right_s = s(right.to) - s(right.from);
    const double left_m = scaled_minor_at(left, level);
    const double right_m = scaled_minor_at(right, level);
    return right_m * left_s - left_m * right_s;
}

double Contour_Sweep::scaled_minor_at(const Line& line, double level) const {
    // Measured from the nearer end, as a point on the line is: at the level of an end near zero
    // the line is at that end, where a step from a far end would land a rounding of the far
    // end's size away.
    const double span = s(line.to) - s(line.from);
    const double run = m(line.to) - m(line.from);
    const VL_Point* end = nearer_end(line, level);
    const double scaled = m(end) * span + (level - s(end)) * run;
    // Far nearer zero than the end, across the sweep, the place is worked out again from sums
    // held exactly, as a point on the line is: a line from corners units away passes a level a
    // hair from zero a rounding of their size off, on the other side of a line there.
    if (span == 0 || !is_too_coarse(scaled / span, working_precision * std::abs(m(end)))) {
        return scaled;
    }
    return exact_minor_at(projected(line.from), projected(line.to), level) * span;
}

const VL_Point* Contour_Sweep::nearer_end(const Line& line, double level) const {
    const bool is_nearer_from = level - s(line.from) <= s(line.to) - level;
    return is_nearer_from ? line.from : line.to;
}

VL_Point Contour_Sweep::point_on(const Line& line, double level) const {
    const double from_s = s(line.from);
    const double to_s = s(line.to);
    if (!(level > from_s)) return to_s == from_s ? *line.to : *line.from;
    if (!(level < to_s)) return *line.to;
    // Measured from the nearer end: a point near zero on a line from far away keeps the
    // precision of its own size there, which a step from the far end would round away.
    const double span = to_s - from_s;
    const bool is_nearer_from = level - from_s <= to_s - level;
    const VL_Point* end = is_nearer_from ? line.from : line.to;
    VL_Point point = is_nearer_from ? interpolated(*line.from, *line.to, (level - from_s) / span)
                                    : interpolated(*line.to, *line.from, (to_s - level) / span);
    // The point lies exactly at the level, so that tests of equal sweep coordinates hold.
    VD_Set_Coordinate(point, m_context.sweep_axis, float(level));
    // Far nearer zero than the end, across the sweep, the point is worked out again from sums
    // held exactly: a step from an end units away lands a rounding of that end's size off the
    // line, where the exact tests see it on the wrong side.
    if (is_too_coarse(m(&point), working_precision * std::abs(m(end)))) {
        const double minor = exact_minor_at(projected(line.from), projected(line.to), level);
        VD_Set_Coordinate(point, m_context.minor_axis, float(minor));
    }
    return point;
}

bool Contour_Sweep::run() {
    // Once the budget is spent the events still queued and those of the contours are taken as
    // before, so that the area above the place where crossings begot crossings is kept.
    while (const Sweep_Event* event = next_event()) {
        if (!handle(*event)) break;
    }
    return !m_has_given_up_crossings;
}

// --- The queue ---

const Sweep_Event* Contour_Sweep::next_event() {
    const bool has_contour_event = m_next < m_events.size();
    if (!m_queued_crossings.empty()) {
        const auto first = m_queued_crossings.begin();
        if (!has_contour_event || comes_before(*first->second, m_events[m_next])) {
            if (has_contour_event && bring_corner_forward(*first->second)) {
                return &m_events[m_next++];
            }
            const Sweep_Event* crossing = first->second;
            m_queued_crossings.erase(first);
            return crossing;
        }
    }
    return has_contour_event ? &m_events[m_next++] : nullptr;
}

bool Contour_Sweep::bring_corner_forward(const Sweep_Event& crossing) {
    // Events equal in level and kind may be taken in any order: a corner that comes before the
    // crossing is taken first, though others of its kind at that level come before it in the
    // queue.
    const double level = s(crossing.vertex);
    const int kind = m_events[m_next].kind;
    if (!meets_above_its_level(crossing.vertex)) return false;
    // The edges beside the crossing are found once for all the corners at its level: nothing
    // changes until one is brought forward, and where many lie at one level, finding them for
    // each corner walked the edges through the crossing as often.
    std::optional<Beside_Crossing> beside;
    const auto comes_short = [&](const Sweep_Event& corner) {
        if (!beside) beside = edges_beside(crossing.vertex);
        return lies_short_of(crossing.vertex, *beside, corner);
    };
    std::size_t index = m_next;
    for (; index < m_events.size(); ++index) {
        const Sweep_Event& event = m_events[index];
        if (event.kind != kind || s(event.vertex) != level) break;
        if (comes_short(event)) {
            std::swap(m_events[m_next], m_events[index]);
            return true;
        }
    }
    return kind == Event_Bottom && bring_regular_corner_past_bottoms(crossing, index, comes_short);
}

bool Contour_Sweep::bring_regular_corner_past_bottoms(
    const Sweep_Event& crossing, std::size_t first_regular,
    const std::function<bool(const Sweep_Event&)>& comes_short) {
    // Bottoms at the level, which sort before its regular corners, begin edges of their own and
    // need no corner there taken first: a regular corner that comes before the crossing goes
    // before them too, unless one of them lies at that corner. The rest keep their order.
    const double level = s(crossing.vertex);
    const auto bottoms_begin = m_events.begin() + std::ptrdiff_t(m_next);
    const auto regulars_begin = m_events.begin() + std::ptrdiff_t(first_regular);
    const auto lies_at = [&](const VL_Point* corner) {
        return std::any_of(bottoms_begin, regulars_begin, [&](const Sweep_Event& bottom) {
            return *bottom.vertex == *corner || *bottom.run_end == *corner;
        });
    };
    for (auto corner = regulars_begin; corner != m_events.end(); ++corner) {
        if (corner->kind != Event_Regular || s(corner->vertex) != level) return false;
        if (!comes_short(*corner)) continue;
        if (lies_at(corner->vertex)) return false;
        std::rotate(bottoms_begin, corner, corner + 1);
        return true;
    }
    return false;
}

bool Contour_Sweep::meets_above_its_level(const VL_Point* crossing) const {
    const auto found = m_lines.find(crossing);
    if (found == m_lines.end() || found->second.size() < 2) return false;
    const std::vector<Line>& lines = found->second;
    const Place meeting = meeting_place(lines[0], lines[1], s(crossing));
    return meeting.level > s(crossing);
}

Contour_Sweep::Beside_Crossing Contour_Sweep::edges_beside(const VL_Point* crossing) const {
    const Active_Edge* first = m_edges.ending_at(crossing);
    const Active_Edge* last = m_edges.last_ending_at(crossing);
    if (!first || !last) return {};
    // Edges that pass through the crossing as it stands are among its edges.
    const Active_Edge* left = open_left_of(first);
    while (left && passes_through(left, crossing)) left = open_left_of(left);
    const Active_Edge* right = open_right_of(last);
    while (right && passes_through(right, crossing)) right = open_right_of(right);
    return {true, left, right};
}

bool Contour_Sweep::lies_short_of(const VL_Point* crossing, const Beside_Crossing& beside,
                                  const Sweep_Event& corner) const {
    // The edges that meet at a crossing lie between their neighbours at every level below it.
    // Where its lines meet above the level of a corner where a neighbour ends, and rounding puts
    // the crossing onto that level past the corner, the corner comes first: taken first, the
    // crossing would close the regions beside its edges at a place beyond the neighbour's end.
    // A top's other edge must lie beyond the neighbour, so that its event ends them both.
    if (!beside.has_edges) return false;
    const Active_Edge* left = beside.left;
    const Active_Edge* right = beside.right;
    const bool is_top = corner.kind == Event_Top;
    if (!is_top && corner.kind != Event_Regular) return false;
    if (right && right->upper() == corner.vertex && m(corner.vertex) < m(crossing)) {
        const Active_Edge* beyond = open_right_of(right);
        return !is_top || (beyond && beyond->upper() == corner.run_end);
    }
    if (left && left->upper() == corner.run_end && m(crossing) < m(corner.run_end)) {
        const Active_Edge* beyond = open_left_of(left);
        return !is_top || (beyond && beyond->upper() == corner.vertex);
    }
    return false;
}

const Active_Edge* Contour_Sweep::open_left_of(const Active_Edge* edge) {
    const Active_Edge* left = edge->left;
    while (left && !left->is_open()) left = left->left;
    return left;
}

const Active_Edge* Contour_Sweep::open_right_of(const Active_Edge* edge) {
    const Active_Edge* right = edge->right;
    while (right && !right->is_open()) right = right->right;
    return right;
}

bool Contour_Sweep::comes_before(const Sweep_Event& crossing, const Sweep_Event& event) const {
    const double level = s(crossing.vertex);
    const double event_level = s(event.vertex);
    if (level != event_level) return level < event_level;
    // An edge between the crossing's two edges that ends at a corner where its contour goes on
    // lies there, apart from the crossing, which would take it in as if it passed through: the
    // corner's event comes first, and the edges beside the corner meet the edge that goes on.
    // The two edges of a top need not both end there yet. An edge that a crossing below rounded
    // onto the level, from there to the corner, passes through the crossing as it stands: the
    // crossing comes first and cuts it, else the corner's event hands the edge on and the
    // crossing takes it in from the corner, as if the region between reached back there.
    const bool goes_on = event.kind == Event_Regular;
    return !(goes_on && ends_between(crossing.vertex, event.vertex));
}

bool Contour_Sweep::ends_between(const VL_Point* crossing, const VL_Point* corner) const {
    if (*corner == *crossing) return false;
    const Active_Edge* first = m_edges.ending_at(crossing);
    const Active_Edge* last = m_edges.last_ending_at(crossing);
    if (!first || first == last) return false;
    for (const Active_Edge* edge = first->right; edge && edge != last; edge = edge->right) {
        if (edge->upper() == corner && !runs_along_level_through(edge, crossing)) return true;
    }
    return false;
}

bool Contour_Sweep::runs_along_level_through(const Active_Edge* edge, const VL_Point* x) const {
    const VL_Point* lower = edge->first_point();
    const VL_Point* upper = edge->upper();
    if (!lower || s(lower) != s(x) || s(upper) != s(x)) return false;
    return (m(x) - m(lower)) * (m(upper) - m(x)) > 0;
}

Sweep_Event* Contour_Sweep::new_cut(const VL_Point& point) {
    Sweep_Event& cut = m_crossings.emplace_back();
    cut.own_point = point;
    cut.vertex = &cut.own_point;
    cut.run_end = &cut.own_point;
    cut.vertex_neighbour = nullptr;
    cut.end_neighbour = nullptr;
    cut.kind = Event_Crossing;
    return &cut;
}

// --- Predicates ---

/// How far a bottom's test against an edge reads (see is_left_of_edge). A vertex between the ends
/// of the edge's line in the sweep, and beyond every minor coordinate the test reads by a margin
/// wider than rounding can close, lies right of the edge: its side of the line comes out below
/// zero. A line without length in the sweep leaves that to the edge's direction, so nothing is
/// sure there.
Reach Contour_Sweep::reach_of(const Active_Edge* edge) const {
    if (!edge->is_open()) return Reach::none();
    constexpr double rounding_margin = 0x1p-19;
    const VL_Point* b = edge->upper();
    const VL_Point* a = edge->first_point() ? edge->first_point() : b;
    const Line line = line_of(edge);
    if (!(s(line.to) > s(line.from))) return Reach::all();
    double most = -INFINITY;
    double scale = 0;
    for (const VL_Point* point : {a, b, line.from, line.to}) {
        most = std::max(most, m(point));
        scale = std::max(scale, std::abs(m(point)));
    }
    const Reach reach{most + rounding_margin * scale, s(line.to), s(line.from)};
    if (std::isnan(reach.minor) || std::isnan(reach.far) || std::isnan(reach.near)) {
        return Reach::all();
    }
    return reach;
}

void Contour_Sweep::refresh_reaches() {
    for (Active_Edge* edge : m_edges.take_touched()) m_edges.set_reach(edge, reach_of(edge));
}

bool Contour_Sweep::is_left_of_edge(const Active_Edge* edge, const VL_Point* p, const VL_Point* q,
                                    bool tolerant) const {
    const VL_Point* b = edge->upper();
    const VL_Point* a = edge->first_point() ? edge->first_point() : b;
    const Line line = line_of(edge);
    // Exactly: where p's edge and the line leave one place for places near zero a hair apart,
    // rounded products would take them for one direction.
    const auto turn = [&] { return turn_sign(p, q, line.from, line.to); };
    // An edge that rounding laid along a level, from a crossing or a cut there, follows its line
    // off that level: a point at the level between its ends lies on the edge as it stands, and is
    // judged by the line, not by where the edge begins.
    const bool lies_along_edge = runs_along_level_through(edge, p);
    for (const VL_Point* end : {a, b}) {
        if (lies_along_edge || s(p) != s(end)) continue;
        if (m(p) != m(end)) return m(p) < m(end);
        return tolerant || turn() > 0;
    }
    // Exact for points on a grid: a point on the edge's line is judged by where its edge goes.
    const double side = side_of(line, p);
    if (side > 0) return true;
    if (side < 0) return false;
    const int direction = turn();
    return direction > 0 || (tolerant && direction == 0);
}

const VL_Point* Contour_Sweep::point_at_level(const Active_Edge* edge, const Sweep_Event& event) {
    const VL_Point* b = edge->upper();
    const VL_Point* a = edge->first_point();
    const double level = s(event.vertex);
    if (!a || s(b) == s(a) || s(b) == level) return b;
    const Line line = line_of(edge);
    // At the level of its lower end the edge is there, wherever its line lies: a line a float
    // step from level lies far from the end there.
    Sweep_Event* cut = new_cut(s(a) == level ? *a : point_on(line, level));
    add_line(&cut->own_point, line);
    return &cut->own_point;
}

const VL_Point* Contour_Sweep::point_on_run(const Active_Edge* edge, const Sweep_Event& event,
                                            const VL_Point* from, const VL_Point* to) {
    const VL_Point* point = point_at_level(edge, event);
    // The edges that a run or a top passes across lie across it there, in the order of the list.
    // Where rounding puts an edge's point at the level beside what is left of the run (a line a
    // float step off level lies far from it there), the edge is cut at the nearer end of that,
    // so that the boundaries that go on along the edges do not step along the level past the
    // edges beside them, where their chains could not close.
    const double least = m(from);
    const double most = std::max(least, m(to));
    const double minor = std::clamp(m(point), least, most);
    if (minor == m(point)) return point;
    if (point == edge->upper()) {
        Sweep_Event* cut = new_cut(*point);
        add_line(&cut->own_point, line_of(edge));
        point = &cut->own_point;
    }
    VD_Set_Coordinate(m_crossings.back().own_point, m_context.minor_axis, float(minor));
    return point;
}

// --- Chains ---

void Contour_Sweep::emit(const VL_Point* a, const VL_Point* b, const VL_Point* c) {
    if (m_pieces || !a || !b || !c) return;
    if (*a == *b || *b == *c || *a == *c) return;
    m_context.triangle_callback(a, b, c, m_context.user_data);
}

Active_Edge* Contour_Sweep::pop_left_chain(Active_Edge* edge, const VL_Point* v, Fan fan) {
    if (m_pieces) {
        if (edge->right && !edge->right->is_open()) emit_piece(edge, v);
        push_point(edge, v);
        return edge;
    }
    // A chain taken over from a merged region is popped with the same point.
    do {
        while (edge->has_two_links()) {
            const VL_Point* a = edge->chain()->point;
            const VL_Point* b = edge->chain()->below->point;
            // Exactly: a chain point near zero a hair off the line from a corner units away
            // to the point below it lies on that line in rounded products.
            const bool is_reflex = s(a) == s(b) ? m(b) < m(a) : turn_sign(b, a, a, v) < 0;
            if (is_reflex) break;
            emit(v, a, b);
            m_edges.drop_first(edge);
        }
        if (edge->has_two_links()) return edge;
        if (fan == Fan::yes && edge->right) fan_over(edge, edge->right, v);
    } while (absorb_closed_right(edge));
    return edge;
}

Active_Edge* Contour_Sweep::pop_right_chain(Active_Edge* edge, const VL_Point* v, Fan fan) {
    if (m_pieces) {
        Active_Edge* closed = edge->left;
        if (!closed || closed->is_open() || !closed->left) {
            push_point(edge, v);
            return edge;
        }
        // The region on the left of a pending merge is complete; the other edge of the closed
        // pair goes on as the boundary of the merged region.
        emit_piece(closed, v);
        Active_Edge* continuing = closed->left;
        const VL_Point* upper = edge->upper();
        m_edges.remove(closed);
        m_edges.remove(edge);
        continuing->side = Right_Boundary;
        set_upper(continuing, upper);
        push_point(continuing, v);
        return continuing;
    }
    do {
        while (edge->has_two_links()) {
            const VL_Point* a = edge->chain()->point;
            const VL_Point* b = edge->chain()->below->point;
            const bool is_reflex = s(a) == s(b) ? m(b) > m(a) : turn_sign(b, a, a, v) > 0;
            if (is_reflex) break;
            emit(v, a, b);
            m_edges.drop_first(edge);
        }
        if (edge->has_two_links()) return edge;
        if (fan == Fan::yes && edge->left) fan_over(edge, edge->left, v);
    } while (absorb_closed_left(edge));
    return edge;
}

void Contour_Sweep::fan_over(Active_Edge* edge, Active_Edge* other, const VL_Point* v) {
    if (!other->has_two_links()) return;
    const VL_Point* x = other->first_point();
    while (other->has_two_links()) {
        emit(v, other->chain()->point, other->chain()->below->point);
        m_edges.drop_first(other);
    }
    m_edges.set_first(other, x);
    m_edges.set_first(edge, x);
}

Active_Edge* Contour_Sweep::pop_chain(Active_Edge* edge, const VL_Point* v) {
    return edge->is_right_boundary() ? pop_right_chain(edge, v, Fan::yes)
                                     : pop_left_chain(edge, v, Fan::yes);
}

bool Contour_Sweep::absorb_closed_right(Active_Edge* edge) {
    bool has_absorbed = false;
    while (edge->right && !edge->right->is_open() && edge->right->right) {
        has_absorbed = true;
        Active_Edge* closed = edge->right;
        Active_Edge* pair = closed->right;
        m_edges.take_chain(edge, pair);
        m_edges.remove(closed);
        m_edges.remove(pair);
    }
    return has_absorbed;
}

bool Contour_Sweep::absorb_closed_left(Active_Edge* edge) {
    bool has_absorbed = false;
    while (edge->left && !edge->left->is_open() && edge->left->left) {
        has_absorbed = true;
        Active_Edge* closed = edge->left;
        Active_Edge* pair = closed->left;
        m_edges.take_chain(edge, pair);
        m_edges.remove(closed);
        m_edges.remove(pair);
    }
    return has_absorbed;
}

void Contour_Sweep::close_region_at(Active_Edge* left, Active_Edge* right, const VL_Point* x) {
    if (m_pieces) {
        while (left->right != right && left->right && !left->right->is_open()) {
            emit_piece(left, x);
            push_point(left, x);
        }
        emit_piece(left, x);
    } else {
        pop_left_chain(left, x, Fan::yes);
        pop_right_chain(right, x, Fan::yes);
    }
    m_edges.set_first(left, x);
    m_edges.set_first(right, x);
}

void Contour_Sweep::emit_piece(Active_Edge* edge, const VL_Point* v) {
    m_piece.clear();
    m_piece.push_back(*v);
    const auto append = [&](const VL_Point* point) {
        if (*point == m_piece.back()) return;
        if (m_piece.size() >= 2 && *point == m_piece[m_piece.size() - 2]) {
            m_piece.pop_back();  // a spike folds away
            return;
        }
        m_piece.push_back(*point);
    };
    for (const Chain_Link* link = edge->chain(); link; link = link->below) append(link->point);
    Active_Edge* right = edge->right;
    if (right) {
        std::vector<const VL_Point*> oldest_first;
        for (const Chain_Link* link = right->chain(); link; link = link->below)
            oldest_first.push_back(link->point);
        std::for_each(oldest_first.rbegin(), oldest_first.rend(), append);
        m_edges.clear_chain(right);
    }
    m_edges.clear_chain(edge);
    while (m_piece.size() > 1 && m_piece.back() == m_piece.front()) m_piece.pop_back();
    if (m_piece.size() >= least_piece) {
        m_context.polygon_callback(int(m_piece.size()), m_piece.data(), m_context.user_data);
    }
    absorb_closed_right(edge);
}

void Contour_Sweep::check_crossing(Active_Edge* left, Active_Edge* right) {
    // A closed pair inside a merged region hides nothing: the edges on either side may cross.
    while (left && !left->is_open()) left = left->left;
    while (right && !right->is_open()) right = right->right;
    if (!left || !right) return;
    const VL_Point* a = left->first_point();
    const VL_Point* b = left->upper();
    const VL_Point* c = right->first_point();
    const VL_Point* d = right->upper();
    if (!a || !c || *b == *d) return;
    const Line l = line_of(left);
    const Line r = line_of(right);
    // The edges cross where, at the lower of their upper ends, the right one lies left of the left
    // one. The lines are compared, not the ends, which may be rounded crossings; edges on one line
    // and an end that lies on the other edge do not cross.
    const bool is_one_line = lies_on(l, r.from) && lies_on(l, r.to);
    const double meet_level = std::min(s(b), s(d));
    // Parallel lines, worked out exactly, lie in one order all along: lines a float step apart,
    // as near copies of a contour have, lie closer than the rounding of the gap between them, so
    // their order is told by the exact side of one line that the other lies on.
    const bool are_parallel = turn_sign(l.from, l.to, r.from, r.to) == 0;
    const bool lines_cross = are_parallel ? turn_sign(l.from, l.to, l.from, r.from) < 0
                                          : gap_between(l, r, meet_level) < 0;
    const bool runs_past =
        runs_past_line(a, b, r, meet_level) || runs_past_line(c, d, l, meet_level);
    const Order order = order_of_ends(b, l, d, r, meet_level);
    const bool crosses =
        order == Order::unsure ? lines_cross || runs_past : order == Order::crossed;
    if (is_one_line || !crosses) return;
    if (m_crossing_budget == 0) {
        m_has_given_up_crossings = true;
        return;
    }
    --m_crossing_budget;

    const double level = std::max(s(a), s(c));
    const double top = std::min(s(b), s(d));
    // Worked out again from the ends nearer where the lines meet, where those are others than
    // the ends nearer the levels that both edges span.
    const double middle = (level + std::max(level, top)) / 2;
    const Place first_guess = meeting_place(l, r, middle);
    Place meeting = first_guess;
    double at_s = level;
    if (!std::isnan(first_guess.level)) {
        meeting = meeting_place(l, r, std::clamp(first_guess.level, level, std::max(level, top)));
        at_s = meeting.level;
    }
    const double lines_meet_at = at_s;
    at_s = std::clamp(at_s, level, std::max(level, top));
    // Where rounding puts the place the lines meet outside the levels that both edges span, the
    // crossing is taken at the nearest such level on the line that moves least across the sweep:
    // on a line that is nearly flat, a level a float step off lies far from where the lines meet.
    const bool is_moved = at_s != lines_meet_at;
    // Edges that share only one level, where rounding put an end of one of them, lie there in
    // the order in which they go on past it, while their lines still lie there in the order
    // they have below where they meet: where that meeting rounds onto a later level, and only
    // the lines tell the edges crossed, they are not crossed yet. They are checked again as they
    // go on, and cross where the lines meet; crossed here they would turn back, and leave the
    // next crossing at this level in their former order again. Edges where one ends at a top
    // there do cross, since the top's event needs its two edges side by side; so do they where
    // an edge runs along the level past the other's line, or a far end lies past it there.
    const auto goes_on_past_top = [&](const VL_Point* end) {
        return s(end) > top || goes_on_from(end);
    };
    const bool meets_later = float(lines_meet_at) > float(top);
    const bool only_lines_cross = order == Order::unsure && !runs_past;
    const bool waits = top <= level && meets_later && only_lines_cross;
    if (waits && goes_on_past_top(b) && goes_on_past_top(d)) return;
    const double d1m = m(l.to) - m(l.from);
    const double d1s = s(l.to) - s(l.from);
    const double d2m = m(r.to) - m(r.from);
    const double d2s = s(r.to) - s(r.from);
    const bool right_is_steeper = std::abs(d2m * d1s) < std::abs(d1m * d2s);
    // Edges that rise from one place in the wrong order, whose lines meet a float step below it
    // or just above it, rounded onto its level, cross at that place: a point on either line at
    // that level lies a float step aside, where the edges would cross again on their way back.
    // So do they where the lines meet further below but the point on the line at that level lies
    // back behind where one of the edges begins: an edge from a crossing rounded onto the place
    // lies off its nearly level line, which passes the level far aside, and a point behind the
    // edge's lower end lies on neither edge as it stands. So do they where the edges as they stand
    // leave the place in the wrong order for corners of the contours and their lines, crossed at
    // the edges' upper ends, meet only beyond them: the triangles are cut along the edges, which
    // would cross on their way there. Where the lines meet before that, the edges cross there and
    // leave it in order; and the way to a crossing or a cut a few float steps off is rounding.
    const Line& steeper = right_is_steeper ? r : l;
    const Line& flatter = right_is_steeper ? l : r;
    VL_Point aside = point_on(is_moved ? steeper : l, at_s);
    // Edges that share only the level a crossing is moved onto lie there only at their ends. Where
    // the steeper line's point there is a corner where one of them ends, it may lie far along the
    // level from where the lines meet, beyond where the other edge begins: the edge that goes on
    // from it would run along the level across the edges that begin between. The crossing is taken
    // at the end of theirs there nearest where the lines meet, unless the way to that end from
    // an edge's lower end leaves a point of the region it bounds outside, where the way to the
    // corner leaves none: a few float steps from the corner along the level, the end lay beyond
    // where the region's other boundary ends there, or the way to it passed a corner of the
    // region on the wrong side, and the piece crossed itself. Where both edges begin at
    // that level, the crossing lies between their lower ends (see `not_behind_lower_ends`):
    // taken at one of them, it left an edge there no length, and the two edges were crossed at
    // their lower ends again and again.
    const bool shares_one_level = is_moved && top <= level;
    const bool both_begin_there = s(a) == at_s && s(c) == at_s;
    const bool is_at_corner = (aside == *b && is_corner(b)) || (aside == *d && is_corner(d));
    if (shares_one_level && !both_begin_there && is_at_corner) {
        const VL_Point* nearest = end_nearest(meeting.minor, at_s, {a, b, c, d});
        const double aside_off = std::abs(m(&aside) - meeting.minor);
        const bool is_nearer = nearest && std::abs(m(nearest) - meeting.minor) < aside_off;
        if (is_nearer && !is_moved_out_of_regions(left, right, *nearest, aside)) aside = *nearest;
    }
    if (!is_moved) {
        // Of the points on the two lines at the rounded level, the one nearer where they meet:
        // a nearly level line passes a level rounded onto its end far along from the meeting.
        const VL_Point on_steeper = point_on(steeper, at_s);
        const VL_Point on_flatter = point_on(flatter, at_s);
        const double steeper_off = std::abs(m(&on_steeper) - meeting.minor);
        const double flatter_off = std::abs(m(&on_flatter) - meeting.minor);
        const bool is_nearer = steeper_off < std::abs(m(&aside) - meeting.minor);
        // Where the steeper edge ends at a corner at that level, its point there is that corner,
        // and the crossing is put on the flatter line where that goes on past the level and its
        // point there lies about as near where the lines meet, whichever edge is the steeper
        // one: put at the corner, the edge that goes on would leave from a place off its line,
        // beside the corners that line passes through there.
        const VL_Point* steeper_end = right_is_steeper ? d : b;
        const VL_Point* flatter_end = right_is_steeper ? b : d;
        const bool ends_at_corner_there = on_steeper == *steeper_end && is_corner(steeper_end);
        const bool flatter_goes_on =
            s(flatter_end) > s(&on_steeper) && !is_nearly_level(flatter, at_s);
        const bool flatter_holds = flatter_off <= held_far_more_closely * steeper_off;
        const bool keeps_flatter = ends_at_corner_there && flatter_goes_on && flatter_holds;
        if (keeps_flatter) {
            aside = on_flatter;
        } else if (is_nearer) {
            aside = on_steeper;
        }
        const VL_Point& other = aside == on_steeper ? on_flatter : on_steeper;
        if (is_rounded_past_region(left, right, aside, other, meeting.minor)) {
            aside = other;
        }
    }
    // A point on the flatter line a rounded level off where the lines meet may lie past an edge's
    // upper end along that level, where the edge would wait to go on from there (see below)
    // though the lines meet before it ends: the events at that place may come first. The point
    // on the steeper line lies a rounding of the level times its slope from the meeting.
    const auto waits_at = [&](const VL_Point* from, const VL_Point* end) {
        return lies_past(&aside, from, end) && goes_on_from(end);
    };
    if (waits_at(a, b) || waits_at(c, d)) aside = point_on(steeper, at_s);
    const bool lies_behind = lies_past(&aside, b, a) || lies_past(&aside, d, c);
    const bool rounds_onto_level = lines_meet_at < level || float(lines_meet_at) == float(level);
    const bool meet_at_place =
        rounds_onto_level && (meet_at_level_of(lines_meet_at, a) || lies_behind);
    const bool heads_for_corners = is_corner(b) && is_corner(d);
    const bool leave_crossed = meets_later && heads_for_corners && turn_sign(a, b, c, d) < 0;
    const bool leave_one_place = *a == *c && (meet_at_place || leave_crossed) && s(b) > level &&
                                 s(d) > level && !share_an_end(l, r);
    const VL_Point x = leave_one_place ? *a : not_behind_lower_ends(aside, a, b, c, d);
    // Edges that begin at one level in order, the left one first along it, where the crossing
    // moved onto that level lies behind both lower ends, seen from their upper ends, have crossed
    // already: their lines met before the places where rounding put both edges' lower ends, and
    // the point lies on neither edge. Crossed there, the edges would go back along the level to
    // it, and a chain would fold back over its own points.
    if (lies_behind_both(x, a, b, c, d)) return;
    // The crossing lies on both edges as they stand. Where rounding puts it at the level of an
    // edge's upper end but past that end along the level, the edge reaches its end first, and
    // the edges are checked again once it goes on from there. An edge that ends at a top goes
    // on nowhere: the crossing is taken.
    if (lies_past(&x, a, b) && goes_on_from(b)) return;
    if (lies_past(&x, c, d) && goes_on_from(d)) return;
    const VL_Point* at = nullptr;
    auto [same, end] = m_queued_crossings.equal_range(VD_Coordinate(x, m_context.sweep_axis));
    for (; same != end && !at; ++same) {
        if (same->second->own_point == x) at = &same->second->own_point;
    }
    // An edge's far end that rounding puts beside the other edge's line lies on it, and the event
    // there sorts the edges out, where the other edge goes on past it: beyond that level, or on
    // from a cut there, or a crossing already taken. Edges that both end at corners at the
    // crossing's level would reach the events there in the wrong order: only the crossing swaps
    // them. So would the edges where the far end surely lies past the other edge's line at its
    // own level: a nearly level line lies far from an end a float step above it, which the edges
    // reach only once crossed. Nor does a top sort them out, where the contours go on nowhere
    // from the end: its event finds its two edges side by side or stops, and the other edge lies
    // between them. Nor does the event at the end where the other edge ends at a crossing still
    // queued at that level: the crossing comes first, and takes in the edge that ends at the
    // corner between its own edges as if it passed through, though the lines met below.
    const auto goes_on_past = [&](const VL_Point* end, const VL_Point* other_end) {
        if (!goes_on_from(end)) return false;
        if (s(other_end) > s(end)) return true;
        return !is_corner(other_end) && !is_queued(other_end);
    };
    const bool is_far_end = (x == *b && goes_on_past(b, d)) || (x == *d && goes_on_past(d, b));
    if (!at && is_far_end && order != Order::crossed) return;
    // A crossing queued there already may come after a crossing at that level that one of the
    // edges reaches first: the edge would go on to that one only once it has been taken.
    if (at && (is_queued_before(b, at) || is_queued_before(d, at))) return;
    if (!at) {
        Sweep_Event* crossing = new_cut(x);
        crossing->vertex_neighbour = d;
        crossing->end_neighbour = b;
        // A crossing moved onto the levels both edges span is not where its lines meet.
        const std::optional<double> meets_at =
            is_moved ? std::nullopt : std::optional<double>(lines_meet_at);
        const bool is_moved_up = is_moved && lines_meet_at < at_s;
        queue_crossing(crossing, {left, right, b, d}, meets_at, is_moved_up);
        at = &crossing->own_point;
    }
    add_line(at, l);
    add_line(at, r);
    note_continuation(at, left, l, b);
    note_continuation(at, right, r, d);
    set_upper(left, at);
    set_upper(right, at);
}

bool Contour_Sweep::leaves_out_of_region(const Active_Edge* edge, const VL_Point* x) const {
    // The region the edge bounds lies between it and its neighbour on that side, whose chain
    // holds the region's points there, the latest first.
    const Active_Edge* partner = edge->is_right_boundary() ? edge->left : edge->right;
    const VL_Point* lower = edge->first_point();
    if (!partner || !lower) return false;
    const int outside_turn = edge->is_right_boundary() ? 1 : -1;
    for (const Chain_Link* link = partner->chain(); link; link = link->below) {
        const VL_Point* point = link->point;
        if (s(point) < s(lower)) break;
        if (s(point) > s(x) || *point == *lower || *point == *x) continue;
        if (turn_sign(lower, x, lower, point) == outside_turn) return true;
    }
    return false;
}

bool Contour_Sweep::is_rounded_past_region(const Active_Edge* left, const Active_Edge* right,
                                           const VL_Point& chosen, const VL_Point& other,
                                           double meeting_minor) const {
    // The two points are the floats on either side of the place where the lines meet, across
    // the sweep at one level: each is a rounding of that place. From an end far away, an edge
    // to the chosen one may pass a corner on its line near the crossing on the wrong side,
    // which leaves that corner of the region it bounds outside, where a piece that holds the
    // corner crosses itself: the other rounding is taken where it leaves none out.
    if (s(&chosen) != s(&other)) return false;
    const float chosen_m = float(m(&chosen));
    const float other_m = float(m(&other));
    if (chosen_m == other_m || std::nextafter(chosen_m, other_m) != other_m) return false;
    const bool lies_between = std::min(chosen_m, other_m) <= meeting_minor &&
                              meeting_minor <= std::max(chosen_m, other_m);
    if (!lies_between) return false;
    return leaves_out_of_regions(left, right, chosen) && !leaves_out_of_regions(left, right, other);
}

bool Contour_Sweep::leaves_out_of_regions(const Active_Edge* left, const Active_Edge* right,
                                          const VL_Point& x) const {
    return leaves_out_of_region(left, &x) || leaves_out_of_region(right, &x);
}

bool Contour_Sweep::passes_other_boundary_end(const Active_Edge* edge, const Active_Edge* pair,
                                              const VL_Point* x) const {
    const Active_Edge* partner = edge->is_right_boundary() ? edge->left : edge->right;
    const VL_Point* lower = edge->first_point();
    if (!partner || partner == pair || !partner->is_open() || !lower) return false;
    const VL_Point* end = partner->upper();
    if (s(end) < s(lower) || s(end) > s(x) || *end == *lower || *end == *x) return false;
    const int outside_turn = edge->is_right_boundary() ? 1 : -1;
    return turn_sign(lower, x, lower, end) == outside_turn;
}

bool Contour_Sweep::is_moved_out_of_regions(const Active_Edge* left, const Active_Edge* right,
                                            const VL_Point& end, const VL_Point& corner) const {
    const auto leaves_out = [&](const VL_Point& x) {
        return leaves_out_of_regions(left, right, x) ||
               passes_other_boundary_end(left, right, &x) ||
               passes_other_boundary_end(right, left, &x);
    };
    return leaves_out(end) && !leaves_out(corner);
}

const VL_Point* Contour_Sweep::end_nearest(double minor, double level,
                                           std::initializer_list<const VL_Point*> ends) const {
    const VL_Point* nearest = nullptr;
    for (const VL_Point* end : ends) {
        if (s(end) != level) continue;
        if (!nearest || std::abs(m(end) - minor) < std::abs(m(nearest) - minor)) nearest = end;
    }
    return nearest;
}

VL_Point Contour_Sweep::not_behind_lower_ends(const VL_Point& x, const VL_Point* a,
                                              const VL_Point* b, const VL_Point* c,
                                              const VL_Point* d) const {
    // Where both edges rise from the crossing's level, the left one beginning first along it,
    // rounding onto the level may put the point on a line there behind where one of them begins,
    // seen from its upper end, on neither edge as it stands: the edge that went on from it would
    // begin beyond its neighbour, and edges from one corner, whose lines all pass the level
    // there, would cross each other back and forth along it. The crossing is taken at the end it
    // lies behind. A point ahead of a nearly level edge lies on it, just above the level; and an
    // edge along the level reaches along the level itself.
    const double level = s(&x);
    // Edges that begin at one place go on ahead of it, also where one of them runs along the
    // level: a point behind that place, seen from both far ends, lies on neither.
    if (*a == *c && s(a) == level && lies_past(&x, b, a) && lies_past(&x, d, c)) return *a;
    const bool both_rise = s(a) == level && s(c) == level && s(b) > level && s(d) > level;
    if (!both_rise || m(a) > m(c)) return x;
    if (lies_past(&x, b, a)) return *a;
    if (lies_past(&x, d, c)) return *c;
    return x;
}

Contour_Sweep::Place Contour_Sweep::meeting_place(const Line& l, const Line& r,
                                                  double near_level) const {
    const double d1m = m(l.to) - m(l.from);
    const double d1s = s(l.to) - s(l.from);
    const double d2m = m(r.to) - m(r.from);
    const double d2s = s(r.to) - s(r.from);
    const double det = d2m * d1s - d2s * d1m;
    if (det == 0) return {NAN, NAN};
    // From the lines' ends nearer that level, as a point on a line is worked out: a place near
    // zero reached from ends units away keeps only the precision of their size.
    const VL_Point* l_end = nearer_end(l, near_level);
    const VL_Point* r_end = nearer_end(r, near_level);
    const double em = m(r_end) - m(l_end);
    const double es = s(r_end) - s(l_end);
    // Measured along the line whose ends lie nearer zero in the sweep: a level near zero
    // reached from an end far from it keeps only the precision of that end's size, and a
    // nearly level line there lies far from where the lines meet at a level that far off.
    const bool is_along_right = farthest_level(r) < farthest_level(l);
    const Line& along = is_along_right ? r : l;
    const VL_Point* from = is_along_right ? r_end : l_end;
    // The share of a line's length from its end to the place, scaled by the determinant, and
    // how closely it holds: to the rounding of the products it is worked out from, over the
    // determinant, so it is bounded also where it comes out nothing, the end itself, though the
    // lines meet a rounding of those products away from it.
    const auto scaled_share = [&](bool along_right) {
        return along_right ? es * d1m - em * d1s : es * d2m - em * d2s;
    };
    const double det_bound = std::abs(d2m * d1s) + std::abs(d2s * d1m);
    const auto share_rounding = [&](bool along_right) {
        const double other_m = along_right ? d1m : d2m;
        const double other_s = along_right ? d1s : d2s;
        const double scaled_bound = std::abs(es * other_m) + std::abs(em * other_s);
        const double line_share = scaled_share(along_right) / det;
        return (scaled_bound + std::abs(line_share) * det_bound) / std::abs(det);
    };
    const double share = scaled_share(is_along_right) / det;
    const double span_m = m(along.to) - m(along.from);
    const double span_s = s(along.to) - s(along.from);
    Place place{m(from) + share * span_m, s(from) + share * span_s};
    // Across the sweep the place is measured along the line that holds it far more closely
    // there, from its end nearer the level: a nearly level line from corners units away reaches
    // a place near zero only to their size, and the crossing is taken on the line whose point
    // at its level lies nearer that place. Otherwise it is measured as its level.
    const auto minor_rounding = [&](bool along_right) {
        const VL_Point* end = along_right ? r_end : l_end;
        const double run = along_right ? d2m : d1m;
        return std::abs(m(end)) + std::abs(run) * share_rounding(along_right);
    };
    double minor_held = minor_rounding(is_along_right);
    if (minor_rounding(!is_along_right) * held_far_more_closely < minor_held) {
        const VL_Point* minor_from = is_along_right ? l_end : r_end;
        const double minor_span = is_along_right ? d1m : d2m;
        place.minor = m(minor_from) + scaled_share(!is_along_right) / det * minor_span;
        minor_held = minor_rounding(!is_along_right);
    }
    // Far nearer zero across the sweep than the line it is measured along holds it, the place is
    // worked out again from sums held exactly: lines from corners a few hundredths across that
    // meet a hair from zero hold it only to their corners' size, and the crossing is then taken
    // on the line whose point at the rounded level lies nearer a place that far off.
    if (is_too_coarse(place.minor, working_precision * minor_held)) {
        const double exact_minor = exact_meeting_minor(projected(l.from), projected(l.to),
                                                       projected(r.from), projected(r.to));
        if (!std::isnan(exact_minor)) place.minor = exact_minor;
    }
    // Far nearer zero in the sweep than both lines' ends, the level is worked out again from
    // sums held exactly: from ends units away it holds only to their size, and rounding may put
    // a crossing of lines through one place there before or after that place's event. So is it
    // where the products it is worked out from cancel, as where a tiny edge lies a hair from a
    // line from far corners: their rounding is then far larger than the share. Where one of the
    // lines has an end there and the products hold, the level is left as worked out, and
    // rounding onto the levels both edges span puts the crossing on the steeper line as before.
    const double cancelled = std::abs(span_s) * share_rounding(is_along_right);
    const double level_precision =
        working_precision * std::max(std::min(std::abs(s(l_end)), std::abs(s(r_end))), cancelled);
    if (!is_too_coarse(place.level, level_precision)) return place;
    const double exact_level =
        exact_meeting_level(projected(l.from), projected(l.to), projected(r.from), projected(r.to));
    if (std::isnan(exact_level)) return place;
    return {place.minor, exact_level};
}

void Contour_Sweep::set_upper(Active_Edge* edge, const VL_Point* upper) {
    m_edges.set_upper(edge, upper);
    m_followed.erase(edge);
}

void Contour_Sweep::set_upper_along(Active_Edge* edge, const VL_Point* upper, const Line& line) {
    m_edges.set_upper(edge, upper);
    m_followed[edge] = line;
}

void Contour_Sweep::set_upper_from(Active_Edge* edge, const VL_Point* upper,
                                   const std::vector<Line_To>& lines) {
    const Line* line = only_line_to(lines, upper);
    if (line) {
        set_upper_along(edge, upper, *line);
    } else {
        set_upper(edge, upper);
    }
}

Contour_Sweep::Order Contour_Sweep::order_of_ends(const VL_Point* b, const Line& l,
                                                  const VL_Point* d, const Line& r,
                                                  double level) const {
    // An edge whose far end lies at the level where the edges meet ends there, wherever rounding
    // of that end's level put its line: a nearly level line passes that level far from the end.
    // The end is judged against the other edge's line where rounding of the level cannot move
    // that line past it.
    const bool left_ends = s(b) == level;
    const bool right_ends = s(d) == level;
    if (left_ends == right_ends) return Order::unsure;
    const VL_Point* end = left_ends ? b : d;
    const Line& other = left_ends ? r : l;
    const double span = s(other.to) - s(other.from);
    if (span == 0) return Order::unsure;
    const double slope = (m(other.to) - m(other.from)) / span;
    // Measured from the other line's end nearer the level, as where lines pass a level is: near
    // zero, a step from an end units away lands a rounding of that end's size off the line.
    const double other_m = scaled_minor_at(other, level) / span;
    // A corner lies at its own level; only an end that a crossing or a cut put there may have
    // had its level rounded, which moves a nearly level line far across the sweep.
    const double level_rounding = is_corner(end) ? 0 : std::abs(slope) * float_step_at(level);
    const double rounding = level_rounding + float_step_at(m(end));
    const double beyond = left_ends ? m(end) - other_m : other_m - m(end);
    if (std::abs(beyond) <= rounding) return Order::unsure;
    return beyond > 0 ? Order::crossed : Order::in_order;
}

bool Contour_Sweep::share_an_end(const Line& one, const Line& other) {
    return one.from == other.from || one.from == other.to || one.to == other.from ||
           one.to == other.to;
}

bool Contour_Sweep::lies_behind_both(const VL_Point& x, const VL_Point* a, const VL_Point* b,
                                     const VL_Point* c, const VL_Point* d) const {
    // Both tests hold only at the level of both lower ends.
    const bool begin_in_order = m(a) < m(c);
    return begin_in_order && lies_past(&x, b, a) && lies_past(&x, d, c);
}

bool Contour_Sweep::lies_past(const VL_Point* point, const VL_Point* from,
                              const VL_Point* end) const {
    if (s(point) != s(end) || m(point) == m(end)) return false;
    return (m(point) - m(end)) * (m(end) - m(from)) > 0;
}

bool Contour_Sweep::goes_on_from(const VL_Point* end) const {
    const auto rises_from = [&](const VL_Point* point) {
        const auto found = m_lines.find(point);
        if (found == m_lines.end()) return false;
        return std::ranges::any_of(found->second, [&](const Line& line) {
            return line.from == point && s(line.to) > s(point);
        });
    };
    // A crossing or a cut is no corner of the contours: the edges go on past it.
    if (!is_corner(end)) return true;
    if (rises_from(end)) return true;
    const auto run = m_run_ends.find(end);
    return run != m_run_ends.end() && rises_from(run->second);
}

bool Contour_Sweep::runs_past_line(const VL_Point* from, const VL_Point* to, const Line& other,
                                   double level) const {
    // An edge up to a crossing or a cut that rounding put at the level of its lower end runs
    // along that level, and crosses an edge that lies between its ends there, wherever its own
    // line is at that level.
    if (s(from) != level || s(to) != level || is_corner(to)) return false;
    const double span = s(other.to) - s(other.from);
    if (span == 0) return false;
    const double other_m =
        m(other.from) + (level - s(other.from)) * (m(other.to) - m(other.from)) / span;
    return (m(from) - other_m) * (m(to) - other_m) < 0;
}

bool Contour_Sweep::is_queued(const VL_Point* crossing) const {
    auto [place, end] = m_queued_crossings.equal_range(s(crossing));
    for (; place != end; ++place) {
        if (&place->second->own_point == crossing) return true;
    }
    return false;
}

bool Contour_Sweep::is_queued_before(const VL_Point* first, const VL_Point* second) const {
    if (first == second) return false;
    auto [place, end] = m_queued_crossings.equal_range(s(second));
    for (; place != end; ++place) {
        const VL_Point* queued = &place->second->own_point;
        if (queued == second) return false;
        if (queued == first) return true;
    }
    return false;
}

void Contour_Sweep::queue_crossing(Sweep_Event* crossing, const Crossing_Pair& edges,
                                   std::optional<double> meets_at, bool is_moved_up) {
    const float level = VD_Coordinate(crossing->own_point, m_context.sweep_axis);
    auto [place, end] = m_queued_crossings.equal_range(level);
    // Rounding may put the crossing at the level of a crossing further along either edge, which
    // the edge meets after this one: the new crossing goes before it. So does a crossing moved up
    // onto the level, short of the edges' far ends, before one queued at the place of either far
    // end. Otherwise it goes after the crossings queued at its level, but for one that it hands a
    // corner short of, and but for one rounded down onto the level that an edge going on from it
    // along the level passes.
    for (; place != end; ++place) {
        const VL_Point* queued = &place->second->own_point;
        if (queued == edges.b || queued == edges.d) break;
        if (is_moved_up && lies_short_of_far_end_at(crossing->vertex, edges, queued)) break;
        if (meets_at && comes_first_beside(queued, edges, *meets_at)) break;
        if (is_moved_up && goes_on_along_level_past(crossing->vertex, edges, queued)) break;
    }
    m_queued_crossings.emplace_hint(place, level, crossing);
    if (meets_at) m_meeting_levels[&crossing->own_point] = *meets_at;
}

bool Contour_Sweep::lies_short_of_far_end_at(const VL_Point* x, const Crossing_Pair& edges,
                                             const VL_Point* queued) {
    // A crossing moved up onto a level lies on its edges short of their far ends, unless it lies
    // at one of them. Where a far end lies on that level and a crossing is queued at its place,
    // the edge reaches the new crossing first: nearly level lines that meet just below a level on
    // their way to a corner on it cross edges that rise past the level a unit or two short of the
    // corner. Taken first, the crossing at the corner took in those edges, which lie between its
    // own at the level, and bent them to the corner, and the triangles covered the area beside
    // them. A crossing at the other edge's far end is where that edge ends, and keeps its place.
    if (*x == *edges.b || *x == *edges.d) return false;
    return *queued == *edges.b || *queued == *edges.d;
}

bool Contour_Sweep::goes_on_along_level_past(const VL_Point* x, const Crossing_Pair& edges,
                                             const VL_Point* queued) const {
    // A crossing of lines that meet below a level, moved up onto it where both edges reach it
    // only there, hands each edge on to the other's far end. Where that end lies on the level,
    // the edge goes on along the level itself, below every crossing of lines that meet above it,
    // rounded down onto it: it meets the edges of one that lies along the way before that one
    // is taken, else those edges would leave it out of order, the edge running past them.
    const auto queued_meeting = m_meeting_levels.find(queued);
    if (queued_meeting == m_meeting_levels.end()) return false;
    const float level = s(queued);
    if (!(queued_meeting->second > level)) return false;
    const auto passes_queued = [&](const VL_Point* end) {
        if (s(end) != level) return false;
        return (m(queued) - m(x)) * (m(end) - m(queued)) > 0;
    };
    return passes_queued(edges.b) || passes_queued(edges.d);
}

bool Contour_Sweep::comes_first_beside(const VL_Point* queued, const Crossing_Pair& edges,
                                       double meets_at) const {
    // Edges that cross just below a level, rounded up onto it, hand an edge over to the corner
    // that the other edge reaches there. Where that corner lies beside a queued crossing of lines
    // that meet just above the level, rounded down onto it, short of it along the level, the
    // corner comes before that crossing (see `lies_short_of`), but only once the edge that ends
    // there is the crossing's neighbour: the crossing below goes first. So does a crossing of
    // lines that meet at the level itself before one above it, and one below it before one at it.
    const auto queued_meeting = m_meeting_levels.find(queued);
    if (queued_meeting == m_meeting_levels.end()) return false;
    const float level = s(queued);
    if (!(rounding_onto(meets_at, level) < rounding_onto(queued_meeting->second, level))) {
        return false;
    }
    const Active_Edge* first = m_edges.ending_at(queued);
    const Active_Edge* last = m_edges.last_ending_at(queued);
    if (!first || !last) return false;
    // Beside the queued crossing on its right, the left edge goes on to the right one's far end,
    // and the other way about.
    const auto is_corner_at_level = [&](const VL_Point* end) {
        return s(end) == level && is_corner(end);
    };
    const VL_Point* handed_left = edges.d;
    const VL_Point* handed_right = edges.b;
    if (open_right_of(last) == edges.left && is_corner_at_level(handed_left) &&
        m(handed_left) < m(queued)) {
        return true;
    }
    return open_left_of(first) == edges.right && is_corner_at_level(handed_right) &&
           m(queued) < m(handed_right);
}

void Contour_Sweep::note_continuation(const VL_Point* crossing, const Active_Edge* edge, Line line,
                                      const VL_Point* upper) {
    if (upper != crossing) m_continuations[crossing].push_back({edge, line, upper});
}

void Contour_Sweep::check_crossings(Active_Edge* edge) {
    if (edge->left) check_crossing(edge->left, edge);
    if (edge->right) check_crossing(edge, edge->right);
}

// --- Events ---

bool Contour_Sweep::handle(const Sweep_Event& event) {
    m_pushed.clear();
    const bool goes_on = handle_kind(event);
    // Pieces only: a triangle's chains are popped as points arrive, and a point added to the
    // chain of the region beside would leave both of its chains reflex.
    if (goes_on && m_pieces) bend_beside_pushed();
    return goes_on;
}

bool Contour_Sweep::passes_on_wrong_side(const Active_Edge* edge, const VL_Point* point,
                                         bool is_left) const {
    const VL_Point* lower = edge->first_point();
    const VL_Point* upper = edge->upper();
    if (!lower || !upper || *lower == *point || *upper == *point) return false;
    if (s(point) < s(lower) || s(point) > s(upper)) return false;
    const int wrong_side_turn = is_left ? -1 : 1;
    if (turn_sign(lower, upper, lower, point) != wrong_side_turn) return false;
    const Line line = line_of(edge);
    if (!(s(line.to) > s(line.from))) return false;
    const double side = side_of(line, point);
    if (is_left ? side > 0 : side < 0) return false;
    // Only a point on the line to within its own rounding: bent through a point farther off, the
    // edge would leave its line by more than the places beside that point lie apart.
    const double length = std::hypot(m(line.to) - m(line.from), s(line.to) - s(line.from));
    return std::abs(side) <= length * float_step_at(size_of(point));
}

void Contour_Sweep::bend_beside_pushed() {
    // An edge from a rounded crossing or cut leaves its line by that rounding, and a corner on the
    // line near zero, on the neighbouring chain, may then lie past the edge as it stands: the
    // piece that holds the corner would cross itself there. The edge goes through the corner.
    for (Active_Edge* edge : m_pushed) {
        const VL_Point* point = edge->first_point();
        if (!edge->is_open() || !point) continue;
        for (const bool is_left : {true, false}) {
            Active_Edge* beside = is_left ? edge->left : edge->right;
            if (!beside || !beside->is_open()) continue;
            if (!passes_on_wrong_side(beside, point, is_left)) continue;
            set_upper_along(beside, beside->upper(), line_of(beside));
            m_edges.push_point(beside, point);
        }
    }
    m_pushed.clear();
}

bool Contour_Sweep::handle_kind(const Sweep_Event& event) {
    switch (event.kind) {
        case Event_Top:
            return top(event);
        case Event_Run_Rising_Left:
            run_rising_left(event);
            return true;
        case Event_Run_Rising_Right:
            run_rising_right(event);
            return true;
        case Event_Bottom:
            bottom(event);
            return true;
        case Event_Regular:
            regular(event);
            return true;
        default:
            return crossing(event);
    }
}

void Contour_Sweep::bottom(const Sweep_Event& event) {
    Active_Edge* l = m_edges.make_edge(Left_Boundary, event.vertex_neighbour);
    push_point(l, event.vertex);
    Active_Edge* r = m_edges.make_edge(Right_Boundary, event.end_neighbour);

    // The edges are tried from the left; those the vertex lies right of for sure are skipped.
    refresh_reaches();
    const double minor = m(event.vertex);
    const double level = s(event.vertex);
    Active_Edge* g = m_edges.next_reaching(nullptr, minor, level);
    while (g && !(g->is_open() && is_bottom_left_of(g, event)))
        g = m_edges.next_reaching(g, minor, level);
    if (!g) {
        Active_Edge* last = m_edges.last();
        m_edges.append(l);
        m_edges.append(r);
        if (last) check_crossing(last, l);
        push_point(r, event.vertex);
        if (m(event.run_end) != m(event.vertex)) push_point(r, event.run_end);
        check_crossing(l, r);
        return;
    }
    // Where the vertex parts two merged regions, its own edges are dropped: they cross nothing.
    const bool parts_merge = g->is_right_boundary() && g->left && !g->left->is_open();
    if (g->left && !parts_merge) check_crossing(g->left, l);
    if (g->side == Left_Boundary) {
        m_edges.insert_before(l, g);
        m_edges.insert_before(r, g);
        bottom_run(event, r);
        return;
    }
    l->side = Right_Boundary;
    r->side = Left_Boundary;
    if (m_pieces) {
        pieces_bottom_inside(event, g, l, r);
    } else {
        bottom_inside(event, g, l, r);
    }
}

bool Contour_Sweep::is_bottom_left_of(const Active_Edge* edge, const Sweep_Event& bottom) const {
    constexpr bool strict = false;
    // An edge that leaves a crossing rounded down onto the bottom's level begins above that level,
    // and the lines that meet there pass the level behind the crossing along it: a bottom between
    // the edge's line and the crossing there lies right of the edge, as it does of the edges that
    // met at the crossing. Judged by where the edge begins, it was put left of edges that lie
    // left of it just above the level, between the boundaries of a region it lies outside.
    const VL_Point* vertex = bottom.vertex;
    const VL_Point* lower = edge->first_point();
    const bool begins_above =
        lower && s(lower) == s(vertex) && m(vertex) < m(lower) && meets_above_its_level(lower);
    if (begins_above) {
        const Line line = line_of(edge);
        if (s(line.to) > s(line.from) && side_of(line, vertex) < 0) return false;
    }
    return is_left_of_edge(edge, vertex, bottom.vertex_neighbour, strict);
}

void Contour_Sweep::bottom_inside(const Sweep_Event& event, Active_Edge* g, Active_Edge* l,
                                  Active_Edge* r) {
    Active_Edge* outer = g->left;
    if (outer && !outer->is_open()) {
        // The vertex lies where two regions merge; it parts them again.
        Active_Edge* closed = outer->left;
        m_edges.remove(l);
        m_edges.remove(r);
        closed = pop_right_chain(closed, event.vertex, Fan::yes);
        push_point(closed, event.vertex);
        set_upper(closed, event.vertex_neighbour);
        outer = pop_left_chain(outer, event.vertex, Fan::yes);
        push_point(outer, event.vertex);
        set_upper(outer, event.end_neighbour);
        if (closed->left) check_crossing(closed->left, closed);
        // The run may leave the merged region across the edges on its right.
        bottom_run(event, outer);
        return;
    }
    if (outer) {
        const VL_Point* q = outer->first_point();
        const VL_Point* p = g->first_point();
        pop_left_chain(outer, event.vertex, Fan::no);
        pop_right_chain(g, event.vertex, Fan::no);
        if (outer->has_two_links()) {
            m_edges.take_chain(r, outer);
            push_point(outer, q);
        } else {
            m_edges.set_first(outer, q);
            push_point(r, p);
        }
        if (g->has_two_links()) {
            m_edges.swap_chains(l, g);
        } else {
            m_edges.set_first(l, q);
        }
        m_edges.set_first(g, p);
    }
    m_edges.insert_before(l, g);
    m_edges.insert_before(r, g);
    push_point(l, event.vertex);
    bottom_run(event, r);
}

void Contour_Sweep::pieces_bottom_inside(const Sweep_Event& event, Active_Edge* g, Active_Edge* l,
                                         Active_Edge* r) {
    Active_Edge* outer = g->left;
    if (outer && !outer->is_open()) {
        Active_Edge* closed = outer->left;
        m_edges.remove(l);
        m_edges.remove(r);
        push_point(closed, event.vertex);
        set_upper(closed, event.vertex_neighbour);
        push_point(outer, event.vertex);
        set_upper(outer, event.end_neighbour);
        if (closed->left) check_crossing(closed->left, closed);
        // The run may leave the merged region across the edges on its right.
        bottom_run(event, outer);
        return;
    }
    if (outer && outer->chain() && g->chain()) {
        // The vertex joins the higher of the two chain tops.
        const VL_Point* c = outer->first_point();
        const VL_Point* d = g->first_point();
        if (s(c) >= s(d)) {
            push_point(r, c);
            m_edges.swap_chains(outer, r);
        } else {
            m_edges.set_first(l, d);
            m_edges.swap_chains(g, l);
            push_point(l, event.vertex);
        }
    }
    m_edges.insert_before(l, g);
    m_edges.insert_before(r, g);
    bottom_run(event, r);
}

void Contour_Sweep::bottom_run(const Sweep_Event& event, Active_Edge* e) {
    constexpr bool tolerant = true;
    const VL_Point* c = event.vertex;
    for (;;) {
        Active_Edge* next = e->right;
        if (next && next->is_open()) {
            if (is_left_of_edge(next, event.run_end, event.end_neighbour, tolerant)) {
                if (e->is_right_boundary() || m_pieces) {
                    push_point(e, c);
                } else {
                    if (c != event.run_end) emit(e->first_point(), c, event.run_end);
                    e = pop_left_chain(e, event.run_end, Fan::yes);
                }
                push_point(e, event.run_end);
                set_upper(e, event.end_neighbour);
                check_crossings(e);
                return;
            }
            // The run passes across the next edge.
            const VL_Point* x = point_on_run(next, event, c, event.run_end);
            if (e->is_right_boundary()) {
                push_point(e, c);
                push_point(e, x);
            } else {
                if (m_pieces) push_point(e, c);
                emit(e->first_point(), c, x);
                close_region_at(e, next, x);
            }
            c = x;
            const VL_Point* continuation = next->upper();
            set_upper(next, event.end_neighbour);
            set_upper(e, continuation);
            if (e->left) check_crossing(e->left, e);
        }
        e = e->right;
        if (!e) return;
        if (!e->right) {
            push_point(e, c);
            push_point(e, event.run_end);
            set_upper(e, event.end_neighbour);
            if (e->left) check_crossing(e->left, e);
            return;
        }
        e = pop_chain(e, c);
    }
}

bool Contour_Sweep::top(const Sweep_Event& event) {
    constexpr bool strict = false;
    Active_Edge* f = m_edges.ending_at(event.vertex);
    if (!f) return true;
    if (!f->right) return false;
    Active_Edge* h = f->right;
    while (h && !h->is_open()) h = h->right;
    if (!h) return false;
    const bool has_width = m(event.vertex) != m(event.run_end);

    if (h->upper() == event.run_end) {
        if (f->is_right_boundary()) {
            // Two regions merge; the closed pair waits for the next point between them.
            f = pop_right_chain(f, event.vertex, Fan::yes);
            push_point(f, event.vertex);
            if (has_width) push_point(f, event.run_end);
            set_upper(f, nullptr);
            h = pop_left_chain(h, event.run_end, Fan::yes);
            push_point(h, event.run_end);
            set_upper(h, nullptr);
            check_crossing(f, h);
            return true;
        }
        // A region ends.
        f = pop_left_chain(f, event.vertex, Fan::yes);
        if (m_pieces) {
            emit_piece(f, event.run_end);
        } else {
            if (has_width) emit(f->first_point(), event.vertex, event.run_end);
            if (f->right) pop_right_chain(f->right, event.run_end, Fan::yes);
        }
        Active_Edge* before = f->left;
        if (f->right) m_edges.remove(f->right);
        m_edges.remove(f);
        if (before && before->right) check_crossing(before, before->right);
        return true;
    }
    // A corner on the next edge's line is judged by where the edge that ends there lies.
    if (is_left_of_edge(h, event.run_end, event.end_neighbour, strict) &&
        !ends_right_of(h, event.run_end)) {
        return false;
    }
    // A right boundary goes on along the edge on its right; a closed edge there means the list
    // no longer alternates, as for the checks above.
    if (f->is_right_boundary() && !f->right->is_open()) return false;
    top_between(event, f);
    return true;
}

bool Contour_Sweep::ends_right_of(const Active_Edge* edge, const VL_Point* end) const {
    for (const Active_Edge* other = edge->right; other; other = other->right) {
        if (other->upper() == end) return true;
    }
    return false;
}

void Contour_Sweep::top_between(const Sweep_Event& event, Active_Edge* f) {
    const VL_Point* c = nullptr;
    const VL_Point* saved_upper = nullptr;
    Active_Edge* start = nullptr;
    if (f->is_right_boundary()) {
        f = pop_right_chain(f, event.vertex, Fan::yes);
        push_point(f, event.vertex);
        Active_Edge* g = f->right;
        if (!g) return;
        const VL_Point* x1 = point_on_run(g, event, event.vertex, event.run_end);
        push_point(f, x1);
        set_upper(f, g->upper());
        Active_Edge* t = g->right;
        while (t && !t->is_open()) t = t->right;
        if (!t) return;
        c = t->upper() == event.run_end ? event.run_end : point_on_run(t, event, x1, event.run_end);
        g = pop_left_chain(g, x1, Fan::yes);
        Active_Edge* v = g->right;
        if (!v) return;
        if (m_pieces) {
            emit_piece(g, c);
        } else {
            emit(g->first_point(), x1, c);
            v = pop_right_chain(v, c, Fan::yes);
        }
        saved_upper = v->upper();
        start = v->right;
        m_edges.remove(g);
        m_edges.remove(v);
    } else {
        f = pop_left_chain(f, event.vertex, Fan::yes);
        Active_Edge* t = f->right;
        if (!t) return;
        c = point_on_run(t, event, event.vertex, event.run_end);
        if (m_pieces) {
            emit_piece(f, c);
        } else {
            emit(f->first_point(), event.vertex, c);
            t = pop_right_chain(t, c, Fan::yes);
        }
        saved_upper = t->upper();
        start = t->right;
        m_edges.remove(f);
        m_edges.remove(t);
    }
    m_changed.clear();
    m_changed.push_back(f);
    if (c != event.run_end) walk_between(event, start, c, saved_upper);
    // The edges that go on along others may cross their new neighbours.
    for (Active_Edge* edge : m_changed) {
        if (edge->is_open()) check_crossings(edge);
    }
}

void Contour_Sweep::walk_between(const Sweep_Event& event, Active_Edge* l, const VL_Point* c,
                                 const VL_Point* upper) {
    const VL_Point* pending = nullptr;
    const auto restart_left_of = [&](Active_Edge* edge) {
        if (!pending || !edge->left) return;
        if (m_pieces) {
            push_point(edge->left, c);
        } else {
            m_edges.set_first(edge->left, c);
        }
        push_point(edge->left, pending);
    };
    // The region between a boundary that the run has cut and the right boundary that it meets
    // ends at the run, as the triangles that fan out to the run close it: its piece is handed
    // over there. Above the run, the two edges go on from the corners of the region that begins.
    const auto close_below = [&](Active_Edge* edge, const VL_Point* meet) {
        Active_Edge* left = edge->left;
        if (!m_pieces || !pending || !left || !left->is_open() || left->is_right_boundary()) {
            return false;
        }
        close_region_at(left, edge, meet);
        m_edges.set_first(left, pending);
        m_edges.set_first(edge, c);
        return true;
    };
    for (; l; l = l->right) {
        if (!l->is_open()) continue;
        if (l->upper() == event.run_end) {
            if (l->is_right_boundary()) {
                l = pop_right_chain(l, event.run_end, Fan::yes);
                const bool is_closed = close_below(l, event.run_end);
                emit(l->first_point(), c, event.run_end);
                const bool shares_top = !m_pieces && l->left && l->chain() && l->left->chain() &&
                                        l->chain()->point == l->left->chain()->point;
                if (shares_top) {
                    m_edges.set_first(l, c);
                } else if (!is_closed) {
                    push_point(l, c);
                }
                set_upper(l, upper);
                if (!is_closed) restart_left_of(l);
            } else {
                l = pop_left_chain(l, event.run_end, Fan::yes);
                push_point(l, event.run_end);
                // Where rounding put the run's end a float step left of the edge that was cut
                // at c, the boundary steps right along the level to c: what its chain closes off
                // below that step goes first.
                if (!m_pieces) l = pop_left_chain(l, c, Fan::no);
                push_point(l, c);
                set_upper(l, upper);
            }
            m_changed.push_back(l);
            return;
        }
        const VL_Point* x = point_on_run(l, event, c, event.run_end);
        if (l->is_right_boundary()) {
            // The region on the left reaches along the run only as far as this edge.
            l = pop_right_chain(l, x, Fan::yes);
            if (!close_below(l, x)) {
                emit(l->first_point(), c, x);
                if (m_pieces) {
                    push_point(l, c);
                } else {
                    m_edges.set_first(l, c);
                }
                restart_left_of(l);
            }
        } else {
            l = pop_left_chain(l, x, Fan::yes);
        }
        const VL_Point* continuation = l->upper();
        set_upper(l, upper);
        m_changed.push_back(l);
        upper = continuation;
        pending = c;
        c = x;
    }
}

void Contour_Sweep::run_rising_left(const Sweep_Event& event) {
    constexpr bool tolerant = true;
    Active_Edge* e = m_edges.ending_at(event.run_end);
    const VL_Point* c = event.run_end;
    while (e) {
        if (!e->left) {
            e = pop_left_chain(e, c, Fan::yes);
            push_point(e, c);
            push_point(e, event.vertex);
            set_upper(e, event.vertex_neighbour);
            // The edge turned onto the run may cross its neighbour as any other changed edge.
            check_crossings(e);
            return;
        }
        e = pop_chain(e, c);
        push_point(e, c);
        Active_Edge* o = e->left;
        if (o && o->is_open() &&
            !is_left_of_edge(o, event.vertex, event.vertex_neighbour, tolerant)) {
            if (e->is_right_boundary()) {
                emit(e->first_point(), c, event.vertex);
                e = pop_right_chain(e, event.vertex, Fan::yes);
            }
            push_point(e, event.vertex);
            set_upper(e, event.vertex_neighbour);
            check_crossings(e);
            return;
        }
        if (o && o->is_open()) {
            const VL_Point* x = point_on_run(o, event, event.vertex, c);
            if (e->is_right_boundary()) {
                emit(e->first_point(), c, x);
                if (m_pieces) {
                    close_region_at(o, e, x);
                } else {
                    pop_right_chain(e, x, Fan::yes);
                    pop_left_chain(o, x, Fan::yes);
                    m_edges.set_first(e, x);
                    m_edges.set_first(o, x);
                }
            } else {
                push_point(e, c);
                push_point(e, x);
            }
            c = x;
            const VL_Point* continuation = o->upper();
            set_upper(o, event.vertex_neighbour);
            set_upper(e, continuation);
            if (e->right) check_crossing(e, e->right);
        }
        e = e->left;
    }
}

void Contour_Sweep::run_rising_right(const Sweep_Event& event) {
    constexpr bool tolerant = true;
    Active_Edge* e = m_edges.ending_at(event.vertex);
    const VL_Point* c = event.vertex;
    while (e) {
        if (!e->right) {
            e = pop_right_chain(e, c, Fan::yes);
            push_point(e, c);
            push_point(e, event.run_end);
            set_upper(e, event.end_neighbour);
            check_crossings(e);
            return;
        }
        e = pop_chain(e, c);
        push_point(e, c);
        Active_Edge* o = e->right;
        if (o && o->is_open() && is_left_of_edge(o, event.run_end, event.end_neighbour, tolerant)) {
            if (!e->is_right_boundary()) {
                emit(e->first_point(), c, event.run_end);
                e = pop_left_chain(e, event.run_end, Fan::yes);
            }
            push_point(e, event.run_end);
            set_upper(e, event.end_neighbour);
            check_crossings(e);
            return;
        }
        if (o && o->is_open()) {
            const VL_Point* x = point_on_run(o, event, c, event.run_end);
            if (!e->is_right_boundary()) {
                emit(e->first_point(), c, x);
                close_region_at(e, o, x);
            } else {
                push_point(e, c);
                push_point(e, x);
            }
            c = x;
            const VL_Point* continuation = o->upper();
            set_upper(o, event.end_neighbour);
            set_upper(e, continuation);
            if (e->left) check_crossing(e->left, e);
        }
        e = e->right;
    }
}

void Contour_Sweep::regular(const Sweep_Event& event) {
    Active_Edge* f = m_edges.ending_at(event.vertex);
    if (!f) return;
    f = pop_chain(f, event.vertex);
    // The edge goes on from the vertex whichever way the ordering below decides.
    push_point(f, event.vertex);
    const VL_Point* next = event.end_neighbour;
    // Every edge that the ordering hands another upper end may now cross its neighbours.
    m_changed.clear();
    // Edges of other contours that start here are kept in order.
    for (Active_Edge* t = f->left;
         t && t->is_open() && t->chain() && *t->chain()->point == *f->upper(); t = f->left) {
        const VL_Point* h = f->upper();
        const VL_Point* g = t->chain()->point;
        const VL_Point* o = t->upper();
        if (turn_sign(h, next, g, o) <= 0) break;
        set_upper(t, h);
        set_upper(f, o);
        m_changed.push_back(f);
        f = t;
    }
    for (Active_Edge* u = f->right;
         u && u->is_open() && u->chain() && *u->chain()->point == *f->upper(); u = f->right) {
        const VL_Point* l = f->upper();
        const VL_Point* h = u->chain()->point;
        const VL_Point* w = u->upper();
        if (turn_sign(l, next, h, w) >= 0) break;
        set_upper(u, l);
        set_upper(f, w);
        m_changed.push_back(f);
        f = u;
    }
    push_point(f, event.run_end);
    set_upper(f, next);
    check_crossings(f);
    for (Active_Edge* edge : m_changed) check_crossings(edge);
}

int Contour_Sweep::turn_sign(const VL_Point* one_from, const VL_Point* one_to,
                             const VL_Point* other_from, const VL_Point* other_to) const {
    // Exactly: edges from one place units away to places near zero a hair apart lie in the
    // order of those places, which products rounded to doubles take for one direction.
    return exact_sign_of(along_sweep(one_to, one_from), across_sweep(other_to, other_from),
                         across_sweep(one_to, one_from), along_sweep(other_to, other_from));
}

bool Contour_Sweep::crossing(const Sweep_Event& event) {
    const VL_Point* x = event.vertex;
    Active_Edge* f = m_edges.ending_at(x);
    if (!f) return true;
    const std::vector<Active_Edge*> through = edges_through(f, x);
    const auto ends_here = [&](const Active_Edge* edge) { return edge->upper() == x; };
    if (through.size() != 2 || !std::ranges::all_of(through, ends_here)) {
        return crossing_of_many(x, through);
    }
    f = through.front();
    Active_Edge* g = through.back();
    const std::vector<Line_To> lines_on = lines_on_from(x, through);
    if (f->is_right_boundary()) {
        // Two regions touch at the crossing.
        f = pop_right_chain(f, x, Fan::yes);
        push_point(f, x);
        g = pop_left_chain(g, x, Fan::yes);
        push_point(g, x);
    } else {
        // A region pinches.
        close_region_at(f, g, x);
    }
    // Each edge goes on along the line that the other came in on.
    set_upper_from(f, event.vertex_neighbour, lines_on);
    set_upper_from(g, event.end_neighbour, lines_on);
    if (f->left) check_crossing(f->left, f);
    if (g->right) check_crossing(g, g->right);
    return true;
}

std::vector<Active_Edge*> Contour_Sweep::edges_through(Active_Edge* first, const VL_Point* x) {
    // Edges that came after the crossing was found may pass through it on either side.
    const auto meets = [&](const Active_Edge* edge) {
        return edge->upper() == x || passes_through(edge, x) || ends_at_corner(edge, x);
    };
    // An edge that leaves from the crossing may lie between edges that meet there; it is taken in
    // with them, so that they all leave in order.
    const auto lies_at = [&](const Active_Edge* edge) {
        return meets(edge) || leaves_from(edge, x);
    };
    // An edge that begins at a corner on the crossing's level beyond it, seen from where the edge
    // lies in the list, lies across the crossing's edges at that level: they close in on the
    // crossing from the far side of the corner. It is taken in with them.
    const auto begins_across = [&](const Active_Edge* edge, bool lies_left) {
        const VL_Point* corner = corner_beside(edge, x);
        return corner && (m(corner) > m(x)) == lies_left;
    };
    Active_Edge* leftmost = first;
    for (Active_Edge* edge = first->left; edge; edge = edge->left) {
        if (!edge->is_open()) continue;
        const bool is_across = begins_across(edge, true);
        if (!lies_at(edge) && !is_across) break;
        if (meets(edge) || is_across) leftmost = edge;
    }
    // An edge that lies between two that end at the crossing passes through it too, wherever
    // rounding put the crossing beside its line: the two close in on it there.
    const Active_Edge* last_end = m_edges.last_ending_at(x);
    bool is_between = true;
    std::vector<Active_Edge*> through;
    std::size_t meeting = 0;
    for (Active_Edge* edge = leftmost; edge; edge = edge->right) {
        if (!edge->is_open()) continue;
        const bool is_across = begins_across(edge, false);
        if (!is_between && !lies_at(edge) && !is_across) break;
        through.push_back(edge);
        if (is_between || meets(edge) || is_across) meeting = through.size();
        if (edge == last_end) is_between = false;
    }
    through.resize(meeting);
    return through;
}

bool Contour_Sweep::leaves_from(const Active_Edge* edge, const VL_Point* x) const {
    return edge->first_point() && *edge->first_point() == *x;
}

bool Contour_Sweep::ends_at_corner(const Active_Edge* edge, const VL_Point* x) const {
    return edge->upper() != x && *edge->upper() == *x;
}

bool Contour_Sweep::is_corner(const VL_Point* point) const {
    const auto found = m_lines.find(point);
    if (found == m_lines.end()) return false;
    return std::ranges::any_of(
        found->second, [&](const Line& line) { return line.from == point || line.to == point; });
}

const VL_Point* Contour_Sweep::way_on_from(const VL_Point* x, const VL_Point* continuation) const {
    if (*continuation != *x) return continuation;
    const auto run = m_run_ends.find(continuation);
    return run != m_run_ends.end() ? run->second : continuation;
}

bool Contour_Sweep::passes_through(const Active_Edge* edge, const VL_Point* x) const {
    const auto found = m_lines.find(x);
    if (found == m_lines.end() || found->second.size() < 2) return false;
    const Line own = line_of(edge);
    const bool spans = s(own.from) < s(x) && s(x) < s(own.to);
    // An edge from a place that a crossing below rounded onto this level, up to a corner on the
    // level, lies along the level through the crossing as it stands.
    if (!spans && is_corner(edge->upper()) && runs_along_level_through(edge, x)) return true;
    if (!spans) return passes_along_level(edge, own, x, found->second);
    // An edge on the line of an edge that meets the crossing meets it too, wherever rounding put
    // the crossing off that line.
    const auto is_on = [&](const Line& line) {
        return side_of(line, own.from) == 0 && side_of(line, own.to) == 0;
    };
    if (std::ranges::any_of(found->second, is_on)) return true;
    if (has_crossed_apart(edge, own, x, found->second)) return false;
    // Where the first two lines through the crossing meet, scaled by their determinant so that
    // the test is exact for points on a grid.
    const Line& one = found->second[0];
    const Line& other = found->second[1];
    const double one_m = m(one.to) - m(one.from);
    const double one_s = s(one.to) - s(one.from);
    const auto [determinant, along] = meeting_of(one, other);
    if (determinant == 0) return false;
    // A crossing taken at a level other than the one where the lines meet, rounded, lies apart
    // from that meeting: no other line passes through it by passing through the meeting. A
    // crossing taken where one of its edges begins, a float step above the meeting, may lie far
    // from it along the level, where nearly level lines meet; a line passes through it only
    // where it passes the crossing itself within the rounding of its place, at the level of
    // that edge's end as it stands.
    const double meeting_level = s(one.from) + one_s * along / determinant;
    if (!meet_at_level_of(meeting_level, x)) return false;
    const bool meets_at_its_level = float(meeting_level) == float(s(x));
    const double own_m = m(own.to) - m(own.from);
    const double own_s = s(own.to) - s(own.from);
    // Measured from the edge's own end nearer the crossing: from a far end, an edge up to a corner
    // at zero lies on the line through a place near zero to the rounding of that end's size.
    const VL_Point* own_end = nearer_end(own, s(x));
    const double scaled_s = determinant * (s(one.from) - s(own_end)) + one_s * along;
    const double scaled_m = determinant * (m(one.from) - m(own_end)) + one_m * along;
    // The crossing lies where the lines meet across the sweep too, but for the rounding of its
    // level along them: nearly level lines that meet at its level, rounded, may meet far along
    // the level from where the crossing was taken, on edges as they stand.
    const double meeting_m = m(one.from) + one_m * along / determinant;
    const bool meets_there = lies_across_at(one, other, x, meeting_m, meeting_level);
    // Rounded, the products lose a place near zero measured from ends units away: where they
    // take the line for passing through the meeting, the exact test confirms it.
    const bool passes_meeting =
        own_m * scaled_s - own_s * scaled_m == 0 && meet_at_one_place(own, one, other);
    if (meets_at_its_level && passes_meeting && meets_there) return true;
    const Level_Rounding level = meets_at_its_level ? Level_Rounding::rounded : Level_Rounding::own;
    return lies_within_rounding_of(own, x, one, other, level);
}

bool Contour_Sweep::has_crossed_apart(const Active_Edge* edge, const Line& own, const VL_Point* x,
                                      const std::vector<Line>& lines) const {
    // A crossing that the edge begins at, rounded onto this level, where one of these lines met
    // it: lines cross once, so the edge lies past that line already, however near its nearly
    // level line passes the crossing within a float step of the level. It meets the crossing
    // still where its edge crosses another of these lines within a float step of that level:
    // the three lines then meet in a place smaller than the rounding of the level, and the
    // crossings there are one. So does it where the two crossings round onto places within a
    // float step or two of each other.
    const VL_Point* first = edge->first_point();
    if (!first || s(first) != s(x) || *first == *x) return false;
    const double size = std::max(std::abs(m(first)), std::abs(m(x)));
    if (std::abs(m(first) - m(x)) <= ways_apart_within_rounding * float_step_at(size)) return false;
    const auto met = m_lines.find(first);
    if (met == m_lines.end()) return false;
    // Where the lines truly meet nearer the crossing than that lower end, the edge was taken
    // through that place by rounding, on its way to the line, and crosses it further along.
    const auto met_at_first = [&](const Line& line) {
        if (is_same_line(line, own)) return false;
        const auto is_line = [&](const Line& at) { return is_same_line(at, line); };
        if (std::ranges::none_of(met->second, is_line)) return false;
        const Place meeting = meeting_place(own, line, s(x));
        if (std::isnan(meeting.minor)) return false;
        return std::abs(meeting.minor - m(first)) < std::abs(meeting.minor - m(x));
    };
    if (std::ranges::none_of(lines, met_at_first)) return false;
    const auto meets_near_level = [&](const Line& line) {
        if (is_same_line(line, own) || met_at_first(line) || !edges_cross(own, line)) return false;
        const Place meeting = meeting_place(own, line, s(x));
        return !std::isnan(meeting.level) && meet_at_level_of(meeting.level, x);
    };
    return std::ranges::none_of(lines, meets_near_level);
}

bool Contour_Sweep::is_same_line(const Line& one, const Line& other) {
    return one.from == other.from && one.to == other.to;
}

bool Contour_Sweep::edges_cross(const Line& one, const Line& other) const {
    // Exactly, each edge's ends on either side of the other's line: edges that only touch, or
    // whose lines meet beyond an end, do not.
    const auto side = [&](const Line& of, const VL_Point* point) {
        return turn_sign(of.from, of.to, of.from, point);
    };
    const bool other_across = side(one, other.from) * side(one, other.to) < 0;
    const bool one_across = side(other, one.from) * side(other, one.to) < 0;
    return other_across && one_across;
}

bool Contour_Sweep::lies_across_at(const Line& one, const Line& other, const VL_Point* x,
                                   double meeting_m, double meeting_level) const {
    const auto slope = [&](const Line& line) {
        return std::abs((m(line.to) - m(line.from)) / (s(line.to) - s(line.from)));
    };
    const double level_rounding = std::abs(meeting_level - s(x));
    const double along_level = std::max(slope(one), slope(other)) * level_rounding;
    const double rounding = along_level + float_step_at(m(x)) + precision_at(x, {&one, &other});
    return !(std::abs(meeting_m - m(x)) > rounding);
}

bool Contour_Sweep::passes_along_level(const Active_Edge* edge, const Line& own, const VL_Point* x,
                                       const std::vector<Line>& lines) const {
    // An edge that leaves a place at the crossing's level, short of the crossing along it, lies
    // along that level: the places where its nearly level line crosses others just above round
    // onto it. It passes through the crossing where it meets one of the crossing's lines at a
    // place that rounds onto the crossing's level, within a float step across the sweep. Past
    // that level its line lies behind the crossing, where the edge would turn back.
    const VL_Point* first = edge->first_point();
    if (!first || s(first) != s(x) || !(s(x) < s(own.to))) return false;
    const bool heads_for_crossing = (m(x) - m(first)) * (m(edge->upper()) - m(first)) > 0;
    if (!heads_for_crossing) return false;
    const auto meets_at_crossing = [&](const Line& line) {
        const Place meeting = meeting_place(own, line, s(x));
        if (std::isnan(meeting.level)) return false;
        const double rounding = float_step_at(m(x)) + precision_at(x, {&own, &line});
        return float(meeting.level) == s(x) && std::abs(meeting.minor - m(x)) <= rounding;
    };
    return std::ranges::any_of(lines, meets_at_crossing);
}

Contour_Sweep::Line_Meeting Contour_Sweep::meeting_of(const Line& one, const Line& other) const {
    const double one_m = m(one.to) - m(one.from);
    const double one_s = s(one.to) - s(one.from);
    const double other_m = m(other.to) - m(other.from);
    const double other_s = s(other.to) - s(other.from);
    Line_Meeting meeting;
    meeting.determinant = one_m * other_s - one_s * other_m;
    meeting.along =
        (m(other.from) - m(one.from)) * other_s - (s(other.from) - s(one.from)) * other_m;
    return meeting;
}

double Contour_Sweep::farthest_level(const Line& line) const {
    return std::max(std::abs(s(line.from)), std::abs(s(line.to)));
}

double Contour_Sweep::size_of(const VL_Point* point) const {
    return std::max(std::abs(m(point)), std::abs(s(point)));
}

double Contour_Sweep::precision_at(const VL_Point* x,
                                   std::initializer_list<const Line*> lines) const {
    // A point on a line at a level is worked out from the line's end nearer that level, so it
    // holds to the precision of that end's size and its own: a crossing near zero of a line from
    // a corner there out to one far away holds far more closely than the far corner's size.
    double size = size_of(x);
    for (const Line* line : lines) size = std::max(size, size_of(nearer_end(*line, s(x))));
    return size * working_precision;
}

double Contour_Sweep::precision_across_at(const VL_Point* x,
                                          std::initializer_list<const Line*> lines) const {
    // A point on a line at a float level is its nearer end's place across the sweep plus the
    // share of the line's run up to that level: its rounding is that of those two places, and the
    // level, exact, adds none.
    double size = std::abs(m(x));
    for (const Line* line : lines) size = std::max(size, std::abs(m(nearer_end(*line, s(x)))));
    return size * working_precision;
}

bool Contour_Sweep::lies_at_point_of(const Line& line, const VL_Point* x) const {
    const VL_Point point = point_on(line, s(x));
    return m(&point) == m(x);
}

bool Contour_Sweep::lies_within_rounding_of(const Line& own, const VL_Point* x, const Line& one,
                                            const Line& other, Level_Rounding level) const {
    // A crossing lies across the sweep where its lines meet and at their meeting level, each
    // rounded to the nearest float: a line that passes through the place where they meet lies,
    // at the crossing's level, within half a float step and its slope times half a float step
    // of the level from it; a line a whole float step across lies beside the crossing. Where
    // the crossing and the line's point at its level are worked out across the sweep from the
    // lines' ends nearer that level, so near zero they hold only to the precision of those ends'
    // places across the sweep and their own, whatever the level: a crossing a hair from zero
    // half a unit along the sweep holds to a hair's precision, and a line that passes millions
    // of float steps of that size beside it lies beside it. Nor does it hold more loosely
    // than a point worked out again from exact sums where it would hold less closely (see
    // `point_on` and `meeting_place`): the crossing and the line's point each within a
    // sixteenth of a float step of their own size. That size is at most the crossing's larger
    // coordinate, as for the ends: a few float steps across the sweep at the smallest floats.
    // The crossing was put on one of its lines at its level: where it lies at only one line's
    // point there, it holds as that point does, however far across the other line's ends lie.
    const bool on_one = lies_at_point_of(one, x);
    const bool on_other = lies_at_point_of(other, x);
    const double across = on_one == on_other
                              ? precision_across_at(x, {&own, &one, &other})
                              : precision_across_at(x, {&own, on_one ? &one : &other});
    const double worked_out = std::min(across, held_at_worst * float_step_at(size_of(x)));
    const double slope = std::abs((m(own.to) - m(own.from)) / (s(own.to) - s(own.from)));
    // The level is worked out along the line whose levels lie nearer zero, and holds to the
    // precision of those: where a nearly level line near zero meets a steep one, units across,
    // the precision of the places across the sweep would take in a nearly level line that
    // passes the crossing far off at its level. A crossing taken at the level of an edge's end
    // lies at that level as it stands.
    const double worked_out_level =
        std::min(working_precision * std::min(farthest_level(one), farthest_level(other)),
                 held_at_worst * float_step_at(size_of(x)));
    const double level_step =
        level == Level_Rounding::rounded ? float_step_at(s(x)) + worked_out_level : 0;
    const double rounding = float_step_at(m(x)) / 2 + worked_out + slope * level_step / 2;
    const VL_Point own_point = point_on(own, s(x));
    return std::abs(m(&own_point) - m(x)) <= rounding;
}

bool Contour_Sweep::meet_at_one_place(const Line& one, const Line& two, const Line& three) const {
    return exact_lines_meet_at_one_place(projected(one.from), projected(one.to),
                                         projected(two.from), projected(two.to),
                                         projected(three.from), projected(three.to));
}

bool Contour_Sweep::meet_at_level_of(double meeting_level, const VL_Point* x) const {
    const float level = s(x);
    const float rounded = float(meeting_level);
    return rounded == level || std::nextafter(rounded, level) == level;
}

bool Contour_Sweep::crossing_of_many(const VL_Point* x, std::vector<Active_Edge*> through) {
    // Every region between two of the edges ends at the crossing, and the regions on the outside
    // go on past it; the edges leave in the order of the lines they go on along. Edges that end
    // at a corner there go on along the corner's later edges, or end.
    const std::vector<Way_On> continuations = continuations_of(x, through);
    // Where rounding has left no edge to go on past the crossing, or more ways on than edges,
    // the edges that end cannot be told from those that go on, and the sweep stops.
    if (continuations.empty() || continuations.size() > through.size()) return false;
    if (through.front()->is_right_boundary()) {
        // A pending merge on the left may hand the boundary over to another edge.
        through.front() = pop_right_chain(through.front(), x, Fan::yes);
        push_point(through.front(), x);
    }
    for (std::size_t i = 0; i + 1 < through.size(); ++i) {
        if (!through[i]->is_right_boundary()) close_region_at(through[i], through[i + 1], x);
    }
    Active_Edge* last = through.back();
    if (!last->is_right_boundary()) {
        last = pop_left_chain(last, x, Fan::yes);
        push_point(last, x);
    }
    // The first and the last edge keep the chains of the regions outside; edges that end for
    // good go from the middle. Of an odd number of edges from a left boundary, only the region on
    // the right goes on, and the first edge ends with the regions between.
    const std::size_t ending = through.size() - continuations.size();
    const bool keeps_first = through.front()->is_right_boundary() || continuations.size() % 2 == 0;
    const std::size_t first_ending = keeps_first ? 1 : 0;
    const auto ending_begin = through.begin() + std::ptrdiff_t(first_ending);
    const auto ending_end = ending_begin + std::ptrdiff_t(ending);
    for (auto edge = ending_begin; edge != ending_end; ++edge) m_edges.remove(*edge);
    through.erase(ending_begin, ending_end);
    for (std::size_t i = 0; i < through.size(); ++i) {
        // An edge that passes through the crossing goes on along its own line.
        const Way_On& way = continuations[i];
        if (through[i]->upper() == way.point) continue;
        if (way.line) {
            set_upper_along(through[i], way.point, *way.line);
        } else {
            set_upper(through[i], way.point);
        }
    }
    begin_at_corners_beside(x, through, continuations);
    // The edges that go on meet new neighbours where those that ended have left.
    Active_Edge* first = through.front();
    Active_Edge* last_going_on = through.back();
    if (first->left) check_crossing(first->left, first);
    if (last_going_on->right) check_crossing(last_going_on, last_going_on->right);
    return true;
}

void Contour_Sweep::begin_at_corners_beside(const VL_Point* x,
                                            const std::vector<Active_Edge*>& going_on,
                                            const std::vector<Way_On>& continuations) {
    // An edge that goes on from a corner beside the crossing begins there. Where it bounds its
    // region along the level, the stretch from the crossing to the corner is part of its boundary;
    // otherwise the region, between it and the other edge that leaves the crossing beside it,
    // begins at the corner. Its line may cross its new neighbours' further on.
    for (std::size_t i = 0; i < going_on.size(); ++i) {
        const VL_Point* corner = continuations[i].begins_beside;
        if (!corner) continue;
        Active_Edge* edge = going_on[i];
        if (bounds_along_level(edge, corner, x)) {
            push_point(edge, corner);
            check_crossings(edge);
            continue;
        }
        m_edges.set_first(edge, corner);
        check_crossings(edge);
        const bool is_right = edge->is_right_boundary();
        const std::size_t other = is_right ? i - 1 : i + 1;
        if ((is_right && i == 0) || other >= going_on.size()) continue;
        m_edges.set_first(going_on[other], corner);
        check_crossings(going_on[other]);
    }
}

std::vector<Contour_Sweep::Line_To> Contour_Sweep::lines_on_from(
    const VL_Point* x, const std::vector<Active_Edge*>& through) const {
    // An edge that passes through goes on along its own line; one that ends there along the line
    // noted with its far end; one that ends at a corner there along the corner's later edges.
    std::vector<Line_To> lines;
    for (const Active_Edge* edge : through) {
        if (edge->upper() != x && !ends_at_corner(edge, x)) {
            lines.push_back({edge->upper(), line_of(edge)});
        }
        if (ends_at_corner(edge, x)) {
            for (const Line& line : m_lines.at(edge->upper())) {
                if (line.from == edge->upper()) lines.push_back({line.to, line});
            }
        }
    }
    const auto noted = m_continuations.find(x);
    if (noted != m_continuations.end()) {
        for (const Continuation& continuation : noted->second) {
            lines.push_back({continuation.upper, continuation.line});
        }
    }
    return lines;
}

const Contour_Sweep::Line* Contour_Sweep::only_line_to(const std::vector<Line_To>& lines,
                                                       const VL_Point* upper) {
    const Line* found = nullptr;
    for (const Line_To& line_to : lines) {
        if (line_to.upper != upper) continue;
        const Line& line = line_to.line;
        if (found && (found->from != line.from || found->to != line.to)) return nullptr;
        found = &line;
    }
    return found;
}

std::vector<Contour_Sweep::Way_On> Contour_Sweep::continuations_of(
    const VL_Point* x, const std::vector<Active_Edge*>& through) const {
    const auto noted = m_continuations.find(x);
    std::vector<Continuation> unclaimed;
    if (noted != m_continuations.end()) unclaimed = noted->second;
    std::vector<Way_On> continuations = own_continuations(x, through, unclaimed);
    // Edges that end at a corner there go on from the corner; so does an edge whose far end is a
    // corner that rounding put where the crossing lies.
    std::vector<const VL_Point*> corners;
    std::vector<const VL_Point*> corner_of(through.size(), nullptr);
    std::vector<bool> is_at_corner(through.size(), false);
    const auto take_corner = [&](std::size_t i) {
        const VL_Point* corner = nullptr;
        if (ends_at_corner(through[i], x)) corner = through[i]->upper();
        const VL_Point* onward = continuations[i].point;
        if (onward && *onward == *x && is_corner(onward)) corner = onward;
        if (!corner) return;
        is_at_corner[i] = true;
        corner_of[i] = corner;
        continuations[i] = {};
        if (std::ranges::find(corners, corner) == corners.end()) corners.push_back(corner);
    };
    for (std::size_t i = 0; i < through.size(); ++i) take_corner(i);
    // The far ends that no edge holds any more go to the edges without one, in their order,
    // where they match in number; otherwise each such edge goes on along its line. A far end
    // handed over so may be a corner there too, where its contour goes on.
    std::size_t unknown = 0;
    for (std::size_t i = 0; i < through.size(); ++i) {
        if (!continuations[i].point && !is_at_corner[i]) ++unknown;
    }
    auto rest = unclaimed.begin();
    for (std::size_t i = 0; i < through.size(); ++i) {
        if (continuations[i].point || is_at_corner[i]) continue;
        if (unknown == unclaimed.size()) {
            continuations[i] = {rest->upper, rest->line};
            ++rest;
        } else {
            const Line line = line_of(through[i]);
            continuations[i] = {line.to, line};
        }
        take_corner(i);
    }
    const std::vector<Waiting_Top> waiting_tops = tops_waiting_at(through, corner_of);
    std::erase_if(continuations, [](const Way_On& way) { return !way.point; });
    add_corner_continuations(corners, continuations);
    for (const Waiting_Top& waiting : waiting_tops) continuations.push_back({waiting.top, {}});
    // An edge that waits at a top lies where the top's other edge arrives, as if that edge went
    // on past the level: across the sweep and along it.
    const auto waiting_at = [&](const VL_Point* point) {
        return std::ranges::find(waiting_tops, point, &Waiting_Top::top);
    };
    const auto way_past = [&](const VL_Point* point) {
        const auto waiting = waiting_at(point);
        if (waiting != waiting_tops.end()) {
            const VL_Point* other = waiting->other_from;
            return std::pair{m(other) - m(x), s(x) - s(other)};
        }
        const VL_Point* way = way_on_from(x, point);
        return std::pair{m(way) - m(x), s(way) - s(x)};
    };
    // A crossing or a cut that rounding put at the crossing's level lies off the lines that the
    // edges go on along to it: those that leave the level tell where the edges go, where all the
    // lines to it agree.
    const std::vector<Line_To> lines_on = lines_on_from(x, through);
    const auto headings_of = [&](const VL_Point* way) {
        std::vector<const VL_Point*> headings;
        if (s(way) == s(x) && !is_corner(way)) {
            for (const Line_To& line_to : lines_on) {
                if (line_to.upper != way) continue;
                const Line& line = line_to.line;
                const bool rises = s(line.to) > s(x) && !is_nearly_level(line, s(x));
                headings.push_back(rises ? line.to : way);
            }
        }
        // Edges that go on to one place along lines to one far end lie along one line, as near
        // copies of a contour do, and the way along the level tells their order.
        const auto has_copies = [&] {
            for (auto heading = headings.begin(); heading != headings.end(); ++heading) {
                if (std::find(headings.begin(), heading, *heading) != heading) return true;
            }
            return false;
        };
        if (headings.empty() || has_copies()) headings.assign(1, way);
        return headings;
    };
    // The turn from one way to the other on which every heading of each agrees, else none.
    const auto agreed_turn = [&](const VL_Point* way_a, const VL_Point* way_b) {
        int agreed = 0;
        for (const VL_Point* heading_a : headings_of(way_a)) {
            for (const VL_Point* heading_b : headings_of(way_b)) {
                const int turn = turn_sign(x, heading_b, x, heading_a);
                if (turn == 0 || (agreed != 0 && turn != agreed)) return 0;
                agreed = turn;
            }
        }
        return agreed;
    };
    // From the left at a level just past the crossing; edges that go on along one line keep
    // their order. An edge that ends on a run there goes on along the run.
    const auto is_left_of = [&](const Way_On& a_way, const Way_On& b_way) {
        const VL_Point* a = a_way.point;
        const VL_Point* b = b_way.point;
        if (waiting_at(a) != waiting_tops.end() || waiting_at(b) != waiting_tops.end()) {
            const auto [across_a, along_a] = way_past(a);
            const auto [across_b, along_b] = way_past(b);
            return across_a * along_b < across_b * along_a;
        }
        const std::optional<bool> by_own_lines = begins_beside_left_of(a_way, b_way, x);
        if (by_own_lines) return *by_own_lines;
        const std::optional<bool> by_lines = goes_on_left_of(a_way, b_way, x);
        if (by_lines) return *by_lines;
        const VL_Point* way_a = way_on_from(x, a);
        const VL_Point* way_b = way_on_from(x, b);
        // Exactly, as at a corner: edges from here to places a hair apart near zero, units away,
        // go on in the order of those places, though rounded products take them for one way.
        const int agreed = way_a == way_b ? 0 : agreed_turn(way_a, way_b);
        const int turn = agreed != 0 ? agreed : turn_sign(x, way_b, x, way_a);
        if (turn != 0) return turn < 0;
        // Of edges that go one way along the level, the one that goes on along a run lies nearest
        // the edges that rise: the run's event walks along it across the others, which end on
        // the level, while their events need the two edges that end at one place side by side.
        const bool a_runs = way_a != a;
        const bool b_runs = way_b != b;
        const bool along_level = s(way_a) == s(x) && s(way_b) == s(x);
        const bool one_way = (m(way_a) - m(x)) * (m(way_b) - m(x)) > 0;
        const bool opposite_ways = (m(way_a) - m(x)) * (m(way_b) - m(x)) < 0;
        // Along the level itself, the way to the left comes first.
        if (along_level && opposite_ways) return m(way_a) < m(x);
        if (!along_level || !one_way) return false;
        // Otherwise edges that go one way along the level lie in the order of where they lead,
        // as the two edges of a top there reach its left and its right end.
        if (a_runs == b_runs) return m(way_a) < m(way_b);
        return m(way_a) > m(x) ? a_runs : b_runs;
    };
    std::ranges::stable_sort(continuations, is_left_of);
    return continuations;
}

std::optional<bool> Contour_Sweep::lies_left_past_level(const Line& one, const Line& other,
                                                        double level) const {
    // At the next float level: lines that meet between the two levels have crossed there, as
    // the crossing rounded onto this level takes them, and lines that meet further on have not.
    return lies_left_at(one, other, std::nextafter(float(level), INFINITY));
}

std::optional<bool> Contour_Sweep::lies_left_at(const Line& one, const Line& other,
                                                double level) const {
    // Worked out again from exact sums.
    const auto spans = [&](const Line& line) {
        return s(line.from) <= level && level <= s(line.to);
    };
    if (!spans(one) || !spans(other)) return std::nullopt;
    const double one_m = exact_minor_at(projected(one.from), projected(one.to), level);
    const double other_m = exact_minor_at(projected(other.from), projected(other.to), level);
    if (std::isnan(one_m) || std::isnan(other_m)) return std::nullopt;
    // Lines that pass it within the rounding of places there pass it together, as the places on
    // them would: their directions tell the order.
    const double size = std::max(std::abs(one_m), std::abs(other_m));
    if (!(std::abs(one_m - other_m) > ways_apart_within_rounding * float_step_at(size))) {
        return std::nullopt;
    }
    return one_m < other_m;
}

std::optional<bool> Contour_Sweep::goes_on_left_of(const Way_On& one_way, const Way_On& other_way,
                                                   const VL_Point* x) const {
    // An edge to a place at the crossing's level runs along the level, wherever its line goes.
    if (!one_way.line || !other_way.line) return std::nullopt;
    const bool rises_past = s(one_way.point) > s(x) && s(other_way.point) > s(x);
    if (!rises_past) return std::nullopt;
    const Line& one = *one_way.line;
    const Line& other = *other_way.line;
    // Parallel lines lie in one order all along, told exactly by the side of the one that the
    // other lies on, as the test for their crossing tells it.
    const int turn = turn_sign(one.from, one.to, other.from, other.to);
    if (turn == 0) {
        const int side = turn_sign(one.from, one.to, one.from, other.from);
        if (side == 0) return std::nullopt;
        return side > 0;
    }
    // Lines that pass within a float step of each other there meet near the crossing, and the
    // places worked out on them round onto the crossing's float across the sweep or the next:
    // the way to such a place tells nothing of where its line goes. The lines leave in the order
    // in which they pass the next float level, and where they pass it together, in the order of
    // their directions, as edges from one place do, the one that turns left lying left: the
    // directions alone tell the order only past where the lines meet, and nearly level lines that
    // turn alike may meet far off. Elsewhere the ways tell the order as well.
    const auto lies_across_within_rounding = [&](const VL_Point* point) {
        // A corner is where its edges end, wherever their lines lie.
        if (is_corner(point)) return false;
        const double size = std::max(std::abs(m(point)), std::abs(m(x)));
        return std::abs(m(point) - m(x)) <= ways_apart_within_rounding * float_step_at(size);
    };
    if (!lies_across_within_rounding(one_way.point) &&
        !lies_across_within_rounding(other_way.point)) {
        return lies_apart_along(one_way, other_way, x);
    }
    // Where places on the lines hold only to the precision of ends far larger than a float step
    // there, as near zero, the crossing itself lies off the lines by more: the ways to the
    // places are where the edges go.
    if (precision_at(x, {&one, &other}) > float_step_at(m(x))) return std::nullopt;
    const std::optional<bool> by_place = lies_left_past_level(one, other, s(x));
    if (by_place) return *by_place;
    return turn > 0;
}

std::optional<bool> Contour_Sweep::lies_apart_along(const Way_On& one_way, const Way_On& other_way,
                                                    const VL_Point* x) const {
    // Lines that lie in one order, clearly apart, both just past the crossing and at the lower
    // of the places the edges go on to, do not meet between: the edges lie in that order all
    // along, as the crossing test judges them by those lines. The ways from the crossing tell
    // otherwise only where rounding put the crossing off a nearly level line that its edge
    // follows, a float step across it but far off along the level: the places ahead, and the
    // crossing, may then lie nearly on one line, and the turn between the ways is that of the
    // rounding, not that of the edges. Only edges that go on to the far ends of their lines,
    // corners of the contours, lie on those lines all along: a crossing or a cut ahead, rounded, is
    // where its edge goes, off the line.
    const auto goes_to_end_of_line = [&](const Way_On& way) {
        return is_corner(way.point) && way.point == way.line->to;
    };
    if (!goes_to_end_of_line(one_way) || !goes_to_end_of_line(other_way)) return std::nullopt;
    const Line& one = *one_way.line;
    const Line& other = *other_way.line;
    if (precision_at(x, {&one, &other}) > float_step_at(m(x))) return std::nullopt;
    const std::optional<bool> past_crossing = lies_left_past_level(one, other, s(x));
    if (!past_crossing) return std::nullopt;
    // Lines that lead to one place meet there and nowhere before it.
    if (*one_way.point == *other_way.point) return past_crossing;
    const double nearer_end = std::min(s(one_way.point), s(other_way.point));
    const std::optional<bool> at_nearer_end = lies_left_at(one, other, nearer_end);
    if (!at_nearer_end || *at_nearer_end != *past_crossing) return std::nullopt;
    return past_crossing;
}

std::optional<bool> Contour_Sweep::begins_beside_left_of(const Way_On& one_way,
                                                         const Way_On& other_way,
                                                         const VL_Point* x) const {
    // An edge that begins at a corner on the crossing's level, apart from it, lies between the
    // crossing's edges there only because they close in on the crossing: it is taken in with
    // them, but goes on from its own corner, where its line leaves the level. The way from the
    // crossing to its far end tells nothing of where it lies just past the level.
    if (!one_way.begins_beside && !other_way.begins_beside) return std::nullopt;
    if (!one_way.line || !other_way.line) return std::nullopt;
    const bool rises_past = s(one_way.point) > s(x) && s(other_way.point) > s(x);
    if (!rises_past) return std::nullopt;
    return lies_left_past_level(*one_way.line, *other_way.line, s(x));
}

bool Contour_Sweep::bounds_along_level(const Active_Edge* edge, const VL_Point* corner,
                                       const VL_Point* x) const {
    // A right boundary whose corner lies right of the crossing, or a left one whose corner lies
    // left of it, bounds its region along the level between the two: the region above that
    // stretch lies between the edge and its neighbour from the crossing.
    const bool lies_right = m(corner) > m(x);
    return edge->is_right_boundary() == lies_right;
}

const VL_Point* Contour_Sweep::corner_beside(const Active_Edge* edge, const VL_Point* x) const {
    const VL_Point* lower = edge->first_point();
    if (!lower || s(lower) != s(x) || !is_corner(lower)) return nullptr;
    const double size = std::max(std::abs(m(lower)), std::abs(m(x)));
    if (!(std::abs(m(lower) - m(x)) > corner_apart_in_steps * float_step_at(size))) return nullptr;
    if (!(s(edge->upper()) > s(x)) || passes_through(edge, x)) return nullptr;
    // A nearly level line leaves the level far along it, wherever its corner lies.
    return is_nearly_level(line_of(edge), s(x)) ? nullptr : lower;
}

std::vector<Contour_Sweep::Waiting_Top> Contour_Sweep::tops_waiting_at(
    const std::vector<Active_Edge*>& through, const std::vector<const VL_Point*>& corner_of) const {
    // A top where one of its two edges meets the crossing and the other does not: the one here
    // goes on to the top, whose event closes the region between the two. The two edges of a
    // spike, out to its top and straight back, lie on one line.
    constexpr std::size_t edges_of_a_top = 2;
    std::vector<Waiting_Top> waiting;
    for (std::size_t i = 0; i < through.size(); ++i) {
        const VL_Point* corner = corner_of[i];
        if (!corner || m_run_ends.contains(corner)) continue;
        const std::vector<Line>& lines = m_lines.at(corner);
        const bool is_spike = lines.size() == 1;
        const auto arrives = [&](const Line& line) { return line.to == corner; };
        if (lines.size() != edges_of_a_top && !is_spike) continue;
        if (!std::ranges::all_of(lines, arrives)) continue;
        if (std::ranges::count(corner_of, corner) != 1) continue;
        const Line own = line_of(through[i]);
        const auto is_other = [&](const Line& line) { return is_spike || line.from != own.from; };
        const auto other = std::ranges::find_if(lines, is_other);
        if (other != lines.end()) waiting.push_back({corner, other->from});
    }
    return waiting;
}

void Contour_Sweep::add_corner_continuations(const std::vector<const VL_Point*>& corners,
                                             std::vector<Way_On>& continuations) const {
    for (const VL_Point* corner : corners) {
        // The edge that ends on a run keeps its end there, for the run's event.
        if (m_run_ends.contains(corner)) continuations.push_back({corner, {}});
        for (const Line& line : m_lines.at(corner)) {
            if (line.from == corner) continuations.push_back({line.to, line});
        }
    }
}

std::vector<Contour_Sweep::Way_On> Contour_Sweep::own_continuations(
    const VL_Point* x, const std::vector<Active_Edge*>& through,
    std::vector<Continuation>& unclaimed) const {
    // An edge that passes through the crossing goes on to its own far end; one that ends there
    // takes the far end it had, where it still is the edge that had it.
    std::vector<Way_On> continuations(through.size());
    for (std::size_t i = 0; i < through.size(); ++i) {
        if (ends_at_corner(through[i], x)) continue;
        if (through[i]->upper() != x) {
            continuations[i] = {through[i]->upper(), line_of(through[i]),
                                corner_beside(through[i], x)};
            continue;
        }
        // Edges hand their far ends over at crossings, so the segment an edge follows tells
        // its far end more surely than the edge that was noted with it.
        const Line line = line_of(through[i]);
        const auto on_line = [&](const Continuation& noted) {
            return is_same_line(noted.line, line);
        };
        auto own = std::ranges::find_if(unclaimed, on_line);
        if (own == unclaimed.end())
            own = std::ranges::find(unclaimed, through[i], &Continuation::edge);
        if (own == unclaimed.end()) continue;
        continuations[i] = {own->upper, own->line};
        unclaimed.erase(own);
    }
    return continuations;
}
