#include "graphics/core/math/sweep/active_edges.h"

Active_Edge* Active_Edges::last() const {
    return m_last;
}

Active_Edge* Active_Edges::make_edge(int side, const VL_Point* upper) {
    Active_Edge* edge = &m_edges.emplace_back();
    edge->side = side;
    set_upper(edge, upper);
    return edge;
}

void Active_Edges::insert_before(Active_Edge* edge, Active_Edge* before) {
    enter(edge, before);
    edge->right = before;
    edge->left = before->left;
    if (before->left) {
        before->left->right = edge;
    } else {
        m_first = edge;
    }
    before->left = edge;
}

void Active_Edges::append(Active_Edge* edge) {
    enter(edge, nullptr);
    Active_Edge* tail = last();
    edge->left = tail;
    edge->right = nullptr;
    if (tail) {
        tail->right = edge;
    } else {
        m_first = edge;
    }
    m_last = edge;
}

void Active_Edges::enter(Active_Edge* edge, Active_Edge* before) {
    edge->is_listed = true;
    m_reaches.insert_before(&edge->reach_node, before ? &before->reach_node : nullptr);
    m_edge_of.emplace(&edge->reach_node, edge);
    touch(edge);
}

void Active_Edges::remove(Active_Edge* edge) {
    if (edge->is_listed) {
        m_reaches.remove(&edge->reach_node);
        m_edge_of.erase(&edge->reach_node);
        edge->is_listed = false;
    }
    if (m_last == edge) m_last = edge->left;
    if (edge->left) {
        edge->left->right = edge->right;
    } else if (m_first == edge) {
        m_first = edge->right;
    }
    if (edge->right) edge->right->left = edge->left;
    edge->left = nullptr;
    edge->right = nullptr;
    edge->m_chain = nullptr;
    forget_upper(edge);
    edge->m_upper = nullptr;
}

void Active_Edges::set_upper(Active_Edge* edge, const VL_Point* upper) {
    if (edge->m_upper == upper) return;
    touch(edge);
    forget_upper(edge);
    edge->m_upper = upper;
    if (upper) m_by_upper.emplace(upper, edge);
}

void Active_Edges::forget_upper(Active_Edge* edge) {
    if (!edge->m_upper) return;
    auto [at, end] = m_by_upper.equal_range(edge->m_upper);
    for (; at != end; ++at) {
        if (at->second == edge) {
            m_by_upper.erase(at);
            return;
        }
    }
}

Active_Edge* Active_Edges::ending_at(const VL_Point* point) const {
    auto [at, end] = m_by_upper.equal_range(point);
    Active_Edge* leftmost = nullptr;
    for (; at != end; ++at) {
        if (!leftmost || is_left_of(at->second, leftmost)) leftmost = at->second;
    }
    return leftmost;
}

Active_Edge* Active_Edges::last_ending_at(const VL_Point* point) const {
    auto [at, end] = m_by_upper.equal_range(point);
    Active_Edge* rightmost = nullptr;
    for (; at != end; ++at) {
        if (!rightmost || is_left_of(rightmost, at->second)) rightmost = at->second;
    }
    return rightmost;
}

bool Active_Edges::is_left_of(const Active_Edge* a, const Active_Edge* b) const {
    // Edges that end at one point are mostly neighbours, so the walk goes out from a both ways and
    // stops at b on either side; an edge that is not in the list is found on neither.
    const Active_Edge* ahead = a->right;
    const Active_Edge* behind = a->left;
    while (ahead || behind) {
        if (ahead == b) return true;
        if (behind == b) return false;
        if (ahead) ahead = ahead->right;
        if (behind) behind = behind->left;
    }
    return false;
}

void Active_Edges::push_point(Active_Edge* edge, const VL_Point* point) {
    if (edge->m_chain && edge->m_chain->point == point) return;
    set_chain(edge, &m_links.emplace_back(Chain_Link{point, edge->m_chain}));
}

void Active_Edges::set_first(Active_Edge* edge, const VL_Point* point) {
    if (edge->m_chain) {
        touch(edge);
        edge->m_chain->point = point;
    } else {
        push_point(edge, point);
    }
}

void Active_Edges::take_chain(Active_Edge* edge, Active_Edge* from) {
    Chain_Link* chain = from->m_chain;
    set_chain(from, nullptr);
    set_chain(edge, chain);
}

void Active_Edges::swap_chains(Active_Edge* a, Active_Edge* b) {
    Chain_Link* chain = a->m_chain;
    set_chain(a, b->m_chain);
    set_chain(b, chain);
}

void Active_Edges::set_chain(Active_Edge* edge, Chain_Link* chain) {
    touch(edge);
    edge->m_chain = chain;
}

void Active_Edges::touch(Active_Edge* edge) {
    if (edge->is_touched) return;
    edge->is_touched = true;
    m_touched.push_back(edge);
}

void Active_Edges::touch_ending_at(const VL_Point* point) {
    auto [at, end] = m_by_upper.equal_range(point);
    for (; at != end; ++at) touch(at->second);
}

std::vector<Active_Edge*> Active_Edges::take_touched() {
    std::vector<Active_Edge*> touched;
    for (Active_Edge* edge : m_touched) {
        edge->is_touched = false;
        if (edge->is_listed) touched.push_back(edge);
    }
    m_touched.clear();
    return touched;
}

void Active_Edges::set_reach(Active_Edge* edge, const Reach& reach) {
    m_reaches.set_reach(&edge->reach_node, reach);
}

Active_Edge* Active_Edges::next_reaching(const Active_Edge* after, double minor,
                                         double level) const {
    const Reach_Node* node =
        m_reaches.next_reaching(after ? &after->reach_node : nullptr, minor, level);
    return node ? m_edge_of.at(node) : nullptr;
}
