#pragma once

#include "database/include/handle.h"
#include "database/include/object.h"

class KxDbImpSortentsTable;

/// The order in which the entities of a block are drawn: for some of them, a handle to sort by in
/// place of their own.
class KxDbSortentsTable : public KxDbObject {
    KXDB_DECLARE_MEMBERS(KxDbSortentsTable, KxDbImpSortentsTable);

    /// False for an entity without an entry.
    bool sortAs(KxDbObjectId entity, KxDbHandle& handle);
};
