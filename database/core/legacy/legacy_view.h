#pragma once

#include "database/core/legacy/legacy_xform.h"
#include "database/core/legacy_math.h"
#include "geometry/foundation/point2d.h"
#include "geometry/foundation/point3d.h"
#include "geometry/foundation/vector2d.h"
#include "geometry/foundation/vector3d.h"

/// A view of the legacy engine, with its snap and grid settings.
struct KxDbLegacyView {
    enum ViewMode : short {
        kPerspective = 0x01,
        kFrontClip = 0x02,
        kBackClip = 0x04,
        kUcsFollow = 0x08,
        kFrontClipNotAtEye = 0x10,
    };

    int viewportNumber = 0;  ///< 1 is paper space
    KxGePoint2d lowerLeft{0, 0};
    KxGePoint2d upperRight{1, 1};
    double aspectRatio = 0;

    KxGePoint3d target{0, 0, 0};
    KxGeVector3d direction{0, 0, 1};
    double twist = 0;
    double height = 9;
    KxGePoint2d center{0, 0};
    double lensLength = 50;
    double frontClip = 0;
    double backClip = 0;
    short viewMode = 0;

    short circleZoomPercent = 100;
    short fastZoom = 1;
    short ucsIcon = 1;
    short snapOn = 0;
    short gridOn = 0;
    short snapStyle = 0;
    short snapIsoPair = 0;
    double snapAngle = 0;
    KxGePoint2d snapBase{0, 0};
    KxGeVector2d snapSpacing{1, 1};
    KxGeVector2d gridSpacing{0, 0};
    short hiddenInPlot = 0;

    // Derived by kxdbUpdateViewDerivedValues.
    double cameraDistance = 0;
    double lensDistance = 0;
    double eyeOffset = 0;
    double frontClipDistance = 0;
    double backClipDistance = 0;

    // Derived by kxdbUpdateViewTransform.
    KxDbXform worldToView = {};
    KxDbXform viewToWorld = {};
    bool transformApplies = false;  ///< in perspective, or not the identity
    bool transformsValid = false;
    KxDbLegacyPlane ucsPlane = {};  ///< in view coordinates

    // The device on which a host shows the view.
    short renderMode = 0;
    short windowNumber = 0;
    KxGeVector2d unitsPerPixel{0, 0};
    double minDeviation = 0;
    KxGePoint2d deviceLowerLeft{0, 0};
    KxGePoint2d deviceUpperRight{0, 0};
    /// The part of the view plane to which drawing is clipped.
    KxGePoint2d windowMin{0, 0};
    KxGePoint2d windowMax{0, 0};
    /// The host's next view.
    KxDbLegacyView* next = nullptr;

    bool isPerspective() const { return viewMode & kPerspective; }
};

using KxDbLegacyViewport = KxDbLegacyView;

struct KxDbLegacyState;

/// Makes a view the current one of an engine state for as long as it lives.
class KxDbCurrentViewScope {
public:
    KxDbCurrentViewScope(KxDbLegacyState& legacy, KxDbLegacyView& view);
    ~KxDbCurrentViewScope();

    KxDbCurrentViewScope(const KxDbCurrentViewScope&) = delete;
    KxDbCurrentViewScope& operator=(const KxDbCurrentViewScope&) = delete;

private:
    KxDbLegacyState& m_legacy;
    KxDbLegacyView* m_previous;
};

/// The rotation that looks from a direction, with the world's z axis up.
void kxdbViewDirMatrix(KxDbXform& xform, const KxGeVector3d& direction);

// These work on the current view of an engine state.

/// Recomputes the transforms from the target, the direction and the twist.
void kxdbUpdateViewTransform(KxDbLegacyState& legacy);
void kxdbSetViewTransform(KxDbLegacyState& legacy, const KxDbXform& worldToView);
void kxdbUpdateViewPlane(KxDbLegacyState& legacy);

/// Recomputes the perspective and clipping distances of the current view.
void kxdbUpdateViewDerivedValues(KxDbLegacyState& legacy);
