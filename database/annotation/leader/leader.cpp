/*
 * Gives the public leader class its behaviour by forwarding to the implementation object that the
 * constructor creates, which holds the vertices, the settings and the link to the annotation.
 * Edits and queries pass through directly, while the last group of methods receives notifications
 * about the annotation. A change or an erase there only schedules an update, so the leader is
 * brought in line later and not in the middle of a change to the annotation.
 */
#include "database/annotation/leader/leader_impl.h"

KXRX_DEFINE_CLASS(KxDbLeader, KxDbCurve, .create = kxrxNew<KxDbLeader>, .dxfName = "LEADER",
                  .appName = KxDb::kAppNone);

KxDbLeader::KxDbLeader() : KxDbCurve(KxDbServices::newImp<KxDbImpLeader>()) {}

Ozra::ErrorStatus KxDbLeader::getTransformedCopy(const KxGeMatrix3d& xform,
                                                 KxDbEntity*& copy) const {
    return imp()->getTransformedCopy(xform, copy);
}
void KxDbLeader::setPlane(const KxGePlane& plane) {
    imp()->setPlane(plane);
}
KxGeVector3d KxDbLeader::normal() const {
    return imp()->normal;
}

int KxDbLeader::numVertices() const {
    return imp()->vertices.length();
}
bool KxDbLeader::appendVertex(const KxGePoint3d& point) {
    return imp()->appendVertex(point, true);
}
void KxDbLeader::removeLastVertex() {
    imp()->removeLastVertex();
}
KxGePoint3d KxDbLeader::firstVertex() const {
    return vertexAt(0);
}
KxGePoint3d KxDbLeader::lastVertex() const {
    // Without vertices this asks for index -1, which `vertexAt` answers with the origin.
    return vertexAt(numVertices() - 1);
}
KxGePoint3d KxDbLeader::vertexAt(int index) const {
    // An index out of range gives the origin, which a caller cannot tell from a real vertex there;
    // `numVertices` gives the valid range.
    return index >= 0 && index < numVertices() ? imp()->vertices[index] : KxGePoint3d::kOrigin;
}
bool KxDbLeader::setVertexAt(int index, const KxGePoint3d& point) {
    return imp()->setVertexAt(index, point);
}

bool KxDbLeader::hasArrowHead() const {
    return imp()->hasArrowHead();
}
void KxDbLeader::enableArrowHead() {
    imp()->change(imp()->isArrowEnabled, true);
}
void KxDbLeader::disableArrowHead() {
    imp()->change(imp()->isArrowEnabled, false);
}
bool KxDbLeader::hasHookLine() const {
    return imp()->hasHookLine();
}
void KxDbLeader::setToSplineLeader() {
    imp()->change(imp()->pathType, KxDbImpLeader::kSpline);
}
void KxDbLeader::setToStraightLeader() {
    imp()->change(imp()->pathType, KxDbImpLeader::kStraight);
}
bool KxDbLeader::isSplined() const {
    return imp()->isSplined();
}

KxDbHardPointerId KxDbLeader::dimensionStyle() const {
    return imp()->dimensionStyle();
}
void KxDbLeader::setDimensionStyle(const KxDbHardPointerId& style) {
    imp()->setDimensionStyle(style);
}
void KxDbLeader::setDimVars() {
    imp()->setDimVars();
}

Ozra::ErrorStatus KxDbLeader::attachAnnotation(const KxDbObjectId& annotation) {
    return imp()->attachAnnotation(annotation);
}
Ozra::ErrorStatus KxDbLeader::detachAnnotation() {
    return imp()->detachAnnotation();
}
KxDbObjectId KxDbLeader::annotationObjId() const {
    return imp()->annotationId;
}
Ozra::ErrorStatus KxDbLeader::evaluateLeader() {
    return imp()->evaluateLeader();
}
KxDbLeader::AnnoType KxDbLeader::annoType() const {
    return AnnoType(imp()->annotationType);
}
double KxDbLeader::annoHeight() const {
    return imp()->annotationHeight;
}
double KxDbLeader::annoWidth() const {
    return imp()->annotationWidth;
}

void KxDbLeader::modified(const KxDbObject* /*source*/) {
    imp()->scheduleUpdate();
}
void KxDbLeader::goodbye(const KxDbObject* /*source*/) {
    // Drops the id at once and opens nothing, so the departing annotation is not asked to remove
    // its reactor.
    imp()->annotationId.setNull();
}
void KxDbLeader::erased(const KxDbObject* /*source*/, bool erasing) {
    // The flag is false when an erase is undone, which takes back a detach still waiting for the
    // update.
    imp()->annotationErased(erasing);
}
void KxDbLeader::copied(const KxDbObject* /*source*/, const KxDbObject* copy) {
    imp()->annotationCopied(copy);
}
