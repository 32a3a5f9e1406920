#pragma once

#include "database/include/object_id.h"
#include "geometry/foundation/array.h"

/// Ids are found as they are, without following forwarding.
using KxDbObjectIdArray = KxGeArray<KxDbObjectId>;
using KxDbIntArray = KxGeArray<int32_t>;
/// Does not own what its pointers point to.
using KxDbVoidPtrArray = KxGeArray<void*>;
