#pragma once

#include "database/include/editor.h"
#include "database/include/id_arrays.h"

class KxDbImpHatch;

/// Lies in every hatch. With an interactive editor it would bring the hatch up to date when a
/// command ends; here it ignores every event.
class KxDbHatchEdReactor : public KxEditorReactor {
public:
    KxDbImpHatch* hatch = nullptr;
    KxDbObjectIdArray changedBoundaries;
};
