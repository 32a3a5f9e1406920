#include "database/fileio/legacy/legacy_view.h"

#include <algorithm>
#include <cmath>

#include "database/fileio/legacy/legacy_state.h"

namespace {

/// The diagonal, in millimetres, of the film for which a lens length is meant.
constexpr double kFilmDiagonal = 42;
/// Lengths further apart than this factor cannot be computed with.
constexpr double kMaxRatio = 1e10;
// How near to the eye the front plane may come, as parts of the camera distance.
constexpr double kNearestFrontClip = 0.99999999999999;
constexpr double kFrontClipAtEye = 0.999999;

double aspectRatioOf(const KxDbLegacyView& view) {
    const KxDbLegacyState& legacy = kxdbLegacy();
    if (legacy.header.tilemode || &view == &legacy.defaultView) return view.aspectRatio;
    return (view.upperRight.x - view.lowerLeft.x) / (view.upperRight.y - view.lowerLeft.y);
}

double frontClipDistanceOf(const KxDbLegacyView& view) {
    if (!(view.viewMode & KxDbLegacyView::kFrontClipNotAtEye)) {
        return view.cameraDistance * kFrontClipAtEye;
    }
    if (!(view.viewMode & KxDbLegacyView::kPerspective)) return view.frontClip;
    return std::min(view.frontClip, view.cameraDistance * kNearestFrontClip);
}

}  // namespace

void kxdbUpdateViewDerivedValues() {
    KxDbLegacyView& view = *kxdbLegacy().currentView;
    view.cameraDistance = view.direction.length();
    view.lensLength = std::clamp(view.lensLength, 1 / kMaxRatio, kMaxRatio);

    const double diagonal = std::hypot(aspectRatioOf(view), 1.0) * view.height;
    view.lensDistance = diagonal * view.lensLength / kFilmDiagonal;
    if (view.lensDistance * kMaxRatio < view.cameraDistance ||
        view.cameraDistance * kMaxRatio < view.lensDistance) {
        view.height *= view.cameraDistance / view.lensDistance;
        view.lensDistance = view.cameraDistance;
    }
    view.eyeOffset = view.cameraDistance - view.lensDistance;

    view.frontClipDistance = frontClipDistanceOf(view);
    if (view.viewMode & KxDbLegacyView::kBackClip) view.backClipDistance = view.backClip;
}
