/*
 * Passes the calls on a shape to its implementation object. The size lives in the height field and
 * the shape file in the style field, both shared with texts. Size, width factor, oblique angle and
 * shape number are stored as given, without a check of their range.
 */
#include "database/annotation/text/shape_impl.h"

KXRX_DEFINE_CLASS(KxDbShape, KxDbEntity, .create = kxrxNew<KxDbShape>, .dxfName = "SHAPE",
                  .appName = KxDb::kAppNone);

KxDbShape::KxDbShape() : KxDbEntity(KxDbServices::newImp<KxDbImpShape>()) {}

KxDbShape::KxDbShape(const KxGePoint3d& position, double size, const char* name, double rotation,
                     double widthFactor)
    : KxDbShape() {
    setPosition(position);
    setSize(size);
    setName(name);
    setRotation(rotation);
    setWidthFactor(widthFactor);
}

KxGePoint3d KxDbShape::position() const {
    return imp()->position();
}
Ozra::ErrorStatus KxDbShape::setPosition(const KxGePoint3d& position) {
    return imp()->setPosition(position);
}
double KxDbShape::size() const {
    return imp()->height;
}
Ozra::ErrorStatus KxDbShape::setSize(double size) {
    return imp()->change(imp()->height, size);
}
// The name is not a stored field: each call looks it up from the number and the style, and may
// load the shape file to do so.
char* KxDbShape::name() const {
    return kxdbCopyOrNull(imp()->name(), "name");
}
// Works only for a shape in the current database. On success it sets the shape number and the
// style together.
Ozra::ErrorStatus KxDbShape::setName(const char* name) {
    return imp()->setName(name);
}

double KxDbShape::rotation() const {
    return imp()->rotation;
}
Ozra::ErrorStatus KxDbShape::setRotation(double angle) {
    return imp()->setRotation(angle);
}
double KxDbShape::widthFactor() const {
    return imp()->widthFactor;
}
// Negative factors are accepted, unlike for a text, because transformBy mirrors a shape by
// negating this value.
Ozra::ErrorStatus KxDbShape::setWidthFactor(double factor) {
    return imp()->change(imp()->widthFactor, factor);
}
double KxDbShape::oblique() const {
    return imp()->oblique;
}
Ozra::ErrorStatus KxDbShape::setOblique(double angle) {
    return imp()->change(imp()->oblique, angle);
}
double KxDbShape::thickness() const {
    return imp()->extrusion.thickness();
}
Ozra::ErrorStatus KxDbShape::setThickness(double thickness) {
    return imp()->setThickness(thickness);
}
KxGeVector3d KxDbShape::normal() const {
    return imp()->extrusion.normal();
}
Ozra::ErrorStatus KxDbShape::setNormal(const KxGeVector3d& normal) {
    return imp()->setNormal(normal);
}

int16_t KxDbShape::shapeNumber() const {
    return imp()->shapeNumber;
}
// The number counts within the shape file set as the style, so changing one without the other can
// pick a different shape.
Ozra::ErrorStatus KxDbShape::setShapeNumber(int16_t number) {
    return imp()->change(imp()->shapeNumber, number);
}
KxDbHardPointerId KxDbShape::shapeIndex() const {
    return imp()->style;
}
Ozra::ErrorStatus KxDbShape::setShapeIndex(KxDbHardPointerId style) {
    return imp()->change(imp()->style, style);
}
