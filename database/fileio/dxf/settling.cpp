/*
 * Turns the names and numbers that a DXF read has left behind into a finished drawing.
 * kxdbDxfSettleDrawing runs after the last section: it first checks the drawing, by its blocks for
 * release 12 and by its standard objects otherwise, and gives up before any later step if that
 * fails. It then resolves the header's names to record ids, settles dimension styles and
 * viewports, and ends with the transforms of proxy entities. The steps share the read state and
 * depend on their order. kxdbDxfResolveHeaderNames is also called on its own when a read takes
 * entities only.
 */
#include "database/fileio/dxf/settling.h"

#include "database/core/legacy/layer_services.h"
#include "database/core/legacy/legacy_services.h"
#include "database/core/legacy/legacy_state.h"
#include "database/core/peek.h"
#include "database/core/proxy_data_entry.h"
#include "database/core/proxy_support.h"
#include "database/fileio/dxf/class_tables.h"
#include "database/fileio/dxf/engine_link.h"
#include "database/fileio/dxf/messages.h"
#include "database/fileio/legacy/legacy_context.h"
#include "database/fileio/legacy/table_entry.h"
#include "database/include/dictionary.h"
#include "database/include/symbol_tables.h"
#include "database/tables/block_record_impl.h"
#include "database/tables/dim_style_record_impl.h"
#include "database/tables/symbol_table_impl.h"

namespace {

using Entry = KxDbLegacyTableEntry;

// Keeps the first two characters of an anonymous name, so "*D12" becomes "*D".
constexpr size_t kAnonymousPrefixLength = 2;

std::span<const KxDbObjectId> recordsOf(KxDbObjectId tableId) {
    const auto* table = kxdbPeek<KxDbSymbolTable>(tableId);
    return table ? table->imp()->records() : std::span<const KxDbObjectId>();
}

// A missing table, an empty name and an unknown name all give the null id, so callers can't tell
// them apart.
KxDbObjectId findRecord(KxDbObjectId tableId, const std::string& name) {
    KxDbObjectId id;
    const auto* table = kxdbPeek<KxDbSymbolTable>(tableId);
    return table && !name.empty() && table->getAt(name.c_str(), id) == Ozra::eOk ? id
                                                                                 : KxDbObjectId();
}

/// Requires every block to be defined, and takes the numbers off the anonymous ones.
bool settleBlocks(const KxDbImpHeader& header) {
    for (const KxDbObjectId id : recordsOf(header.blockTableId())) {
        const KxDbOpened<KxDbBlockTableRecord> opened(id, KxDb::kForWrite);
        if (!opened) continue;
        KxDbImpBlockTableRecord& block = *opened->imp();
        std::string name = block.storedName();
        // A dependent block with a bar in its name is passed over before the marker check, so it
        // may lack a definition without failing the read.
        if (block.isDependent() && name.find('|') != std::string::npos) continue;
        if (!block.beginMarkerId()) return kxdbDxfFail(KxDxf::kUndefinedBlock, name.c_str());
        if (!block.isAnonymous) continue;
        name.resize(kAnonymousPrefixLength);
        // The letters D and X survive; another one becomes U, so "*E3" ends as "*U" and "*X7" as
        // "*X".
        if (name.back() != 'D' && name.back() != 'X') name.back() = 'U';
        block.storeName(name);
    }
    return true;
}

void settleDimStyles(const KxDbDxfReadState& state) {
    for (const KxDbObjectId id : recordsOf(state.header.dimStyleTableId())) {
        const KxDbOpened<KxDbDimStyleTableRecord> opened(id, KxDb::kForWrite);
        if (!opened) continue;
        KxDbImpDimStyleTableRecord& style = *opened->imp();
        // The drawing falls back on this one, so it has to be its own.
        if (style.storedName() == "STANDARD") style.setXrefFlags(0);
        if (state.isRelease12() && style.isAnonymous)
            style.storeName(style.storedName().substr(0, kAnonymousPrefixLength));
    }
}

/// While the file is read, the entries bear the numbers of their viewports as names.
void settleViewports(const KxDbDxfReadState& state) {
    const KxDbObjectId table = state.context().state().tables.vx;
    Entry entry;
    for (int32_t index = 1; smioGetEntry(table, index, entry); ++index) {
        entry.name.clear();
        // An entry without a viewport number stands for no viewport; the assignment replaces its
        // other flags as well.
        if (!entry.vx.viewportId) entry.flags = Entry::kErased;
        smioPutEntryNoId(table, index, entry);
    }

    const std::vector<int>& stack = state.viewportStack;
    // Place 0 of the stack is not used, and a place past the end reads as 0, which ends the chain.
    // With the stack {0, 3, 5}, entry 3 is linked to 5 and entry 5 to 0.
    const auto entryAt = [&](size_t place) { return place < stack.size() ? stack[place] : 0; };
    for (size_t place = 1; entryAt(place) != 0 && smioGetEntry(table, entryAt(place), entry);
         ++place) {
        entry.vx.linkedIndex = entryAt(place + 1);
        smioPutEntryNoId(table, entryAt(place), entry);
    }
    if (entryAt(1) != 0) state.header.setCurrentViewportId(recordsOf(table)[entryAt(1)]);
}

void applyProxyTransforms(const std::vector<KxDbObjectId>& ids) {
    for (const KxDbObjectId id : ids) {
        const KxDbOpened<KxDbEntity> entity(id, KxDb::kForRead);
        KxDbOpened<> data;
        const auto openData = [&](auto*& found) {
            return kxdbOpenProxyDataEntry(entity.get(), found, KxDb::kForRead, false);
        };
        // Opening the data entry is just a test that the entity has one. It is closed again before
        // the entity is upgraded for writing, so that it is not still open when the transform is
        // applied.
        if (!entity || data.openWith(openData) != Ozra::eOk) continue;
        data.close();
        if (entity->imp()->upgradeOpen(true) == Ozra::eOk) kxdbApplyProxyTransform(entity.get());
    }
}

}  // namespace

void kxdbDxfResolveHeaderNames(KxDbDxfReadState& state) {
    KxDbImpHeader& header = state.header;
    const KxDbDxfHeaderNames& names = state.names;
    KxDbObjectId mlineStyle;
    if (const auto* styles = kxdbPeek<KxDbDictionary>(header.mLStyleDictionaryId())) {
        styles->getAt(names.mlineStyle.c_str(), mlineStyle);
    }

    // The setters of the current drawing would refuse the null id.
    kxdbDxfDetachEngine(state.context());
    // A name that its table lacks sets the null id here, replacing what the header held before.
    header.setClayer(findRecord(header.layerTableId(), names.layer));
    header.setTextstyle(findRecord(header.textStyleTableId(), names.textStyle));
    header.setCeltype(findRecord(header.linetypeTableId(), names.linetype));
    header.setCmlstyleID(mlineStyle);
    header.setDimtxsty(findRecord(header.textStyleTableId(), names.dimTextStyle));
    header.setDimstyle(findRecord(header.dimStyleTableId(), names.dimStyle));
    header.setPucsname(findRecord(header.ucsTableId(), names.paperUcs));
    header.setUcsname(findRecord(header.ucsTableId(), names.ucs));
    kxdbDxfAttachEngine(state.context(), state.database);
}

bool kxdbDxfSettleDrawing(KxDbDxfReadState& state) {
    // The dictionaries are completed before the check and before the names are resolved, as the
    // multiline style is looked up in one of them.
    if (!state.isRelease12())
        kxdbDxfReportMade(state, state.database.addMissingStandardDictionaries());
    const bool isSound = state.isRelease12() ? settleBlocks(state.header)
                                             : state.database.checkStandardObjects() == Ozra::eOk;
    if (!isSound) return false;
    // Has to precede settleDimStyles: in release 12 the header may name an anonymous style with
    // its number, such as "*D3", which is no longer found once the record is cut to "*D".
    kxdbDxfResolveHeaderNames(state);
    settleDimStyles(state);
    settleViewports(state);
    smioRebuildLayerCache(state.context());
    if (!state.entitiesOnly) kxdbDxfFixXrefBlocks(*state.database.database());
    // Follows the resolving of names, which may have left the header without a dimension style.
    kxdbEnsureCurrentDimStyle(state.context());
    applyProxyTransforms(state.transformCandidates);
    return true;
}
