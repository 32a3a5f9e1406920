#pragma once

// Without the modeler, the display cache that a solid's record holds after its body is read
// past, field by field, so that the record's data ends where the file says it does.

#include "geometry/foundation/error_status.h"

class KxDbDwgFiler;

/// Leaves the filer just after the cache. A cache that cannot be walked (a damaged one, or one
/// whose kept edges only the kernel can read) answers eUnreadableObject, with the filer's own
/// failure, if any, left in it.
Ozra::ErrorStatus kxdbModelerSkipCache(KxDbDwgFiler* filer);
