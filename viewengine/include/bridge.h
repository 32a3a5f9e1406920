#pragma once

#include "viewengine/include/basics.h"
#include "viewengine/include/entity_record.h"
#include "viewengine/include/table_records.h"

TARVOS_BEGIN_C

// Drawings that a drawing database holds (DWG_TYPE_BRIDGE). The engine's general functions hand
// such a drawing to their twins here.

typedef struct MlineStyle MlineStyle;
typedef struct ViewRecord ViewRecord;

DwgRecord* dwg13Load(const char* path, uint16_t shareCode);
DwgRecord* dwg13DxfLoad(const char* path);
DwgRecord* dwg13XrefOpen(DwgRecord* dwg, const char* path, uint16_t shareCode);
int dwg13ReadDwg(DwgRecord* dwg, const char* path, uint16_t shareCode);
int dwg13NewDatabase(DwgRecord* dwg);
int dwg13Reopen(DwgRecord* dwg);
/// Frees the database and the drawing's data; the first also the record itself.
int dwg13Free(DwgRecord* dwg);
int dwg13FreeData(DwgRecord* dwg);
int dwg13Term(void);

/// Answers 1 when the drawing was saved, else 0.
int dwg13SaveAs(DwgRecord* dwg, const char* path);
enum { DWG13_BINARY_PRECISION = -1 };
int dwg13DxfSave(DwgRecord* dwg, const char* path, int precision);

enum { DWG13_XREFS_CANCELLED = -2 };
int dwg13XrefsLoad(void* controllingUnknown, DwgRecord* dwg, const char* searchPath, int searchFlag,
                   FileMissingHandler handler);

DwgEntId dwg13EntFirst(DwgRecord* dwg, int block);
DwgEntId dwg13EntNext(DwgRecord* dwg);
DwgEntId dwg13EntNextDel(DwgRecord* dwg);
DwgEntId dwg13EntGoto(DwgRecord* dwg, int block, DwgEntId id);
int dwg13EntGet(DwgRecord* dwg, DwgEntId id, DwgEntRecord* record);
DwgEntId dwg13EntAdd(DwgRecord* dwg, int block, DwgEntRecord* record);
int dwg13EntExtents(DwgRecord* dwg, DwgEntId id, Vec3* minimum, Vec3* maximum);
int dwg13DrawingExtents(DwgRecord* dwg);

int dwg13HIXCreate(DwgRecord* dwg);
int dwg13HIXFree(DwgRecord* dwg);
int dwg13HIXCount(DwgRecord* dwg);
int dwg13HIXGet(DwgRecord* dwg, int index, DwgEntId* id, uint8_t* handle);
int dwg13HIXFind(DwgRecord* dwg, const uint8_t* handle, DwgEntId* id);

/// Each writes a table record into the database, and gives the id of its object.
int dwg13LayerAdd(DwgRecord* dwg, const DwgLayer* record, DwgEntId* id);
int dwg13LtypeAdd(DwgRecord* dwg, const DwgLtype* record, DwgEntId* id);
int dwg13TstyleAdd(DwgRecord* dwg, const DwgTstyle* record, DwgEntId* id);
int dwg13ViewAdd(DwgRecord* dwg, const DwgView* record, DwgEntId* id);
int dwg13UcsAdd(DwgRecord* dwg, const DwgUcs* record, DwgEntId* id);
int dwg13VPortAdd(DwgRecord* dwg, const DwgVPort* record, DwgEntId* id);
int dwg13DimstyleAdd(DwgRecord* dwg, const DwgDimstyle* record, DwgEntId* id);
int dwg13AppidAdd(DwgRecord* dwg, const DwgAppid* record, DwgEntId* id);
/// Answers the id of the new block table record, DWG_ERR_EXISTS or -1.
int32_t dwg13BlockAdd(DwgRecord* dwg, const DwgEntRecord* blockEntity);
int dwg13BlockCreate(DwgRecord* dwg, int block, const DwgEntRecord* blockEntity);

int dwg13LtypeCount(const DwgRecord* dwg);
int dwg13LtypeFind(const DwgRecord* dwg, const char* name, int* index);

/// Gives a copy, which goes to dwg13MlineStyleDelete.
int dwg13MlineStyleGet(DwgRecord* dwg, int index, MlineStyle** style);
int dwg13MlineStyleWidth(MlineStyle** style, double* width);
int dwg13MlineStyleDelete(MlineStyle** style);

/// Notes whether paper space holds more than its own viewport.
int dwg13FixupHasPspace(DwgRecord* dwg);

/// These three answer -1 for a drawing without external references.
int dwgAddXrefLayersToBase(DwgRecord* base);
int dwgSetupXrefsFromBase(DwgRecord* base);
int viewSetupXrefsLayersVisibilityFromBase(ViewRecord* view);

/// A view's list of blocks, sorted by name. `name` holds DWG_MAX_PATH characters, and any result
/// may be null. -1 for a null view, or an index outside the list.
int viewDwg13BlockListSetup(ViewRecord* view);
int viewDwg13BlockListCount(const ViewRecord* view);
int viewDwg13BlockListGet(const ViewRecord* view, int index, char* name, uint16_t* visibility,
                          uint32_t* spare);
int viewDwg13SetBlockVisibilityFromIndex(ViewRecord* view, int index, int visibility);

TARVOS_END_C
