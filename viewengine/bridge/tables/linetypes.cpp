/*
 * Handles linetypes as plain values that each own a heap array of dashes, and the tables that hold
 * them for a drawing. A copy gets dashes of its own in ltype13Copy and gives them up in
 * ltype13Release; the table functions and the dwg13 functions, which hand out allocated linetypes,
 * are built on that pair. Nothing is freed by assignment, so a linetype that holds dashes must be
 * released before it is reset.
 */
#include "viewengine/bridge/tables/linetypes.h"

#include <cmath>

#include "viewengine/bridge/tables/owned_arrays.h"
#include "viewengine/model/drawing_record.h"
#include "viewengine/model/tables/table_operations.h"
#include "viewengine/model/vector_operators.h"

using namespace tarvos;

namespace {

/// The index of a linetype that no table holds, or -1.
int inheritedIndex(std::string_view name) {
    // Callers take an answer of 0 or more as a match, so both constants must stay non-negative.
    if (platform::equalNoCase(name, "BYLAYER")) return DWG_LTYPE_BYLAYER;
    return platform::equalNoCase(name, "BYBLOCK") ? DWG_LTYPE_BYBLOCK : -1;
}

}  // namespace

void dwg13DashReset(Ltype13Dash* dash) {
    const double length = dash->length;
    *dash = {};
    dash->length = length;
    // ltype13Scale multiplies this value, and a scale of 0 would stay 0 under every factor.
    dash->scale = 1;
}

// Overwrites the dash pointer without reading or freeing it. That suits raw memory, but would leak
// the dashes of a linetype in use.
void ltype13Reset(Ltype13* linetype) {
    *linetype = {};
    setText(linetype->name, "INVALID");
    linetype->scale = 1;
}

void ltype13Init(Ltype13* linetype) {
    ltype13Reset(linetype);
}

void ltype13InitWith(Ltype13* linetype, DwgRecord* owner, const char* name, const char* description,
                     double patternLength) {
    ltype13Reset(linetype);
    linetype->owner = owner;
    setText(linetype->name, orEmpty(name));
    setText(linetype->description, orEmpty(description));
    linetype->patternLength = patternLength;
}

int ltype13InitCopy(Ltype13* copy, const Ltype13* source) {
    // ltype13Copy frees the dashes that the target holds, so an uninitialised target needs a null
    // pointer there first.
    ltype13Reset(copy);
    return ltype13Copy(copy, source);
}

// The new value is built aside and replaces the old one after its dashes are duplicated, so
// running out of memory leaves the target as it was. The target keeps its own owner and isScaled,
// while `scale` comes from the source.
int ltype13Copy(Ltype13* copy, const Ltype13* source) {
    Ltype13 fresh = *source;
    fresh.owner = copy->owner;
    fresh.isScaled = copy->isScaled;
    if (!unshareItems(fresh.dashes, fresh.dashCount)) return DWG_ERR_MEMORY;
    // Freeing after the duplication also lets a linetype be copied onto itself.
    ltype13FreeDashes(copy);
    *copy = fresh;
    return DWG_OK;
}

int ltype13DashAppend(Ltype13* linetype, const Ltype13Dash* dash) {
    // Read before the append, in case `dash` points into the very array that grows.
    const bool hasStyle = dash->hasStyle;
    if (!appendItem(linetype->dashes, linetype->dashCount, *dash)) return DWG_ERR_MEMORY;
    // One dash with a style makes the whole linetype complex, and later plain dashes do not undo
    // that.
    if (hasStyle) linetype->isComplex = 1;
    return DWG_OK;
}

int ltype13DashAdd(Ltype13* linetype, const Ltype13Dash* dash) {
    return ltype13DashAppend(linetype, dash);
}

Ltype13Dash ltype13DashAt(const Ltype13* linetype, int index) {
    // Without this test an empty pattern would read element 0 of a null array.
    if (linetype->dashCount <= 0) return {};
    return linetype->dashes[index >= 0 && index < linetype->dashCount ? index : 0];
}

void ltype13FreeDashes(Ltype13* linetype) {
    globalMemFree(std::exchange(linetype->dashes, nullptr));
    linetype->dashCount = 0;
}

void ltype13Release(Ltype13* linetype) {
    ltype13FreeDashes(linetype);
}

// A factor of 2 turns a dash of 0.5 into 1 and a pattern of 0.75 into 1.5. Lengths build up over
// calls, so a second 2 makes them four times the first, while `scale` holds the last factor given.
// A factor of 0 leaves the lengths alone but is still recorded as the scale.
void ltype13Scale(Ltype13* linetype, double factor) {
    const double applied = std::abs(factor) < kNegligible ? 1 : factor;
    for (Ltype13Dash& dash : std::span(linetype->dashes, linetype->dashCount)) {
        dash.length *= applied;
        // A plain dash has its length scaled and nothing else.
        if (!dash.hasStyle) continue;
        dash.scale *= applied;
        dash.offset.x *= applied;
        dash.offset.y *= applied;
    }
    linetype->patternLength *= applied;
    linetype->isScaled = 1;
    linetype->scale = factor;
}

// Frees the old entries first, so the table must be a constructed one and not raw memory.
void ltype13TableInit(Ltype13Table* table, DwgRecord* owner) {
    ltype13TableFree(table);
    table->owner = owner;
}

int ltype13TableAppend(Ltype13Table* table, const Ltype13* linetype) {
    // Dropped with DWG_OK, so success does not mean that the table has grown.
    if (inheritedIndex(textOf(linetype->name)) >= 0) return DWG_OK;
    Ltype13 copy;
    // The appended entry takes over the copy's dashes, which is why the copy is released on
    // failure alone.
    if (ltype13InitCopy(&copy, linetype) == DWG_OK && table->entries.append(copy) >= 0)
        return DWG_OK;
    ltype13Release(&copy);
    return DWG_ERR_MEMORY;
}

int ltype13TableFind(const Ltype13Table* table, const char* name) {
    return table->entries.find(orEmpty(name));
}

// In a table of five, index 9 gives entry 0. A null or empty table gives a linetype named
// "INVALID" and still answers DWG_OK. The target must be initialised, since its old dashes are
// freed.
int ltype13TableCopyAt(const Ltype13Table* table, int index, Ltype13* copy) {
    if (table && table->entries.size() > 0) {
        return ltype13Copy(copy, &table->entries[table->entries.has(index) ? index : 0]);
    }
    ltype13Release(copy);
    ltype13Reset(copy);
    return DWG_OK;
}

void ltype13TableFree(Ltype13Table* table) {
    // Clearing the entries would not free their dashes, so each is released first.
    for (Ltype13& linetype : table->entries) ltype13Release(&linetype);
    table->entries = {};
}

int dwg13LtypeCount(const DwgRecord* dwg) {
    return dwg->ltypes13 ? dwg->ltypes13->entries.size() : 0;
}

// BYLAYER and BYBLOCK are answered before the table is searched, since it never holds them. A
// drawing without a table does not find even these.
int dwg13LtypeFind(const DwgRecord* dwg, const char* name, int* index) {
    if (!dwg->ltypes13) return answerIndex(index, -1, DWG_FAILED);
    const int inherited = inheritedIndex(orEmpty(name));
    if (inherited >= 0) return answerIndex(index, inherited, DWG_OK);
    return findRecord(dwg->ltypes13->entries, name, index);
}

// The caller ends the linetype with dwg13LtypeDelete. That holds after a failed copy too, when a
// blank linetype is left in place.
int dwg13LtypeGet(DwgRecord* dwg, int index, Ltype13** linetype) {
    if (const int status = dwg13LtypeNew(linetype, "", "", 0)) return status;
    return ltype13TableCopyAt(dwg->ltypes13, index, *linetype);
}

int dwg13LtypeGetName(const DwgRecord*, Ltype13** linetype, char* name) {
    if (!linetype || !*linetype || !name) return DWG_FAILED;
    copyText(name, DWG13_TEXT_SIZE, textOf((*linetype)->name));
    return DWG_OK;
}

int dwg13LtypeNew(Ltype13** linetype, const char* name, const char* description,
                  double patternLength) {
    *linetype = allocateArray<Ltype13>(1);
    if (!*linetype) return DWG_ERR_MEMORY;
    ltype13InitWith(*linetype, nullptr, name, description, patternLength);
    return DWG_OK;
}

int dwg13LtypeDelete(Ltype13** linetype) {
    if (*linetype) ltype13Release(*linetype);
    globalMemFree(std::exchange(*linetype, nullptr));
    return DWG_OK;
}

int dwg13LtypeDashAdd(Ltype13** linetype, const Ltype13Dash* dash) {
    return ltype13DashAdd(*linetype, dash);
}

Ltype13* Ltype12ToLtype13(const DwgLtype* record, Ltype13** linetype) {
    if (dwg13LtypeNew(linetype, "", "", record->patternLength) != DWG_OK) return nullptr;
    setText((*linetype)->name, textOf(record->name));
    setText((*linetype)->description, textOf(record->description));
    // The record's dashes are a fixed array, so a count above DWG_MAX_DASHES is cut to it.
    for (int i = 0; i < std::min<int>(record->dashCount, DWG_MAX_DASHES); ++i) {
        Ltype13Dash dash{};
        dash.length = record->dashes[i];
        ltype13DashAppend(*linetype, &dash);
    }
    return *linetype;
}
