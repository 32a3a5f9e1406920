#pragma once

// The markers and sequence ends that an owner of entities makes for itself.

#include "database/core/object_impl.h"

/// Makes an entity of the class under the next handle, gives it to the owner and closes it.
Ozra::ErrorStatus kxdbCreateOwnedObject(KxDbObjectId& slot, KxDbImpObject& owner,
                                        const KxRxClass* entityClass);

/// Opens the entity in the slot, erased or not, and first makes one for an empty slot. The owner
/// must be open in the same mode: else eOwnerNotOpenForRead or eOwnerNotOpenForWrite.
Ozra::ErrorStatus kxdbOpenOrCreateOwnedObject(KxDbEntity*& entity, KxDbObjectId& slot,
                                              KxDbImpObject& owner, const KxRxClass* entityClass,
                                              KxDb::OpenMode mode);
