#include "database/fileio/legacy/table_entry.h"

#include "database/core/peek.h"
#include "database/fileio/legacy/legacy_context.h"
#include "database/include/rx_class.h"
#include "database/tables/dim_style_record_impl.h"
#include "database/tables/new_record_defaults.h"
#include "database/tables/symbol_table_impl.h"

namespace {

const KxDbImpSymbolTable* peekTable(KxDbObjectId tableId) {
    const auto* table = kxdbPeek<KxDbSymbolTable>(tableId);
    return table ? table->imp() : nullptr;
}

Ozra::ErrorStatus openOrAppend(KxDbOpened<KxDbSymbolTableRecord>& record, KxDbObjectId tableId,
                               int32_t index) {
    const KxDbOpened<KxDbSymbolTable> table = smioOpenTable(tableId, KxDb::kForWrite);
    if (!table) return table.status();
    if (index < table->imp()->count()) {
        return record.openWith([&](auto*& found) {
            return table->imp()->openAt(index, KxDb::kForWrite, found, true);
        });
    }
    record = KxDbOpened(static_cast<KxDbSymbolTableRecord*>(table->imp()->recordClass()->create()));
    kxdbTakeNewRecordDefaults(*record, table->database());
    return table->add(record.get());
}

}  // namespace

KxDbOpened<KxDbSymbolTable> smioOpenTable(KxDbObjectId tableId, KxDb::OpenMode mode) {
    return {tableId, mode};
}

int32_t smioEntryCount(KxDbObjectId tableId) {
    const KxDbImpSymbolTable* table = peekTable(tableId);
    return table ? table->count() : 0;
}

int smioTableKind(KxDbObjectId tableId) {
    const KxDbImpSymbolTable* table = peekTable(tableId);
    return table ? table->legacyTableKind() : KxDbImpSymbolTable::kNoKind;
}

int smioEntrySize(KxDbObjectId tableId) {
    const KxDbImpSymbolTable* table = peekTable(tableId);
    return table ? table->legacyEntrySize() : 0;
}

bool smioGetEntry(KxDbObjectId tableId, int32_t index, KxDbLegacyTableEntry& entry) {
    const KxDbImpSymbolTable* table = peekTable(tableId);
    KxDbObjectId id;
    if (!table || table->getIdAt(index, id) != Ozra::eOk) return false;
    const auto* record = kxdbPeek<KxDbSymbolTableRecord>(id);
    if (!record) return false;

    record->imp()->toLegacyEntry(entry);
    if (record->isErased()) entry.flags |= KxDbLegacyEntryHead::kErased;
    return true;
}

bool smioReadEntryById(KxDbObjectId tableId, int32_t index, KxDbLegacyEntryHead& head) {
    KxDbLegacyTableEntry entry;
    if (!smioGetEntry(tableId, index, entry)) return false;
    head = entry;
    return true;
}

Ozra::ErrorStatus smioPutEntry(KxDbObjectId tableId, int32_t index,
                               const KxDbLegacyTableEntry& entry, KxDbObjectId& id) {
    KxDbOpened<KxDbSymbolTableRecord> record;
    Ozra::ErrorStatus status = openOrAppend(record, tableId, index);
    if (status == Ozra::eOk) status = record->imp()->fromLegacyEntry(entry);
    if (status != Ozra::eOk) return status;

    id = record->objectId();
    if (entry.isErased() != record->isErased()) status = record->erase(entry.isErased());
    return status == Ozra::eOk ? record.close() : status;
}

Ozra::ErrorStatus smioPutEntryNoId(KxDbObjectId tableId, int32_t index,
                                   const KxDbLegacyTableEntry& entry) {
    KxDbObjectId id;
    return smioPutEntry(tableId, index, entry, id);
}

int32_t smioFindIndex(KxDbObjectId tableId, const char* name) {
    const KxDbImpSymbolTable* table = peekTable(tableId);
    KxDbObjectId id;
    if (table) table->getIdByName(name, id, true);
    const auto* record = kxdbPeek<KxDbSymbolTableRecord>(id);
    return record ? record->imp()->tableIndex() : KxDb::kUnknownTableIndex;
}

int32_t smioFindEntry(KxDbObjectId tableId, const char* name, KxDbLegacyTableEntry& entry) {
    const int32_t index = smioFindIndex(tableId, name);
    return smioGetEntry(tableId, index, entry) ? index : KxDb::kUnknownTableIndex;
}

bool smioEntryName(const KxDbLegacyState& legacy, int32_t index, std::string& name) {
    name.clear();
    KxDbLegacyEntryHead head;
    if (!smioReadEntryById(legacy.tables.dimStyle, index, head) || head.isErased()) return false;

    name = head.name;
    if (head.flags & KxDbImpDimStyleTableRecord::kAnonymousFlag) name += std::to_string(index);
    return true;
}

bool smioGetBlockEntry(KxDbLegacyContext& context, int32_t index) {
    return smioGetEntry(context.state().tables.block, index, context.currentEntries().block);
}

bool smioGetLayerEntry(KxDbLegacyContext& context, int32_t index) {
    return smioGetEntry(context.state().tables.layer, index, context.currentEntries().layer);
}

bool smioGetLinetypeEntry(KxDbLegacyContext& context, int32_t index) {
    return smioGetEntry(context.state().tables.linetype, index, context.currentEntries().linetype);
}

Ozra::ErrorStatus smioPutBlockEntry(KxDbLegacyContext& context, int32_t index) {
    return smioPutEntryNoId(context.state().tables.block, index, context.currentEntries().block);
}

Ozra::ErrorStatus smioPutStyleEntry(KxDbLegacyContext& context, int32_t index) {
    KxDbLegacyState& legacy = context.state();
    legacy.styleCache.forget();
    return smioPutEntryNoId(legacy.tables.textStyle, index, context.currentEntries().textStyle);
}
