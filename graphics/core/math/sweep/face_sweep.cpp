#include "graphics/core/math/sweep/face_sweep.h"

#include <algorithm>
#include <list>
#include <unordered_map>
#include <vector>

#include "graphics/core/math/sweep/reach_tree.h"
#include "graphics/core/math/sweep/sweep_context.h"

namespace {

constexpr std::size_t least_corners = 3;
constexpr double least_slant = 1e-3;

enum Axis : int { X_Axis = 0, Y_Axis = 1, Z_Axis = 2 };

/// A point projected onto the plane of the sweep: it runs along v and across u.
struct Face_Vertex {
    double u, v;
    int index;
};

using Chain = std::vector<const Face_Vertex*>;  ///< most recent vertex last

enum Face_Event_Kind : int {
    Face_Top = 0,     ///< both neighbours come earlier
    Face_Bottom = 3,  ///< both neighbours come later
};

struct Face_Event {
    const Face_Vertex* first;
    const Face_Vertex* last;
    const Face_Vertex* prev;  ///< the loop's vertex before `first`
    const Face_Vertex* next;  ///< the loop's vertex after `last`
    Chain run;                ///< from `first` to `last`; `last` is the most recent
    int kind;
    bool is_kept;  ///< whether the run keeps the loop's order, `first` being its left end
};

/// What lies between a left boundary and a right one, with the pending vertices of each and the
/// far ends of the boundary edges; a far end is null once a join has closed that boundary.
struct Face_Region {
    Chain left;
    Chain right;
    const Face_Vertex* left_end;
    const Face_Vertex* right_end;
    /// Its place in the list's tree of reaches, while it is in the list.
    Reach_Node node{};
    bool is_touched = false;  ///< whether its reach may have changed in this event
};

using Regions = std::list<Face_Region>;
using Region = Regions::iterator;

bool same_place(const Face_Vertex* a, const Face_Vertex* b) {
    return a->u == b->u && a->v == b->v;
}

int dropped_axis(const VL_Point* points, const VL_Vector* normal, std::span<const int> first_loop) {
    if (normal && *normal != VL_Vector{}) return VD_Largest_Axis(normal->as<double>());
    std::vector<VL_Point> loop;
    for (const int index : first_loop) loop.push_back(points[index]);
    const auto [x_low, x_high] = std::ranges::minmax(loop, {}, &VL_Point::x);
    const auto [y_low, y_high] = std::ranges::minmax(loop, {}, &VL_Point::y);
    const auto [z_low, z_high] = std::ranges::minmax(loop, {}, &VL_Point::z);
    const float dx = x_high.x - x_low.x;
    const float dy = y_high.y - y_low.y;
    const float dz = z_high.z - z_low.z;
    int dropped = Z_Axis;
    if (dy > dx) {
        dropped = dx <= dz ? X_Axis : Z_Axis;
    } else {
        dropped = dy <= dz ? Y_Axis : Z_Axis;
    }
    // A face seen edge-on along the dropped axis would project to a line.
    const VL_Vector_D plane = VD_Newell_Normal(loop);
    const double along = dropped == X_Axis ? plane.x : dropped == Y_Axis ? plane.y : plane.z;
    if (std::abs(along) < least_slant * plane.length()) dropped = VD_Largest_Axis(plane);
    return dropped;
}

Face_Vertex project(const VL_Point& point, int dropped, int index) {
    if (dropped == X_Axis) return {point.y, point.z, index};
    if (dropped == Y_Axis) return {point.z, point.x, index};
    return {point.x, point.y, index};
}

class Face_Sweep {
public:
    Face_Sweep(const VL_Point* points, const VL_Vector* normal,
               std::span<const std::span<const int>> loops, VL_Face_Callback callback,
               void* user_data);

    void run();

private:
    void add_loop(std::span<const Face_Vertex> loop);
    static void classify(Face_Event& event);

    /// Which of two neighbours in a chain comes first after the apex of a fan triangle.
    enum class Fan_Order { recent_first, older_first };

    void emit(const Face_Vertex* n, const Face_Vertex* a, const Face_Vertex* b);
    Region right_pop(Region region, const Face_Vertex* n);
    Region left_pop(Region region, const Face_Vertex* n);
    void pop_right_chain(Face_Region& region, const Face_Vertex* n);
    void pop_left_chain(Face_Region& region, const Face_Vertex* n);
    void fan(Chain& list, const Face_Vertex* n, Fan_Order order = Fan_Order::recent_first);

    enum class Side { left, right };
    void set_end(Region region, Side side, const Face_Vertex* end);
    void track(Region region, Side side);
    void untrack(Region region, Side side);
    Region enter(Region before, Face_Region&& region);
    Region leave(Region region);
    void touch(Face_Region& region);
    void refresh_reaches();
    Region first_ending_at(const Face_Vertex* a, const Face_Vertex* b);
    bool is_before(Region a, Region b) const;

    void bottom(Face_Event& event);
    void split(Face_Event& event, Face_Region&& born, Region host);
    void top(Face_Event& event);
    void rising(Face_Event& event);

    VL_Face_Callback m_callback;
    void* m_user_data;
    std::vector<std::vector<Face_Vertex>> m_loops;
    std::vector<Face_Event> m_events;
    Regions m_regions;
    /// The regions in the list by the far end of each boundary edge they hold; a region whose
    /// two boundaries end at one vertex is there twice.
    std::unordered_multimap<const Face_Vertex*, Region> m_ending;
    /// The list's regions in its order, by the reach of their tests for a bottom.
    Reach_Tree m_reaches;
    std::unordered_map<const Reach_Node*, Region> m_region_of;
    std::vector<Face_Region*> m_touched;
    /// Whether the first event in sweep order kept its loop's order. Every triangle winds
    /// counter-clockwise in the projection when it did, else clockwise: as the loop that first
    /// meets the sweep, the face's outer loop, does.
    bool m_is_kept = true;
};

Face_Sweep::Face_Sweep(const VL_Point* points, const VL_Vector* normal,
                       std::span<const std::span<const int>> loops, VL_Face_Callback callback,
                       void* user_data)
    : m_callback(callback), m_user_data(user_data) {
    const int dropped = dropped_axis(points, normal, loops.front());
    for (const std::span<const int> loop : loops) {
        std::vector<Face_Vertex>& vertices = m_loops.emplace_back();
        for (const int index : loop) vertices.push_back(project(points[index], dropped, index));
    }
    for (const std::vector<Face_Vertex>& loop : m_loops) add_loop(loop);
    const auto earlier = [](const Face_Event& a, const Face_Event& b) {
        if (a.first->v != b.first->v) return a.first->v < b.first->v;
        return a.kind < b.kind;
    };
    std::ranges::stable_sort(m_events, earlier);
    if (!m_events.empty()) m_is_kept = m_events.front().is_kept;
}

/// The loop's corners, each once where the loop stays at one place.
Chain corners_of(std::span<const Face_Vertex> loop) {
    Chain corners;
    for (const Face_Vertex& vertex : loop) {
        if (corners.empty() || !same_place(corners.back(), &vertex)) corners.push_back(&vertex);
    }
    while (corners.size() > 1 && same_place(corners.back(), corners.front())) corners.pop_back();
    return corners;
}

/// Cuts a loop into runs of consecutive vertices at one v.
void Face_Sweep::add_loop(std::span<const Face_Vertex> loop) {
    // A corner given twice in a row is one corner: a run that starts and ends at one place would
    // leave its other copies in a chain.
    const Chain corners = corners_of(loop);
    if (corners.size() < least_corners) return;
    std::vector<Chain> runs;
    for (const Face_Vertex* vertex : corners) {
        if (runs.empty() || runs.back().back()->v != vertex->v) runs.emplace_back();
        runs.back().push_back(vertex);
    }
    if (runs.size() > 1 && runs.back().front()->v == runs.front().front()->v) {
        runs.front().insert(runs.front().begin(), runs.back().begin(), runs.back().end());
        runs.pop_back();
    }
    if (runs.size() < 2) return;  // a loop at one v encloses nothing
    const std::size_t count = runs.size();
    for (std::size_t i = 0; i < count; ++i) {
        Face_Event event;
        event.run = runs[i];
        event.first = event.run.front();
        event.last = event.run.back();
        event.prev = runs[(i + count - 1) % count].back();
        event.next = runs[(i + 1) % count].front();
        classify(event);
        m_events.push_back(std::move(event));
    }
}

void Face_Sweep::classify(Face_Event& event) {
    constexpr int rises_from_first = 2;
    constexpr int rises_from_last = 1;
    event.kind = 0;
    if (event.first->v < event.prev->v) event.kind |= rises_from_first;
    if (event.last->v < event.next->v) event.kind |= rises_from_last;

    const Face_Vertex* first = event.first;
    const Face_Vertex* last = event.last;
    bool is_swapped = false;
    if (first->u != last->u) {
        is_swapped = last->u < first->u;
    } else {
        const double left = (event.next->v - last->v) * (event.prev->u - first->u);
        const double right = (event.prev->v - first->v) * (event.next->u - last->u);
        if (event.kind == Face_Top) {
            is_swapped = left < right;
        } else if (event.kind == Face_Bottom) {
            is_swapped = left > right;
        } else {
            is_swapped = event.next->v < event.prev->v;
        }
    }
    event.is_kept = !is_swapped;
    if (is_swapped) {
        std::swap(event.first, event.last);
        std::swap(event.prev, event.next);
        std::ranges::reverse(event.run);
    }
}

void Face_Sweep::run() {
    for (Face_Event& event : m_events) {
        if (event.kind == Face_Bottom) {
            bottom(event);
        } else if (event.kind == Face_Top) {
            top(event);
        } else {
            rising(event);
        }
        refresh_reaches();
    }
}

// --- The region list ---

/// Sets a far end of a region in the list, keeping the lookup by far end up to date.
void Face_Sweep::set_end(Region region, Side side, const Face_Vertex* end) {
    touch(*region);
    untrack(region, side);
    (side == Side::left ? region->left_end : region->right_end) = end;
    track(region, side);
}

void Face_Sweep::track(Region region, Side side) {
    const Face_Vertex* end = side == Side::left ? region->left_end : region->right_end;
    if (end) m_ending.emplace(end, region);
}

void Face_Sweep::untrack(Region region, Side side) {
    const Face_Vertex* end = side == Side::left ? region->left_end : region->right_end;
    if (!end) return;
    auto [entry, last] = m_ending.equal_range(end);
    while (entry != last && entry->second != region) ++entry;
    if (entry != last) m_ending.erase(entry);
}

Region Face_Sweep::enter(Region before, Face_Region&& region) {
    const Region entered = m_regions.insert(before, std::move(region));
    track(entered, Side::left);
    track(entered, Side::right);
    Reach_Node* const next = before == m_regions.end() ? nullptr : &before->node;
    entered->node = Reach_Node{};
    entered->is_touched = false;
    m_reaches.insert_before(&entered->node, next);
    m_region_of.emplace(&entered->node, entered);
    touch(*entered);
    return entered;
}

Region Face_Sweep::leave(Region region) {
    untrack(region, Side::left);
    untrack(region, Side::right);
    m_reaches.remove(&region->node);
    m_region_of.erase(&region->node);
    if (region->is_touched) std::erase(m_touched, &*region);
    return m_regions.erase(region);
}

/// Notes that a region's chains or far ends change, so that its reach is worked out again once
/// the event is done.
void Face_Sweep::touch(Face_Region& region) {
    if (region.is_touched) return;
    region.is_touched = true;
    m_touched.push_back(&region);
}

/// A bottom is tested against the newest vertex of each chain of a region and the far end of its
/// edge, on the sides that have one.
void Face_Sweep::refresh_reaches() {
    for (Face_Region* region : m_touched) {
        region->is_touched = false;
        Reach reach = Reach::none();
        if (!region->left.empty() && !region->right.empty()) {
            if (const Face_Vertex* end = region->left_end) {
                const Face_Vertex* near = region->left.back();
                reach.hold(near->u, near->v, end->u, end->v);
            }
            if (const Face_Vertex* end = region->right_end) {
                const Face_Vertex* near = region->right.back();
                reach.hold(near->u, near->v, end->u, end->v);
            }
        }
        m_reaches.set_reach(&region->node, reach);
    }
    m_touched.clear();
}

/// The first region in the list with a boundary that ends at a or at b.
Region Face_Sweep::first_ending_at(const Face_Vertex* a, const Face_Vertex* b) {
    Region first = m_regions.end();
    const auto consider = [&](const Face_Vertex* end) {
        const auto [entry, last] = m_ending.equal_range(end);
        for (auto candidate = entry; candidate != last; ++candidate) {
            const Region region = candidate->second;
            if (first == m_regions.end() || is_before(region, first)) first = region;
        }
    };
    consider(a);
    if (b != a) consider(b);
    return first;
}

/// Whether a comes before b in the list. It walks out from a both ways, so that neighbours, the
/// usual case, are told apart at once.
bool Face_Sweep::is_before(Region a, Region b) const {
    if (a == b) return false;
    Region ahead = a;
    Region behind = a;
    while (true) {
        if (ahead != m_regions.end()) {
            ++ahead;
            if (ahead == b) return true;
        }
        if (behind != m_regions.begin()) {
            --behind;
            if (behind == b) return false;
        }
    }
}

// --- Chains ---

/// (n, a, b) is the counter-clockwise order; it is turned when the face winds clockwise.
void Face_Sweep::emit(const Face_Vertex* n, const Face_Vertex* a, const Face_Vertex* b) {
    if (!m_is_kept) std::swap(a, b);
    m_callback(m_user_data, 0, n->index, a->index, b->index);
}

Region Face_Sweep::right_pop(Region region, const Face_Vertex* n) {
    // A region that a join closed on its left goes on in the one before it. While that one is
    // still the other side of the join, its right chain ends at the join and meets n as well.
    while (true) {
        pop_right_chain(*region, n);
        if (region->left_end) return region;
        const Region before = region == m_regions.begin() ? m_regions.end() : std::prev(region);
        leave(region);
        if (before == m_regions.end() || before->right_end) return before;
        region = before;
    }
}

void Face_Sweep::pop_right_chain(Face_Region& region, const Face_Vertex* n) {
    touch(region);
    Chain& right = region.right;
    while (right.size() >= 2) {
        const Face_Vertex* s = right.back();
        const Face_Vertex* r = right[right.size() - 2];
        if (r->v == s->v) {
            if (r->u > s->u) break;
            if (r->u == s->u) {
                right.pop_back();
                continue;
            }
        } else if ((s->v - r->v) * (n->u - s->u) >= (n->v - s->v) * (s->u - r->u)) {
            break;
        }
        emit(n, r, s);
        right.pop_back();
    }
    if (region.left.size() >= 2) {
        fan(region.left, n);
        if (right.empty()) {
            right.push_back(region.left.back());
        } else {
            right.back() = region.left.back();
        }
    }
}

Region Face_Sweep::left_pop(Region region, const Face_Vertex* n) {
    // The mirror: a region closed on its right goes on in the one after it.
    while (true) {
        pop_left_chain(*region, n);
        if (region->right_end) return region;
        const Region after = leave(region);
        if (after == m_regions.end() || after->left_end) return after;
        region = after;
    }
}

void Face_Sweep::pop_left_chain(Face_Region& region, const Face_Vertex* n) {
    touch(region);
    Chain& left = region.left;
    while (left.size() >= 2) {
        const Face_Vertex* s = left.back();
        const Face_Vertex* r = left[left.size() - 2];
        if (r->v == s->v) {
            if (r->u < s->u) break;
            if (r->u == s->u) {
                left.pop_back();
                continue;
            }
        } else if ((n->u - s->u) * (s->v - r->v) <= (n->v - s->v) * (s->u - r->u)) {
            break;
        }
        emit(n, s, r);
        left.pop_back();
    }
    if (region.right.size() >= 2) {
        fan(region.right, n, Fan_Order::older_first);
        if (left.empty()) {
            left.push_back(region.right.back());
        } else {
            left.back() = region.right.back();
        }
    }
}

/// Triangles from n over each pair of the list from its most recent vertex down; the list keeps
/// only its most recent.
void Face_Sweep::fan(Chain& list, const Face_Vertex* n, Fan_Order order) {
    if (list.size() < 2) return;
    for (std::size_t k = list.size() - 1; k > 0; --k) {
        const Face_Vertex* r = list[k];
        const Face_Vertex* s = list[k - 1];
        if (same_place(r, s)) continue;
        if (order == Fan_Order::recent_first) {
            emit(n, r, s);
        } else {
            emit(n, s, r);
        }
    }
    const Face_Vertex* top = list.back();
    list.assign(1, top);
}

// --- Events ---

bool lies_left_of(const Face_Vertex* p, const Face_Vertex* a, const Face_Vertex* far,
                  const Face_Vertex* last, const Face_Vertex* next) {
    if (p->v != a->v) return (p->u - a->u) * (far->v - a->v) < (p->v - a->v) * (far->u - a->u);
    if (p->u != a->u) return p->u < a->u;
    return (next->u - last->u) * (far->v - a->v) < (far->u - a->u) * (next->v - last->v);
}

void Face_Sweep::bottom(Face_Event& event) {
    Face_Region born{{event.first}, event.run, event.prev, event.next};
    // The regions are tried from the left; those the run lies right of for sure are skipped.
    const double minor = std::min(event.first->u, event.last->u);
    const double level = event.first->v;
    for (const Reach_Node* node = m_reaches.next_reaching(nullptr, minor, level); node;
         node = m_reaches.next_reaching(node, minor, level)) {
        const Region host = m_region_of.at(node);
        if (host->left.empty() || host->right.empty()) continue;
        if (host->left_end &&
            lies_left_of(event.last, host->left.back(), host->left_end, event.last, event.next)) {
            enter(host, std::move(born));
            return;
        }
        if (host->right_end && lies_left_of(event.first, host->right.back(), host->right_end,
                                            event.last, event.next)) {
            split(event, std::move(born), host);
            return;
        }
    }
    enter(m_regions.end(), std::move(born));
}

/// A bottom run inside a region parts it in two.
void Face_Sweep::split(Face_Event& event, Face_Region&& born, Region host) {
    const Face_Vertex* a = host->left.back();
    const Face_Vertex* b = host->right.back();
    const bool has_width = event.first->u != event.last->u;
    if (!host->left_end) {
        // A join is pending on the host's left: the run parts the merged area again.
        fan(born.right, a);
        const Region before = host == m_regions.begin() ? m_regions.end() : std::prev(host);
        Region on = left_pop(host, event.last);
        if (on != m_regions.end()) {
            on->left.push_back(event.last);
            set_end(on, Side::left, born.right_end);
        }
        if (before != m_regions.end()) {
            Region g = right_pop(before, event.first);
            if (g != m_regions.end()) {
                g->right.push_back(event.first);
                set_end(g, Side::right, born.left_end);
            }
        }
        return;
    }
    if (host->right.size() == 1 && host->left.size() == 1) {
        if (has_width) fan(born.right, a);
        born.left.assign(1, b);
        born.right.assign(1, b);
        host->right.back() = a;
    } else if (host->right.size() == 1) {
        host = left_pop(host, event.first);
        if (has_width) {
            fan(born.right, host->left.back());
            host = left_pop(host, event.last);
        }
        std::swap(born.right, host->right);
        std::swap(born.left, host->left);
        host->right.back() = a;
        host->left.back() = a;
    } else {
        host = right_pop(host, event.last);
        if (has_width) {
            fan(born.right, host->right.back());
            host = right_pop(host, event.first);
        }
        born.right.assign(1, b);
        born.left.assign(1, b);
    }
    born.left.push_back(event.last);
    host->right.push_back(event.first);
    const Face_Vertex* born_left_end = born.left_end;
    born.left_end = born.right_end;
    born.right_end = host->right_end;
    set_end(host, Side::right, born_left_end);
    enter(std::next(host), std::move(born));
}

void Face_Sweep::top(Face_Event& event) {
    Region region = first_ending_at(event.first, event.first);
    if (region == m_regions.end()) return;
    const bool has_width = event.first->u != event.last->u;
    if (region->left_end == event.first) {
        // A region ends.
        while (region != m_regions.end() && region->right_end != event.last) {
            const Face_Region* popped = &*region;
            region = left_pop(region, event.first);
            if (region != m_regions.end() && &*region == popped) break;
        }
        if (region == m_regions.end()) return;
        bool is_from_right = false;
        if (has_width) {
            is_from_right = region->right.size() != 1;
            fan(event.run, is_from_right ? region->right.back() : region->left.back());
        }
        const Face_Region* popped = &*region;
        region = right_pop(region, is_from_right ? event.first : event.last);
        if (region != m_regions.end() && &*region == popped) {
            const bool is_closed_by_pop = !region->right_end;
            region = left_pop(region, event.first);
            if (!is_closed_by_pop) leave(region);
        }
        return;
    }
    // Two regions join.
    region = right_pop(region, event.first);
    if (region == m_regions.end()) return;
    region->right.push_back(event.first);
    set_end(region, Side::right, nullptr);
    Region after = std::next(region);
    if (after == m_regions.end()) return;
    after = left_pop(after, event.last);
    if (after == m_regions.end()) return;
    after->left.insert(after->left.end(), event.run.rbegin(), event.run.rend());
    set_end(after, Side::left, nullptr);
}

void Face_Sweep::rising(Face_Event& event) {
    const bool has_width = event.first->u != event.last->u;
    Region region = first_ending_at(event.first, event.last);
    if (region == m_regions.end()) return;
    if (region->left_end == event.first) {
        region = left_pop(region, event.first);
        if (region == m_regions.end()) return;
        if (has_width) {
            fan(event.run, region->left.back());
            region = left_pop(region, event.last);
            if (region == m_regions.end()) return;
        }
        region->left.push_back(event.last);
        set_end(region, Side::left, event.next);
        return;
    }
    if (region->left_end == event.last) {
        region = left_pop(region, event.last);
        if (region == m_regions.end()) return;
        region->left.insert(region->left.end(), event.run.rbegin(), event.run.rend());
        set_end(region, Side::left, event.prev);
        return;
    }
    if (region->right_end == event.first) {
        region = right_pop(region, event.first);
        if (region == m_regions.end()) return;
        region->right.insert(region->right.end(), event.run.begin(), event.run.end());
        set_end(region, Side::right, event.next);
        return;
    }
    if (region->right_end == event.last) {
        region = right_pop(region, event.last);
        if (region == m_regions.end()) return;
        if (has_width) {
            fan(event.run, region->right.back());
            region = right_pop(region, event.first);
            if (region == m_regions.end()) return;
        }
        region->right.push_back(event.first);
        set_end(region, Side::right, event.prev);
        return;
    }
}

}  // namespace

void VD_Sweep_Face(const VL_Point* points, const VL_Vector* normal,
                   std::span<const std::span<const int>> loops, VL_Face_Callback callback,
                   void* user_data) {
    if (loops.empty()) return;
    Face_Sweep(points, normal, loops, callback, user_data).run();
}
