/*
 * Strips groups from an object's persistent reactors, knowing them by a successful peek as
 * KxDbGroup; the status is eOk even when none was there.
 */
#include "database/core/group_reactors.h"

#include "database/core/object_impl.h"
#include "database/core/peek.h"
#include "database/include/group.h"

bool kxdbIsGroupId(KxDbObjectId id) {
    return kxdbPeek<KxDbGroup>(id) != nullptr;
}

Ozra::ErrorStatus kxdbRemoveGroupReactors(KxDbObject* object) {
    for (const KxDbObjectId id : object->imp()->persistentReactors()) {
        if (kxdbIsGroupId(id)) object->removePersistentReactor(id);
    }
    return Ozra::eOk;
}
