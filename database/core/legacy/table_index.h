#pragma once

// The legacy engine knows a table record by its place in its table. These convert between that
// index and the record's id, in constant time, whether or not the table or the record is open.

#include <array>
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

/// Indexes of one kind that a caller asks for again and again, such as a reader giving each of its
/// entities its layer. It answers what getIdFromIndex answers, and holds what it found: an id held
/// is given again only while the drawing is the same one, its table of that kind is still the same
/// object in memory, and no table's list has changed, nor a table or a drawing come or gone.
class KxDbHeldIndexLookup {
public:
    explicit KxDbHeldIndexLookup(KxDb::LegacyIndexKind kind) : m_kind(kind) {}

    /// The null id for any failure, as getIdFromIndex.
    KxDbObjectId idAt(int32_t index, KxDbDatabase* database);

private:
    struct Held {
        bool isHeld = false;
        int32_t index = 0;
        KxDbObjectId id;
    };
    /// Room for the layers or linetypes that the entities of a drawing take turns on.
    static constexpr size_t kHeldIds = 64;

    /// Whether what is held was found in this drawing, in the table that it has now, since the
    /// last change to any table's list.
    bool holdsFor(const KxDbDatabase* database) const;
    /// Lets go of what is held, and notes the drawing and its table now.
    void holdFor(KxDbDatabase* database);

    const KxDb::LegacyIndexKind m_kind;
    const KxDbDatabase* m_database = nullptr;
    /// Where the drawing's header keeps the id of its table of the kind.
    const KxDbObjectId* m_tableIdField = nullptr;
    KxDbObjectId m_tableId;
    const KxDbObject* m_table = nullptr;
    uint64_t m_generation = 0;
    std::array<Held, kHeldIds> m_held{};
};

/// The stub of the object with that handle in the drawing, which is the current one. False and null
/// when there is none.
bool kxdbStubFromLegacyHandle(const KxDbDatabase* drawing,
                              const uint8_t handleBytes[KxDbHandle::kMaxBytes], KxDbStub*& stub);
