#pragma once

#include "database/include/block_table.h"
#include "database/include/entity.h"
#include "database/include/opened.h"
#include "database/tables/block_record_impl.h"

/// Calls `visit` (id, entity) on every entity of a block that is not erased, each open for read
/// while it is visited, until a visit fails. An entity that does not open and a list that a file
/// has damaged end the walk with their status.
template <class Visit>
Ozra::ErrorStatus kxdbForEachBlockEntity(const KxDbBlockTableRecord& block, Visit visit) {
    KxDbEntitySpaceIterator walk(block.imp()->entities(), true);
    for (; !walk.done(); walk.step(false, true)) {
        const KxDbOpened<KxDbEntity> entity(walk.current(), KxDb::kForRead);
        if (!entity) return entity.status();
        if (const Ozra::ErrorStatus status = visit(walk.current(), *entity); status != Ozra::eOk) {
            return status;
        }
    }
    return walk.status();
}
