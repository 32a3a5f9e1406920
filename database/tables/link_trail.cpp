#include "database/tables/link_trail.h"

#include "database/core/peek.h"

KxDbObjectId kxdbLinkedEntity(KxDbObjectId id, bool backward) {
    KxDbObjectId neighbour;
    if (const KxDbImpEntity* entity = kxdbPeekEntity(id)) {
        backward ? entity->prevEntityId(neighbour) : entity->nextEntityId(neighbour);
    }
    return neighbour;
}

namespace {

/// Whether the entity `to` links back to `from`: what comparing kxdbLinkedEntity(to, !backward)
/// with `from` answers.
bool linksBack(KxDbObjectId to, KxDbObjectId from, bool backward) {
    const KxDbImpEntity* entity = kxdbPeekEntity(to);
    if (!entity) return !from;
    return entity->linksTo(backward, from);
}

}  // namespace

void KxDbLinkTrail::reset() {
    m_start.setNull();
    m_steps = 0;
    if (!m_visited.empty()) m_visited = {};
}

bool KxDbLinkTrail::advance(KxDbObjectId from, KxDbObjectId to, bool backward) {
    if (!m_start || backward != m_isBackward) {
        reset();
        m_start = from;
        m_isBackward = backward;
    }
    if (m_visited.empty()) {
        if (linksBack(to, from, backward)) {
            ++m_steps;
            return to != m_start;
        }
        collectVisited(from);
    }
    return m_visited.insert(to).second;
}

void KxDbLinkTrail::collectVisited(KxDbObjectId newest) {
    m_visited.insert(newest);
    // Where the list was changed under the walk, the way back is not the way that was taken.
    KxDbObjectId id = newest;
    for (size_t step = 0; step < m_steps && id; ++step) {
        id = kxdbLinkedEntity(id, !m_isBackward);
        m_visited.insert(id);
    }
}
