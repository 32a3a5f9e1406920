#pragma once

#include <optional>
#include <vector>

#include "database/core/legacy/legacy_xform.h"
#include "database/fileio/legacy/ucs_transforms.h"
#include "database/include/extents.h"

/// What the legacy engine keeps while it draws. Each context of the engine has its own.
struct KxDbLegacyDrawState {
    struct Frame {
        KxDbXform xform;
        std::optional<KxDbXform> inverse;  ///< once it has been asked for
    };

    /// The inverse of the current transform.
    const KxDbXform& inverse();

    Frame current;
    std::vector<Frame> pushed;

    /// Stops all drawing while it is set.
    bool breakFlag = false;
    bool quickDraw = false;
    short extentsMode = 0;
    short stateValue = 0;
    KxDbExtents extents;
    KxGeVector3d extrusion{0, 0, 1};
    /// Between the world and the current UCS, as kxdbUpdateUcsTransforms left them.
    KxDbUcsTransforms ucs;
};

/// The draw state of the context in use.
KxDbLegacyDrawState& kxdbLegacyDrawState();

/// Has `xform` apply before the state's current transform. Answers the element bits of the result:
/// 0 for the identity.
int kxdbComposeTransform(KxDbLegacyDrawState& state, const KxDbXform& xform);
/// The same, after saving the current transform.
int kxdbPushTransform(KxDbLegacyDrawState& state, const KxDbXform& xform);
/// False when nothing was pushed.
bool kxdbPopTransform(KxDbLegacyDrawState& state);
/// Saves the current transform and makes it the identity, or with `restore` takes that back.
bool kxdbSetIdentityTransform(KxDbLegacyDrawState& state, bool restore);
void kxdbInverseTransformPoint(KxDbLegacyDrawState& state, KxGePoint3d& result,
                               const KxGePoint3d& point);
