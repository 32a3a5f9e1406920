#pragma once

// Between objects and the legacy engine's entity record.

#include "database/include/object.h"

class KxDbEntity;
class KxDbLegacyContext;
struct KxDbEntityRecord;

/// The class that the record's type and flags call for, or null.
KxRxClass* kxdbClassForLegacyType(const KxDbEntityRecord& record);

/// The new entity is the caller's. A record without a class gives eIllegalEntityType. The record is
/// the context's.
Ozra::ErrorStatus kxdbNewEntityForLegacyType(KxDbLegacyContext& context, KxDbEntity*& entity);

/// Fills an object that is open for write from the context's record. When the record calls for
/// another class, a new object takes the place of the old one, which is deleted.
Ozra::ErrorStatus kxdbUpdateEntityFromLegacy(KxDbLegacyContext& context, KxDbObject*& object);

/// Writes an object to the context's record.
void kxdbObjectToLegacy(KxDbLegacyContext& context, const KxDbObject* object);

inline void kxdbDeleteObject(KxDbObject* object) {
    delete object;
}

/// Whether the entities of a class add nothing of their own to being opened and closed, and tell
/// nobody of their changes by themselves: the plain kinds of a release-12 record.
bool kxdbIsPlainLegacyClass(const KxRxClass* entityClass);
