#pragma once

#include "database/include/object_id.h"
#include "viewengine/include/basics.h"

namespace tarvos {

/// The engine's id for an object of the drawing's database; 0 for the null id. It is positive as
/// a signed number, and never one of the values that have a meaning of their own.
DwgEntId entityIdOf(DwgRecord& dwg, KxDbObjectId object);
/// The null id for a value that names no object.
KxDbObjectId objectIdOf(const DwgRecord& dwg, DwgEntId id);

}  // namespace tarvos
