#pragma once

// The legacy engine knows a table record by its place in its table. These convert between that
// index and the record's id, in constant time, whether or not the table or the record is open.

#include <cstdint>

#include "database/include/object_id.h"

namespace KxDb {

enum LegacyIndexKind {
    kLayerIndex = 22,
    kLinetypeIndex = 23,
    kTextStyleIndex = 24,
    kUcsIndex = 25,
    kDimStyleIndex = 26,
    kVXIndex = 27,
    kBlockIndex = 28,
    kRegAppIndex = 30,
};

}  // namespace KxDb

/// The null id, and any failure, gives -1; in the VX table, where that means none, 0.
Ozra::ErrorStatus kxdbLookupIndexFromId(int32_t& index, KxDbObjectId id,
                                        KxDb::LegacyIndexKind kind);

/// The index that means none gives the null id, and so does any failure: eInvalidIndex for an index
/// past the end. The blocks -3 and -2 are model and paper space.
Ozra::ErrorStatus kxdbLookupIdFromIndex(KxDbObjectId& id, int32_t index, KxDb::LegacyIndexKind kind,
                                        KxDbDatabase* database);

/// The ids of the indexes asked for lately are kept. Whatever changes a table's list, or makes a
/// table or a database or deletes a database, calls this, and they are looked up again.
void kxdbForgetIndexLookups();

/// The same two for a caller to whom every failure means "none".
int32_t getIndexFromId(KxDbObjectId id, KxDb::LegacyIndexKind kind);
KxDbObjectId getIdFromIndex(int32_t index, KxDb::LegacyIndexKind kind, KxDbDatabase* database);

/// The stub of the object with that handle in the drawing, which is the current one. False and null
/// when there is none.
bool kxdbStubFromLegacyHandle(const KxDbDatabase* drawing,
                              const uint8_t handleBytes[KxDbHandle::kMaxBytes], KxDbStub*& stub);
