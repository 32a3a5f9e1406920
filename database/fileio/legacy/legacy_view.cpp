/*
 * Computes what a view's stored settings imply: camera and lens distances, clip distances, the
 * transforms between world and view, and the plane of the user coordinate system. The functions
 * that take the state work on its current view, so another view must first be made current, for
 * which the scope class here serves. Updating the transform leads on to the view plane, and to the
 * distances where perspective or clipping needs them.
 */
#include "database/core/legacy/legacy_view.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "database/core/legacy/legacy_state.h"

namespace {

/// The diagonal, in millimetres, of the film for which a lens length is meant.
constexpr double kFilmDiagonal = 42;
/// Lengths further apart than this factor cannot be computed with.
constexpr double kMaxRatio = 1e10;
// How near to the eye the front plane may come, as parts of the camera distance.
constexpr double kNearestFrontClip = 0.99999999999999;
constexpr double kFrontClipAtEye = 0.999999;

double aspectRatioOf(const KxDbLegacyState& legacy, const KxDbLegacyView& view) {
    // A paper space view takes its ratio from its corners: (0, 0) and (8, 4) give 2.
    if (legacy.header.tilemode || &view == &legacy.defaultView) return view.aspectRatio;
    return (view.upperRight.x - view.lowerLeft.x) / (view.upperRight.y - view.lowerLeft.y);
}

double frontClipDistanceOf(const KxDbLegacyView& view) {
    // Without this flag the front plane lies just before the eye whatever frontClip holds: a
    // camera distance of 100 gives 99.9999.
    if (!(view.viewMode & KxDbLegacyView::kFrontClipNotAtEye)) {
        return view.cameraDistance * kFrontClipAtEye;
    }
    if (!(view.viewMode & KxDbLegacyView::kPerspective)) return view.frontClip;
    // In perspective the plane must stay before the eye, so a larger frontClip is cut back.
    return std::min(view.frontClip, view.cameraDistance * kNearestFrontClip);
}

}  // namespace

void kxdbUpdateViewDerivedValues(KxDbLegacyState& legacy) {
    KxDbLegacyView& view = *legacy.currentView;
    view.cameraDistance = view.direction.length();
    view.lensLength = std::clamp(view.lensLength, 1 / kMaxRatio, kMaxRatio);

    const double diagonal = std::hypot(aspectRatioOf(legacy, view), 1.0) * view.height;
    // With a ratio of 4/3 and a height of 9 the diagonal is 15, and a lens of 42 gives a lens
    // distance of 15. A camera distance of 100 then leaves an eye offset of 85.
    view.lensDistance = diagonal * view.lensLength / kFilmDiagonal;
    if (view.lensDistance * kMaxRatio < view.cameraDistance ||
        view.cameraDistance * kMaxRatio < view.lensDistance) {
        // The lens distance grows in proportion to the height, so scaling the height by this
        // quotient makes both distances equal and the offset 0.
        view.height *= view.cameraDistance / view.lensDistance;
        view.lensDistance = view.cameraDistance;
    }
    view.eyeOffset = view.cameraDistance - view.lensDistance;

    view.frontClipDistance = frontClipDistanceOf(view);
    if (view.viewMode & KxDbLegacyView::kBackClip) view.backClipDistance = view.backClip;
}

KxDbCurrentViewScope::KxDbCurrentViewScope(KxDbLegacyState& legacy, KxDbLegacyView& view)
    : m_legacy(legacy), m_previous(std::exchange(legacy.currentView, &view)) {}

KxDbCurrentViewScope::~KxDbCurrentViewScope() {
    // Scopes on one state must end in the reverse order of their making, or an earlier view comes
    // back too soon.
    m_legacy.currentView = m_previous;
}

void kxdbViewDirMatrix(KxDbXform& xform, const KxGeVector3d& direction) {
    xform = {};
    KxGeVector3d towardsEye;
    // A direction without length leaves the identity.
    if (!kxdbNormalizeVector(towardsEye, direction)) return;

    KxGeVector3d right;
    if (!kxdbNormalizeVector(right, KxGeVector3d::kZAxis.crossProduct(towardsEye))) {
        // Looking along the Z axis gives no cross product to take right from. From above right is
        // +X, from below -X, so the axes stay right-handed.
        towardsEye = {0, 0, towardsEye.z < 0 ? -1.0 : 1.0};
        right = {towardsEye.z, 0, 0};
    }
    kxdbXformFromRows(xform, right, towardsEye.crossProduct(right).normal(), towardsEye, {});
    // The axes were set as columns, which leads from view to world; the inverse leads from world
    // to view.
    kxdbInvertMatrix(xform, xform);
}

void kxdbUpdateViewTransform(KxDbLegacyState& legacy) {
    KxDbLegacyView& view = *legacy.currentView;
    KxDbXform xform;
    kxdbViewDirMatrix(xform, view.direction);
    if (view.twist != 0) {
        KxDbXform twist;
        KxDbAxes axes;
        kxdbRotationRows(axes, KxGeVector3d::kZAxis, std::sin(view.twist), std::cos(view.twist));
        kxdbXformFromAxes(twist, nullptr, &axes);
        // The twist is the second factor, so it turns the view after the direction has been
        // applied.
        kxdbMultiplyMatrix(xform, xform, twist);
    }
    // Moves the target to the view's origin. The matrix must have no translation yet, or it would
    // be counted twice.
    kxdbSetXformTranslation(xform, -(xform * view.target).asVector());
    kxdbSetViewTransform(legacy, xform);

    constexpr short kNeedsDistances =
        KxDbLegacyView::kPerspective | KxDbLegacyView::kFrontClip | KxDbLegacyView::kBackClip;
    if (view.viewMode & kNeedsDistances) kxdbUpdateViewDerivedValues(legacy);
    view.transformApplies = view.isPerspective() || !xform.isIdentity();
}

void kxdbSetViewTransform(KxDbLegacyState& legacy, const KxDbXform& worldToView) {
    KxDbLegacyView& view = *legacy.currentView;
    view.worldToView = worldToView;
    kxdbInvertMatrix(view.viewToWorld, worldToView);
    view.transformsValid = true;
    kxdbUpdateViewPlane(legacy);
}

void kxdbUpdateViewPlane(KxDbLegacyState& legacy) {
    KxDbLegacyView& view = *legacy.currentView;
    // With tilemode on, even the paper space view uses the model space axes.
    const bool isPaperSpace = !legacy.header.tilemode && &view == &legacy.paperSpaceView;
    const KxDbSpaceVars& space = isPaperSpace ? legacy.header.paper : legacy.header.model;
    const KxGePoint3d origin;
    kxdbPlaneFrom3Points(view.ucsPlane, view.worldToView * origin,
                         view.worldToView * (origin + space.ucsxdir),
                         view.worldToView * (origin + space.ucsydir));
}
