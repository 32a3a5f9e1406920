#pragma once

#include "viewengine/include/entity_record.h"

class KxDbEntity;
class KxDbResBufBuilder;

/// Appends an entity's extended data of one application, or for null of all, to a record's.
/// Answers 0, DWG_ERR_MEMORY, or DWG_ERR_VIEWPORT_DATA at an item of an unknown kind.
int eedFromXData(DwgRecord* dwg, const KxDbEntity* entity, DwgEntRecord* record,
                 const char* application);

/// Adds a record's extended data, all under the database's own application, to an entity that is
/// open for write. Answers 1, or 0 for data that is missing or names no application first.
int dwg13EntXDataWrite(DwgRecord* dwg, const DwgEntRecord* record, KxDbEntity* entity);

/// Appends a result buffer of a group code; `value` is as an item of extended data holds it.
void dwg13ResBufAppend(KxDbResBufBuilder& list, int code, const uint8_t* value);
