/*
 * Forwards the public interface of the 2D polyline, whose vertices are separate member entities,
 * to its implementation object. Closure and linetype generation are flags held there, next to
 * plain values such as widths, elevation and thickness. The property setters answer eOk without a
 * check, except for the normal, which is tested first. Vertex calls hand back the status of the
 * implementation.
 */
#include "database/entities/polyline_2d_impl.h"

namespace Group = KxDbPolylineGroup;

KXRX_DEFINE_CLASS(KxDb2dPolyline, KxDbCurve, .create = kxrxNew<KxDb2dPolyline>,
                  .dxfName = "POLYLINE", .appName = KxDb::kAppNone);

KxDb2dPolyline::KxDb2dPolyline() : KxDbCurve(KxDbServices::newImp<KxDbImp2dPolyline>()) {}

KxDb2dPolyline::KxDb2dPolyline(KxDb::Poly2dType type, const KxGePoint3dArray& points,
                               double elevation, bool closed, double defaultStartWidth,
                               double defaultEndWidth, const KxGeDoubleArray* bulges)
    : KxDb2dPolyline() {
    // Runs after the delegated constructor has created the implementation. The bulges pointer is
    // optional in type and is passed on as given, null included.
    imp()->construct(type, points, elevation, closed, defaultStartWidth, defaultEndWidth, bulges);
}

KxDb::Poly2dType KxDb2dPolyline::polyType() const {
    return imp()->polyType();
}

Ozra::ErrorStatus KxDb2dPolyline::setPolyType(KxDb::Poly2dType type) {
    // The implementation's setter result is not used, so eOk here says nothing more than that the
    // call was made.
    imp()->setPolyType(type);
    return Ozra::eOk;
}

double KxDb2dPolyline::defaultStartWidth() const {
    return imp()->defaultStartWidth();
}

Ozra::ErrorStatus KxDb2dPolyline::setDefaultStartWidth(double width) {
    imp()->setDefaultStartWidth(width);
    return Ozra::eOk;
}

double KxDb2dPolyline::defaultEndWidth() const {
    return imp()->defaultEndWidth();
}

Ozra::ErrorStatus KxDb2dPolyline::setDefaultEndWidth(double width) {
    imp()->setDefaultEndWidth(width);
    return Ozra::eOk;
}

double KxDb2dPolyline::elevation() const {
    return imp()->elevation();
}

Ozra::ErrorStatus KxDb2dPolyline::setElevation(double elevation) {
    imp()->setElevation(elevation);
    return Ozra::eOk;
}

double KxDb2dPolyline::thickness() const {
    return imp()->thickness();
}

Ozra::ErrorStatus KxDb2dPolyline::setThickness(double thickness) {
    imp()->setThickness(thickness);
    return Ozra::eOk;
}

KxGeVector3d KxDb2dPolyline::normal() const {
    return imp()->normal();
}

Ozra::ErrorStatus KxDb2dPolyline::setNormal(const KxGeVector3d& normal) {
    // The only setter here that can refuse. The test comes before the write, so after
    // eDegenerateGeometry the polyline still has its former normal.
    if (!KxDbExtrusion::isUsableNormal(normal)) return Ozra::eDegenerateGeometry;
    imp()->setNormal(normal);
    return Ozra::eOk;
}

bool KxDb2dPolyline::isLinetypeGenerationOn() const {
    // Kept as a flag beside kClosed, so each pair of on and off methods names its own flag and
    // passes just the new state.
    return imp()->hasFlag(Group::kLinetypeGeneration);
}

Ozra::ErrorStatus KxDb2dPolyline::setLinetypeGenerationOn() {
    imp()->setFlag(Group::kLinetypeGeneration, true);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDb2dPolyline::setLinetypeGenerationOff() {
    imp()->setFlag(Group::kLinetypeGeneration, false);
    return Ozra::eOk;
}

bool KxDb2dPolyline::isClosed() const {
    return imp()->hasFlag(Group::kClosed);
}

Ozra::ErrorStatus KxDb2dPolyline::makeClosed() {
    // Sets the flag only and adds no vertex; the segment from the last vertex back to the first is
    // implied by it.
    imp()->setFlag(Group::kClosed, true);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDb2dPolyline::makeOpen() {
    imp()->setFlag(Group::kClosed, false);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDb2dPolyline::appendVertex(KxDb2dVertex* vertex) {
    return imp()->appendSubEntity(vertex);
}

Ozra::ErrorStatus KxDb2dPolyline::appendVertex(KxDbObjectId& id, KxDb2dVertex* vertex) {
    // This overload also fills in the id of the new member, which openVertex() takes later.
    return imp()->appendSubEntity(id, vertex);
}

Ozra::ErrorStatus KxDb2dPolyline::openVertex(KxDb2dVertex*& vertex, KxDbObjectId id,
                                             KxDb::OpenMode mode, bool openErased) const {
    // The method is const even when mode asks for writing, because the mode applies to the vertex
    // that is opened.
    return imp()->openSubEntity(vertex, id, mode, openErased);
}

Ozra::ErrorStatus KxDb2dPolyline::openSequenceEnd(KxDbSequenceEnd*& sequenceEnd,
                                                  KxDb::OpenMode mode) {
    return imp()->openSequenceEnd(sequenceEnd, mode);
}

KxDbObjectIterator* KxDb2dPolyline::vertexIterator() const {
    return kxdbNewObjectIterator(this);
}

KxGePoint3d KxDb2dPolyline::vertexPosition(const KxDb2dVertex& vertex) const {
    // Asked of the polyline and not of the vertex alone, since normal and elevation are held by
    // the polyline's implementation.
    return imp()->vertexPosition(vertex);
}
