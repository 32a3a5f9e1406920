#pragma once

#include "viewengine/include/bridge.h"

struct DwgBlockEntry;

// The steps of the walk over a database's entities. Those that answer an id answer 0 for none.

/// DWG_ENTITY_SECTION stands for the layout that the walk is in. Null outside the table.
const DwgBlockEntry* dwg13LayoutBlockGet(const DwgRecord* dwg, int block);
DwgEntId dwg13BlockFirst(DwgRecord* dwg, int block);
DwgEntId dwg13EntStep(DwgRecord* dwg);
DwgEntId dwg13EntSeek(DwgRecord* dwg, int block, DwgEntId id);
DwgEntId dwg13SeqFirst(DwgRecord* dwg);
DwgEntId dwg13SeqNext(DwgRecord* dwg);

/// These fill an uninitialised record.
int dwg13BlockHeaderGet(DwgRecord* dwg, int block, DwgEntRecord* record);
int dwg13EndBlkGet(DwgEntRecord* record);
int dwg13SeqEndGet(DwgRecord* dwg, DwgEntRecord* record);
int dwg13EntRecordCopy(DwgEntRecord* copy, const DwgEntRecord* record);
