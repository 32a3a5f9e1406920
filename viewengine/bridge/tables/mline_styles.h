#pragma once

#include "viewengine/include/bridge_styles.h"
#include "viewengine/model/records.h"

// A style owns its elements, and goes to mlineStyleRelease. What answers a number answers 0 or
// DWG_ERR_MEMORY, unless it says otherwise.

/// The multiline styles of a drawing. Read `entries` in place to draw.
struct MlineStyleTable {
    DwgRecord* owner = nullptr;
    tarvos::SymbolTable<MlineStyle> entries;
};

/// These two fill an uninitialised style.
void mlineStyleInit(MlineStyle* style);
void mlineStyleInitWith(MlineStyle* style, DwgRecord* owner, const char* name, int showMiters,
                        int startCaps, int endCaps, double startAngle, double endAngle);

void mlineStyleSetFill(MlineStyle* style, int colour);
int mlineStyleCopy(MlineStyle* copy, const MlineStyle* source);
int mlineStyleElementAppend(MlineStyle* style, const MlineElement* element);
int mlineStyleElementAdd(MlineStyle* style, const MlineElement* element);
int mlineStyleElementAddValues(MlineStyle* style, double offset, int colour, int linetype);
/// An index outside the list stands for 0.
MlineElement mlineStyleElementAt(const MlineStyle* style, int index);
void mlineStyleFreeElements(MlineStyle* style);
void mlineStyleRelease(MlineStyle* style);
bool mlineStyleIsValid(const MlineStyle* style);

void mlineTableInit(MlineStyleTable* table, DwgRecord* owner);
void mlineTableInitFields(MlineStyleTable* table, DwgRecord* owner);
int mlineTableAppend(MlineStyleTable* table, const MlineStyle* style);
/// The index, or -1.
int mlineTableFind(const MlineStyleTable* table, const char* name);
/// Writes DWG13_TEXT_SIZE characters at most; -1 for an index outside the table.
int mlineTableGetName(const MlineStyleTable* table, int index, char* name);
/// An index outside the table gives a style that is not valid.
int mlineTableCopyAt(const MlineStyleTable* table, int index, MlineStyle* copy);
void mlineTableFree(MlineStyleTable* table);
void mlineTableRelease(MlineStyleTable* table);

namespace tarvos {

/// A multiline style that frees its elements.
struct ScopedMlineStyle : MlineStyle {
    ScopedMlineStyle() : MlineStyle() { mlineStyleInit(this); }
    ScopedMlineStyle(const ScopedMlineStyle&) = delete;
    ScopedMlineStyle& operator=(const ScopedMlineStyle&) = delete;
    ~ScopedMlineStyle() { mlineStyleRelease(this); }
};

}  // namespace tarvos
