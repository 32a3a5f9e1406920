/*
 * Both functions finish their walk and hand back plain ids, so no iterator is alive when the
 * caller starts to erase, add or open members. They peek at the container, and an id of the wrong
 * kind gives an empty list, not an error.
 */
#include "database/core/cloning/members.h"

#include "database/core/peek.h"
#include "database/include/symbol_table.h"
#include "database/tables/entity_space.h"
#include "database/tables/entity_space_iterator.h"
#include "database/tables/symbol_table_impl.h"

std::vector<KxDbObjectId> kxdbLiveRecordsOf(KxDbObjectId tableId) {
    std::vector<KxDbObjectId> ids;
    const auto* table = kxdbPeek<KxDbSymbolTable>(tableId);
    if (!table) return ids;

    for (const auto walk = table->imp()->newIterator(); !walk->done(); walk->step()) {
        KxDbObjectId id;
        // A record whose id cannot be read is passed over, and the walk goes on.
        if (walk->getRecordId(id) == Ozra::eOk && id && !id.isErased()) ids.push_back(id);
    }
    return ids;
}

std::vector<KxDbObjectId> kxdbLiveEntitiesOf(KxDbObjectId ownerId) {
    std::vector<KxDbObjectId> ids;
    const KxDbObject* owner = kxdbPeek(ownerId);
    const KxDbEntitySpace* space = owner ? owner->imp()->entitySpace() : nullptr;
    if (!space) return ids;

    for (KxDbEntitySpaceIterator walk(*space, true); !walk.done(); walk.step(false, true)) {
        ids.push_back(walk.current());
    }
    return ids;
}
