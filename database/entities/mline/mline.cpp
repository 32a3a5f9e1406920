/*
 * Forwards the public calls of the multiline entity to the KxDbImpMline that its constructor
 * creates and that holds the state. Edits of the path go through that object's methods, which set
 * up the vertices concerned, while scale, justification and normal are written straight into its
 * fields. A style and a normal of unit length must be there before appendSeg accepts a first
 * point.
 */
#include "database/entities/mline/mline_impl.h"

KXRX_DEFINE_CLASS(KxDbMline, KxDbEntity, .create = kxrxNew<KxDbMline>, .dxfName = "MLINE",
                  .appName = KxDb::kAppNone);

KxDbMline::KxDbMline() : KxDbEntity(KxDbServices::newImp<KxDbImpMline>()) {}

KxDbObjectId KxDbMline::style() const {
    return imp()->style.styleId;
}

Ozra::ErrorStatus KxDbMline::setStyle(const KxDbObjectId& style) {
    return imp()->setStyle(style);
}

Ozra::ErrorStatus KxDbMline::setJustification(char justification) {
    imp()->style.justification = justification;
    return Ozra::eOk;
}

// Just stores the value; vertices that exist are not set up again. A negative scale marks the
// multiline as mirrored for the joints.
Ozra::ErrorStatus KxDbMline::setScale(double scale) {
    imp()->style.scale = scale;
    return Ozra::eOk;
}

char KxDbMline::justification() const {
    return imp()->style.justification;
}

double KxDbMline::scale() const {
    return imp()->style.scale;
}

KxGeVector3d KxDbMline::normal() const {
    return imp()->normal;
}

Ozra::ErrorStatus KxDbMline::setNormal(const KxGeVector3d& normal) {
    imp()->normal = normal.normal();
    return Ozra::eOk;
}

void KxDbMline::getPlane(KxGePlane& plane) const {
    plane.set(imp()->basePoint, imp()->normal);
}

Ozra::ErrorStatus KxDbMline::appendSeg(const KxGePoint3d& point) {
    return imp()->appendSeg(point);
}

Ozra::ErrorStatus KxDbMline::removeLastSeg(KxGePoint3d& lastPoint) {
    return imp()->removeLastSeg(lastPoint);
}

Ozra::ErrorStatus KxDbMline::moveVertexAt(int index, const KxGePoint3d& point) {
    return imp()->moveVertexAt(index, point);
}

bool KxDbMline::closedMline() const {
    return imp()->closedMline();
}

Ozra::ErrorStatus KxDbMline::setClosedMline(bool /*closed*/) {
    return imp()->setClosedMline();
}

bool KxDbMline::supressStartCaps() const {
    return imp()->has(KxDbImpMline::kNoStartCaps);
}

void KxDbMline::setSupressStartCaps(bool suppress) {
    imp()->setSupressStartCaps(suppress);
}

bool KxDbMline::supressEndCaps() const {
    return imp()->has(KxDbImpMline::kNoEndCaps);
}

void KxDbMline::setSupressEndCaps(bool suppress) {
    imp()->setSupressEndCaps(suppress);
}

int KxDbMline::numVertices() const {
    return imp()->numVertices();
}

// An index outside the path gives the base point instead of an error, so compare with numVertices
// where the difference matters.
KxGePoint3d KxDbMline::vertexAt(int index) const {
    return imp()->hasVertex(index) ? imp()->vertices[index].point : imp()->basePoint;
}

KxGeVector3d KxDbMline::axisAt(int index) const {
    return imp()->hasVertex(index) ? imp()->vertices[index].direction : normal();
}

KxGeVector3d KxDbMline::miterAt(int index) const {
    return imp()->hasVertex(index) ? imp()->vertices[index].miter : normal();
}

// Appends one pointer per element, in element order, to whatever the array already holds. They
// point into the vertex itself: writing through them changes the multiline, and they must not be
// used after vertices are added or removed.
Ozra::ErrorStatus KxDbMline::getParametersAt(int index, KxGeVoidPointerArray& parameters) const {
    if (!imp()->hasVertex(index)) return Ozra::eInvalidIndex;
    for (KxGeDoubleArray& list : imp()->vertices[index].parameters) parameters.append(&list);
    return Ozra::eOk;
}

int KxDbMline::element(const KxGePoint3d& point) const {
    KxDbMlinePosition position;
    imp()->locatePoint(point, position);
    return position.element;
}
