/*
 * Links the drawing being read to the legacy engine, which works on one current drawing and refers
 * to layers, styles and linetypes by index. Attaching releases the previous current drawing first,
 * and the caches are reloaded after that. Names kept from the header are then turned into indices,
 * with missing entries added on the way, and this is done only while the drawing is current.
 */
#include "database/fileio/dxf/engine_link.h"

#include <cmath>
#include <sstream>

#include "database/core/legacy/layer_services.h"
#include "database/core/legacy/legacy_state.h"
#include "database/core/legacy/scanner.h"
#include "database/core/legacy/style_fonts.h"
#include "database/fileio/dxf/messages.h"
#include "database/fileio/legacy/legacy_context.h"
#include "database/fileio/legacy/r12_header.h"
#include "database/fileio/legacy/table_entry.h"
#include "database/runtime/symbol_name.h"

namespace {

// Limits how many words of a spelling list are compared; later words are ignored.
constexpr int kMaxSpellings = 4;
constexpr double kAxisTolerance = 1e-6;

// Splits the message at white space and compares whole words exactly, so case matters.
bool isSpelling(const std::string& name, KxDxf::Message spellings) {
    std::istringstream words(kxdbString(spellings));
    std::string word;
    for (int count = 0; count < kMaxSpellings && words >> word; ++count) {
        if (word == name) return true;
    }
    return false;
}

/// A missing record is added as a copy of the table's first. Answers -1 when that fails.
int32_t findOrCopyFirst(KxDbObjectId table, const std::string& name) {
    if (!validSymbolName(name.c_str(), false)) return -1;
    if (const int32_t found = smioFindIndex(table, name.c_str()); found >= 0) return found;
    KxDbLegacyTableEntry entry;
    // Takes the first entry as the pattern, so the table needs to have one. The copy goes behind
    // the last: with five entries it gets index 5.
    smioGetEntry(table, 0, entry);
    entry.name = name;
    const int32_t index = smioEntryCount(table);
    return smioPutEntryNoId(table, index, entry) == Ozra::eOk ? index : -1;
}

}  // namespace

// Releases whichever drawing is current, which need not be the one being read. Without a current
// drawing only the scanner is reset.
void kxdbDxfDetachEngine(KxDbLegacyContext& context) {
    scandrReset(context);
    if (KxDbDatabase* current = context.state().currentDrawing)
        current->imp()->releaseCurrent(context);
}

void kxdbDxfAttachEngine(KxDbLegacyContext& context, KxDbImpDatabase& database) {
    kxdbDxfDetachEngine(context);
    database.makeCurrent(context, true);
}

// Belongs after kxdbDxfAttachEngine, as the caches are reached through the context and have to
// match its new current drawing.
void kxdbDxfReloadEngineCaches(KxDbLegacyContext& context) {
    smioFreeLayerCache(context);
    smioLoadTextStyles(context, 0);
}

// Remembers a known spelling as the one this file uses, then tells whether the name is one of the
// two special names. An ordinary name changes nothing.
bool kxdbDxfSetByNames(KxDbDxfReadState& state, const std::string& name) {
    if (isSpelling(name, KxDxf::kByLayerSpellings)) {
        state.byLayerName = name;
    } else if (isSpelling(name, KxDxf::kByBlockSpellings)) {
        state.byBlockName = name;
    }
    return name == state.byLayerName || name == state.byBlockName;
}

// Answers -1 for an ordinary linetype. New spellings are learned only from files with old texts;
// otherwise the names already in the state decide.
int32_t kxdbDxfSpecialLinetypeIndex(KxDbDxfReadState& state, const std::string& name) {
    if (state.hasOldTexts()) kxdbDxfSetByNames(state, name);
    if (name == state.byLayerName) return KxDb::kByLayerLinetypeIndex;
    return name == state.byBlockName ? KxDb::kByBlockLinetypeIndex : -1;
}

bool kxdbDxfUcsIsOrthonormal(const KxGeVector3d& xAxis, const KxGeVector3d& yAxis) {
    return std::abs(xAxis.length() - 1) < kAxisTolerance &&
           std::abs(yAxis.length() - 1) < kAxisTolerance &&
           std::abs(xAxis.dotProduct(yAxis)) < kAxisTolerance;
}

// Stops at the first name that cannot be settled, with the indices set before it left in place. A
// drawing that is not current is left alone and counts as settled.
KxDxfHeaderStatus kxdbDxfLegacySettle(KxDbDxfReadState& state) {
    KxDbLegacyContext& context = state.context();
    if (!state.database.isCurrentIn(context)) return KxDxfHeaderStatus::kOk;
    KxDbLegacyState& legacy = context.state();
    KxDbDxfHeaderNames& names = state.names;

    const int32_t layer = smioFindOrAddLayer(context, names.layer.c_str());
    if (layer < 0) return KxDxfHeaderStatus::kBadLayer;
    legacy.layerIndex = layer;

    const int32_t style = findOrCopyFirst(legacy.tables.textStyle, names.textStyle);
    if (style < 0) return KxDxfHeaderStatus::kBadTextStyle;
    legacy.textStyleIndex = style;

    int32_t linetype = kxdbDxfSpecialLinetypeIndex(state, names.linetype);
    // The file's own spelling is replaced by the standard name, so that later users of the names
    // need not know it.
    if (linetype == KxDb::kByLayerLinetypeIndex) names.linetype = KxDb::kByLayerLinetypeName;
    if (linetype == KxDb::kByBlockLinetypeIndex) names.linetype = KxDb::kByBlockLinetypeName;
    if (linetype < 0) linetype = findOrCopyFirst(legacy.tables.linetype, names.linetype);
    if (linetype < 0) return KxDxfHeaderStatus::kBadLinetype;
    legacy.linetypeIndex = linetype;

    if (legacy.header.leadingReal1 == 0) kxdbSetOldDrawingUnits(context);
    // Model and paper space are both checked, and one bad pair of axes is enough to refuse the
    // header.
    for (const KxDbSpaceVars* space : {&legacy.header.model, &legacy.header.paper}) {
        if (!kxdbDxfUcsIsOrthonormal(space->ucsxdir, space->ucsydir))
            return KxDxfHeaderStatus::kBadPoint3d;
    }
    return KxDxfHeaderStatus::kOk;
}
