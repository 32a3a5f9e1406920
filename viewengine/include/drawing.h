#pragma once

#include "viewengine/include/basics.h"
#include "viewengine/include/entity_record.h"

TARVOS_BEGIN_C

/// The first field of a drawing, as of every object of the engine.
enum DwgType {
    DWG_TYPE_ENGINE = 0,  ///< held by the engine's own R12 code
    DWG_TYPE_BRIDGE = 7   ///< held by a drawing database
};

/// What dwgGetVersion answers. Drawings of releases 11 and 12 share one code.
enum DwgVersion {
    DWG_VERSION_5 = 5,
    DWG_VERSION_6 = 6,
    DWG_VERSION_9 = 9,
    DWG_VERSION_10 = 10,
    DWG_VERSION_11 = 11,
    DWG_VERSION_12 = 12,  ///< only asked of dwgNew, and answered by dwgFileVersion
    DWG_VERSION_13 = 13,
    DWG_VERSION_14 = 14  ///< only answered by dwgFileVersion
};

enum DwgLoadFlags {
    DWG_LOAD_BLOCKS = 0x0001,    ///< block definitions come into memory on first use
    DWG_LOAD_ENTITIES = 0x0002,  ///< the entity section is held in memory
    DWG_LOAD_IN_MEMORY = 0x00FF,
    DWG_LOAD_ALL = 0x0100,  ///< everything is read at once and the file closed; needed to save
    DWG_LOAD_NO_VIEWPORT_FIXUP = 0x2000
};

/// Called before a TEXT or ATTRIB is drawn. It may change the record.
typedef void (*DwgTextHandler)(DwgRecord* dwg, DwgEntRecord* text);

/// Use-counted: the last dwgTerm cleans the engine up.
int dwgInit(void);
int dwgTerm(void);

/// The code that the last failed dwgNew or loader left.
int dwgGetErrno(void);
/// Copies at most `length` characters of a code's text, with a terminator where there is room,
/// and answers how many. A code without a text gives none.
int dwgGetErrMsg(int code, char* buffer, int length);

/// An empty drawing in memory, with the header of a template drawing. `version` 0 means 12; 13
/// makes a drawing with a database. Null on failure: see dwgGetErrno.
DwgRecord* dwgNew(const char* fileName, const char* templateName, int flags, int version);
int dwgFree(DwgRecord* dwg);

/// Lets go of the drawing's file. What is in memory stays usable.
int dwgClose(DwgRecord* dwg);
/// DWG_ERR_VERSION when the file has changed since it was loaded.
int dwgReopen(DwgRecord* dwg);

/// The type code of a drawing, view, plot or slide; -1 for null.
int dwgGetType(const void* object);
int dwgGetVersion(const DwgRecord* dwg);

/// `buffer` holds DWG_MAX_PATH characters.
int dwgGetFileName(const DwgRecord* dwg, char* buffer);
/// Closes the file, so the drawing must be in memory.
int dwgSetFileName(DwgRecord* dwg, const char* name);
int dwgSetURL(DwgRecord* dwg, const char* url);
const char* dwgGetURL(const DwgRecord* dwg);
/// Any non-null value allows files that belong to the drawing to be downloaded.
int dwgSetControllingUnknown(DwgRecord* dwg, void* unknown);

int dwgSetIOData(DwgRecord* dwg, uintptr_t value);
uintptr_t dwgGetIOData(const DwgRecord* dwg);
int dwgGetUserData(const DwgRecord* dwg, int32_t* value);
int dwgSetUserData(DwgRecord* dwg, int32_t value);
int dwgGetUserCount1(const DwgRecord* dwg, int32_t* value);
int dwgSetUserCount1(DwgRecord* dwg, int32_t value);
/// Answers the previous handler.
DwgTextHandler dwgSetTextHandler(DwgRecord* dwg, DwgTextHandler handler);

/// The folder, ending in a separator, of the template drawing. No drawing is loaded before this.
void dwgSetModuleFileDir(const char* folder);

/// Search paths are lists of folders, separated by ';'.
int dwgSetShxPathAndHandler(const char* path, FileMissingHandler handler);
/// Answers the path's length plus one.
int dwgSetXRefSearchPath(const char* path);
const char* dwgGetXRefSearchPath(void);

TARVOS_END_C
