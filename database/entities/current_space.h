#pragma once

#include "database/include/entity.h"

class KxDbLegacyContext;

/// Appends a new entity to the current space of the current drawing of the legacy engine's
/// context, and closes it. eNoDatabase when none is current there. After a failure the entity is
/// still the caller's.
Ozra::ErrorStatus kxdbAppendToCurrentSpace(KxDbLegacyContext& context, KxDbEntity* entity,
                                           KxDbObjectId& id);
