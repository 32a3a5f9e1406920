#include "database/core/legacy/table_index.h"

#include "database/core/database_impl.h"
#include "database/core/peek.h"
#include "database/tables/symbol_table_impl.h"

namespace {

int32_t indexOfNone(KxDb::LegacyIndexKind kind) {
    return kind == KxDb::kVXIndex ? 0 : -1;
}

KxDbObjectId tableOf(const KxDbTableIds& tables, KxDb::LegacyIndexKind kind) {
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
    return {};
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
    const auto* table = kxdbPeek<KxDbSymbolTable>(tableId);
    return table ? table->imp()->getIdAt(index, id) : whyMissing(tableId);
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
