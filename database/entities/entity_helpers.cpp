/*
 * Offers free functions around entities: they read the vertices of polylines, build polylines and
 * arcs, collect transformed copies and recognize objects of custom classes. The builders for 2D
 * polylines all end in the one that takes points and bulges, and the caller receives a new object
 * through a raw pointer. Failure is reported by status.
 */
#include "database/include/entity_helpers.h"

#include "database/core/class_numbers.h"
#include "database/core/database_impl.h"
#include "database/core/peek.h"
#include "database/entities/planar_arc.h"
#include "database/entities/polyline_2d_impl.h"
#include "database/entities/polyline_3d_impl.h"
#include "geometry/curves/circular_arc.h"

using Walk = KxDbImpComplexEntity::Walk;

// Appends to both arrays without clearing them, one bulge for each point, so arrays that start
// empty stay parallel. In a simple polyline the elevation replaces the z of each vertex; other
// types keep the z they store.
Ozra::ErrorStatus kxdbScanPline(const KxDb2dPolyline* polyline, KxGePoint3dArray& points,
                                KxGeDoubleArray& bulges) {
    const bool isSimple = polyline->polyType() == KxDb::k2dSimplePoly;
    return polyline->imp()->forEach<KxDb2dVertex>(Walk::kRead, [&](const KxDb2dVertex& vertex) {
        points.append(vertex.position());
        if (isSimple) points.last().z = polyline->elevation();
        bulges.append(vertex.bulge());
        return Ozra::eOk;
    });
}

Ozra::ErrorStatus kxdbScanPline(const KxDb3dPolyline* polyline, KxGePoint3dArray& points) {
    return polyline->imp()->forEach<KxDb3dPolylineVertex>(Walk::kRead,
                                                          [&](const KxDb3dPolylineVertex& vertex) {
                                                              points.append(vertex.position());
                                                              return Ozra::eOk;
                                                          });
}

Ozra::ErrorStatus kxdbMakePline(const KxGePoint3dArray& points, KxDb2dPolyline*& polyline) {
    return kxdbMakePline(points, KxGeDoubleArray(), polyline);
}

Ozra::ErrorStatus kxdbMakePline(const KxGePoint3dArray& points, const KxGeDoubleArray& bulges,
                                KxDb2dPolyline*& polyline) {
    polyline = new KxDb2dPolyline(KxDb::k2dSimplePoly, points, 0, false, 0, 0, &bulges);
    return Ozra::eOk;
}

Ozra::ErrorStatus kxdbMakePline(const KxGePoint3dArray& points, const KxGeMatrix3d& planeToWorld,
                                KxDb2dPolyline*& polyline) {
    return kxdbMakePline(points, KxGeDoubleArray(), planeToWorld, polyline);
}

// Takes points in world coordinates. A 2D polyline holds its points in its own plane, so they go
// through the inverse matrix first, and the normal is set afterwards to the image of the Z axis.
// The bulges pass through unchanged. The matrix must be invertible.
Ozra::ErrorStatus kxdbMakePline(const KxGePoint3dArray& points, const KxGeDoubleArray& bulges,
                                const KxGeMatrix3d& planeToWorld, KxDb2dPolyline*& polyline) {
    const KxGeMatrix3d toPlane = planeToWorld.inverse();
    KxGePoint3dArray inPlane = points;
    for (KxGePoint3d& point : inPlane) point.transformBy(toPlane);

    kxdbMakePline(inPlane, bulges, polyline);
    polyline->setNormal(planeToWorld * KxGeVector3d::kZAxis);
    return Ozra::eOk;
}

Ozra::ErrorStatus kxdbMakePline(const KxGePoint3dArray& points, KxDb3dPolyline*& polyline) {
    polyline = new KxDb3dPolyline(KxDb::k3dSimplePoly, points);
    return Ozra::eOk;
}

// Start and end are given in the plane of the normal, and the result is in world coordinates. The
// end takes the z of the start, so the arc stays flat. Height over half the chord is the bulge:
// from (0,0) to (2,0) with height 1 it is 1/1 = 1, a half circle of radius 1 about (1,0).
Ozra::ErrorStatus kxdbMakeArc(const KxGePoint3d& start, const KxGePoint3d& end, double height,
                              const KxGeVector3d& normal, KxGeCircArc3d& arc) {
    const double halfChord = std::hypot(end.x - start.x, end.y - start.y) / 2;
    // A zero chord would divide by zero below, and a zero height describes a straight segment,
    // which has no radius.
    if (height == 0 || halfChord == 0 || normal.isZeroLength()) return Ozra::eDegenerateGeometry;

    const KxDbPlanarArc planar =
        KxDbBulgeSegment(start, {end.x, end.y, start.z}, height / halfChord).arc();
    const KxGeMatrix3d toWorld = KxGeMatrix3d::planeToWorld(normal);
    const KxGePoint3d center = toWorld * planar.center;
    // A negative height turns the axis against the normal, and the angles are then measured about
    // that axis.
    const KxGeVector3d axis = toWorld * KxGeVector3d(0, 0, height > 0 ? 1 : -1);
    const KxGeVector3d reference = axis.perpVector();
    // The reference direction is just some perpendicular of the axis, so the start angle has to be
    // measured from it.
    const double startAngle = reference.angleTo(toWorld * start - center, axis);
    arc.set(center, axis, reference, planar.radius, startAngle, startAngle + planar.sweep);
    return Ozra::eOk;
}

namespace {

// An entity that answers eExplodeBeforeTransform is exploded and its pieces are transformed
// instead, recursively, since a piece may give the same answer. Other failures end the work at
// once.
Ozra::ErrorStatus collectTransformed(const KxDbEntity& entity, const KxGeMatrix3d& xform,
                                     KxDbImpEntity::EntitySet& copies) {
    KxDbEntity* copy = nullptr;
    Ozra::ErrorStatus status = entity.getTransformedCopy(xform, copy);
    if (status == Ozra::eOk) copies.emplace_back(copy);
    if (status != Ozra::eExplodeBeforeTransform) return status;

    KxDbVoidPtrArray pieces;
    status = entity.explode(pieces);
    for (void* address : pieces) {
        // Each piece is owned here even after a failure, so the loop runs to its end and frees
        // those that are no longer transformed.
        const std::unique_ptr<KxDbEntity> piece(static_cast<KxDbEntity*>(address));
        if (status == Ozra::eOk) status = collectTransformed(*piece, xform, copies);
    }
    return status;
}

}  // namespace

Ozra::ErrorStatus kxdbGetTransformedEntities(const KxDbEntity* entity, const KxGeMatrix3d& xform,
                                             KxDbVoidPtrArray& entities) {
    KxDbImpEntity::EntitySet copies;
    if (const auto status = collectTransformed(*entity, xform, copies); status != Ozra::eOk)
        return status;
    // Ownership passes to the caller only now, so a failure halfway leaves the array as it was and
    // the copies are freed with the set.
    for (auto& copy : copies) entities.append(copy.release());
    return Ozra::eOk;
}

bool kxdbIsCustomObject(const KxDbObjectId& id) {
    const KxDbObject* object = kxdbPeek(id);
    return object && id.database() &&
           id.database()->imp()->classNumber(object->isA()) >= KxDb::kFirstCustomClassNumber;
}
