#pragma once

// The edges that meet the lines of rays, for rays taken by their lines' levels from low to high:
// those that reach each line, to be read for each ray; or those that cross it, most of them
// counted together where they lie beyond a ray's start, or not, whatever the rounding of where
// they cross, leaving only those near the start to be taken one by one.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

/// The edges whose extent on an axis holds a level, for levels taken from low to high.
class Reaching_Edges {
public:
    /// Each edge's least and greatest coordinate on the axis, by its number.
    Reaching_Edges(std::vector<double> low, std::vector<double> high);

    void advance_to(double level);
    std::span<const std::size_t> edges() const { return m_edges; }
    /// How many edges reach a level, for levels taken from low to high apart from the sweep.
    std::size_t count_at(double level);

private:
    std::vector<double> m_low;
    std::vector<double> m_high;
    std::vector<std::size_t> m_by_low;
    std::vector<std::size_t> m_by_high;
    std::size_t m_next_low = 0;
    std::size_t m_next_high = 0;
    std::size_t m_counted_low = 0;
    std::size_t m_counted_high = 0;
    std::vector<std::size_t> m_edges;
    std::vector<std::size_t> m_slot;  ///< where each edge stands in the list, while it is there
};

/// Sums of windings kept at places in one order, for the sum over the places before any one.
class Winding_Sums {
public:
    explicit Winding_Sums(std::size_t places);

    void add(std::size_t place, int winding);
    int before(std::size_t place) const;
    int total() const { return m_total; }

private:
    std::vector<int> m_tree;  ///< each entry the sum over the places its lowest bit spans
    int m_total = 0;
};

/// Intervals between slots of a row fixed at the start, each taken in once, for those that hold
/// a slot. Intervals let go are dropped from the tree as they are met.
class Interval_Tree {
public:
    explicit Interval_Tree(std::size_t slots);

    /// Takes in an interval from one slot to another, both included.
    void add(std::size_t item, std::size_t low, std::size_t high);
    /// Adds the items still held whose intervals hold the slot, and drops the others met.
    void holding(std::size_t slot, const std::vector<bool>& is_held,
                 std::vector<std::size_t>& items);

private:
    static constexpr std::size_t none = SIZE_MAX;

    /// An item listed at a node of the tree, and the next one listed there.
    struct Entry {
        std::size_t item;
        std::size_t next;
    };

    void add_to(std::size_t node, std::size_t first, std::size_t last, std::size_t from,
                std::size_t to, std::size_t item);

    std::size_t m_slots;
    /// For each node, the first of the entries of the intervals that span its slots.
    std::vector<std::size_t> m_first;
    std::vector<Entry> m_entries;
};

/// Where an edge lies, across the lines of rays (its side) and along them.
struct Edge_Extent {
    double low_side, high_side;
    /// Along the lines, widened by the rounding of a crossing worked out from the edge's ends.
    double low_along, high_along;
    int winding;  ///< what it adds to the winding beyond where it crosses a line
};

/// The edges that cross the line at a level strictly between their ends, for levels taken from
/// low to high.
class Crossing_Edges {
public:
    /// The edges by their numbers; beyond a start lies upward along the lines, or downward.
    Crossing_Edges(std::vector<Edge_Extent> extents, bool counts_upward);

    void advance_to(double level);
    /// The winding of the edges that cross the level's line surely beyond a start that lies
    /// somewhere from low to high.
    int surely_beyond(double low, double high) const;
    /// Adds the edges that cross the level's line where rounding may put them on either side of
    /// such a start.
    void unsure_between(double low, double high, std::vector<std::size_t>& edges);
    /// Adds the edges that have one end, and only one, at the level.
    void ending_at(double level, std::vector<std::size_t>& edges) const;

private:
    /// Numbers the ends of the edges along the lines in their order, so that ends that lie
    /// alike share a number, and the values between two ends have one of their own.
    void number_ends_along();
    /// The number of a value among the edges' ends along the lines.
    std::size_t slot_of(double along) const;
    /// The edges' numbers in the order of a value of theirs.
    template <class Value>
    std::vector<std::size_t> sorted_by(Value value) const;
    double key_of(std::size_t edge) const;
    void take_in(std::size_t edge);
    void let_go(std::size_t edge);

    std::vector<Edge_Extent> m_extents;
    bool m_counts_upward;
    std::vector<bool> m_is_held;        ///< whether each edge crosses the current level's line
    std::vector<std::size_t> m_place;   ///< each edge's place among the keys
    std::vector<double> m_keys;         ///< the ends along the line that tell beyond, sorted
    std::vector<std::size_t> m_by_key;  ///< the edges in the order of their keys
    Winding_Sums m_sums;
    std::vector<double> m_ends_along;      ///< the edges' ends along the lines, sorted, each once
    std::vector<std::size_t> m_low_slot;   ///< each edge's low end's number along the lines
    std::vector<std::size_t> m_high_slot;  ///< and its high end's
    Interval_Tree m_unsure;
    std::vector<std::size_t> m_by_low;
    std::vector<std::size_t> m_by_high;
    std::size_t m_next_low = 0;
    std::size_t m_next_high = 0;
};
