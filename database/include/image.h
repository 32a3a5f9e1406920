#pragma once

#include "database/include/entity.h"

/// The base of image entities, which other modules define.
class KxDbImage : public KxDbEntity {
    KXDB_DECLARE_MEMBERS(KxDbImage, KxDbImpEntity);

protected:
    KxDbImage() = default;
};
