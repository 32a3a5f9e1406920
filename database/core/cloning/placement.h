#pragma once

// Moves cloned entities to their place through the legacy engine.

#include <span>

#include "database/include/opened.h"
#include "geometry/foundation/matrix3d.h"

/// Whether the matrix only moves, turns and scales evenly.
bool kxdbInsertCheckTransform(const KxGeMatrix3d& xform);

/// Transforms entities of one drawing, and those that they own, by a matrix that passes the check.
/// Locked layers are no obstacle.
Ozra::ErrorStatus kxdbInsertTransformEntities(KxDbDatabase* database,
                                              std::span<const KxDbObjectId> ids,
                                              const KxGeMatrix3d& xform);

/// Whether new entities would go to paper space.
bool kxdbWorksInPaperSpace(const KxDbDatabase& database);

/// Opens for write, also on a locked layer.
KxDbOpened<> kxdbOpenPastLock(KxDbObjectId id);
