#pragma once

// The drawing that receives a comparison: its tables, extents and category layers, and the copy
// of each entity of a source drawing, with its sub-entities, blocks and table references.

#include "viewengine/include/tarvos.h"
#include "viewer/markup/compare/compare_job.h"

/// Copies the text styles, linetypes, dimension styles, multiline styles and application ids of
/// both drawings into the result: where both define a name, the first drawing's stays. Answers 0.
int QvCompareCopyTables(QvCompareJob& job);
/// Gives the result the union of both drawings' extents and A's active viewport. Answers 0.
int QvCompareSetExtents(QvCompareJob& job);
/// Adds a layer for each category that has a name, and notes its index. Answers 0.
int QvCompareAddLayers(QvCompareJob& job);

/// Copies an entity, read into `record`, with what follows it when it is complex, onto a layer
/// of the result. Each table reference is translated by name. `newDimensionBlock` gives a
/// dimension a block of its own. Answers 0, or -1 when the engine refused the record or its block
/// cannot be copied; the record is then not copied.
int QvCompareCopyEntity(DwgRecord* source, DwgRecord* result, int layer, DwgEntId id,
                        DwgEntRecord& record, int newDimensionBlock);

/// These answer the result's block for the block of an INSERT or a DIMENSION, and write it into
/// the record; -1, with the record unchanged, when the block cannot be copied.
int QvCompareCopyBlock(DwgRecord* source, DwgRecord* result, DwgEntRecord& insert);
int QvCompareCopyDimBlock(DwgRecord* source, DwgRecord* result, DwgEntRecord& dimension,
                          int newDimensionBlock);
/// Gives an external reference's BLOCK entity the path at which the source found its file.
void QvCompareResolveXrefPath(DwgRecord* source, DwgEntRecord& block);

// Each translates one kind of table reference by name.
void QvCompareMapTextStyle(DwgRecord* source, DwgRecord* result, DwgEntRecord& record);
void QvCompareMapDimStyle(DwgRecord* source, DwgRecord* result, DwgEntRecord& record);
void QvCompareMapMlineStyle(DwgRecord* source, DwgRecord* result, DwgEntRecord& record);
/// Makes the colour overrides of a dimension's extended data by-layer.
void QvCompareResetDimColors(DwgRecord* source, DwgEntRecord& record);
