#pragma once

#include "database/include/extents.h"

/// The extents of a drawing's model space as the read that filled the drawing gathered them, one
/// appended entity after another, so that measuring the model space after the read needs no walk
/// over its entities. They are kept only while nothing has changed since: any object opened for
/// write, added to the drawing or taken out of it drops them, and the extents are then measured by
/// a walk again.
class KxDbKeptExtents {
public:
    /// For a read that starts on an empty drawing.
    void beginGathering() {
        m_state = State::kGathering;
        m_extents = {};
    }
    bool isGathering() const { return m_state == State::kGathering; }

    /// The extents of an entity that the read appended to the model space.
    void gather(const KxDbExtents& extents) {
        if (isGathering()) m_extents.addExt(extents);
    }
    /// The read appended an entity whose extents could change after its append: only a walk can
    /// measure the model space.
    void giveUp() { m_state = State::kNone; }

    /// The read is over. What it gathered is kept only after a read that ended well.
    void endGathering(bool isRead) {
        if (!isGathering()) return;
        m_state = isRead ? State::kKept : State::kNone;
    }

    /// Something in the drawing changes. While the read gathers, the read answers for its own
    /// changes.
    void drop() {
        if (m_state == State::kKept) m_state = State::kNone;
    }
    void forget() { m_state = State::kNone; }

    /// The extents of every entity of the model space that gave some, or null when they are not
    /// kept.
    const KxDbExtents* kept() const { return m_state == State::kKept ? &m_extents : nullptr; }

private:
    enum class State { kNone, kGathering, kKept };

    State m_state = State::kNone;
    KxDbExtents m_extents;
};
