#pragma once

#include "viewengine/include/bridge_styles.h"
#include "viewengine/model/records.h"

// A linetype owns its dashes, and goes to ltype13Release. What answers a number answers 0 or
// DWG_ERR_MEMORY, unless it says otherwise.

/// The linetypes of a drawing, without BYLAYER and BYBLOCK. Read `entries` in place to draw.
struct Ltype13Table {
    DwgRecord* owner = nullptr;
    tarvos::SymbolTable<Ltype13> entries;
};

/// Leaves the length as it is.
void dwg13DashReset(Ltype13Dash* dash);

/// These four fill an uninitialised linetype.
void ltype13Reset(Ltype13* linetype);
void ltype13Init(Ltype13* linetype);
void ltype13InitWith(Ltype13* linetype, DwgRecord* owner, const char* name, const char* description,
                     double patternLength);
int ltype13InitCopy(Ltype13* copy, const Ltype13* source);

int ltype13Copy(Ltype13* copy, const Ltype13* source);
int ltype13DashAppend(Ltype13* linetype, const Ltype13Dash* dash);
int ltype13DashAdd(Ltype13* linetype, const Ltype13Dash* dash);
/// An index outside the pattern stands for 0.
Ltype13Dash ltype13DashAt(const Ltype13* linetype, int index);
void ltype13FreeDashes(Ltype13* linetype);
void ltype13Release(Ltype13* linetype);
/// A factor of next to nothing changes no length.
void ltype13Scale(Ltype13* linetype, double factor);

void ltype13TableInit(Ltype13Table* table, DwgRecord* owner);
int ltype13TableAppend(Ltype13Table* table, const Ltype13* linetype);
/// The index, or -1.
int ltype13TableFind(const Ltype13Table* table, const char* name);
int ltype13TableCopyAt(const Ltype13Table* table, int index, Ltype13* copy);
void ltype13TableFree(Ltype13Table* table);

namespace tarvos {

/// A linetype that frees its dashes.
struct ScopedLinetype : Ltype13 {
    ScopedLinetype() : Ltype13() { ltype13Init(this); }
    ScopedLinetype(const ScopedLinetype&) = delete;
    ScopedLinetype& operator=(const ScopedLinetype&) = delete;
    ~ScopedLinetype() { ltype13Release(this); }
};

}  // namespace tarvos
