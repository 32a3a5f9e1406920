#include "graphics/core/math/sweep/active_edges.h"

Active_Edge* Active_Edges::last() const {
    Active_Edge* edge = m_first;
    while (edge && edge->right) edge = edge->right;
    return edge;
}

Active_Edge* Active_Edges::make_edge(int side, const VL_Point* upper) {
    Active_Edge* edge = &m_edges.emplace_back();
    edge->side = side;
    set_upper(edge, upper);
    return edge;
}

void Active_Edges::insert_before(Active_Edge* edge, Active_Edge* before) {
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
    Active_Edge* tail = last();
    edge->left = tail;
    edge->right = nullptr;
    if (tail) {
        tail->right = edge;
    } else {
        m_first = edge;
    }
}

void Active_Edges::remove(Active_Edge* edge) {
    if (edge->left) {
        edge->left->right = edge->right;
    } else if (m_first == edge) {
        m_first = edge->right;
    }
    if (edge->right) edge->right->left = edge->left;
    edge->left = nullptr;
    edge->right = nullptr;
    edge->chain = nullptr;
    forget_upper(edge);
    edge->upper = nullptr;
}

void Active_Edges::set_upper(Active_Edge* edge, const VL_Point* upper) {
    if (edge->upper == upper) return;
    forget_upper(edge);
    edge->upper = upper;
    if (upper) m_by_upper.emplace(upper, edge);
}

void Active_Edges::forget_upper(Active_Edge* edge) {
    if (!edge->upper) return;
    auto [at, end] = m_by_upper.equal_range(edge->upper);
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

bool Active_Edges::is_left_of(const Active_Edge* a, const Active_Edge* b) const {
    // Edges that end at one point are mostly neighbours; otherwise the walk goes to the list's end.
    for (const Active_Edge* edge = a->right; edge; edge = edge->right) {
        if (edge == b) return true;
    }
    return false;
}

void Active_Edges::push_point(Active_Edge* edge, const VL_Point* point) {
    if (edge->chain && edge->chain->point == point) return;
    edge->chain = &m_links.emplace_back(Chain_Link{point, edge->chain});
}

void Active_Edges::set_first(Active_Edge* edge, const VL_Point* point) {
    if (edge->chain) {
        edge->chain->point = point;
    } else {
        push_point(edge, point);
    }
}
