#pragma once

#include <list>

/// A list of pointers, which it does not own. A position stays good until its own node is removed.
class KxDbPtrList {
public:
    using Position = std::list<void*>::const_iterator;

    Position head() const { return m_nodes.begin(); }
    bool isPastEnd(Position position) const { return position == m_nodes.end(); }

    Position addTail(void* data) { return m_nodes.insert(m_nodes.end(), data); }
    /// Answers the pointer at the position, and moves the position on.
    void* getNext(Position& position) const { return *position++; }
    void removeAt(Position position) { m_nodes.erase(position); }

private:
    std::list<void*> m_nodes;
};
