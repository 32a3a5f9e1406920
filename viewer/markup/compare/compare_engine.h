#pragma once

// Decides entity by entity how two drawings differ, and copies each entity into the result
// drawing on the layer of its category. Entities are paired by their handles, through the two
// drawings' handle indexes, in one merge over both: the time is linear in the number of entities.
//
// The comparison is exact: two entities are equal when the fields that the rules name are equal,
// doubles bit for bit. Table references compare as the indexes the records hold. Nothing is
// looked up by handle, and the window is not repainted while a comparison runs; every 25 steps it
// looks for Escape or a mouse button, which cancel it.

#include "viewengine/include/tarvos.h"
#include "viewer/markup/compare/compare_job.h"

/// Runs a comparison into the job's result drawing, which `QvCompareCopyTables`,
/// `QvCompareSetExtents` and `QvCompareAddLayers` prepared, with both drawing indexes loaded
/// (`QvCompareLoadIndexes`). Fills the job's counts, and answers a CompareResult. Not re-entrant.
int QvCompareDrawings(QvCompareJob& job);

/// True when the pair is equal. For a complex entity it reads the sub-entities into the same
/// records, and on return they hold the main entities again.
bool QvCompareEntities(DwgRecord* drawingA, DwgEntId idA, DwgEntRecord& recordA,
                       DwgRecord* drawingB, DwgEntId idB, DwgEntRecord& recordB, bool geometryOnly);

/// kCompareCancelled when the user pressed Escape or a mouse button, else 0.
int QvCompareCheckCancel();

// The comparators of the types whose records hold texts, lists or references.
bool QvCompareText(const DwgEntRecord& a, const DwgEntRecord& b);
bool QvCompareAttrib(const DwgEntRecord& a, const DwgEntRecord& b);
bool QvCompareMText(const DwgEntRecord& a, const DwgEntRecord& b);
bool QvCompareTolerance(const DwgEntRecord& a, const DwgEntRecord& b, bool geometryOnly);
bool QvCompareViewport(const DwgEntRecord& a, const DwgEntRecord& b);
bool QvCompareMline(const DwgEntRecord& a, const DwgEntRecord& b);
bool QvCompareSpline(const DwgEntRecord& a, const DwgEntRecord& b);
bool QvCompareLeader(const DwgEntRecord& a, const DwgEntRecord& b);
bool QvCompareImage(const DwgEntRecord& a, const DwgEntRecord& b);
bool QvCompareLwPline(const DwgEntRecord& a, const DwgEntRecord& b);
/// The contents of anonymous blocks are compared; named blocks by their names.
bool QvCompareInsert(DwgRecord* drawingA, const DwgEntRecord& a, DwgRecord* drawingB,
                     const DwgEntRecord& b);
bool QvCompareDimension(DwgRecord* drawingA, const DwgEntRecord& a, DwgRecord* drawingB,
                        const DwgEntRecord& b, bool geometryOnly);
bool QvCompareXData(const DwgEntRecord& a, const DwgEntRecord& b);
