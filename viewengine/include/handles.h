#pragma once

#include "viewengine/include/basics.h"
#include "viewengine/include/entity_record.h"

TARVOS_BEGIN_C

enum { DWG_HANDLE_TEXT_SIZE = 2 * DWG_HANDLE_SIZE + 1 };

/// Bytes as upper-case hexadecimal text, without a leading zero digit. Answers the length.
int dwgBinaryUnpack(const uint8_t* bytes, int count, char* text);
/// Answers the number of bytes. The digits are not checked.
int dwgBinaryPack(const char* text, uint8_t* bytes);
/// A zero handle is the empty text.
int dwgHandleUnpack(const uint8_t* handle, char* text);
int dwgHandlePack(const char* text, uint8_t* handle);
/// Draws the next handle from the drawing's seed; -1 while HANDLING is off.
int dwgHandleGenerate(DwgRecord* dwg, uint8_t* handle);
/// While on, dwgEntAdd replaces the handle that a record brings. Answers the previous value.
int dwgSetHandleGen(DwgRecord* dwg, int on);

// The handle index: entity ids sorted by handle, which can be kept beside the drawing in a ".hix"
// file. A file name may be null or partial; the drawing's own supplies the rest. All of these
// answer -1 while HANDLING is off.

/// Indexes the entities that the filters let through.
int dwgHIXCreate(DwgRecord* dwg);
int dwgHIXFree(DwgRecord* dwg);
int dwgHIXLoad(DwgRecord* dwg, const char* name);
/// Only for a drawing whose entities stay on file.
int dwgHIXSave(DwgRecord* dwg, const char* name);
/// 1 also when either file is missing; 65535 while HANDLING is off.
uint16_t dwgHIXOutOfDate(DwgRecord* dwg, const char* name);
int16_t dwgHIXLoaded(const DwgRecord* dwg);
int dwgHIXCount(DwgRecord* dwg);
int dwgHIXGet(DwgRecord* dwg, int index, DwgEntId* id, uint8_t* handle);
/// These two succeed with the id 0 for a handle that no entity has. The second needs no index.
int dwgHIXFind(DwgRecord* dwg, const char* handleText, DwgEntId* id);
int dwgEntFindByHandle(DwgRecord* dwg, const char* handleText, DwgEntId* id);

enum DwgHixOperation {
    DWG_HIX_NOTHING = 0,
    DWG_HIX_ADDED = 1,
    DWG_HIX_MOVED = 2,
    DWG_HIX_TOGGLED = 3  ///< erased or brought back
};

int dwgHIXUpdate(DwgRecord* dwg, DwgEntId id, int block, int operation);

TARVOS_END_C
