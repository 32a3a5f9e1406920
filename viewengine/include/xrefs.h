#pragma once

#include "viewengine/include/basics.h"

TARVOS_BEGIN_C

/// Finds and reads the drawings that a drawing refers to, and theirs in turn. With `searchFlag` 0
/// only the handler is asked. Answers 0, DWG_STOPPED, or the error of a file that cannot be read.
int dwgXrefsLoadSearch(void* controllingUnknown, DwgRecord* dwg, const char* searchPath,
                       int searchFlag, FileMissingHandler handler);
int dwgXrefsLoad(void* controllingUnknown, DwgRecord* dwg, const char* searchPath,
                 FileMissingHandler handler);
/// Reads a file into the record of an xref, through a database. Null on failure.
DwgRecord* dwgXrefOpen(DwgRecord* dwg, const char* fileName, int flags);

int dwgXrefCount(const DwgRecord* dwg);
/// These three answer -1 for an xref that could not be read. Any result may be null; paths need
/// DWG_MAX_PATH characters. The drawing belongs to its parent, and its file is closed.
int dwgXrefGet(const DwgRecord* dwg, int index, char* path, int* state, int* blockIndex);
int dwgXrefGetAll(const DwgRecord* dwg, int index, char* storedPath, char* foundPath, int* state,
                  int* blockIndex, DwgRecord** drawing);
int dwgXrefSet(DwgRecord* dwg, int index, int state);
int dwgXrefFind(const DwgRecord* dwg, const char* blockName, int* index);

TARVOS_END_C
