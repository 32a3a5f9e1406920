#pragma once

#include "database/include/unbounded_line.h"

class KxDbImpRay;

/// A straight line that starts at its base point and has no end.
class KxDbRay : public KxDbUnboundedLine {
    KXDB_DECLARE_MEMBERS(KxDbRay, KxDbImpRay);

    KxDbRay();
};
