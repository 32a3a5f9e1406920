#pragma once

#include "viewengine/include/basics.h"

TARVOS_BEGIN_C

enum DwgFileClass { DWG_FILE_UNKNOWN = 0, DWG_FILE_R12 = 1, DWG_FILE_R13 = 13 };

/// A DwgFileClass. These three answer -1 for a file that cannot be opened.
int dwgFileIdentify(const char* fileName);
int dwgFileIdentify13(const char* fileName);
/// A DwgVersion, or DWG_ERR_VERSION.
int dwgFileVersion(const char* fileName);

/// Reads an ".ENG" file with the engine's own reader, and any other drawing through a database.
/// `flags` are DwgLoadFlags. Null on failure; dwgGetErrno tells why a file that opened was refused.
DwgRecord* dwgLoad(const char* fileName, int flags);
/// Where in its file a load failed.
enum DwgLoadFailurePlace { DWG_FAILED_NOWHERE = 0, DWG_FAILED_AT_LINE = 1, DWG_FAILED_AT_BYTE = 2 };
/// Why the last dwgLoad, dwgLoadR12UsingTarvos or dxfLoad gave no drawing, as its reader said: one
/// sentence in the reader's words, empty when it gave none or the load succeeded. `place` gets a
/// DwgLoadFailurePlace and `position` the line of a text DXF file or the byte of a binary one;
/// either may be null. The text lives until the next load.
const char* dwgGetLoadFailure(int* place, int64_t* position);
/// Uses the engine's own reader for every drawing before release 13.
DwgRecord* dwgLoadR12UsingTarvos(void* controllingUnknown, const char* fileName, int flags);
/// Writes a drawing that was made or loaded with DWG_LOAD_ALL; without a name, to its own file.
/// A failed save leaves the old file as it was.
int dwgSave(DwgRecord* dwg, const char* fileName);

/// The table of preview images of a drawing file of release 13 or 14.
typedef struct DwgThumbNail DwgThumbNail;

/// An entry as stored: a kind byte, a 32-bit file offset and a 32-bit size.
enum { DWG_THUMBNAIL_ENTRY_SIZE = 9 };

DwgThumbNail* d13ThumbNailLoad(const char* fileName);
int d13ThumbNailFree(DwgThumbNail* thumb);
int d13ThumbNailGetCount(const DwgThumbNail* thumb);
/// Copies an entry, and answers its last byte; -1 for an index outside the table.
int d13ThumbNailGetObjDesc(const DwgThumbNail* thumb, int index, uint8_t* entry);

TARVOS_END_C
