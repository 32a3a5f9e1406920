/*
 * Passes the calls on a text to its implementation object and checks the input on the way. The
 * limits on slant, height, width factor and alignment modes are kept here, in the setters, so code
 * that writes the implementation's fields directly, as the DXF reading of attributes does with the
 * vertical mode, is not held to them. A refused value gives eInvalidInput and leaves the text as
 * it was.
 */
#include "database/annotation/text/text_impl.h"
#include "database/core/angles.h"
#include "database/include/shape_engine.h"

namespace {

// 85 degrees either way.
constexpr double kGreatestForwardSlant = 1.4835298641951802;
// A full turn less 85 degrees, that is 275, because a backward slant is compared after its angle
// has been normalized.
constexpr double kGreatestBackwardSlant = 4.799655442984406;

}  // namespace

KXRX_DEFINE_CLASS(KxDbText, KxDbEntity, .create = kxrxNew<KxDbText>, .dxfName = "TEXT",
                  .appName = KxDb::kAppNone);

KxDbText::KxDbText() : KxDbEntity(KxDbServices::newImp<KxDbImpText>()) {}

// Delegates first so that the setters have an object to write to. Their statuses are dropped: a
// height of 0 or less is refused by setHeight, and the text keeps the height it was made with.
KxDbText::KxDbText(const KxGePoint3d& position, const char* text, KxDbObjectId style, double height,
                   double rotation)
    : KxDbText() {
    setPosition(position);
    setTextString(text);
    setTextStyle(style);
    setHeight(height);
    setRotation(rotation);
}

KxGePoint3d KxDbText::position() const {
    return imp()->position();
}
Ozra::ErrorStatus KxDbText::setPosition(const KxGePoint3d& position) {
    return imp()->setPosition(position);
}
KxGePoint3d KxDbText::alignmentPoint() const {
    return imp()->alignmentPoint();
}
Ozra::ErrorStatus KxDbText::setAlignmentPoint(const KxGePoint3d& point) {
    return imp()->setAlignmentPoint(point);
}
bool KxDbText::isDefaultAlignment() const {
    return imp()->isDefaultAlignment();
}

KxGeVector3d KxDbText::normal() const {
    return imp()->extrusion.normal();
}
Ozra::ErrorStatus KxDbText::setNormal(const KxGeVector3d& normal) {
    return imp()->setNormal(normal);
}
double KxDbText::thickness() const {
    return imp()->extrusion.thickness();
}
Ozra::ErrorStatus KxDbText::setThickness(double thickness) {
    return imp()->setThickness(thickness);
}

double KxDbText::oblique() const {
    return imp()->oblique;
}
Ozra::ErrorStatus KxDbText::setOblique(double angle) {
    angle = kxdbNormalizeAngle(angle);
    // Refuses the span between the two limits, where the letters would lie nearly flat or turn
    // over. A slant of -10 degrees becomes 350 and passes; 90 degrees is refused.
    if (angle > kGreatestForwardSlant && angle < kGreatestBackwardSlant) return Ozra::eInvalidInput;
    return imp()->change(imp()->oblique, angle);
}

double KxDbText::rotation() const {
    return imp()->rotation;
}
Ozra::ErrorStatus KxDbText::setRotation(double angle) {
    return imp()->setRotation(angle);
}
double KxDbText::height() const {
    return imp()->height;
}
Ozra::ErrorStatus KxDbText::setHeight(double height) {
    // Written as a test for greater than 0, which refuses NaN along with zero and negative
    // heights.
    return height > 0 ? imp()->change(imp()->height, height) : Ozra::eInvalidInput;
}
double KxDbText::widthFactor() const {
    return imp()->widthFactor;
}
Ozra::ErrorStatus KxDbText::setWidthFactor(double factor) {
    // A negative factor is no way to mirror a text; mirrorInX does that with a flag.
    return factor > 0 ? imp()->change(imp()->widthFactor, factor) : Ozra::eInvalidInput;
}

char* KxDbText::textString() const {
    return kxdbCopyOrNull(imp()->text, "textString");
}
Ozra::ErrorStatus KxDbText::setTextString(const char* text) {
    return imp()->changeText(imp()->text, text);
}
KxDbObjectId KxDbText::textStyle() const {
    return imp()->style;
}
Ozra::ErrorStatus KxDbText::setTextStyle(KxDbObjectId style) {
    // Stores the id without a look at what it refers to.
    return imp()->change(imp()->style, style);
}

bool KxDbText::isMirroredInX() const {
    return imp()->generation & KxDb::kTextBackward;
}
// Backward and upside down are separate bits of the same field, so a text can be both, and setting
// one leaves the other to its own setter.
Ozra::ErrorStatus KxDbText::mirrorInX(bool mirrored) {
    return imp()->setGeneration(KxDb::kTextBackward, mirrored);
}
bool KxDbText::isMirroredInY() const {
    return imp()->generation & KxDb::kTextUpsideDown;
}
Ozra::ErrorStatus KxDbText::mirrorInY(bool mirrored) {
    return imp()->setGeneration(KxDb::kTextUpsideDown, mirrored);
}

KxDb::TextHorzMode KxDbText::horizontalMode() const {
    return KxDb::TextHorzMode(imp()->horizontalMode);
}
Ozra::ErrorStatus KxDbText::setHorizontalMode(KxDb::TextHorzMode mode) {
    // An enum can hold a number cast from elsewhere, hence the check. It relies on kTextLeft being
    // the lowest mode and kTextFit the highest, so a new mode has to lie between them or move the
    // limit.
    if (mode < KxDb::kTextLeft || mode > KxDb::kTextFit) return Ozra::eInvalidInput;
    return imp()->change(imp()->horizontalMode, mode);
}

KxDb::TextVertMode KxDbText::verticalMode() const {
    return KxDb::TextVertMode(imp()->verticalMode);
}
Ozra::ErrorStatus KxDbText::setVerticalMode(KxDb::TextVertMode mode) {
    // The same kind of check, with kTextBase as the lowest mode and kTextTop as the highest.
    if (mode < KxDb::kTextBase || mode > KxDb::kTextTop) return Ozra::eInvalidInput;
    return imp()->change(imp()->verticalMode, mode);
}

int KxDbText::correctSpelling() {
    return 1;
}

Ozra::ErrorStatus KxDbText::getTransformedCopy(const KxGeMatrix3d& xform, KxDbEntity*& copy) const {
    return imp()->getTransformedCopy(xform, copy);
}
