#pragma once

// The boundaries that cross the sweep line, from left to right, each with its chain of pending
// points.

#include <deque>
#include <unordered_map>
#include <vector>

#include "graphics/core/math/sweep/reach_tree.h"
#include "graphics/core/math/value_types.h"

struct Chain_Link {
    const VL_Point* point;
    Chain_Link* below;  ///< the next older link
};

enum Edge_Side : int {
    Left_Boundary = 0,   ///< the filled region lies to its right
    Right_Boundary = 1,  ///< the filled region lies to its left
};

/// Its chain and far end change only through Active_Edges, which keeps its lookups up to date.
class Active_Edge {
public:
    Active_Edge* right = nullptr;
    Active_Edge* left = nullptr;
    int side = Left_Boundary;

    /// Most recent point first: the edge's current lower end.
    const Chain_Link* chain() const { return m_chain; }
    /// Null for a closed edge that waits for a merge.
    const VL_Point* upper() const { return m_upper; }
    bool is_open() const { return m_upper != nullptr; }
    bool is_right_boundary() const { return side == Right_Boundary; }
    bool has_two_links() const { return m_chain && m_chain->below; }
    const VL_Point* first_point() const { return m_chain ? m_chain->point : nullptr; }

private:
    friend class Active_Edges;

    Chain_Link* m_chain = nullptr;
    const VL_Point* m_upper = nullptr;
    Reach_Node reach_node;    ///< its place in the list's tree of reaches
    bool is_listed = false;   ///< whether it is in the list
    bool is_touched = false;  ///< whether its reach may have changed since it was last set
};

/// Owns the edges and links of one sweep; they are freed together when it ends. Edges are found
/// by the point where they end through a map, and from the left past those a point certainly lies
/// right of through a tree of their reaches.
class Active_Edges {
public:
    Active_Edge* first() const { return m_first; }
    Active_Edge* last() const;
    bool empty() const { return m_first == nullptr; }

    Active_Edge* make_edge(int side, const VL_Point* upper);
    void insert_before(Active_Edge* edge, Active_Edge* before);
    void append(Active_Edge* edge);
    void remove(Active_Edge* edge);

    /// Changes the far end of an edge; null closes it.
    void set_upper(Active_Edge* edge, const VL_Point* upper);
    /// The first edge from the left whose far end is this point, or null.
    Active_Edge* ending_at(const VL_Point* point) const;
    /// The last such edge from the left, or null.
    Active_Edge* last_ending_at(const VL_Point* point) const;

    /// Nothing when the first link already holds the point.
    void push_point(Active_Edge* edge, const VL_Point* point);
    /// Makes the first link hold the point, or adds one to an empty chain.
    void set_first(Active_Edge* edge, const VL_Point* point);
    void drop_first(Active_Edge* edge) { set_chain(edge, edge->m_chain->below); }
    /// Hands the chain of `from` to `edge`; `from` is left with none.
    void take_chain(Active_Edge* edge, Active_Edge* from);
    void swap_chains(Active_Edge* a, Active_Edge* b);
    void clear_chain(Active_Edge* edge) { set_chain(edge, nullptr); }

    /// Notes that what an edge's tests read may have changed, for every edge that ends at a point.
    void touch_ending_at(const VL_Point* point);
    /// The listed edges whose reach may have changed since it was last set; it forgets them.
    std::vector<Active_Edge*> take_touched();
    void set_reach(Active_Edge* edge, const Reach& reach);
    /// The first listed edge right of `after` (from the first when it is null) that a point at
    /// (minor, level) may not lie right of, or null.
    Active_Edge* next_reaching(const Active_Edge* after, double minor, double level) const;

private:
    void set_chain(Active_Edge* edge, Chain_Link* chain);
    void forget_upper(Active_Edge* edge);
    void touch(Active_Edge* edge);
    void enter(Active_Edge* edge, Active_Edge* before);
    bool is_left_of(const Active_Edge* a, const Active_Edge* b) const;

    Active_Edge* m_first = nullptr;
    Active_Edge* m_last = nullptr;
    std::deque<Active_Edge> m_edges;
    std::deque<Chain_Link> m_links;
    std::unordered_multimap<const VL_Point*, Active_Edge*> m_by_upper;
    Reach_Tree m_reaches;
    std::unordered_map<const Reach_Node*, Active_Edge*> m_edge_of;
    std::vector<Active_Edge*> m_touched;
};
