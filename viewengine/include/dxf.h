#pragma once

#include "viewengine/include/basics.h"

TARVOS_BEGIN_C

enum DxfFileClass { DXF_FILE_UNKNOWN = 0, DXF_FILE_TEXT = 1, DXF_FILE_BINARY = 2 };

/// A DxfFileClass, or -1 for a file that cannot be opened.
int dxfFileIdentify(const char* fileName);
int dxfFileOffset(void);
/// Reads through a database. The template's name is not used.
DwgRecord* dxfLoad(const char* fileName, const char* templateName, int flags);
/// Without a name, writes over the drawing's own file. The engine's own writer writes the
/// entities alone, and needs dxfInit; `precision` is the number of decimals of a text file.
int dxfSave(DwgRecord* dwg, const char* fileName, int binary, int precision, int ownWriter);

/// Use-counted. The first call reads the description of the groups that the engine's own writer
/// gives each entity; the build makes one, "dxfgroups.txt".
int dxfInit(const char* descriptionFile);
int dxfTerm(void);

enum DxfValueClass {
    DXF_CLASS_NONE = 0,
    DXF_CLASS_CONTROL = 1,
    DXF_CLASS_INT16 = 3,
    DXF_CLASS_INT32 = 4,
    DXF_CLASS_NAME = 5,
    DXF_CLASS_REAL = 7,
    DXF_CLASS_POINT = 9,
    DXF_CLASS_STRING = 10
};

/// The DxfValueClass of an extended-data item, by its DwgEedCode or its group code.
int DXFGroupType(int code);

TARVOS_END_C
