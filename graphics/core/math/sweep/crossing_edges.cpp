/*
 * Sweeps a level from low to high over edges sorted by their ends, so that an edge is taken in and
 * let go at most once, however many levels are asked for. Reaching_Edges keeps a plain list of the
 * edges at the level. Crossing_Edges keeps the windings of its edges in a Winding_Sums, in key
 * order, and their extents along the line in an Interval_Tree. Callers advance to a level, never
 * lower than the last, and then ask: surely_beyond finds a sum by binary search, and
 * unsure_between the edges which that sum leaves open.
 */
#include "graphics/core/math/sweep/crossing_edges.h"

#include <algorithm>
#include <utility>

namespace {

std::size_t lowest_bit(std::size_t i) {
    // Keeps the lowest set bit: 12 (1100) gives 4 (100). Zero gives zero, which would stall a loop
    // that steps by it, so the loops in Winding_Sums start above zero or stop there.
    return i & (~i + 1);
}

// The children of node n are 2n and 2n + 1; counted from 0, the left child of the root would be
// the root itself.
constexpr std::size_t root = 1;

}  // namespace

Reaching_Edges::Reaching_Edges(std::vector<double> low, std::vector<double> high)
    : m_low(std::move(low)), m_high(std::move(high)), m_slot(m_low.size()) {
    for (std::size_t k = 0; k < m_low.size(); ++k) {
        m_by_low.push_back(k);
        m_by_high.push_back(k);
    }
    std::ranges::sort(m_by_low, {}, [&](std::size_t k) { return m_low[k]; });
    std::ranges::sort(m_by_high, {}, [&](std::size_t k) { return m_high[k]; });
}

void Reaching_Edges::advance_to(double level) {
    // Both ends count as reaching the level: an edge comes in once low <= level and goes only when
    // high < level.
    for (; m_next_low < m_by_low.size() && m_low[m_by_low[m_next_low]] <= level; ++m_next_low) {
        m_slot[m_by_low[m_next_low]] = m_edges.size();
        m_edges.push_back(m_by_low[m_next_low]);
    }
    // An edge that ends below the level began below it too, and was taken in above.
    for (; m_next_high < m_by_high.size() && m_high[m_by_high[m_next_high]] < level;
         ++m_next_high) {
        // The last edge fills the gap, so that a removal takes constant time, but the list keeps
        // no order. Where the edge to go is itself the last, the two writes change nothing.
        const std::size_t gone = m_by_high[m_next_high];
        const std::size_t last = m_edges.back();
        m_edges[m_slot[gone]] = last;
        m_slot[last] = m_slot[gone];
        m_edges.pop_back();
    }
}

// Moves cursors of its own, so it neither needs nor disturbs advance_to. For edges from 0 to 2, 1
// to 5 and 4 to 6, level 3 finds two begun and one ended, so one reaches it.
std::size_t Reaching_Edges::count_at(double level) {
    for (; m_counted_low < m_by_low.size() && m_low[m_by_low[m_counted_low]] <= level;
         ++m_counted_low) {
    }
    for (; m_counted_high < m_by_high.size() && m_high[m_by_high[m_counted_high]] < level;
         ++m_counted_high) {
    }
    return m_counted_low - m_counted_high;
}

Winding_Sums::Winding_Sums(std::size_t places) : m_tree(places + 1, 0) {}

void Winding_Sums::add(std::size_t place, int winding) {
    m_total += winding;
    // Climbs through the entries that cover the place, counted from 1: with 8 places, place 4 goes
    // into entries 5, 6 and 8.
    for (std::size_t i = place + 1; i < m_tree.size(); i += lowest_bit(i)) m_tree[i] += winding;
}

int Winding_Sums::before(std::size_t place) const {
    int sum = 0;
    // The place itself is left out: before(6) adds entry 6, for places 4 and 5, and entry 4, for
    // places 0 to 3.
    for (std::size_t i = place; i > 0; i -= lowest_bit(i)) sum += m_tree[i];
    return sum;
}

// Four nodes for each slot are enough for a tree that halves its range at every step. There must
// be at least one slot, since add and holding work with m_slots - 1.
Interval_Tree::Interval_Tree(std::size_t slots) : m_slots(slots), m_first(4 * slots, none) {}

void Interval_Tree::add(std::size_t item, std::size_t low, std::size_t high) {
    add_to(root, 0, m_slots - 1, low, high, item);
}

void Interval_Tree::holding(std::size_t slot, const std::vector<bool>& is_held,
                            std::vector<std::size_t>& items) {
    // Walks from the root down to the slot's own leaf. The nodes that list one interval have
    // ranges that do not overlap, so at most one of them is on this path and no item is added
    // twice.
    std::size_t node = root;
    std::size_t first = 0;
    std::size_t last = m_slots - 1;
    while (true) {
        // Points at whichever link leads to the entry, the node's first or the previous entry's
        // next, so that one write drops it. The entry stays in m_entries, as the links are indices
        // into it.
        std::size_t* link = &m_first[node];
        while (*link != none) {
            Entry& entry = m_entries[*link];
            if (is_held[entry.item]) {
                items.push_back(entry.item);
                link = &entry.next;
            } else {
                *link = entry.next;
            }
        }
        if (first == last) return;
        const std::size_t middle = first + (last - first) / 2;
        if (slot <= middle) {
            node = 2 * node;
            last = middle;
        } else {
            node = 2 * node + 1;
            first = middle + 1;
        }
    }
}

void Interval_Tree::add_to(std::size_t node, std::size_t first, std::size_t last, std::size_t from,
                           std::size_t to, std::size_t item) {
    if (to < first || last < from) return;
    // Stops at the largest ranges the interval fills: with 8 slots, the interval 2 to 5 is listed
    // at the nodes for 2 to 3 and 4 to 5, not at four leaves.
    if (from <= first && last <= to) {
        m_entries.push_back({item, m_first[node]});
        m_first[node] = m_entries.size() - 1;
        return;
    }
    const std::size_t middle = first + (last - first) / 2;
    add_to(2 * node, first, middle, from, to, item);
    add_to(2 * node + 1, middle + 1, last, from, to, item);
}

template <class Value>
std::vector<std::size_t> Crossing_Edges::sorted_by(Value value) const {
    std::vector<std::pair<double, std::size_t>> values;
    for (std::size_t k = 0; k < m_extents.size(); ++k) values.emplace_back(value(k), k);
    std::ranges::sort(values);
    std::vector<std::size_t> edges;
    for (const auto& [v, edge] : values) edges.push_back(edge);
    return edges;
}

// The sizes are read from the member m_extents, which is declared first and so already filled. n
// edges have at most 2n different ends, which take odd slots up to 4n - 1; the values past the
// last take slot 4n, hence 4n + 1 slots.
Crossing_Edges::Crossing_Edges(std::vector<Edge_Extent> extents, bool counts_upward)
    : m_extents(std::move(extents)),
      m_counts_upward(counts_upward),
      m_is_held(m_extents.size(), false),
      m_place(m_extents.size()),
      m_sums(m_extents.size()),
      m_low_slot(m_extents.size()),
      m_high_slot(m_extents.size()),
      m_unsure(4 * m_extents.size() + 1) {
    number_ends_along();
    m_by_low = sorted_by([&](std::size_t k) { return m_extents[k].low_side; });
    m_by_high = sorted_by([&](std::size_t k) { return m_extents[k].high_side; });
    // Counted upward along the line, an edge lies surely beyond a start where its low end does;
    // counted downward, where its high end does.
    m_by_key = sorted_by([&](std::size_t k) { return key_of(k); });
    for (std::size_t i = 0; i < m_by_key.size(); ++i) {
        m_place[m_by_key[i]] = i;
        m_keys.push_back(key_of(m_by_key[i]));
    }
}

void Crossing_Edges::advance_to(double level) {
    for (; m_next_low < m_by_low.size() && m_extents[m_by_low[m_next_low]].low_side < level;
         ++m_next_low) {
        const std::size_t edge = m_by_low[m_next_low];
        // An edge that lies wholly between two levels is passed by for good, and one that lies
        // along the line is never held. An edge from 0 to 2 is held at level 1, but not at 0 or 2.
        if (m_extents[edge].high_side > level) take_in(edge);
    }
    for (; m_next_high < m_by_high.size() && m_extents[m_by_high[m_next_high]].high_side <= level;
         ++m_next_high) {
        const std::size_t edge = m_by_high[m_next_high];
        if (m_is_held[edge]) let_go(edge);
    }
}

int Crossing_Edges::surely_beyond(double low, double high) const {
    if (m_counts_upward) {
        // With keys 1, 4, 7, windings +1, -1, +1 and a start from 3 to 5, only key 7 is past 5:
        // the total 1 less the 0 before it gives 1.
        const auto first_beyond = std::ranges::upper_bound(m_keys, high);
        return m_sums.total() - m_sums.before(std::size_t(first_beyond - m_keys.begin()));
    }
    const auto first_not_beyond = std::ranges::lower_bound(m_keys, low);
    return m_sums.before(std::size_t(first_not_beyond - m_keys.begin()));
}

void Crossing_Edges::unsure_between(double low, double high, std::vector<std::size_t>& edges) {
    // Those whose extent holds the end of the range that the keys do not tell, and those whose
    // key lies within the range, past that end.
    const bool upward = m_counts_upward;
    // The two groups share no edge: counted upward, an edge that holds low has its key at or below
    // low, and the loop takes only keys above it. Downward, the same goes for high.
    m_unsure.holding(slot_of(upward ? low : high), m_is_held, edges);
    const auto first =
        upward ? std::ranges::upper_bound(m_keys, low) : std::ranges::lower_bound(m_keys, low);
    const auto last =
        upward ? std::ranges::upper_bound(m_keys, high) : std::ranges::lower_bound(m_keys, high);
    for (auto key = first; key != last; ++key) {
        const std::size_t edge = m_by_key[std::size_t(key - m_keys.begin())];
        if (m_is_held[edge]) edges.push_back(edge);
    }
}

void Crossing_Edges::ending_at(double level, std::vector<std::size_t>& edges) const {
    // Reads the sorted orders alone, so it does not depend on how far advance_to has gone.
    const auto add_ending = [&](const std::vector<std::size_t>& order, double Edge_Extent::*end) {
        const auto ending = std::ranges::equal_range(
            order, level, {}, [&](std::size_t k) { return m_extents[k].*end; });
        for (const std::size_t edge : ending) {
            if (m_extents[edge].low_side != m_extents[edge].high_side) edges.push_back(edge);
        }
    };
    add_ending(m_by_low, &Edge_Extent::low_side);
    add_ending(m_by_high, &Edge_Extent::high_side);
}

void Crossing_Edges::number_ends_along() {
    // Slot 2k + 1 is the k-th end along the lines, slot 2k the values between it and the one
    // before.
    std::vector<std::pair<double, std::size_t>> ends;
    for (std::size_t k = 0; k < m_extents.size(); ++k) {
        ends.emplace_back(m_extents[k].low_along, 2 * k);
        ends.emplace_back(m_extents[k].high_along, 2 * k + 1);
    }
    std::ranges::sort(ends);
    for (const auto& [along, end] : ends) {
        if (m_ends_along.empty() || m_ends_along.back() != along) m_ends_along.push_back(along);
        const std::size_t slot = 2 * (m_ends_along.size() - 1) + 1;
        (end % 2 == 0 ? m_low_slot : m_high_slot)[end / 2] = slot;
    }
}

// For extents 1 to 3 and 3 to 5, the ends 1, 3, 5 have slots 1, 3, 5. The value 3 falls into slot
// 3, which both hold, 2 into slot 2, which only the first holds, and 6 into slot 6, held by
// neither.
std::size_t Crossing_Edges::slot_of(double along) const {
    const auto at = std::ranges::lower_bound(m_ends_along, along);
    const std::size_t k = std::size_t(at - m_ends_along.begin());
    return at != m_ends_along.end() && *at == along ? 2 * k + 1 : 2 * k;
}

double Crossing_Edges::key_of(std::size_t edge) const {
    return m_counts_upward ? m_extents[edge].low_along : m_extents[edge].high_along;
}

void Crossing_Edges::take_in(std::size_t edge) {
    m_is_held[edge] = true;
    m_sums.add(m_place[edge], m_extents[edge].winding);
    m_unsure.add(edge, m_low_slot[edge], m_high_slot[edge]);
}

// The interval stays in the tree; the cleared flag makes holding skip it and unlink it when met.
void Crossing_Edges::let_go(std::size_t edge) {
    m_is_held[edge] = false;
    m_sums.add(m_place[edge], -m_extents[edge].winding);
}
