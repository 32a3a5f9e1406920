#pragma once

#include <memory>

#include "database/include/xdata.h"

/// The extended data on which the legacy engine works.
struct KxDbXdCursor {
    /// Made on first use: see xdList.
    std::unique_ptr<KxDbXData> list;
    /// The entity whose extended data the list starts with, or null.
    KxDbObjectId sourceEntity;
    std::unique_ptr<KxDbXDataIterator> iterator;
    bool exhausted = false;
    bool written = false;
};

/// The cursor's list. If it has none yet, that is a copy of the source entity's, or else an empty
/// one for the current drawing.
KxDbXData& xdList(KxDbXdCursor& cursor);

/// Gives the cursor other data, and ends its walk.
void xdReplaceList(KxDbXdCursor& cursor, const KxDbXData& data);

/// The cursor of the legacy engine's current entity.
KxDbXdCursor& kxdbCurrentEntityXdata();
