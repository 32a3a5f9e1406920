#pragma once

#include "viewengine/include/basics.h"
#include "viewengine/include/bridge_styles.h"
#include "viewengine/include/entity_record.h"
#include "viewengine/include/table_records.h"

TARVOS_BEGIN_C

// Drawings that a drawing database holds (DWG_TYPE_BRIDGE). The engine's general functions hand
// such a drawing to their twins here.

typedef struct ViewRecord ViewRecord;
#ifdef __cplusplus
class KxDbDatabase;
#else
typedef struct KxDbDatabase KxDbDatabase;
#endif

/// The folder of the template drawing, with its closing separator. No load succeeds before this.
void dwgSetModuleFileDir(const char* directory);

DwgRecord* dwg13Load(const char* path, uint16_t shareCode);
DwgRecord* dwg13DxfLoad(const char* path);
DwgRecord* dwg13XrefOpen(DwgRecord* dwg, const char* path, uint16_t shareCode);
int dwg13ReadDwg(DwgRecord* dwg, const char* path, uint16_t shareCode);
int dwg13ReadDxf(DwgRecord* dwg, const char* path);
/// The new drawing owns the database. After a failure it is still the caller's.
DwgRecord* dwg13LoadFromKxdbDatabasePtr(KxDbDatabase* database);
KxDbDatabase* dwg13GetKxdbDatabasePtr(const DwgRecord* dwg);
int dwg13HeaderLoad(DwgRecord* dwg);
/// These answer 0, -1 for a table that cannot be opened, or DWG_ERR_MEMORY.
int dwg13TablesLoad(DwgRecord* dwg);
int dwg13BlockTableLoad(DwgRecord* dwg);
int dwg13LayerTableLoad(DwgRecord* dwg);
/// Loads the text style table, and binds its fonts.
int dwg13ShxLoad(DwgRecord* dwg, const char* searchPath, FileMissingHandler handler);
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

/// The state of the xref with that stored path; 1 when there is none.
int dwg13XrefStatus(const DwgRecord* dwg, const char* path);

/// Ids that stand for records which the database does not hold as entities.
enum { DWG13_BLOCK_ID = 1, DWG13_ENDBLK_ID = 2, DWG13_SEQEND_ID = 3 };
/// Whose parts the walk is in.
enum Dwg13Sequence {
    DWG13_SEQUENCE_NONE = 0,
    DWG13_SEQUENCE_ATTRIBUTES = 1,
    DWG13_SEQUENCE_2D_POLYLINE = 2,
    DWG13_SEQUENCE_3D_POLYLINE = 3,
    DWG13_SEQUENCE_POLYFACE = 4,
    DWG13_SEQUENCE_MESH = 6
};
int dwg13GetInSequence(const DwgRecord* dwg);
int dwg13SetInSequence(DwgRecord* dwg, int kind);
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

/// These two also enter a copy into the drawing's own table.
int dwg13Ltype13Add(DwgRecord* dwg, Ltype13** linetype, DwgEntId* id);
int dwg13MlineStyleAdd(DwgRecord* dwg, MlineStyle** style, int* index);

/// Copies the header variables from one drawing's database into another's.
int dwg13SetHeaderFrom(DwgRecord* source, DwgRecord* destination);
/// Writes the engine's extents and limits into the database.
void dwg13SetKxDbExtentsFromTarvos(DwgRecord* dwg);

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
/// These two answer 1 for a view without a list.
int viewDwg13GetBlockVisibilityFromIndex(const ViewRecord* view, int index);
int viewDwg13GetBlockVisibilityFromName(const ViewRecord* view, const char* name);
int viewDwg13SetBlockVisibilityFromName(ViewRecord* view, const char* name, int visibility);

/// The box of the pixels that a draw of any view would touch; nothing is shown.
int viewDwgRecalcExtentsPix(ViewRecord* view, Rect2* pixels);

/// 1, or 0 with the indexes of three points that are not on one line.
int isColinear(const Vec3* points, int count, int* i, int* j, int* k);
/// Whether all points lie in the plane of the three that are named.
int isCoplanar(const Vec3* points, int count, int i, int j, int k);
/// Turns the points so that the plane of the three becomes level. Answers 1.
int project3dPtsToPlane(Vec3* points, int count, int i, int j, int k);

TARVOS_END_C
