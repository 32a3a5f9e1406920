#pragma once

#include "database/include/entity.h"

class KxDbImpBlockBegin;

/// The marker in front of a block's entities, through which the block's data travels in DXF.
/// It has no geometry and cannot be erased by itself.
class KxDbBlockBegin : public KxDbEntity {
    KXDB_DECLARE_MEMBERS(KxDbBlockBegin, KxDbImpBlockBegin);

    KxDbBlockBegin();
};
