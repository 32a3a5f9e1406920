#pragma once

#include "database/include/entity.h"

/// Appends a new entity to the current space of the current drawing, and closes it. After a
/// failure the entity is still the caller's.
Ozra::ErrorStatus kxdbAppendToCurrentSpace(KxDbEntity* entity, KxDbObjectId& id);
