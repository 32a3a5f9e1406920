/*
 * Keeps the entries in a treap: in-order position is the left-to-right order, and random
 * priorities, highest at the root, keep it shallow. Every node also stores the combined reach of
 * its subtree, so a search can skip a whole subtree that an event passes. Any change of links or
 * of a node's own reach must therefore be carried up to the root. The tree only links nodes; it
 * neither creates nor frees them.
 */
#include "graphics/core/math/sweep/reach_tree.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();

}  // namespace

Reach Reach::none() {
    // These values change nothing when held into another reach, whereas those of all() override
    // whatever they are held with.
    return {-infinity, infinity, -infinity};
}

Reach Reach::all() {
    return {infinity, -infinity, infinity};
}

void Reach::hold(double near_minor, double near_level, double far_minor, double far_level) {
    // A coordinate that is not a number makes every comparison fail, so nothing is sure.
    const bool is_unordered = std::isnan(near_minor) || std::isnan(near_level) ||
                              std::isnan(far_minor) || std::isnan(far_level);
    if (is_unordered) {
        *this = all();
        return;
    }
    // A test from (2, 0) to (5, 4), written as minor and level, gives minor 5, far 4 and near 0.
    // An event at (6, 3) passes it, but one at (6, 5) does not, as the far end lies before it.
    hold(Reach{std::max(near_minor, far_minor), far_level, near_level});
}

void Reach::hold(const Reach& other) {
    minor = std::max(minor, other.minor);
    far = std::min(far, other.far);
    near = std::max(near, other.near);
}

bool Reach::is_passed_by(double event_minor, double level) const {
    // An event exactly at the greatest minor coordinate is not passed, so a tie still gets tested.
    return minor < event_minor && far >= level && near <= level;
}

void Reach_Tree::insert_before(Reach_Node* node, Reach_Node* before) {
    node->left = nullptr;
    node->right = nullptr;
    node->priority = unsigned(m_priorities());
    node->parent = nullptr;
    if (!m_root) {
        m_root = node;
    } else if (before && !before->left) {
        before->left = node;
        node->parent = before;
    } else {
        // With the left slot taken, the place just before is the right end of that left subtree.
        Reach_Node* last = before ? before->left : m_root;
        while (last->right) last = last->right;
        last->right = node;
        node->parent = last;
    }
    refresh(node);
    while (node->parent && node->parent->priority < node->priority) rotate_up(node);
    refresh_upwards(node);
}

void Reach_Tree::remove(Reach_Node* node) {
    // Rotating the higher child up keeps the priorities in order while the node sinks to a leaf.
    // It leaves with all its links null.
    while (node->left || node->right) {
        const bool is_left_higher =
            node->left && (!node->right || node->left->priority > node->right->priority);
        rotate_up(is_left_higher ? node->left : node->right);
    }
    link_to(node) = nullptr;
    refresh_upwards(node->parent);
    node->parent = nullptr;
}

void Reach_Tree::set_reach(Reach_Node* node, const Reach& reach) {
    node->own = reach;
    refresh_upwards(node);
}

Reach_Node* Reach_Tree::next_reaching(const Reach_Node* after, double minor, double level) const {
    if (!after) return first_in(m_root, minor, level);
    if (Reach_Node* below = first_in(after->right, minor, level)) return below;
    // Climbing from a left child reaches the next node in order, followed by its right subtree.
    // Climbing from a right child reaches a parent that comes earlier, which is skipped.
    for (const Reach_Node* node = after; node->parent; node = node->parent) {
        Reach_Node* parent = node->parent;
        if (node != parent->left) continue;
        if (!parent->own.is_passed_by(minor, level)) return parent;
        if (Reach_Node* below = first_in(parent->right, minor, level)) return below;
    }
    return nullptr;
}

Reach_Node* Reach_Tree::first_in(Reach_Node* node, double minor, double level) const {
    // A subtree that is not passed as a whole holds a node that is not passed.
    while (node && !node->subtree.is_passed_by(minor, level)) {
        if (node->left && !node->left->subtree.is_passed_by(minor, level)) {
            node = node->left;
        } else if (!node->own.is_passed_by(minor, level)) {
            return node;
        } else {
            node = node->right;
        }
    }
    return nullptr;
}

void Reach_Tree::rotate_up(Reach_Node* node) {
    Reach_Node* parent = node->parent;
    // The slot has to be found before the links change. It lies in the grandparent or is m_root,
    // so the reference stays good through the rotation.
    Reach_Node*& link = link_to(parent);
    if (node == parent->left) {
        parent->left = node->right;
        if (node->right) node->right->parent = parent;
        node->right = parent;
    } else {
        parent->right = node->left;
        if (node->left) node->left->parent = parent;
        node->left = parent;
    }
    node->parent = parent->parent;
    parent->parent = node;
    link = node;
    // The old parent is now the lower of the two, so its reach must be renewed first.
    refresh(parent);
    refresh(node);
}

void Reach_Tree::refresh_upwards(Reach_Node* node) {
    for (; node; node = node->parent) refresh(node);
}

void Reach_Tree::refresh(Reach_Node* node) {
    node->subtree = node->own;
    if (node->left) node->subtree.hold(node->left->subtree);
    if (node->right) node->subtree.hold(node->right->subtree);
}

Reach_Node*& Reach_Tree::link_to(Reach_Node* node) {
    Reach_Node* parent = node->parent;
    if (!parent) return m_root;
    return parent->left == node ? parent->left : parent->right;
}
