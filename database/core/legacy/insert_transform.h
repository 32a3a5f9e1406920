#pragma once

// Moves, turns and scales the legacy entity record as the insertion of its block does. One such
// transformation is active at a time, from e3xformBegin to e3xformEnd.

#include "database/annotation/plane_rotation.h"
#include "database/core/legacy/legacy_xform.h"
#include "geometry/foundation/error_status.h"

class KxDbLegacyContext;

/// Takes the base point to the origin of the axes, and scales about it. Each argument may be null.
/// A second begin is fatal. The defaults of a polyline are those of the context's record.
void e3xformBegin(KxDbLegacyContext& context, const KxGePoint3d* basePoint,
                  const KxGePoint3d* origin, const double* scale, const KxDbAxes* axes);

/// Transforms the context's record with its extended data. An entity without a release-12 form, the
/// current one of the context's scanner, is transformed itself, and only that can fail.
Ozra::ErrorStatus e3xformEntity(KxDbLegacyContext& context);

/// Gives the context's record the default widths that the last polyline had before it was
/// transformed.
void e3xformRestoreGlobals(KxDbLegacyContext& context);
void e3xformInvert();
void e3xformEnd();

/// By the angle that kxdbSetRotationAngle set last.
inline void kxdbRotatePoint2d(KxGePoint3d& point) {
    kxdbRotateXY(point.x, point.y);
}
