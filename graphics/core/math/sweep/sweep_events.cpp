#include "graphics/core/math/sweep/sweep_events.h"

#include <algorithm>
#include <span>

#include "graphics/core/math/contour_set.h"
#include "graphics/core/math/sweep/exact_turn.h"
#include "graphics/core/math/sweep/sweep_context.h"

namespace {

constexpr std::size_t least_corners = 3;

bool is_finite(const VL_Point& point) {
    return std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z);
}

/// Cuts the contours into runs and gives each run its neighbours and kind.
class Event_Builder {
public:
    Event_Builder(int minor_axis, int sweep_axis) : m_minor(minor_axis), m_sweep(sweep_axis) {}

    void add_contour(std::span<const VL_Point> contour) {
        if (contour.size() < least_corners || !std::ranges::all_of(contour, is_finite)) return;
        const std::size_t first = events.size();
        cut_into_runs(contour);
        std::span<Sweep_Event> runs = std::span(events).subspan(first);
        if (runs.size() > 1 && s(runs.back().run_end) == s(runs.front().vertex)) {
            runs.front().vertex = runs.back().vertex;
            events.pop_back();
            runs = runs.first(runs.size() - 1);
        }
        // A contour of a single run encloses nothing.
        if (runs.size() < 2) {
            events.resize(first);
            return;
        }
        link_neighbours(runs);
        for (Sweep_Event& event : runs) classify(event);
    }

    std::vector<Sweep_Event> events;

private:
    float s(const VL_Point* point) const { return VD_Coordinate(*point, m_sweep); }
    float m(const VL_Point* point) const { return VD_Coordinate(*point, m_minor); }

    void start_run(const VL_Point* point) {
        events.push_back({point, nullptr, point, nullptr, Event_Top, {}});
    }

    /// Points that run out and come straight back to where they left fold away.
    void cut_into_runs(std::span<const VL_Point> contour) {
        const std::size_t count = contour.size();
        start_run(&contour[0]);
        std::size_t i = 1;
        while (i < count) {
            Sweep_Event& run = events.back();
            const VL_Point* point = &contour[i];
            if (s(point) == s(run.vertex)) {
                run.run_end = point;
                ++i;
                continue;
            }
            std::size_t after = i + 1;
            while (after < count && contour[after] == *point) ++after;
            if (after < count && contour[after] == *run.run_end) {
                run.run_end = &contour[after];
                i = after + 1;
                continue;
            }
            start_run(point);
            ++i;
        }
    }

    void link_neighbours(std::span<Sweep_Event> runs) const {
        for (Sweep_Event& event : runs) {
            if (m(event.vertex) == m(event.run_end)) event.vertex = event.run_end;
        }
        const std::size_t count = runs.size();
        for (std::size_t i = 0; i < count; ++i) {
            runs[i].vertex_neighbour = runs[(i + count - 1) % count].run_end;
            runs[i].end_neighbour = runs[(i + 1) % count].vertex;
        }
    }

    void classify(Sweep_Event& event) const {
        constexpr int rises_from_vertex = 1;
        constexpr int rises_from_run_end = 2;
        event.kind = 0;
        if (s(event.vertex) < s(event.vertex_neighbour)) event.kind |= rises_from_vertex;
        if (s(event.run_end) < s(event.end_neighbour)) event.kind |= rises_from_run_end;
        normalize(event);
    }

    /// Makes `vertex` the left end of the run.
    void normalize(Sweep_Event& event) const {
        if (m(event.vertex) != m(event.run_end)) {
            if (m(event.run_end) < m(event.vertex)) swap_ends(event);
            return;
        }
        if (event.kind == Event_Top || event.kind == Event_Bottom) {
            const VL_Point* v = event.vertex;
            const VL_Point* e = event.run_end;
            const VL_Point* before = event.vertex_neighbour;
            const VL_Point* after = event.end_neighbour;
            // Exactly: two edges from a corner units away to neighbours near zero a hair apart
            // lie in the order of the neighbours, which rounded products would take for equal.
            const int turn = exact_sign_of({s(after), s(e)}, {m(before), m(v)}, {s(before), s(v)},
                                           {m(after), m(e)});
            const bool is_reversed = event.kind == Event_Top ? turn < 0 : turn > 0;
            if (is_reversed) swap_ends(event);
            return;
        }
        event.kind = Event_Regular;
        event.vertex = event.run_end;
        if (s(event.vertex_neighbour) > s(event.end_neighbour)) {
            std::swap(event.vertex_neighbour, event.end_neighbour);
        }
    }

    static void swap_ends(Sweep_Event& event) {
        std::swap(event.vertex, event.run_end);
        std::swap(event.vertex_neighbour, event.end_neighbour);
        if (event.kind == Event_Run_Rising_Left) {
            event.kind = Event_Run_Rising_Right;
        } else if (event.kind == Event_Run_Rising_Right) {
            event.kind = Event_Run_Rising_Left;
        }
    }

    int m_minor;
    int m_sweep;
};

/// Ascending by the sweep coordinate of `vertex`, then by kind; equal events keep their order.
void sort_events(std::vector<Sweep_Event>& events, int sweep_axis) {
    const auto earlier = [&](const Sweep_Event& a, const Sweep_Event& b) {
        const float a_s = VD_Coordinate(*a.vertex, sweep_axis);
        const float b_s = VD_Coordinate(*b.vertex, sweep_axis);
        if (a_s != b_s) return a_s < b_s;
        return a.kind < b.kind;
    };
    std::ranges::stable_sort(events, earlier);
}

}  // namespace

std::vector<Sweep_Event> build_events(const VL_Contour_Set_Data& set, int minor_axis,
                                      int sweep_axis) {
    Event_Builder builder(minor_axis, sweep_axis);
    const VL_Point* first = set.points;
    for (int i = 0; i < set.contour_count; ++i) {
        const std::size_t count = std::size_t(std::max(set.counts[i], 0));
        builder.add_contour({first, count});
        first += count;
    }
    std::vector<Sweep_Event> events = std::move(builder.events);
    sort_events(events, sweep_axis);
    return events;
}
