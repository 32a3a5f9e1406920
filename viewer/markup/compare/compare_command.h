#pragma once

// The compare command's work that needs no window.

#include <functional>
#include <vector>

#include "viewer/markup/compare/compare_job.h"

class CQvDoc;

/// The drawing documents that can be compared, in their template's order: not previews, and
/// with a first sheet loaded from its file.
std::vector<CQvDoc*> QvCompareList();

/// The compare command of the application: asks for two open drawings and opens their comparison
/// as a new document.
void QvFileCompare();
/// The compare settings command of the application: the dialog of the compare options.
void QvCompareSettings();

enum ComparisonStage { kPreparingIndexes, kComparingDrawings };

struct ComparisonOutcome {
    int indexStatus = 0;  ///< what `QvCompareLoadIndexes` answered; nothing was compared unless 0
    int result = kCompareCompleted;  ///< a CompareResult
};

/// Prepares the job's result drawing (tables, extents, layers) and both drawing indexes, and
/// compares; `stage` hears when each of the two steps begins. The job's cancelled field is set
/// when the user cancelled.
ComparisonOutcome QvRunComparison(QvCompareJob& job,
                                  const std::function<void(ComparisonStage)>& stage = {});
