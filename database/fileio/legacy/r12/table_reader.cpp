/*
 * Reads the symbol tables of a release-12 drawing into the database. Each record is checked and
 * decoded, has its flags mended, loses what cannot be used yet, and is stored at its index. Once
 * the tables are in, absent standard records are added, the indexes of the current records are
 * corrected, and the links held back in the context are resolved. The order matters, since layers
 * refer to linetypes and a link may lead to a later record. A separate function erases dependent
 * linetypes that no dependent layer uses.
 */
#include <algorithm>
#include <unordered_set>

#include "database/core/database_impl.h"
#include "database/core/legacy/table_index.h"
#include "database/core/peek.h"
#include "database/fileio/legacy/damage_report.h"
#include "database/fileio/legacy/entity_codec.h"
#include "database/fileio/legacy/legacy_context.h"
#include "database/fileio/legacy/r12/field_reader.h"
#include "database/fileio/legacy/r12/read_context.h"
#include "database/fileio/legacy/r12/recovery.h"
#include "database/fileio/legacy/table_entry.h"
#include "database/fileio/legacy/table_scanner.h"
#include "database/runtime/host_hooks.h"
#include "database/tables/block_record_impl.h"
#include "database/tables/dim_style_record_impl.h"
#include "database/tables/layer_record_impl.h"
#include "database/tables/linetype_record_impl.h"
#include "database/tables/vx_table.h"
#include "database/vectorize/table_kind_name.h"

namespace {

using Context = KxDbR12ReadContext;
using Entry = KxDbLegacyTableEntry;
using Table = KxDbImpSymbolTable;

enum Message {
    kRecordUnreadable = 16114,
    kWrongChecksum = 16115,
    kRecordReplaced = 16116,
    kDamagedRecords = 16117,
};

constexpr char kXrefSeparator = '|';
constexpr char kStandardStyleName[] = "STANDARD";
constexpr double kStandardTextSize = 0.2;

/// The names are numbered without the font table, which no file has.
const char* kxdbR12TableName(Table::Kind kind) {
    return kxdbLegacyTableKindName(kind > Table::kFontTable ? kind - 1 : kind);
}

/// Reads one record, and says what is wrong with one that is damaged.
bool readSoundRecord(KxDbLegacyState& legacy, const KxDbR12TableRef& table, int32_t index,
                     Entry& entry) {
    // A record that holds nothing besides its checksum is refused here, so the length taken below
    // is at least 1.
    const bool isThere = table.recordSize > KxR12::kChecksumSize &&
                         afseek(table.file, kxdbTableRecordPosition(table, index), SEEK_SET) == 0;
    if (isThere && afdwgversion(table.file) >= KxR12::kFirstWithChecksums) {
        KxDbR12FieldReader reader(table.file, table.recordSize);
        reader.take(table.recordSize - KxR12::kChecksumSize);
        // The sum is fetched after the data is consumed and before the stored value is read, so it
        // covers the record without its checksum.
        const uint16_t computed = reader.checksum();
        if (reader.next<uint16_t>() != computed || reader.failed()) {
            kxdbPrintMessage(reader.failed() ? kRecordUnreadable : kWrongChecksum, index);
            return false;
        }
    }
    // The checksum pass has moved the file position, but kxdbReadR12TableRecord seeks to the
    // record again itself.
    if (isThere && kxdbReadR12TableRecord(legacy, table, index, entry) > 0) return true;

    kxdbTakeDamage(legacy);
    kxdbPrintMessage(kRecordUnreadable, index);
    return false;
}

// The steps build on each other. With visretain set, an erased linetype "PLAN|DASHED" first
// becomes dependent and loses its erased flag, so its name survives the clearing further down.
// Being dependent, it then loses kResolved and its xref block index. A linetype "DASHED" has no
// separator and cannot stay dependent.
void mendFlags(const KxDbLegacyState& legacy, Table::Kind kind, Entry& entry) {
    const bool hasXrefName = entry.name.find(kXrefSeparator) != std::string::npos;
    if (kind == Table::kLinetypeTable && hasXrefName && legacy.header.visretain) {
        entry.flags = (entry.flags | Entry::kDependent) & ~Entry::kErased;
    }
    if (kind == Table::kRegAppTable || (kind == Table::kLinetypeTable && !hasXrefName)) {
        entry.flags &= ~Entry::kDependent;
    }
    if (entry.isErased()) entry.name.clear();
    if (entry.flags & Entry::kDependent) {
        entry.flags &= ~Entry::kResolved;
        entry.xrefBlockIndex = Entry::kNoXref;
    }
}

// One address is pushed for each block record, replaced ones included, so that a position in
// blockAddresses matches the block's index. kNoDefinition is kept whole, as masking could make it
// look like a real address. From others the top three bits go: 0x40001000 becomes 0x00001000.
void prepareBlock(Context& context, Entry& entry) {
    const int32_t address = entry.block.definitionAddress;
    const bool isDefined = address != Entry::Block::kNoDefinition;
    context.blockAddresses.push_back(isDefined ? address & KxDbR12Directory::kAddressMask
                                               : address);
    if (entry.flags & KxDbImpBlockTableRecord::kExternalReferenceFlag)
        entry.flags &= ~Entry::kResolved;
}

// Works only once the linetypes are stored, because the index is looked up in the current drawing.
// One that finds nothing becomes 0. An erased layer gets kUnknownTableIndex whatever the lookup
// gave, so that test comes last.
void prepareLayer(const KxDbLegacyState& legacy, Entry& entry) {
    int32_t& index = entry.layer.linetypeIndex;
    KxDbObjectId id;
    const Ozra::ErrorStatus status =
        kxdbLookupIdFromIndex(id, index, KxDb::kLinetypeIndex, legacy.currentDrawing);
    if (status != Ozra::eOk || !id) index = 0;
    if (entry.isErased()) index = KxDb::kUnknownTableIndex;
}

/// Takes out of an entry what its record cannot use, or can use only once the table is whole.
void prepare(Context& context, Table::Kind kind, Entry& entry) {
    if (kind == Table::kBlockTable) prepareBlock(context, entry);
    if (kind == Table::kLayerTable) prepareLayer(context.legacyContext.state(), entry);
    if (kind == Table::kDimStyleTable) entry.dimStyle.textStyleIndex = KxDb::kUnknownTableIndex;
    // The link is swapped for 0 because it may name a record that is not read yet. linkVxRecords
    // restores it by position, so one value has to be pushed per record.
    if (kind == Table::kVxTable) context.vxLinks.push_back(std::exchange(entry.vx.linkedIndex, 0));
}

// The isReadingStyle mark is lowered before any return, so a text style that fails does not leave
// it set. A dimension style is opened again after it is stored, to derive the newer variables from
// those that were read.
Ozra::ErrorStatus storeRecord(KxDbLegacyState& legacy, Table::Kind kind, KxDbObjectId tableId,
                              int32_t index, const Entry& entry) {
    KxDbObjectId id;
    legacy.isReadingStyle = kind == Table::kTextStyleTable;
    const Ozra::ErrorStatus status = smioPutEntry(tableId, index, entry, id);
    legacy.isReadingStyle = false;
    if (status != Ozra::eOk || kind != Table::kDimStyleTable) return status;

    const KxDbOpened<KxDbDimStyleTableRecord> style(id, KxDb::kForWrite, true);
    if (style) style->imp()->deriveNewDimVars(legacy.currentDrawing);
    return style.status();
}

// Goes through one table in index order and stops at the first failure. When recovering, a damaged
// record is replaced rather than left out, so that its index still has a record and the lists
// filled by prepare stay in step with the table. The replacement is mended and prepared like any
// other entry. An empty table answers eOk.
Ozra::ErrorStatus kxdbR12ReadTableSection(Context& context, Table::Kind kind,
                                          KxDbObjectId tableId) {
    KxDbLegacyState& legacy = context.legacyContext.state();
    const KxDbR12TableRef& table = context.directory.table(kind);
    Ozra::ErrorStatus status = Ozra::eOk;
    int damaged = 0;
    Entry entry;
    for (int32_t index = 0; index < table.count && status == Ozra::eOk; ++index) {
        kxdbProgressMeter.step();
        if (!readSoundRecord(legacy, table, index, entry)) {
            ++damaged;
            if (!context.recover) {
                status = Ozra::eBadDwgTrailer;
                break;
            }
            kxdbR12DefaultEntry(legacy, table, entry, index);
            kxdbPrintMessage(kRecordReplaced, index, entry.name.c_str());
        }
        mendFlags(legacy, kind, entry);
        prepare(context, kind, entry);
        status = storeRecord(legacy, kind, tableId, index, entry);
    }
    // Reached after a failure too. Without recovery the count is at most 1, as the first damaged
    // record ends the loop.
    if (damaged > 0) kxdbPrintMessage(kDamagedRecords, damaged, kxdbR12TableName(kind));
    return status;
}

Ozra::ErrorStatus readSections(Context& context) {
    const KxDbTableIds& ids = context.legacyContext.state().tables;
    // Layers come last, since they name linetypes.
    const std::pair<Table::Kind, KxDbObjectId> tables[] = {
        {Table::kBlockTable, ids.block},
        {Table::kTextStyleTable, ids.textStyle},
        {Table::kLinetypeTable, ids.linetype},
        {Table::kViewTable, ids.view},
        {Table::kUcsTable, ids.ucs},
        {Table::kViewportTable, ids.viewport},
        {Table::kRegAppTable, ids.regApp},
        {Table::kDimStyleTable, ids.dimStyle},
        {Table::kVxTable, ids.vx},
        {Table::kLayerTable, ids.layer},
    };
    for (const auto& [kind, id] : tables) {
        if (const auto status = kxdbR12ReadTableSection(context, kind, id); status != Ozra::eOk)
            return status;
        // The header's current records can be found only once their tables are there.
        context.database.header().captureLegacyGlobals(context.legacyContext);
    }
    return Ozra::eOk;
}

/// Appends the entry unless its table has the name. Answers where the name is.
Ozra::ErrorStatus ensureRecord(KxDbObjectId tableId, const Entry& entry, int32_t& index) {
    index = smioFindIndex(tableId, entry.name.c_str());
    if (index >= 0) return Ozra::eOk;
    // The count before the record is appended is the index it will get: a table of 5 records that
    // lacks the name receives it at index 5.
    index = smioEntryCount(tableId);
    return smioPutEntryNoId(tableId, index, entry);
}

struct StandardIndexes {
    int32_t linetype = 0;
    int32_t layer = 0;
    int32_t textStyle = 0;
};

// The linetype goes first because the layer stores its index. One entry serves all three records,
// with its name replaced each time, and after a failure the remaining records are not tried.
Ozra::ErrorStatus ensureStandardRecords(const KxDbLegacyState& legacy, StandardIndexes& indexes) {
    const KxDbTableIds& ids = legacy.tables;
    Entry entry;
    entry.name = KxDb::kContinuousLinetypeName;
    entry.linetype.description = "Solid line";
    Ozra::ErrorStatus status = ensureRecord(ids.linetype, entry, indexes.linetype);

    entry.name = KxDb::kLayerZeroName;
    entry.layer.linetypeIndex = indexes.linetype;
    if (status == Ozra::eOk) status = ensureRecord(ids.layer, entry, indexes.layer);

    entry.name = kStandardStyleName;
    entry.textStyle.height = entry.textStyle.lastHeight = kStandardTextSize;
    entry.textStyle.fontFile = "txt";
    return status == Ozra::eOk ? ensureRecord(ids.textStyle, entry, indexes.textStyle) : status;
}

/// The record at an index of the state's current drawing; null also for one that is erased.
KxDbObjectId liveRecord(const KxDbLegacyState& legacy, int32_t index, KxDb::LegacyIndexKind kind) {
    const KxDbObjectId id = getIdFromIndex(index, kind, legacy.currentDrawing);
    return id.isErased() ? KxDbObjectId() : id;
}

Ozra::ErrorStatus mendCurrentRecords(Context& context, const StandardIndexes& standard) {
    KxDbLegacyState& legacy = context.legacyContext.state();
    const auto mend = [&legacy](int32_t& index, KxDb::LegacyIndexKind kind, int32_t otherwise) {
        if (!liveRecord(legacy, index, kind)) index = otherwise;
    };
    mend(legacy.layerIndex, KxDb::kLayerIndex, standard.layer);
    mend(legacy.textStyleIndex, KxDb::kTextStyleIndex, standard.textStyle);
    mend(legacy.dimStyleIndex, KxDb::kDimStyleIndex, KxDb::kUnknownTableIndex);
    mend(legacy.viewportIndex, KxDb::kVXIndex, 0);
    const bool isSpecial = legacy.linetypeIndex >= KxDb::kByBlockLinetypeIndex;
    // An ordinary index past the end becomes 0, and the next line then tests the record. With 4
    // linetypes, 9 becomes 0, while 2 becomes kByLayerLinetypeIndex if that record is erased.
    // Values from kByBlockLinetypeIndex up are no positions in the table, so the count is not
    // applied to them.
    if (!isSpecial && legacy.linetypeIndex >= smioEntryCount(legacy.tables.linetype))
        legacy.linetypeIndex = 0;
    mend(legacy.linetypeIndex, KxDb::kLinetypeIndex, KxDb::kByLayerLinetypeIndex);
    legacy.header.model.ucsname = liveRecord(legacy, context.directory.ucsIndex, KxDb::kUcsIndex);
    legacy.header.paper.ucsname =
        liveRecord(legacy, context.directory.paperUcsIndex, KxDb::kUcsIndex);
    // The header took these values after each table, but before they were mended. It must take
    // them again before its current layer is opened below.
    context.database.header().captureLegacyGlobals(context.legacyContext);

    const KxDbOpened<KxDbLayerTableRecord> layer(context.database.header().clayer(),
                                                 KxDb::kForWrite);
    if (!layer) return layer.status();
    KxDbObjectId& linetype = layer->imp()->linetypeId;
    if (!linetype || linetype.isErased())
        linetype = liveRecord(legacy, standard.linetype, KxDb::kLinetypeIndex);
    return Ozra::eOk;
}

// Runs once the whole table is stored, since record 0 may link to record 3. The link at a position
// belongs to the record at the same position, so neither list may be reordered before this.
void linkVxRecords(const Context& context) {
    const KxDbLegacyState& legacy = context.legacyContext.state();
    const KxDbOpened<KxDbSymbolTable> table = smioOpenTable(legacy.tables.vx, KxDb::kForRead);
    for (size_t index = 0; index < context.vxLinks.size(); ++index) {
        auto* record = kxdbPeek<KxDbVXTableRecord>(table->imp()->records()[index]);
        record->imp()->linkedRecordId =
            getIdFromIndex(context.vxLinks[index], KxDb::kVXIndex, legacy.currentDrawing);
    }
}

Ozra::ErrorStatus ensureActiveViewport(Context& context) {
    // The context gives up its viewport here, whether or not the table turns out to need it.
    const KxDbOpened viewport(context.activeViewport.release());
    const KxDbOpened<KxDbSymbolTable> table =
        smioOpenTable(context.legacyContext.state().tables.viewport, KxDb::kForWrite);
    if (!table) return table.status();
    return table->has(KxDb::kActiveViewportName) ? Ozra::eOk : table->add(viewport.get());
}

}  // namespace

// Mending falls back on the indexes that the standard records were found or added at, so it has to
// come after them. A failure in these three steps returns before any links are made, and leaves
// the records stored so far in place.
Ozra::ErrorStatus kxdbR12ReadTables(Context& context) {
    StandardIndexes standard;
    Ozra::ErrorStatus status = readSections(context);
    if (status == Ozra::eOk)
        status = ensureStandardRecords(context.legacyContext.state(), standard);
    if (status == Ozra::eOk) status = mendCurrentRecords(context, standard);
    if (status != Ozra::eOk) return status;

    linkVxRecords(context);
    context.database.header().deriveNewDimVars();
    return ensureActiveViewport(context);
}

Ozra::ErrorStatus kxdbR12EraseUnusedXrefLinetypes(const KxDbLegacyState& legacy,
                                                  KxDbDatabase* database) {
    using Scanner = KxDbTableScanner;
    // All dependent layers have to be gone through before the first linetype is erased, or one
    // that a later layer uses could be lost. If a linetype cannot be opened, its status is
    // returned at once and those already erased stay erased.
    std::unordered_set<KxDbObjectId> used;
    Scanner layers(legacy, Scanner::kLayers, database, Scanner::kOnlyDependent);
    for (KxDbObjectId id; layers.getRecordId(id) == Ozra::eOk; layers.step()) {
        used.insert(kxdbPeek<KxDbLayerTableRecord>(id)->imp()->linetypeId);
    }

    Scanner linetypes(legacy, Scanner::kLinetypes, database,
                      Scanner::kOnlyDependent | Scanner::kCollected);
    for (KxDbObjectId id; linetypes.getRecordId(id) == Ozra::eOk; linetypes.step()) {
        if (used.contains(id)) continue;
        const KxDbOpened<KxDbLinetypeTableRecord> linetype(id, KxDb::kForWrite);
        if (!linetype) return linetype.status();
        linetype->erase();
    }
    return Ozra::eOk;
}
