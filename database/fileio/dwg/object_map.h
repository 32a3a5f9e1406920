#pragma once

// The object map of a drawing file, which tells for each handle where its record lies.

#include "database/core/handle_sort_list.h"
#include "database/core/handle_table.h"
#include "database/core/object_map_section_list.h"

/// The list must be sorted, and have the positions as its values.
Ozra::ErrorStatus kxdbWriteObjectMap(KxDbDwgFiler* filer, const KxDbHandleSortList& objects,
                                     KxDbObjectMapSectionList& sections);

/// Gives each handle a stub that leads to its record. Of a repeated handle the last one counts.
Ozra::ErrorStatus kxdbReadObjectMap(KxDbHandleTable& handles, KxDbDwgFiler* filer,
                                    KxDbObjectMapSectionList& sections, bool& hasDuplicates);
