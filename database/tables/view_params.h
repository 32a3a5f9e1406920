#pragma once

#include "geometry/foundation/point2d.h"
#include "geometry/foundation/point3d.h"
#include "geometry/foundation/vector3d.h"

struct KxDbLegacyState;

/// From where and how a drawing is looked at.
struct KxDbViewParams {
    static constexpr double kDefaultLensLength = 50;

    /// A plan view of the drawing limits of the legacy engine's context in use.
    void setDefaultsFromLimits();
    /// A plan view of the drawing limits of the drawing that the engine's state holds.
    void setDefaultsFromLimits(const KxDbLegacyState& engine);

    /// The four switches as the bits of KxDbLegacyView::ViewMode.
    int viewMode() const;
    void setViewMode(int bits);

    double height = 0;
    double width = 0;
    KxGePoint2d centerPoint;
    KxGePoint3d target;
    KxGeVector3d viewDirection{0, 0, 1};
    double viewTwist = 0;
    double lensLength = kDefaultLensLength;
    double frontClipDistance = 0;
    double backClipDistance = 0;
    // The switches keep the values as they were set; each counts as on when it is not 0.
    int perspectiveEnabled = 0;
    int frontClipEnabled = 0;
    int backClipEnabled = 0;
    int frontClipAtEye = 1;
};
