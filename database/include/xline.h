#pragma once

#include "database/include/unbounded_line.h"

class KxDbImpXline;

/// A construction line, which runs through its base point without end in both directions.
class KxDbXline : public KxDbUnboundedLine {
    KXDB_DECLARE_MEMBERS(KxDbXline, KxDbImpXline);

    KxDbXline();
};
