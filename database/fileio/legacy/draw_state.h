#pragma once

#include <optional>
#include <vector>

#include "database/core/legacy/legacy_xform.h"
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
};

KxDbLegacyDrawState& kxdbLegacyDrawState();

/// Has `xform` apply before the current transform. Answers the element bits of the result: 0 for
/// the identity.
int kxdbComposeTransform(const KxDbXform& xform);
/// The same, after saving the current transform.
int kxdbPushTransform(const KxDbXform& xform);
/// False when nothing was pushed.
bool kxdbPopTransform();
/// Saves the current transform and makes it the identity, or with `restore` takes that back.
bool kxdbSetIdentityTransform(bool restore);

void kxdbInverseTransformPoint(KxGePoint3d& result, const KxGePoint3d& point);
