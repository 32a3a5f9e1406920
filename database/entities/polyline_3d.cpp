/*
 * Implements the public 3D polyline class by passing its calls to the implementation object, and
 * works out the planar queries itself. Those queries first collect the points with kxdbScanPline
 * and then look for a plane through them. Planarity, plane and area share findPlane, so they agree
 * on which polylines count as flat.
 */
#include "database/entities/polyline_3d_impl.h"
#include "database/include/entity_helpers.h"
#include "geometry/foundation/plane.h"
#include "geometry/foundation/point_sets.h"

namespace {

constexpr double kFlatness = 1e-10;

// Takes the direction from the first point to the one farthest from it and tests how far every
// point strays from that line. The farthest point gives the steadiest direction; a very near
// neighbour would magnify rounding errors.
bool areCollinear(const KxGePoint3dArray& points) {
    if (points.isEmpty()) return true;
    const auto offset = [&](const KxGePoint3d& point) { return point - points.first(); };
    const auto farthest =
        std::ranges::max(points, {}, [&](const auto& point) { return offset(point).lengthSqrd(); });
    const KxGeVector3d direction = offset(farthest).normal();
    return std::ranges::all_of(points, [&](const auto& point) {
        return offset(point).crossProduct(direction).length() <= kFlatness;
    });
}

bool findPlane(const KxGePoint3dArray& points, KxGePlane& plane) {
    // Collinear points are ruled out first, because infinitely many planes pass through a line and
    // none of them would be the answer.
    return !areCollinear(points) && KxGeUtil::getPlaneDefinedBy(points, plane, kFlatness);
}

}  // namespace

KXRX_DEFINE_CLASS(KxDb3dPolyline, KxDbCurve, .create = kxrxNew<KxDb3dPolyline>,
                  .dxfName = "POLYLINE", .appName = KxDb::kAppNone);

KxDb3dPolyline::KxDb3dPolyline() : KxDbCurve(KxDbServices::newImp<KxDbImp3dPolyline>()) {}

KxDb3dPolyline::KxDb3dPolyline(KxDb::Poly3dType type, const KxGePoint3dArray& points, bool closed)
    : KxDb3dPolyline() {
    imp()->construct(type, points, closed);
}

KxDb::Poly3dType KxDb3dPolyline::polyType() const {
    return imp()->polyType();
}

Ozra::ErrorStatus KxDb3dPolyline::setPolyType(KxDb::Poly3dType type) {
    imp()->setPolyType(type);
    return Ozra::eOk;
}

bool KxDb3dPolyline::isClosed() const {
    return imp()->isClosed();
}

Ozra::ErrorStatus KxDb3dPolyline::makeClosed() {
    imp()->setClosed(true);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDb3dPolyline::makeOpen() {
    imp()->setClosed(false);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDb3dPolyline::appendVertex(KxDb3dPolylineVertex* vertex) {
    return imp()->appendSubEntity(vertex);
}

Ozra::ErrorStatus KxDb3dPolyline::appendVertex(KxDbObjectId& id, KxDb3dPolylineVertex* vertex) {
    return imp()->appendSubEntity(id, vertex);
}

Ozra::ErrorStatus KxDb3dPolyline::openVertex(KxDb3dPolylineVertex*& vertex, KxDbObjectId id,
                                             KxDb::OpenMode mode, bool openErased) const {
    return imp()->openSubEntity(vertex, id, mode, openErased);
}

Ozra::ErrorStatus KxDb3dPolyline::openSequenceEnd(KxDbSequenceEnd*& sequenceEnd,
                                                  KxDb::OpenMode mode) {
    return imp()->openSequenceEnd(sequenceEnd, mode);
}

KxDbObjectIterator* KxDb3dPolyline::vertexIterator() const {
    return kxdbNewObjectIterator(this);
}

bool KxDb3dPolyline::isPlanar() const {
    KxGePlane plane;
    KxDb::Planarity planarity = KxDb::kNonPlanar;
    // A failed scan also answers false, so false does not prove that the points leave a plane.
    return getPlane(plane, planarity) == Ozra::eOk && planarity == KxDb::kPlanar;
}

Ozra::ErrorStatus KxDb3dPolyline::getPlane(KxGePlane& plane, KxDb::Planarity& planarity) const {
    KxGePoint3dArray points;
    if (const auto status = kxdbScanPline(this, points); status != Ozra::eOk) return status;
    // Not finding a plane is still a success: callers must check planarity before using the plane.
    planarity = findPlane(points, plane) ? KxDb::kPlanar : KxDb::kNonPlanar;
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDb3dPolyline::getArea(double& area) const {
    KxGePoint3dArray points;
    if (const auto status = kxdbScanPline(this, points); status != Ozra::eOk) return status;
    KxGePlane plane;
    if (!findPlane(points, plane)) return Ozra::eInvalidInput;

    KxGeVector3d sum;
    // Sums the cross products of a fan of triangles from the first point; the closing edge is
    // implied, even for an open polyline. For the square (0,0), (2,0), (2,2), (0,2) the two terms
    // are 4 each, and half of 8 gives area 4. Signed terms let concave corners cancel properly.
    for (int i = 2; i < points.length(); ++i)
        sum += (points[i - 1] - points[0]).crossProduct(points[i] - points[0]);
    area = std::abs(plane.normal().dotProduct(sum)) / 2;
    return Ozra::eOk;
}
