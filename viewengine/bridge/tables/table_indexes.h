#pragma once

#include "database/include/object_id.h"
#include "viewengine/include/basics.h"

// From a record of the database to the index of its twin in the engine's table, in constant time.
// Each answers 0 or -1. A name that the engine lacks gives the index 0; a record that cannot be
// opened leaves the index as it is.

int dwg13LayerIndexById(DwgRecord* dwg, KxDbObjectId id, int* index);
/// Also gives DWG_LTYPE_BYLAYER and DWG_LTYPE_BYBLOCK.
int dwg13LtypeIndexById(DwgRecord* dwg, KxDbObjectId id, int* index);
int dwg13TstyleIndexById(DwgRecord* dwg, KxDbObjectId id, int* index);
int dwg13DimstyleIndexById(DwgRecord* dwg, KxDbObjectId id, int* index);
/// Every failure gives the index -1.
int dwg13BlockIndexById(DwgRecord* dwg, KxDbObjectId id, int* index);
