// The leader's vertices and its plane.

#include <algorithm>
#include <limits>

#include "database/annotation/leader/leader_impl.h"
#include "database/include/spline.h"
#include "geometry/foundation/constants.h"
#include "geometry/foundation/plane.h"

namespace {

constexpr double kLeastHookAngle = 0.2617993878991494;  // a hair above 15 degrees
// Counted in arrow sizes: with an arrow size of 2.5, the first drawn segment must be at least 5
// long to carry an arrowhead.
constexpr double kShortestSegmentInArrows = 2;

}  // namespace

KxGePlane KxDbImpLeader::plane() const {
    return {planeOrigin, normal};
}

void KxDbImpLeader::setPlane(const KxGePlane& newPlane) {
    // The vertices keep their coordinates within the plane while the plane itself moves. This must
    // run while plane() still gives the old plane; the assignments below then replace the
    // transformed origin and normal by the new plane's own.
    transformBy(KxGeMatrix3d::planeToWorld(newPlane) * KxGeMatrix3d::worldToPlane(plane()));
    planeOrigin = newPlane.pointOnPlane();
    normal = newPlane.normal();
}

bool KxDbImpLeader::appendVertex(const KxGePoint3d& point, bool detach) {
    recordModified();
    const KxGePoint3d vertex = projected(point);
    if (!vertices.isEmpty() && vertices.last() == vertex) return false;

    vertices.append(vertex);
    if (detach) detachAnnotation();
    return true;
}

void KxDbImpLeader::removeLastVertex() {
    recordModified();
    if (!vertices.isEmpty()) vertices.removeLast();
    detachAnnotation();
}

bool KxDbImpLeader::setVertexAt(int index, const KxGePoint3d& point) {
    assertWriteEnabled(false, false);
    const KxGePoint3d vertex = projected(point);
    const auto exists = [&](int at) { return at >= 0 && at < vertices.length(); };
    const auto repeats = [&](int at) { return exists(at) && vertices[at] == vertex; };
    // For index 0 the neighbour is -1, which exists() turns down before the array is read. A point
    // equal to a neighbour is refused, as appendVertex() refuses a repeat of the last one.
    if (!exists(index) || repeats(index - 1) || repeats(index + 1)) return false;

    change(vertices[index], vertex);
    return true;
}

bool KxDbImpLeader::hasHookLine() const {
    if (isSplined() || !hasTextAnnotation() || settings.arrowSize == 0 || isDegenerate())
        return false;

    const KxGeVector3d lastSegment = vertices.last() - vertices[vertices.length() - 2];
    const double angle = lastSegment.angleTo(horizontal);
    // The segment may run either way along the horizontal, so 170 degrees counts as 10 and gets no
    // hook line, while 90 gets one.
    return !lastSegment.isZeroLength() && std::min(angle, KxGe::kPi - angle) >= kLeastHookAngle;
}

bool KxDbImpLeader::hasArrowHead() const {
    if (!isArrowEnabled || arrow.kind == kNoArrow || settings.arrowSize == 0 || isDegenerate())
        return false;

    // The drawn path is measured, not the vertices: with two vertices and a hook line, path[1] is
    // the inserted hook point, which can leave the first segment too short.
    const KxGePoint3dArray path = drawnVertices();
    return path[0].distanceTo(path[1]) >= kShortestSegmentInArrows * settings.arrowSize;
}

KxGePoint3dArray KxDbImpLeader::drawnVertices() const {
    KxGePoint3dArray path = vertices;
    // The new point goes before the last one, one arrow size back from it, so A, B becomes A,
    // hook, B.
    if (hasHookLine())
        path.insertAt(path.length() - 1, path.last() - towardsAnnotation() * settings.arrowSize);
    return path;
}

std::unique_ptr<KxDbCurve> KxDbImpLeader::makeSpline(const KxGePoint3dArray& path) const {
    const KxGeVector3d start = path[1] - path[0];
    const KxGeVector3d end =
        hasTextAnnotation() ? towardsAnnotation() : path.last() - path[path.length() - 2];
    std::unique_ptr<KxDbCurve> spline(new KxDbSpline(path, start.normal(), end.normal()));
    // A leader that is in no drawing, such as a piece of an explode, takes the current drawing's.
    KxDbDatabase* drawing = database() ? database() : kxdbCurDwg();
    if (drawing) spline->setDatabaseDefaults(drawing);
    return spline;
}

// Distances are measured as seen along the direction, but the result lies on the segment in space.
// Looking along z, the segment (0,0,0) to (10,0,5) and the point (4,3,9) give a reach of 40 over
// 100, so a share of 0.4, the candidate (4,0,2) and a distance of 3. A path of fewer than two
// points gives no result.
std::optional<KxDbImpLeader::ClosestSegment> KxDbImpLeader::closestSegment(
    const KxGePoint3dArray& path, const KxGePoint3d& point, const KxGeVector3d& direction) {
    const KxGeVector3d sight = direction.normal();
    const auto seen = [&](const KxGeVector3d& vector) {
        return vector - sight * sight.dotProduct(vector);
    };

    std::optional<ClosestSegment> closest;
    double least = std::numeric_limits<double>::infinity();
    for (int index = 0; index + 1 < path.length(); ++index) {
        const KxGeVector3d segment = path[index + 1] - path[index];
        const double reach = seen(segment).dotProduct(point - path[index]);
        const double lengthSquared = seen(segment).lengthSqrd();
        // A segment seen end-on has no length to divide by, so its start stands for it.
        const double share = lengthSquared > 0 ? std::clamp(reach / lengthSquared, 0.0, 1.0) : 0;
        const KxGePoint3d candidate = path[index] + segment * share;
        const double distance = seen(point - candidate).length();
        if (distance < least) {
            least = distance;
            closest = {index, candidate};
        }
    }
    return closest;
}

Ozra::ErrorStatus KxDbImpLeader::getGeomExtents(KxDbExtents& extents) const {
    extents = {};
    for (const KxGePoint3d& vertex : vertices) extents.addPoint(vertex);
    return vertices.isEmpty() ? Ozra::eNoExtents : Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpLeader::transformBy(const KxGeMatrix3d& xform) {
    recordModified();
    for (KxGePoint3d& vertex : vertices) vertex.transformBy(xform);
    planeOrigin.transformBy(xform);
    horizontal.transformBy(xform).normalize();
    blockOffset.transformBy(xform);
    annotationOffset.transformBy(xform);

    // The normal comes from the plane's axes, since a shear would tilt its own image.
    const KxGeVector3d xAxis = normal.perpVector();
    // A mirror turns the cross product round, so the normal flips with it.
    const KxGeVector3d newNormal = (xform * xAxis).crossProduct(xform * normal.crossProduct(xAxis));
    // A transform that flattens the plane leaves no cross product, and the old normal stays.
    if (newNormal.lengthSqrd() > 0) normal = newNormal / newNormal.length();
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpLeader::getTransformedCopy(const KxGeMatrix3d& xform,
                                                    KxDbEntity*& copy) const {
    if (!xform.isUniScaledOrtho()) return Ozra::eExplodeBeforeTransform;
    if (isDegenerate()) return Ozra::eDegenerateGeometry;

    KxDbLeader* leader = KxDbLeader::cast(clone());
    if (!leader) return Ozra::eOutOfMemory;
    leader->transformBy(xform);
    // This is worked out from this leader's own normal, which is still untransformed, and replaces
    // the one that transformBy() gave the clone.
    leader->imp()->normal = kxdbTransformNormal(xform, normal);
    copy = leader;
    return Ozra::eOk;
}
