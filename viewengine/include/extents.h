#pragma once

#include "viewengine/include/basics.h"
#include "viewengine/include/entities.h"
#include "viewengine/include/entity_record.h"
#include "viewengine/include/vectorizers.h"

TARVOS_BEGIN_C

/// Answers of the functions that measure blocks, beside the usual ones.
enum DwgExtentsStatus {
    DWG_EXTENTS_EMPTY = -2,   ///< there is no entity to measure
    DWG_EXTENTS_DOUBTFUL = 1  ///< the box holds a far insertion point, or a block was empty
};

// Boxes in world coordinates. What has no points gives the unset box (DWG_UNSET_EXTENT).

int dwgVertsExtents(const DwgVecPoint* points, int count, Vec3* minimum, Vec3* maximum);
int dwgArcExtents(const DwgEntRecord* arc, Vec3* minimum, Vec3* maximum);
int dwgCircleExtents(const DwgEntRecord* circle, Vec3* minimum, Vec3* maximum);
int dwgLineExtents(const DwgEntRecord* line, Vec3* minimum, Vec3* maximum);
int dwgPointExtents(const DwgEntRecord* point, Vec3* minimum, Vec3* maximum);
int dwgTraceExtents(const DwgEntRecord* trace, Vec3* minimum, Vec3* maximum);
int dwgFaceExtents(const DwgEntRecord* face, Vec3* minimum, Vec3* maximum);
int dwgVPortExtents(const DwgEntRecord* viewport, Vec3* minimum, Vec3* maximum);
int dwgPlineExtents(const DwgPlineBuffer* buffer, Vec3* minimum, Vec3* maximum);
/// With `farInsertion`, an insertion point far from the block's geometry joins the box.
int dwgInsertExtents(DwgRecord* dwg, const DwgEntRecord* insert, Vec3* minimum, Vec3* maximum,
                     int farInsertion);

/// Measures a block into its table record, unless that is done.
int dwgBlockExtents(DwgRecord* dwg, int block, int farInsertion);
int dwgBlockExtentsInclInsPt(DwgRecord* dwg, int block, Vec3* minimum, Vec3* maximum);
/// Measures both spaces anew into the header; the second takes far insertion points too.
int dwgDrawingExtents(DwgRecord* dwg);
int dwgDrawingExtentsAll(DwgRecord* dwg);
/// Forgets the extents of all blocks; the first also those of model space.
int dwgResetExtents(DwgRecord* dwg);
int dwgResetBlockExtents(DwgRecord* dwg);

TARVOS_END_C
