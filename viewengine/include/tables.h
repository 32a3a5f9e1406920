#pragma once

#include "viewengine/include/basics.h"
#include "viewengine/include/entity_record.h"
#include "viewengine/include/table_records.h"

TARVOS_BEGIN_C

// The ten symbol tables answer alike, except where a declaration says otherwise:
//   Count    the number of records.
//   Find     compares names in any case. 0 and the index, or -1 and index -1.
//   Get      copies a record out; DWG_ERR_ARGUMENT for an index outside the table.
//   Replace  copies a record in. Names are stored in upper case.
//   Add      appends; for a name that is there, DWG_ERR_EXISTS and its index. `index` may be null.
//   Setup    sets the fields of the caller's record for which neither DWG_KEEP nor null is given.
//   Reset    fills the caller's record with the defaults.
// A table that the drawing's version does not have answers DWG_ERR_VERSION.

int dwgAppidCount(const DwgRecord* dwg);
int dwgAppidFind(const DwgRecord* dwg, const char* name, int* index);
int dwgAppidGet(const DwgRecord* dwg, int index, DwgAppid* record);
int dwgAppidReplace(DwgRecord* dwg, int index, const DwgAppid* record);
int dwgAppidAdd(DwgRecord* dwg, const DwgAppid* record, int* index);
int dwgAppidReset(DwgAppid* record);
int dwgAppidSetup(DwgAppid* record, const char* name);

int dwgDimstyleCount(const DwgRecord* dwg);
int dwgDimstyleFind(const DwgRecord* dwg, const char* name, int* index);
int dwgDimstyleGet(const DwgRecord* dwg, int index, DwgDimstyle* record);
int dwgDimstyleReplace(DwgRecord* dwg, int index, const DwgDimstyle* record);
int dwgDimstyleAdd(DwgRecord* dwg, const DwgDimstyle* record, int* index);
int dwgDimstyleReset(DwgDimstyle* record);
int dwgDimstyleSetup(DwgDimstyle* record, const char* name);

int dwgLayerCount(const DwgRecord* dwg);
int dwgLayerFind(const DwgRecord* dwg, const char* name, int* index);
int dwgLayerGet(const DwgRecord* dwg, int index, DwgLayer* record);
int dwgLayerReplace(DwgRecord* dwg, int index, const DwgLayer* record);
int dwgLayerAdd(DwgRecord* dwg, const DwgLayer* record, int* index);
int dwgLayerReset(DwgLayer* record);
int dwgLayerSetup(DwgLayer* record, const char* name, int colour, int linetype, int flags);
int dwgLayerSetUsed(DwgRecord* dwg, int index);

int dwgLtypeCount(const DwgRecord* dwg);
int dwgLtypeFind(const DwgRecord* dwg, const char* name, int* index);
int dwgLtypeGet(const DwgRecord* dwg, int index, DwgLtype* record);
int dwgLtypeReplace(DwgRecord* dwg, int index, const DwgLtype* record);
/// Adds nothing, and answers 0, for "BYLAYER" and "BYBLOCK".
int dwgLtypeAdd(DwgRecord* dwg, const DwgLtype* record, int* index);
int dwgLtypeReset(DwgLtype* record);
int dwgLtypeSetup(DwgLtype* record, const char* name, const char* description, int alignment,
                  int dashCount, double patternLength, const double* dashes);
int dwgLtypeSetUsed(DwgRecord* dwg, int index);

int dwgTstyleCount(const DwgRecord* dwg);
/// Answers 1 when found.
int dwgTstyleFind(const DwgRecord* dwg, const char* name, int* index);
int dwgTstyleGet(const DwgRecord* dwg, int index, DwgTstyle* record);
int dwgTstyleReplace(DwgRecord* dwg, int index, const DwgTstyle* record);
int dwgTstyleAdd(DwgRecord* dwg, const DwgTstyle* record, int* index);
int dwgTstyleReset(DwgTstyle* record);
int dwgTstyleSetup(DwgTstyle* record, const char* name, const char* font, const char* bigFont,
                   int flags, int generation, double height, double widthFactor, double oblique);

int dwgUcsCount(const DwgRecord* dwg);
int dwgUcsFind(const DwgRecord* dwg, const char* name, int* index);
int dwgUcsGet(const DwgRecord* dwg, int index, DwgUcs* record);
int dwgUcsReplace(DwgRecord* dwg, int index, const DwgUcs* record);
int dwgUcsAdd(DwgRecord* dwg, const DwgUcs* record, int* index);
int dwgUcsReset(DwgUcs* record);
int dwgUcsSetup(DwgUcs* record, const char* name, const Vec3* origin, const Vec3* xAxis,
                const Vec3* yAxis);

int dwgViewCount(const DwgRecord* dwg);
int dwgViewFind(const DwgRecord* dwg, const char* name, int* index);
int dwgViewGet(const DwgRecord* dwg, int index, DwgView* record);
int dwgViewReplace(DwgRecord* dwg, int index, const DwgView* record);
int dwgViewAdd(DwgRecord* dwg, const DwgView* record, int* index);
int dwgViewReset(DwgView* record);
int dwgViewSetup(DwgView* record, const char* name, int flags, const DwgViewBlock* view);

int dwgVPortCount(const DwgRecord* dwg);
/// Searches from `*index` on, which stays as it is when nothing is found.
int dwgVPortFind(const DwgRecord* dwg, const char* name, int* index);
int dwgVPortGet(const DwgRecord* dwg, int index, DwgVPort* record);
int dwgVPortReplace(DwgRecord* dwg, int index, const DwgVPort* record);
/// Names may repeat.
int dwgVPortAdd(DwgRecord* dwg, const DwgVPort* record, int* index);
int dwgVPortReset(DwgVPort* record);
int dwgVPortSetup(DwgVPort* record, const char* name, const Rect2* corners,
                  const DwgViewBlock* view, int ucsIcon, int circleZoom, int fastZoom,
                  const DwgSnapBlock* snap, const DwgGridBlock* grid);

int dwgPSpaceVPortCount(const DwgRecord* dwg);
int dwgPSpaceVPortFind(const DwgRecord* dwg, const char* name, int* index);
int dwgPSpaceVPortGet(const DwgRecord* dwg, int index, DwgPSpaceVPort* record);
int dwgPSpaceVPortReplace(DwgRecord* dwg, int index, const DwgPSpaceVPort* record);
/// Names may repeat. Answers 1 on success.
int dwgPSpaceVPortAdd(DwgRecord* dwg, const DwgPSpaceVPort* record, int* index);
int dwgPSpaceVPortReset(DwgPSpaceVPort* record);
int dwgPSpaceVPortSetup(DwgPSpaceVPort* record, const char* name, DwgEntId entity, int link);
int dwgPSpaceVPortGetEntid(const DwgRecord* dwg, int index, DwgEntId* id);
int dwgAnyPaperSpace(const DwgRecord* dwg);
/// Makes the paper-space viewport records name their VIEWPORT entities.
int fixup_pvport_table(DwgRecord* dwg);

int dwgBlockCount(const DwgRecord* dwg);
int dwgBlockFind(const DwgRecord* dwg, const char* name, int* index);
int dwgBlockGet(const DwgRecord* dwg, int index, DwgBlock* record);
int dwgBlockReplace(DwgRecord* dwg, int index, const DwgBlock* record);
/// Answers -1 for "*MODEL_SPACE" and "*PAPER_SPACE".
int dwgBlockAdd(DwgRecord* dwg, const DwgBlock* record, int* index);
int dwgBlockReset(DwgBlock* record);
int dwgBlockSetup(DwgBlock* record, const char* name, const Vec3* minimum, const Vec3* maximum,
                  int flags, int has3D, int depth);
/// Starts a definition with its BLOCK entity, and answers the block's index or -1.
int dwgBlockCreate(DwgRecord* dwg, DwgEntRecord* blockEntity);
int dwgBlockGetVis(const DwgRecord* dwg, int index, int* visible);
int dwgBlockSetVis(DwgRecord* dwg, int index, int visible);
int dwgBlockResetVis(DwgRecord* dwg);
int dwgBlockHas3D(const DwgRecord* dwg, int index);
int dwgBlockInfo(const DwgRecord* dwg, int index, DwgBlockSummary* info);

/// Replaces every character that a symbol name may not hold by '_'.
int dwgLegalName(char* name);

TARVOS_END_C
