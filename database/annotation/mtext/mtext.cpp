/*
 * Gives callers the public face of a multiline text, whose state lives in an implementation object
 * made by the constructor. Getters read from that object. Setters check their input where it is
 * limited and then store through change() or, for what bears on the layout, such as width, style
 * and height, through reformat(). Measuring, exploding and spelling are handed on as they come.
 */
#include <utility>

#include "database/annotation/mtext/mtext_impl.h"
#include "database/include/memory.h"

KXRX_DEFINE_CLASS(KxDbMText, KxDbEntity, .create = kxrxNew<KxDbMText>, .dxfName = "MTEXT",
                  .appName = KxDb::kAppNullString);

KxDbMText::KxDbMText() : KxDbEntity(KxDbServices::newImp<KxDbImpMText>()) {}

KxGePoint3d KxDbMText::location() const {
    return imp()->location;
}
Ozra::ErrorStatus KxDbMText::setLocation(const KxGePoint3d& location) {
    return imp()->change(imp()->location, location);
}

KxGeVector3d KxDbMText::normal() const {
    return imp()->normal;
}
Ozra::ErrorStatus KxDbMText::setNormal(const KxGeVector3d& normal) {
    // An unusable normal is refused before anything is stored. A usable one is brought to unit
    // length, and the rotation then goes back to 0, so a caller who wants another angle must set
    // it after the normal.
    if (!KxDbExtrusion::isUsableNormal(normal)) return Ozra::eDegenerateGeometry;
    imp()->change(imp()->normal, normal.normal());
    return setRotation(0);
}

KxGeVector3d KxDbMText::direction() const {
    return imp()->direction;
}
Ozra::ErrorStatus KxDbMText::setDirection(const KxGeVector3d& direction) {
    return imp()->change(imp()->direction, direction.normal());
}

double KxDbMText::rotation() const {
    return imp()->rotation();
}
Ozra::ErrorStatus KxDbMText::setRotation(double angle) {
    // The change is recorded before the new rotation is stored, so that the record can still take
    // the old state.
    imp()->recordModified();
    imp()->storeRotation(angle);
    return Ozra::eOk;
}

double KxDbMText::width() const {
    return imp()->width;
}
Ozra::ErrorStatus KxDbMText::setWidth(double width) {
    // Zero is a valid width, whereas setTextHeight() refuses a height of zero.
    return width >= 0 ? imp()->reformat(imp()->width, width) : Ozra::eInvalidInput;
}
KxDbMText::AttachmentPoint KxDbMText::attachment() const {
    return AttachmentPoint(imp()->attachment);
}
Ozra::ErrorStatus KxDbMText::setAttachment(AttachmentPoint attachment) {
    return imp()->reformat(imp()->attachment, attachment);
}
KxDbMText::FlowDirection KxDbMText::flowDirection() const {
    return FlowDirection(imp()->flowDirection);
}
Ozra::ErrorStatus KxDbMText::setFlowDirection(FlowDirection direction) {
    return imp()->reformat(imp()->flowDirection, direction);
}
KxDbObjectId KxDbMText::textStyle() const {
    return imp()->style;
}
Ozra::ErrorStatus KxDbMText::setTextStyle(KxDbObjectId style) {
    return imp()->reformat(imp()->style, style);
}
double KxDbMText::textHeight() const {
    return imp()->height;
}
Ozra::ErrorStatus KxDbMText::setTextHeight(double height) {
    return height > 0 ? imp()->reformat(imp()->height, height) : Ozra::eInvalidInput;
}

char* KxDbMText::contents() const {
    char* copy = nullptr;
    // The caller receives a string of its own, made from the translated contents, and not a
    // pointer into the text.
    newString(imp()->translatedContents(kOnContents).c_str(), copy);
    return copy;
}

int KxDbMText::setContents(const char* text) {
    return imp()->setContents(text);
}
int KxDbMText::correctSpelling() {
    // The answer is turned round: 0 means that the implementation reported success, and 1 that it
    // did not.
    return !imp()->correctSpelling();
}

void KxDbMText::getBoundingPoints(KxGePoint3dArray& points) const {
    // The corners are added behind whatever the array already holds.
    for (const KxGePoint3d& corner : imp()->boundingBox()) points.append(corner);
}

void KxDbMText::explodeFragments(FragmentCallback callback, void* context,
                                 KxGiWorldDraw* draw) const {
    imp()->explodeFragments(callback, context, draw);
}
double KxDbMText::actualHeight(KxGiWorldDraw* draw) const {
    return imp()->actualHeight(draw);
}
double KxDbMText::actualWidth() const {
    return imp()->actualWidth();
}
Ozra::ErrorStatus KxDbMText::getTransformedCopy(const KxGeMatrix3d& xform,
                                                KxDbEntity*& copy) const {
    return imp()->getTransformedCopy(xform, copy);
}
KxDbMText::Translator KxDbMText::translateFunction(Translator translator) {
    // The translator is shared by all multiline texts. The previous one is returned, so a caller
    // can put it back afterwards.
    return std::exchange(KxDbImpMText::translator, translator);
}
