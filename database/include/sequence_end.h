#pragma once

#include "database/include/entity.h"

class KxDbImpSequenceEnd;

/// Ends the vertices or attributes of an entity. Its owner makes it, and it cannot be erased.
class KxDbSequenceEnd : public KxDbEntity {
    KXDB_DECLARE_MEMBERS(KxDbSequenceEnd, KxDbImpSequenceEnd);

    KxDbSequenceEnd();
};
