#pragma once

#include "database/include/object_id.h"

/// Whether the id names a group, whatever that is open for.
bool kxdbIsGroupId(KxDbObjectId id);

/// Takes the groups off an object's persistent reactors: a copy is no member of any.
Ozra::ErrorStatus kxdbRemoveGroupReactors(KxDbObject* object);
