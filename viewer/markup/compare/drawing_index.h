#pragma once

// The handle indexes through which a comparison pairs the entities of two drawings. An index can
// be kept beside its drawing in a ".hix" file, which is used again while it is not older than the
// drawing. Drawings that a drawing database holds always compute theirs in memory.

#include <string>

#include "viewer/markup/compare/compare_job.h"

/// The index file of a drawing: its path with the extension ".hix".
std::string QvDrawingIndexPath(const std::string& drawingPath);

/// Makes sure that both drawings of the job have an index. Answers 0, kCompareNoHandles, or the
/// engine's code of an index that could not be computed.
int QvCompareLoadIndexes(QvCompareJob& job);

/// Loads the index file when allowed and up to date, and otherwise computes the index, and saves
/// it when asked. The drawing's filters are as they were afterwards. Answers 0 or the engine's
/// code of a failed computation.
int QvPrepareDrawingIndex(DwgRecord* drawing, const std::string& drawingPath, bool useIndexFiles,
                          bool saveIndexFiles, CompareMessageCallback callback);
