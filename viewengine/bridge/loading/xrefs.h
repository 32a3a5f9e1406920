#pragma once

#include "database/include/block_table.h"
#include "viewengine/bridge/loading/xref_name_list.h"
#include "viewengine/include/bridge.h"

// The steps of loading external references, and of sharing layers with them.

/// The caller closes the record. Another class of object is eNotThatKindOfClass.
Ozra::ErrorStatus dwg13OpenBlockRecord(KxDbBlockTableRecord*& record, KxDbObjectId id,
                                       KxDb::OpenMode mode, bool openErased);

/// Add the external references that are inserted directly. -1 for a block that cannot be walked.
int dwg13XrefNamesInBlock(const DwgRecord* dwg, const char* blockName, DwgXrefNameList* names);
int dwg13XrefNamesInSpaces(const DwgRecord* dwg, DwgXrefNameList* names);

int dwg13XrefInherit(const DwgRecord* base, DwgRecord* xref);

/// Both go on into the xref's own references, and answer -1 when it has none.
int dwg13XrefLayersAdd(DwgRecord* base, const DwgRecord* xref, const char* name);
int dwg13XrefLayersSetup(const DwgRecord* base, DwgRecord* xref, const char* name);
