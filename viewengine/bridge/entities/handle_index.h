#pragma once

#include "viewengine/include/bridge.h"

class KxDbEntity;
struct DwgHandleEntry;

// The steps of dwg13HIXCreate.

/// Enters the block's entities that the layer filter lets through. -1 when it cannot be walked.
int dwg13HIXAddBlock(DwgRecord* dwg, const char* blockName);
/// Answers the entity's id, or 0 when it was not entered.
DwgEntId dwg13HIXAddEntity(DwgRecord* dwg, const KxDbEntity* entity);
void dwg13HIXSort(DwgRecord* dwg);
/// -1, 0 or 1.
int dwg13HIXCompare(const DwgHandleEntry* first, const DwgHandleEntry* second);
