#pragma once

#include <unordered_set>

#include "database/include/object_id.h"

/// The entity that one is linked to, erased or not. Null at the end, and for what is no entity.
KxDbObjectId kxdbLinkedEntity(KxDbObjectId id, bool backward);

/// Notices when a walk along the links of entities comes back to where it has been.
///
/// While each entity links back to the one before, only the start can be reached twice, so a sound
/// list costs no memory. From the first one-sided link on, the visited ids are kept.
class KxDbLinkTrail {
public:
    void reset();

    /// Notes one step. False when `to` was visited since the walk began or last turned round.
    bool advance(KxDbObjectId from, KxDbObjectId to, bool backward);

private:
    void collectVisited(KxDbObjectId newest);

    KxDbObjectId m_start;
    size_t m_steps = 0;
    bool m_isBackward = false;
    std::unordered_set<KxDbObjectId> m_visited;
};
