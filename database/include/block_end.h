#pragma once

#include "database/include/entity.h"

class KxDbImpBlockEnd;

/// The marker behind a block's entities.
/// It has no geometry and cannot be erased by itself.
class KxDbBlockEnd : public KxDbEntity {
    KXDB_DECLARE_MEMBERS(KxDbBlockEnd, KxDbImpBlockEnd);

    KxDbBlockEnd();
};
