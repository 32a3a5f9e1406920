#pragma once

// Descending into blocks, which in a damaged drawing may contain themselves.

#include "database/include/extents.h"
#include "database/include/object_id.h"

/// Marks a block as being visited for as long as it lives.
class KxDbBlockVisit {
public:
    explicit KxDbBlockVisit(KxDbObjectId block);
    ~KxDbBlockVisit();

    KxDbBlockVisit(const KxDbBlockVisit&) = delete;
    KxDbBlockVisit& operator=(const KxDbBlockVisit&) = delete;

    /// False for a block that is being visited already, or is nested too deeply: skip it.
    explicit operator bool() const { return m_isEntered; }

private:
    bool m_isEntered;
};

/// The box around a block's entities, measured from its base point. Answers eNoExtents for a block
/// that has none or has to be skipped. A nested block is measured once, however often it is used.
Ozra::ErrorStatus kxdbGetBlockExtents(KxDbObjectId block, KxDbExtents& extents);
