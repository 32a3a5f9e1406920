#pragma once

#include "viewengine/include/entity_record.h"

class KxDbEntity;

/// Appends an entity's extended data of one application, or for null of all, to a record's.
/// Answers 0, DWG_ERR_MEMORY, or DWG_ERR_VIEWPORT_DATA at an item of an unknown kind.
int eedFromXData(DwgRecord* dwg, const KxDbEntity* entity, DwgEntRecord* record,
                 const char* application);
