#include "database/core/legacy/table_index.h"

#include <array>

#include "database/core/database_impl.h"
#include "database/core/peek.h"
#include "database/tables/symbol_table_impl.h"

namespace {

int32_t indexOfNone(KxDb::LegacyIndexKind kind) {
    return kind == KxDb::kVXIndex ? 0 : -1;
}

const KxDbObjectId& tableOf(const KxDbTableIds& tables, KxDb::LegacyIndexKind kind) {
    switch (kind) {
        case KxDb::kLayerIndex:
            return tables.layer;
        case KxDb::kLinetypeIndex:
            return tables.linetype;
        case KxDb::kTextStyleIndex:
            return tables.textStyle;
        case KxDb::kUcsIndex:
            return tables.ucs;
        case KxDb::kDimStyleIndex:
            return tables.dimStyle;
        case KxDb::kVXIndex:
            return tables.vx;
        case KxDb::kBlockIndex:
            return tables.block;
        case KxDb::kRegAppIndex:
            return tables.regApp;
    }
    static const KxDbObjectId noTable;
    return noTable;
}

/// An index that was looked up lately, in the table object that answered it.
struct KeptLookup {
    const KxDbDatabase* database = nullptr;
    const KxDbObject* table = nullptr;
    KxDb::LegacyIndexKind kind = KxDb::kLayerIndex;
    int32_t index = 0;
    uint64_t generation = 0;
    KxDbObjectId id;
};

/// Room for the layers, linetypes and styles that the entities of a drawing take turns on.
constexpr size_t kKeptLookups = 128;
constexpr size_t kKindSpread = 31;

/// Counts the changes that could make a kept lookup wrong; a lookup of another count is not used.
/// Like the rest of the legacy engine's state, these are the process's.
uint64_t tableGeneration = 1;
std::array<KeptLookup, kKeptLookups> keptLookups;

KeptLookup& keptLookupFor(KxDb::LegacyIndexKind kind, int32_t index) {
    const auto key = static_cast<size_t>(index) + kKindSpread * static_cast<size_t>(kind);
    return keptLookups[key % kKeptLookups];
}

bool isKeptLookup(const KeptLookup& kept, const KxDbDatabase* database, const KxDbObject* table,
                  KxDb::LegacyIndexKind kind, int32_t index) {
    return kept.generation == tableGeneration && kept.table == table && kept.index == index &&
           kept.kind == kind && kept.database == database;
}

/// Why an id gave no object of the class that was wanted.
Ozra::ErrorStatus whyMissing(KxDbObjectId id) {
    if (!id) return Ozra::eNullObjectId;
    return id->residentObject() ? Ozra::eNotThatKindOfClass : Ozra::ePermanentlyErased;
}

}  // namespace

Ozra::ErrorStatus kxdbLookupIndexFromId(int32_t& index, KxDbObjectId id,
                                        KxDb::LegacyIndexKind kind) {
    index = indexOfNone(kind);
    if (!id) return Ozra::eOk;

    const auto* record = kxdbPeek<KxDbSymbolTableRecord>(id);
    if (!record) return whyMissing(id);

    index = record->imp()->tableIndex();
    return Ozra::eOk;
}

Ozra::ErrorStatus kxdbLookupIdFromIndex(KxDbObjectId& id, int32_t index, KxDb::LegacyIndexKind kind,
                                        KxDbDatabase* database) {
    id.setNull();
    const bool isSpace = kind == KxDb::kBlockIndex &&
                         (index == KxDb::kModelSpaceIndex || index == KxDb::kPaperSpaceIndex);
    if (index <= indexOfNone(kind) && !isSpace) return Ozra::eOk;
    if (!database) return Ozra::eNullObjectPointer;

    const KxDbObjectId tableId = tableOf(database->imp()->header().tableIds(), kind);
    KxDbObject* tableObject = nullptr;
    if (tableId && tableId->fetchObject(tableObject) != Ozra::eOk) tableObject = nullptr;
    KeptLookup& kept = keptLookupFor(kind, index);
    if (tableObject && isKeptLookup(kept, database, tableObject, kind, index)) {
        id = kept.id;
        return Ozra::eOk;
    }

    const auto* table = KxDbSymbolTable::cast(tableObject);
    if (!table) return whyMissing(tableId);
    const Ozra::ErrorStatus status = table->imp()->getIdAt(index, id);
    if (status == Ozra::eOk) kept = {database, tableObject, kind, index, tableGeneration, id};
    return status;
}

void kxdbForgetIndexLookups() {
    ++tableGeneration;
}

int32_t getIndexFromId(KxDbObjectId id, KxDb::LegacyIndexKind kind) {
    int32_t index = 0;
    kxdbLookupIndexFromId(index, id, kind);
    return index;
}

KxDbObjectId getIdFromIndex(int32_t index, KxDb::LegacyIndexKind kind, KxDbDatabase* database) {
    KxDbObjectId id;
    return kxdbLookupIdFromIndex(id, index, kind, database) == Ozra::eOk ? id : KxDbObjectId();
}

bool KxDbHeldIndexLookup::holdsFor(const KxDbDatabase* database) const {
    // A drawing that was deleted counted a change, so the header's field is read only while the
    // drawing that has it still stands.
    if (m_generation != tableGeneration || !m_table || database != m_database) return false;
    return *m_tableIdField == m_tableId && m_tableId->residentObject() == m_table;
}

void KxDbHeldIndexLookup::holdFor(KxDbDatabase* database) {
    m_held = {};
    m_database = database;
    m_generation = tableGeneration;
    m_tableIdField = database ? &tableOf(database->imp()->header().tableIds(), m_kind) : nullptr;
    m_tableId = m_tableIdField ? *m_tableIdField : KxDbObjectId();
    m_table = m_tableId ? m_tableId->residentObject() : nullptr;
}

KxDbObjectId KxDbHeldIndexLookup::idAt(int32_t index, KxDbDatabase* database) {
    if (!holdsFor(database)) holdFor(database);
    Held& held = m_held[static_cast<uint32_t>(index) % kHeldIds];
    if (held.isHeld && held.index == index) return held.id;

    KxDbObjectId id;
    if (kxdbLookupIdFromIndex(id, index, m_kind, database) != Ozra::eOk) return {};
    // Without its table in memory the drawing is asked each time, as getIdFromIndex asks it.
    if (m_table) held = {true, index, id};
    return id;
}

bool kxdbStubFromLegacyHandle(const KxDbDatabase* drawing,
                              const uint8_t handleBytes[KxDbHandle::kMaxBytes], KxDbStub*& stub) {
    KxDbHandle handle;
    handle.copyFromOldType(handleBytes);
    KxDbObjectId id;
    if (drawing) drawing->imp()->getKxDbObjectId(id, false, handle);

    const bool isThere = id && !id->hasOwn(KxDbStub::kReaderMark) && kxdbPeek(id);
    stub = isThere ? id.stub() : nullptr;
    return isThere;
}
