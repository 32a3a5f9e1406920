#pragma once

// Lists of what an object holds that is not erased, for callers who change it as they go.

#include <vector>

#include "database/include/object_id.h"

/// In the order of a walk. Empty for an id that is no symbol table.
std::vector<KxDbObjectId> kxdbLiveRecordsOf(KxDbObjectId tableId);

/// Empty for an object that owns no entities.
std::vector<KxDbObjectId> kxdbLiveEntitiesOf(KxDbObjectId ownerId);
