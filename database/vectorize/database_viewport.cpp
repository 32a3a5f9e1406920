/*
 * Answers a drawing routine's questions about the view: transforms between model, world and eye
 * coordinates, perspective, camera and clipping. The object stores no view data of its own. The
 * answers go through view(), which fetches the current view of the served context at the time of
 * the call, so they change as soon as another view becomes current.
 */
#include "database/vectorize/database_viewport.h"

#include "database/core/legacy/legacy_state.h"
#include "database/fileio/legacy/draw_state.h"
#include "database/fileio/legacy/legacy_context.h"
#include "database/vectorize/served_context.h"

namespace {

/// Its columns are the view's right, up and towards the camera.
KxGeMatrix3d viewRotation(const KxDbLegacyView& view) {
    // A twist this small counts as none, which saves the second rotation.
    constexpr double kLeastTwist = 0.0001;
    const KxGeVector3d direction = view.direction.normal();
    const KxGeMatrix3d untwisted = KxGeMatrix3d::planeToWorld(direction);
    if (std::abs(view.twist) <= kLeastTwist) return untwisted;
    // The right-hand matrix acts first: the plane's axes are laid out in the world, then turned
    // about the view direction.
    return KxGeMatrix3d::rotation(-view.twist, direction) * untwisted;
}

// With a lens distance of 50 and a camera distance of 200, a point at z 100 is scaled by 50 / 100
// = 0.5. The divisor is zero at the camera itself, so callers check kxgiIsBeforeCamera first.
double magnificationAt(const KxDbLegacyView& view, const KxGePoint3d& eyePoint) {
    return view.lensDistance / (view.cameraDistance - eyePoint.z);
}

}  // namespace

bool kxgiIsBeforeCamera(const KxDbLegacyView& view, const KxGePoint3d& eyePoint) {
    // Slightly less than 1, so that a point level with the camera is refused too.
    constexpr double kNearest = 0.999999999999999;
    return eyePoint.z <= kNearest * view.cameraDistance;
}

const KxDbLegacyState& KxGiImpViewport::state() const {
    return kxgiServedContext(m_legacy).state();
}

// The state must have a current view, because the pointer is followed unchecked.
const KxDbLegacyView& KxGiImpViewport::view() const {
    return *state().currentView;
}

// The drawing's current transform acts first and takes model to world; the view's transform then
// takes world to eye.
void KxGiImpViewport::modelToEyeTransform(KxGeMatrix3d& xform) const {
    const KxDbLegacyDrawState& drawing = kxgiServedContext(m_legacy).drawState();
    xform = view().worldToView.asMatrix() * drawing.current.xform.asMatrix();
}

void KxGiImpViewport::eyeToModelTransform(KxGeMatrix3d& xform) const {
    modelToEyeTransform(xform);
    xform.invert();
}

void KxGiImpViewport::worldToEyeTransform(KxGeMatrix3d& xform) const {
    xform = view().worldToView.asMatrix();
}

void KxGiImpViewport::eyeToWorldTransform(KxGeMatrix3d& xform) const {
    xform = view().worldToView.asMatrix().inverse();
}

bool KxGiImpViewport::isPerspective() const {
    return view().isPerspective();
}

bool KxGiImpViewport::applyPerspective(KxGePoint3d& eyePoint) const {
    // On false the point is left as it was.
    if (!isPerspective() || !kxgiIsBeforeCamera(view(), eyePoint)) return false;
    eyePoint.scaleBy(magnificationAt(view(), eyePoint), {0, 0, view().eyeOffset});
    return true;
}

bool KxGiImpViewport::removePerspective(KxGePoint3d& eyePoint) const {
    if (!isPerspective() || !kxgiIsBeforeCamera(view(), eyePoint)) return false;
    const double magnification = magnificationAt(view(), eyePoint);
    eyePoint.x /= magnification;
    eyePoint.y /= magnification;
    return true;
}

void KxGiImpViewport::pixelsPerUnit(const KxGePoint3d& point, KxGePoint2d& pixels) const {
    constexpr double kLeastDepth = 1e-6;
    double magnification = 1;
    if (isPerspective()) {
        KxGePoint3d camera;
        cameraLocation(camera);
        const double depth = std::abs(view().cameraDistance - camera.distanceTo(point));
        if (depth > kLeastDepth) magnification = view().lensDistance / depth;
    }
    // Without perspective the magnification stays 1, so 0.5 units per pixel gives 2 pixels per
    // unit.
    pixels = {magnification / view().unitsPerPixel.x, magnification / view().unitsPerPixel.y};
}

// Starts from the target and moves towards the viewer along the unit direction. A parallel view
// uses a distance of one unit.
void KxGiImpViewport::cameraLocation(KxGePoint3d& location) const {
    cameraTarget(location);
    location += view().direction.normal() * (isPerspective() ? view().cameraDistance : 1);
}

// The view's center lies in its own plane, so it is rotated into the world before it shifts the
// target.
void KxGiImpViewport::cameraTarget(KxGePoint3d& target) const {
    target =
        view().target + viewRotation(view()) * KxGeVector3d(view().center.x, view().center.y, 0);
}

void KxGiImpViewport::cameraUpVector(KxGeVector3d& up) const {
    up = viewRotation(view()) * KxGeVector3d::kYAxis;
}

// Compares addresses, so a mere copy of the default view gets -1.
int32_t KxGiImpViewport::viewportId() const {
    return &view() == &state().defaultView ? 0 : -1;
}

int16_t KxGiImpViewport::windowId() const {
    return view().windowNumber;
}

void KxGiImpViewport::deviceCorners(KxGePoint2d& lowerLeft, KxGePoint2d& upperRight) const {
    lowerLeft = view().deviceLowerLeft;
    upperRight = view().deviceUpperRight;
}

bool KxGiImpViewport::clipPlanes(bool& frontOn, bool& backOn, double& front, double& back) const {
    // Perspective turns the front plane on even without its own flag. The distances are filled in
    // whether or not a plane is on.
    frontOn = view().viewMode & (KxDbLegacyView::kPerspective | KxDbLegacyView::kFrontClip);
    backOn = view().viewMode & KxDbLegacyView::kBackClip;
    front = view().frontClipDistance;
    back = view().backClipDistance;
    return frontOn || backOn;
}

const KxGeVector3d& KxGiImpViewport::viewDirection() const {
    return view().direction;
}

double KxGiImpViewport::lensValue() const {
    return view().lensLength;
}
