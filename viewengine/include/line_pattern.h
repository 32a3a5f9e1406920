#pragma once

#include "viewengine/include/basics.h"

enum { LTYPE_PATTERN_MAX_DASHES = 8 };

/// A line type in pixels, as a device draws it: dashes and gaps in turn.
typedef struct LtypePattern {
    int16_t count;
    double lengths[LTYPE_PATTERN_MAX_DASHES];
} LtypePattern;
