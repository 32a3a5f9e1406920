#pragma once

#include "viewengine/include/basics.h"
#include "viewengine/include/entity_record.h"

TARVOS_BEGIN_C

// A drawing has one walk, which passes over what its filters refuse (filters.h). To nest walks,
// note the position with dwgEntCur and return to it with dwgEntGoto. The steps answer the id of
// the entity that is then current, or 0 at the end.

/// `block` is an index of the block table, or DWG_ENTITY_SECTION. The walk over a block runs from
/// its BLOCK to its ENDBLK entity.
DwgEntId dwgEntFirst(DwgRecord* dwg, int block);
DwgEntId dwgEntNext(DwgRecord* dwg);
/// Stops at erased entities too.
DwgEntId dwgEntNextDel(DwgRecord* dwg);
/// Moves to the SEQEND when the current entity starts, or lies in, a sequence.
DwgEntId dwgEntSkipSequence(DwgRecord* dwg);
DwgEntId dwgEntGoto(DwgRecord* dwg, int block, DwgEntId id);
/// Either result may be null.
int dwgEntCur(const DwgRecord* dwg, int* block, DwgEntId* id);

/// Fills an uninitialised record, which may go to dwgEntFree even after a failure. Reading the
/// current entity moves the walk over the vertices of an MLINE.
int dwgEntGet(DwgRecord* dwg, DwgEntId id, DwgEntRecord* record);
/// Without extended data, and not for a drawing with a database.
int dwgEntGetHeader(DwgRecord* dwg, DwgEntId id, DwgEntHeader* header);
/// The layer that entities of layer 0 are read with. Answers the previous one.
int dwgSetInheritLayer(DwgRecord* dwg, int layer);

/// -1 stands for no entity.
int32_t dwgEntidToOffset(const DwgRecord* dwg, DwgEntId id);
DwgEntId dwgOffsetToEntid(const DwgRecord* dwg, int32_t offset);

/// Appends to a section or block that is held in memory, and answers the new id or 0. The record
/// is given its handle, and a VIEWPORT its id. After a POLYLINE only its vertices and its SEQEND
/// are taken.
DwgEntId dwgEntAdd(DwgRecord* dwg, int block, DwgEntRecord* record);
/// Answers the entity's id from now on, or 0. The old id still leads to it.
DwgEntId dwgEntReplace(DwgRecord* dwg, int block, DwgEntId id, DwgEntRecord* record);
/// Erases an entity with its sequence, or brings an erased one back.
int dwgEntDelete(DwgRecord* dwg, int block, DwgEntId id);
/// 1, 0, or -1 for no entity.
int dwgEntIsDeleted(DwgRecord* dwg, int block, DwgEntId id);
/// Adds to a drawing with a database the wide POLYLINE that follows an MLINE.
int dwgMlinePolylineAdd(DwgRecord* dwg, int block, const DwgEntRecord* mline);

/// Counts of what lies between a POLYLINE and its SEQEND.
typedef struct DwgPlineInfo {
    uint32_t elements;
    uint32_t faceRecords;
    uint32_t bulges;
    uint32_t frameVertices;
} DwgPlineInfo;

typedef struct DwgPlineElement {
    DwgEntHeader header;  ///< without extended data
    DwgVertex vertex;
} DwgPlineElement;

/// A whole polyline in one block of memory.
typedef struct DwgPlineBuffer {
    DwgEntHeader header;  ///< without extended data
    DwgPolyline polyline;
    DwgPlineInfo info;
    DwgPlineElement* elements;
} DwgPlineBuffer;

/// These two leave the walk where it is.
int dwgPlineInfo(DwgRecord* dwg, int block, DwgEntId id, DwgPlineInfo* info);
DwgPlineBuffer* dwgPlineBuildBuffer(DwgRecord* dwg, int block, DwgEntId id);
int dwgPlineFreeBuffer(DwgPlineBuffer* buffer);

TARVOS_END_C
