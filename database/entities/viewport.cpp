/*
 * Gives a viewport entity its public interface by forwarding to KxDbImpViewport. Calls fall into
 * three groups: on/off state and number, which depend on the viewport's record in the VX table;
 * center, width and height, which are fields of the entity; and view settings, which go through
 * view() for reading and setViewValue or setViewBits for writing. Several on/off settings share
 * one bit field, while others have a field to themselves. Getters return copies, so a caller holds
 * no reference into a view that may later be replaced or dropped.
 */
#include "database/entities/set_field.h"
#include "database/entities/viewport_impl.h"

namespace {

using View = KxDbViewportViewData;

// Two independent bits of the one ucsIcon field. A value of 3 means visible and at the origin, 2
// means hidden but still set to the origin, and 1 means visible in the corner.
constexpr short kIconVisible = 1;
constexpr short kIconAtOrigin = 2;

}  // namespace

KXRX_DEFINE_CLASS(KxDbViewport, KxDbEntity, .create = kxrxNew<KxDbViewport>, .dxfName = "VIEWPORT",
                  .appName = KxDb::kAppNone);

KxDbViewport::KxDbViewport() : KxDbEntity(KxDbServices::newImp<KxDbImpViewport>()) {}

// Gives -1 while the viewport has no active view in its drawing, for instance when tile mode is
// on. A viewport that is switched on can therefore still report -1.
int16_t KxDbViewport::number() const {
    return imp()->number();
}

bool KxDbViewport::isOn() const {
    return imp()->isOn();
}

// May do more than set a flag: a viewport without a VX table record gets one first. That needs the
// viewport to be in a database and in its paper space, otherwise eNotInDatabase or
// eNotInPaperSpace comes back.
Ozra::ErrorStatus KxDbViewport::setOn() {
    return imp()->setOn(true);
}

// Takes the same path as setOn, so it too creates a missing record and can fail for the same
// reasons.
Ozra::ErrorStatus KxDbViewport::setOff() {
    return imp()->setOn(false);
}

double KxDbViewport::height() const {
    return imp()->height;
}

// Center, width and height describe the frame on the paper, in contrast to viewHeight and
// viewCenter, which belong to the view shown inside it. They are set on the entity directly, with
// no look at the active view.
Ozra::ErrorStatus KxDbViewport::setHeight(double height) {
    return kxdbSetField(imp(), imp()->height, height);
}

double KxDbViewport::width() const {
    return imp()->width;
}

Ozra::ErrorStatus KxDbViewport::setWidth(double width) {
    return kxdbSetField(imp(), imp()->width, width);
}

KxGePoint3d KxDbViewport::centerPoint() const {
    return imp()->centerPoint;
}

Ozra::ErrorStatus KxDbViewport::setCenterPoint(const KxGePoint3d& center) {
    return kxdbSetField(imp(), imp()->centerPoint, center);
}

// Like the other view getters, reads the active view of the drawing if there is one, and otherwise
// the viewport's own copy. The first such read may have to build that copy, so it can cost more
// than a field access.
KxGePoint3d KxDbViewport::viewTarget() const {
    return imp()->view().target;
}

Ozra::ErrorStatus KxDbViewport::setViewTarget(const KxGePoint3d& target) {
    return imp()->setViewValue(&View::target, target);
}

KxGeVector3d KxDbViewport::viewDirection() const {
    return imp()->view().direction;
}

Ozra::ErrorStatus KxDbViewport::setViewDirection(const KxGeVector3d& direction) {
    return imp()->setViewValue(&View::direction, direction);
}

double KxDbViewport::viewHeight() const {
    return imp()->view().height;
}

KxGePoint2d KxDbViewport::viewCenter() const {
    return imp()->view().center;
}

double KxDbViewport::twistAngle() const {
    return imp()->view().twist;
}

Ozra::ErrorStatus KxDbViewport::setTwistAngle(double angle) {
    return imp()->setViewValue(&View::twist, angle);
}

double KxDbViewport::lensLength() const {
    return imp()->view().lensLength;
}

Ozra::ErrorStatus KxDbViewport::setLensLength(double length) {
    return imp()->setViewValue(&View::lensLength, length);
}

double KxDbViewport::frontClipDistance() const {
    return imp()->view().frontClip;
}

Ozra::ErrorStatus KxDbViewport::setFrontClipDistance(double distance) {
    return imp()->setViewValue(&View::frontClip, distance);
}

double KxDbViewport::backClipDistance() const {
    return imp()->view().backClip;
}

Ozra::ErrorStatus KxDbViewport::setBackClipDistance(double distance) {
    return imp()->setViewValue(&View::backClip, distance);
}

// The value is the circleZoomPercent field of the view, passed through unchanged in both
// directions.
uint16_t KxDbViewport::circleSides() const {
    return imp()->view().circleZoomPercent;
}

Ozra::ErrorStatus KxDbViewport::setCircleSides(uint16_t sides) {
    return imp()->setViewValue(&View::circleZoomPercent, sides);
}

double KxDbViewport::snapAngle() const {
    return imp()->view().snapAngle;
}

Ozra::ErrorStatus KxDbViewport::setSnapAngle(double angle) {
    return imp()->setViewValue(&View::snapAngle, angle);
}

KxGePoint2d KxDbViewport::snapBasePoint() const {
    return imp()->view().snapBase;
}

Ozra::ErrorStatus KxDbViewport::setSnapBasePoint(const KxGePoint2d& point) {
    return imp()->setViewValue(&View::snapBase, point);
}

KxGeVector2d KxDbViewport::snapIncrement() const {
    return imp()->view().snapSpacing;
}

Ozra::ErrorStatus KxDbViewport::setSnapIncrement(const KxGeVector2d& increment) {
    return imp()->setViewValue(&View::snapSpacing, increment);
}

uint16_t KxDbViewport::snapIsoPair() const {
    return imp()->view().snapIsoPair;
}

Ozra::ErrorStatus KxDbViewport::setSnapIsoPair(uint16_t pair) {
    return imp()->setViewValue(&View::snapIsoPair, pair);
}

KxGeVector2d KxDbViewport::gridIncrement() const {
    return imp()->view().gridSpacing;
}

Ozra::ErrorStatus KxDbViewport::setGridIncrement(const KxGeVector2d& increment) {
    return imp()->setViewValue(&View::gridSpacing, increment);
}

bool KxDbViewport::isPerspectiveOn() const {
    return (imp()->view().viewMode & View::kPerspective) != 0;
}

Ozra::ErrorStatus KxDbViewport::setPerspectiveOn() {
    // viewMode also holds the clipping and UCS follow bits, so setViewBits must be used here;
    // setting the whole field would wipe its neighbours.
    return imp()->setViewBits(&View::viewMode, View::kPerspective, true);
}

Ozra::ErrorStatus KxDbViewport::setPerspectiveOff() {
    return imp()->setViewBits(&View::viewMode, View::kPerspective, false);
}

bool KxDbViewport::isFrontClipOn() const {
    return (imp()->view().viewMode & View::kFrontClip) != 0;
}

Ozra::ErrorStatus KxDbViewport::setFrontClipOn() {
    return imp()->setViewBits(&View::viewMode, View::kFrontClip, true);
}

Ozra::ErrorStatus KxDbViewport::setFrontClipOff() {
    return imp()->setViewBits(&View::viewMode, View::kFrontClip, false);
}

bool KxDbViewport::isBackClipOn() const {
    return (imp()->view().viewMode & View::kBackClip) != 0;
}

Ozra::ErrorStatus KxDbViewport::setBackClipOn() {
    return imp()->setViewBits(&View::viewMode, View::kBackClip, true);
}

Ozra::ErrorStatus KxDbViewport::setBackClipOff() {
    return imp()->setViewBits(&View::viewMode, View::kBackClip, false);
}

// The stored bit has the opposite sense: it is set when the front clip is not at the eye. A
// viewMode without the bit, zero included, thus reads as on.
bool KxDbViewport::isFrontClipAtEyeOn() const {
    return (imp()->view().viewMode & View::kFrontClipNotAtEye) == 0;
}

Ozra::ErrorStatus KxDbViewport::setFrontClipAtEyeOn() {
    // Turning the mode on clears the bit, hence false here and true in setFrontClipAtEyeOff.
    return imp()->setViewBits(&View::viewMode, View::kFrontClipNotAtEye, false);
}

Ozra::ErrorStatus KxDbViewport::setFrontClipAtEyeOff() {
    return imp()->setViewBits(&View::viewMode, View::kFrontClipNotAtEye, true);
}

bool KxDbViewport::isUcsFollowModeOn() const {
    return (imp()->view().viewMode & View::kUcsFollow) != 0;
}

Ozra::ErrorStatus KxDbViewport::setUcsFollowModeOn() {
    return imp()->setViewBits(&View::viewMode, View::kUcsFollow, true);
}

Ozra::ErrorStatus KxDbViewport::setUcsFollowModeOff() {
    return imp()->setViewBits(&View::viewMode, View::kUcsFollow, false);
}

bool KxDbViewport::isUcsIconVisible() const {
    return (imp()->view().ucsIcon & kIconVisible) != 0;
}

Ozra::ErrorStatus KxDbViewport::setUcsIconVisible() {
    return imp()->setViewBits(&View::ucsIcon, kIconVisible, true);
}

Ozra::ErrorStatus KxDbViewport::setUcsIconInvisible() {
    // Clears bit 1 alone: from 3 the field goes to 2, so the choice of origin survives and applies
    // again once the icon is shown.
    return imp()->setViewBits(&View::ucsIcon, kIconVisible, false);
}

bool KxDbViewport::isUcsIconAtOrigin() const {
    return (imp()->view().ucsIcon & kIconAtOrigin) != 0;
}

Ozra::ErrorStatus KxDbViewport::setUcsIconAtOrigin() {
    return imp()->setViewBits(&View::ucsIcon, kIconAtOrigin, true);
}

Ozra::ErrorStatus KxDbViewport::setUcsIconAtCorner() {
    // The corner has no bit of its own; it is the absence of the origin bit. From 3 the field goes
    // to 1 and the icon stays visible.
    return imp()->setViewBits(&View::ucsIcon, kIconAtOrigin, false);
}

// This setting and the hidden-line, snap and grid ones below have a whole field each. Any nonzero
// value reads as on, and the setters can replace the field without masking.
bool KxDbViewport::isFastZoomOn() const {
    return imp()->view().fastZoom != 0;
}

Ozra::ErrorStatus KxDbViewport::setFastZoomOn() {
    return imp()->setViewValue(&View::fastZoom, true);
}

Ozra::ErrorStatus KxDbViewport::setFastZoomOff() {
    return imp()->setViewValue(&View::fastZoom, false);
}

bool KxDbViewport::hiddenLinesRemoved() const {
    return imp()->view().hiddenInPlot != 0;
}

Ozra::ErrorStatus KxDbViewport::removeHiddenLines() {
    return imp()->setViewValue(&View::hiddenInPlot, true);
}

Ozra::ErrorStatus KxDbViewport::showHiddenLines() {
    return imp()->setViewValue(&View::hiddenInPlot, false);
}

bool KxDbViewport::isSnapOn() const {
    return imp()->view().snapOn != 0;
}

Ozra::ErrorStatus KxDbViewport::setSnapOn() {
    return imp()->setViewValue(&View::snapOn, true);
}

Ozra::ErrorStatus KxDbViewport::setSnapOff() {
    return imp()->setViewValue(&View::snapOn, false);
}

// Snap style is treated as two-valued: zero is standard and anything else isometric.
bool KxDbViewport::isSnapIsometric() const {
    return imp()->view().snapStyle != 0;
}

Ozra::ErrorStatus KxDbViewport::setSnapIsometric() {
    return imp()->setViewValue(&View::snapStyle, true);
}

Ozra::ErrorStatus KxDbViewport::setSnapStandard() {
    return imp()->setViewValue(&View::snapStyle, false);
}

bool KxDbViewport::isGridOn() const {
    return imp()->view().gridOn != 0;
}

Ozra::ErrorStatus KxDbViewport::setGridOn() {
    return imp()->setViewValue(&View::gridOn, true);
}

Ozra::ErrorStatus KxDbViewport::setGridOff() {
    return imp()->setViewValue(&View::gridOn, false);
}
