#pragma once

#include "database/include/id_arrays.h"
#include "database/include/object.h"

class KxDbImpSortentsTable;

/// The order in which the entities of a block are drawn: by ascending sort handle. An entity
/// without an entry sorts by its own handle.
class KxDbSortentsTable : public KxDbObject {
    KXDB_DECLARE_MEMBERS(KxDbSortentsTable, KxDbImpSortentsTable);

    KxDbSortentsTable();

    /// False, with the handle left alone, for an entity without an entry.
    bool sortAs(KxDbObjectId id, KxDbHandle& handle) const;
    Ozra::ErrorStatus remove(KxDbObjectId id);

    /// Ids that are not of the block are ignored.
    Ozra::ErrorStatus moveToBottom(const KxDbObjectIdArray& ids);
    Ozra::ErrorStatus moveToTop(const KxDbObjectIdArray& ids);
    Ozra::ErrorStatus moveBelow(const KxDbObjectIdArray& ids, KxDbObjectId target);
    Ozra::ErrorStatus moveAbove(const KxDbObjectIdArray& ids, KxDbObjectId target);
    Ozra::ErrorStatus swapOrder(KxDbObjectId first, KxDbObjectId second);

    KxDbObjectId blockId() const;
    Ozra::ErrorStatus setBlockId(KxDbObjectId id);
};
