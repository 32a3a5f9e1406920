/*
 * Derives a default view from the drawing limits and converts four integer switches to and from
 * one set of mode bits.
 */
#include "database/tables/view_params.h"

#include <algorithm>

#include "database/core/legacy/legacy_state.h"

void KxDbViewParams::setDefaultsFromLimits() {
    setDefaultsFromLimits(kxdbLegacy());
}

void KxDbViewParams::setDefaultsFromLimits(const KxDbLegacyState& engine) {
    const KxDbSpaceVars& space = engine.header.model;
    const KxDbLegacyView& view = *engine.currentView;
    const KxGeVector2d size = space.limmax - space.limmin;

    *this = KxDbViewParams();
    // The larger height makes the limits fit both ways: limits of 12 by 9 with aspect ratio 2 give
    // max(9, 6) = 9, and a width of 18. A ratio of 0 is replaced by 1 to avoid dividing by zero.
    height = std::max(size.y, size.x / (view.aspectRatio == 0 ? 1 : view.aspectRatio));
    width = height * view.aspectRatio;
    centerPoint = space.limmin + KxGeVector2d(view.height * view.aspectRatio, view.height) / 2;
}

int KxDbViewParams::viewMode() const {
    return (perspectiveEnabled != 0 ? KxDbLegacyView::kPerspective : 0) |
           (frontClipEnabled != 0 ? KxDbLegacyView::kFrontClip : 0) |
           (backClipEnabled != 0 ? KxDbLegacyView::kBackClip : 0) |
           (frontClipAtEye != 0 ? 0 : KxDbLegacyView::kFrontClipNotAtEye);
}

void KxDbViewParams::setViewMode(int bits) {
    perspectiveEnabled = (bits & KxDbLegacyView::kPerspective) != 0 ? 1 : 0;
    frontClipEnabled = (bits & KxDbLegacyView::kFrontClip) != 0 ? 1 : 0;
    backClipEnabled = (bits & KxDbLegacyView::kBackClip) != 0 ? 1 : 0;
    // This bit has the opposite sense to its switch: bits of 0 give frontClipAtEye = 1.
    frontClipAtEye = (bits & KxDbLegacyView::kFrontClipNotAtEye) == 0 ? 1 : 0;
}
