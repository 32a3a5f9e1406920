#pragma once

#include "database/include/object_id.h"

/// Marks every insertion of a block as changed, by opening each for write and closing it again.
/// A reference that cannot be opened does not stop the walk; the answer is the last status.
Ozra::ErrorStatus touchBlockReferences(KxDbObjectId blockId);
