#pragma once

// The open boundaries of a sweep in their order from left to right, as a balanced tree that skips
// those an event certainly lies right of. Each entry says how far its tests reach: the greatest
// minor coordinate of the points they read, the least sweep coordinate of the far ends and the
// greatest of the near ends. An event at minor coordinate u and level v lies right of an entry
// when u is beyond its reach, its far ends are at v or later and its near ends at v or earlier.

#include <random>

struct Reach {
    double minor;  ///< the greatest minor coordinate read
    double far;    ///< the least sweep coordinate of a far end
    double near;   ///< the greatest sweep coordinate of a near end

    /// The reach of an entry whose tests all fail: every event lies right of it.
    static Reach none();
    /// The reach of an entry that no event can be sure to lie right of.
    static Reach all();
    /// Widened to hold a test from `near` (at near_minor) up to `far` (at far_minor).
    void hold(double near_minor, double near_level, double far_minor, double far_level);
    void hold(const Reach& other);
    bool is_passed_by(double minor, double level) const;
};

struct Reach_Node {
    Reach_Node* parent = nullptr;
    Reach_Node* left = nullptr;
    Reach_Node* right = nullptr;
    unsigned priority = 0;
    Reach own = Reach::all();
    Reach subtree = Reach::all();  ///< of the node and all below it
};

class Reach_Tree {
public:
    /// Places a node that is in no tree just before `before`, or last when `before` is null.
    void insert_before(Reach_Node* node, Reach_Node* before);
    void remove(Reach_Node* node);
    void set_reach(Reach_Node* node, const Reach& reach);

    /// The first node in order after `after` (from the start when it is null) that an event at
    /// (minor, level) may not lie right of, or null.
    Reach_Node* next_reaching(const Reach_Node* after, double minor, double level) const;

private:
    Reach_Node* first_in(Reach_Node* node, double minor, double level) const;
    void rotate_up(Reach_Node* node);
    void refresh_upwards(Reach_Node* node);
    static void refresh(Reach_Node* node);
    Reach_Node*& link_to(Reach_Node* node);

    Reach_Node* m_root = nullptr;
    std::minstd_rand m_priorities;
};
