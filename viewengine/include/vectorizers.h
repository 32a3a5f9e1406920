#pragma once

#include "viewengine/include/basics.h"
#include "viewengine/include/entities.h"
#include "viewengine/include/entity_record.h"

TARVOS_BEGIN_C

enum DwgVecFlags {
    DWGVEC_MOVE = 0x01,
    DWGVEC_DRAW = 0x02,
    DWGVEC_CLOSE = 0x04,     ///< with a move: the figure returns here at the next move, or the end
    DWGVEC_QUAD = 0x08,      ///< with a move: the first corner of a quadrilateral
    DWGVEC_QUAD_END = 0x10,  ///< its last corner
    DWGVEC_DOT = 0x20
};

typedef struct DwgVecPoint {
    uint8_t flags;
    Vec3 point;  ///< in world coordinates
} DwgVecPoint;

/// The number of segments of a full circle, at most 255. After 0, the next curve sets 24.
void dwgSetVecCircle(int segments);
/// These four answer the previous value. Every `step`th point of a thick curve gets an edge.
int dwgSetVecExtrusion(int step);
int dwgSetVecLtypes(int on);
int dwgSetVecWidth(int mode);
int dwgSetVecFaces(int on);

// `*count` gives the room in `out` and receives the number of records written. When the room may
// be too small nothing is written: `*count` receives what is needed, and DWG_ERR_ARGUMENT is
// answered. A line type is null, or has its lengths scaled. A negative `direction` runs an arc
// from its end angle to its start angle.

int dwgArcVec(const DwgEntRecord* arc, DwgVecPoint* out, int* count, double direction,
              const DwgLtype* ltype);
int dwgArcVecWidth(const DwgEntRecord* arc, DwgVecPoint* out, int* count, double direction,
                   double startWidth, double endWidth, const DwgLtype* ltype);
int dwgCircleVec(const DwgEntRecord* circle, DwgVecPoint* out, int* count, const DwgLtype* ltype);
int dwgLineVec(const DwgEntRecord* line, DwgVecPoint* out, int* count);
int dwgTraceVec(const DwgEntRecord* trace, DwgVecPoint* out, int* count);
int dwgFaceVec(const DwgEntRecord* face, DwgVecPoint* out, int* count);
int dwgVPortVec(const DwgEntRecord* viewport, DwgVecPoint* out, int* count);
int dwgPlineVec(const DwgPlineBuffer* buffer, DwgVecPoint* out, int* count, const DwgLtype* ltype);

/// The arc of the polyline segment between two vertices. It gets the first one's header as it is.
int dwgCalcBulgeArc(const DwgEntRecord* vertex, const DwgEntRecord* next, DwgEntRecord* arc);

TARVOS_END_C
