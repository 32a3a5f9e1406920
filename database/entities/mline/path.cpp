// Building and moving the path of a multiline.

#include "database/core/angles.h"
#include "database/entities/mline/mline_impl.h"
#include "database/entities/set_field.h"

namespace {

// With fewer vertices setClosedMline leaves the path open and still answers eOk.
constexpr int kMinClosedVertices = 3;

// Coinciding points give no direction, so the fallback stands in and a segment without length
// still gets a usable one.
KxGeVector3d directionOr(const KxGePoint3d& from, const KxGePoint3d& to,
                         const KxGeVector3d& fallback) {
    return (from == to ? fallback : to - from).normal();
}

}  // namespace

const KxDbMlineVertex* KxDbImpMline::vertexAround(int index) const {
    const int count = numVertices();
    // The remainder of a negative index is negative in C++, hence the added count: with five
    // vertices, -1 becomes 4 and 6 becomes 1. An empty path must not get here, as it would divide
    // by zero.
    if (closedMline() && count > 0) index = (index % count + count) % count;
    return hasVertex(index) ? &vertices[index] : nullptr;
}

Ozra::ErrorStatus KxDbImpMline::setStyle(KxDbObjectId id) {
    // Once a style is set, any further id is refused, even the same one; only a null id is still
    // passed on.
    return id && style.styleId ? Ozra::eInvalidInput : style.setStyle(id);
}

void KxDbImpMline::setSupressStartCaps(bool suppress) {
    kxdbSetBits(this, flags, kNoStartCaps, suppress);
}

void KxDbImpMline::setSupressEndCaps(bool suppress) {
    kxdbSetBits(this, flags, kNoEndCaps, suppress);
}

KxDbMlineVertex KxDbImpMline::newVertex() const {
    Vertex vertex;
    // Later vertices take their number of lists from the first vertex and not from the style, so
    // the numbers stay equal along the path.
    vertex.parameters.resize(vertices.empty() ? style.numElements() : elementCount());
    return vertex;
}

KxGeVector3d KxDbImpMline::defaultDirection() const {
    KxGePoint3d origin;
    KxGeVector3d firstAxis;
    KxGeVector3d secondAxis;
    plane().getCoordSystem(origin, firstAxis, secondAxis);
    return secondAxis;
}

double KxDbImpMline::miterAngle(const KxGeVector3d* arriving, const KxGeVector3d& leaving) const {
    const KxGePlane own = plane();
    const double angle = leaving.angleOnPlane(own);
    if (!arriving) return kxdbNormalizeAngle(style.startAngle() + angle);

    // The angle between the way back and the way on. Arriving at 0 and leaving at a quarter turn
    // gives a corner of 90 degrees and a miter at 45 + 90 = 135 degrees; going straight on gives a
    // miter at right angles to the path.
    const double corner = kxdbNormalizeAngle(arriving->angleOnPlane(own) - angle + KxGe::kPi);
    return kxdbNormalizeAngle(corner / 2 + angle);
}

double KxDbImpMline::endMiterAngle(const KxGeVector3d& direction) const {
    return kxdbNormalizeAngle(style.endAngle() + direction.angleOnPlane(plane()));
}

Ozra::ErrorStatus KxDbImpMline::appendSeg(const KxGePoint3d& point) {
    if (!style.styleId) return Ozra::eMlineLacksStyle;
    if (!kxdbMlineIsZero(normal.length() - 1)) return Ozra::eMlineLacksNormal;
    if (numVertices() >= kMaxVertices) return Ozra::eOutOfRange;

    const KxDbMlineStyleScope scope;
    // The first point fixes the plane, so this has to happen before the projection below.
    if (!has(kHasBasePoint)) basePoint = point;
    flags |= kHasBasePoint;
    const KxGePoint3d place = point.orthoProject(plane());

    Vertex* previous = vertices.empty() ? nullptr : &vertices.back();
    const KxGeVector3d direction =
        previous ? directionOr(previous->point, place, previous->direction) : defaultDirection();
    Vertex vertex = newVertex();
    vertex.setUp(style, plane(), place, direction,
                 miterAngle(previous ? &previous->direction : nullptr, direction), true);
    // `previous` points into `vertices`, and push_back may move them, so it is used for the last
    // time here.
    if (previous) previous->trimBreaks(&vertex);
    vertices.push_back(std::move(vertex));
    // The former last vertex is now a corner and the new one an end; moveVertexAt works out both
    // miters. A single vertex has no segment and keeps its default direction.
    return numVertices() > 1 ? moveVertexAt(numVertices() - 1, point) : Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpMline::moveVertexAt(int index, const KxGePoint3d& point) {
    if (!hasVertex(index) || !has(kHasBasePoint)) return Ozra::eInvalidInput;
    const KxDbMlineStyleScope scope;
    const KxGePoint3d place = point.orthoProject(plane());
    if (index == 0) basePoint = place;

    // A move changes the segments on both sides, and with them the miters of both neighbours. The
    // vertices two places away only supply directions and tell whether a neighbour is an end.
    const Vertex* earlier = vertexAround(index - 2);
    Vertex* before = vertexAround(index - 1);
    Vertex& moved = vertices[index];
    Vertex* after = vertexAround(index + 1);
    const bool isAfterLast = !vertexAround(index + 2);

    const KxGeVector3d onward =
        after ? directionOr(place, after->point, defaultDirection()) : defaultDirection();
    // If the moved vertex falls on the one before it, the segment takes the direction of the
    // segment before that or, at the start of the path, the direction onward.
    const KxGeVector3d arriving =
        before ? directionOr(before->point, place, earlier ? earlier->direction : onward) : onward;
    const KxGeVector3d leaving = after ? directionOr(place, after->point, arriving) : arriving;

    const KxGePlane own = plane();
    const auto setUp = [&](Vertex& vertex, const KxGePoint3d& at, const KxGeVector3d& direction,
                           double angle, bool isLast) {
        // Where a joint has taken the start caps away, the miter belongs to that joint.
        const bool isJoined =
            &vertex == &vertices.front() && has(kNoStartCaps) && direction == vertex.direction;
        // The old miter survives only if place and direction are both unchanged; a start that
        // moves is set up anew even at a joint.
        if (!isJoined || !(at == vertex.point))
            vertex.setUp(style, own, at, direction, angle, isLast);
    };
    if (before) {
        // Needs the old place, so it must come before `moved` is set up.
        if (!after && arriving.isCodirectionalTo(leaving))
            before->shiftBreaks(place.distanceTo(moved.point), false);
        setUp(*before, before->point, arriving,
              miterAngle(earlier ? &earlier->direction : nullptr, arriving), false);
    }
    setUp(moved, place, leaving,
          after ? miterAngle(before ? &arriving : nullptr, leaving) : endMiterAngle(leaving),
          !after);
    if (after) {
        // A last vertex has no segment of its own and takes over the direction of the one that
        // arrives.
        const KxGeVector3d following = isAfterLast ? leaving : after->direction;
        setUp(*after, after->point, following, miterAngle(&leaving, following), isAfterLast);
    }

    // Comes last, when the vertices at both ends of each segment are in their new places.
    if (before) before->trimBreaks(&moved);
    moved.trimBreaks(after);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpMline::removeLastSeg(KxGePoint3d& lastPoint) {
    if (!vertices.empty()) vertices.pop_back();
    // Hands back the point of the vertex that is now last, not of the one removed, or the base
    // point if none is left.
    lastPoint = vertices.empty() ? basePoint : vertices.back().point;
    if (vertices.empty()) return Ozra::eOk;

    const KxDbMlineStyleScope scope;
    Vertex& last = vertices.back();
    // The new last vertex no longer starts a segment, so the breaks of the removed one go, and
    // each element gets a single break at 0.
    last.clearBreaks();
    for (int element = 0; element < last.elementCount(); ++element) last.insertBreak(element, 0);
    const KxGeVector3d direction =
        numVertices() > 1 ? vertices[numVertices() - 2].direction : defaultDirection();
    last.setUp(style, plane(), last.point, direction, endMiterAngle(direction), true);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpMline::setClosedMline() {
    if (numVertices() < kMinClosedVertices) return Ozra::eOk;

    const KxDbMlineStyleScope scope;
    Vertex& first = vertices.front();
    Vertex& last = vertices.back();
    const KxGeVector3d closing = directionOr(last.point, first.point, first.direction);
    // Both ends turn into corners: the closing segment leaves the last vertex and arrives at the
    // first, so the style's start and end angles no longer apply.
    last.setUp(style, plane(), last.point, closing,
               miterAngle(&vertices[numVertices() - 2].direction, closing), false);
    first.setUp(style, plane(), first.point, first.direction, miterAngle(&closing, first.direction),
                false);
    last.trimBreaks(&first);
    flags |= kClosed;
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpMline::transformBy(const KxGeMatrix3d& xform) {
    recordModified();
    // One factor has to serve for the scale and all parameters, which only a uniform matrix
    // allows. Refused before anything is changed.
    if (!xform.isUniScaledOrtho()) return Ozra::eInvalidInput;

    const double factor = kxdbScaleByMatrix(xform, 1);
    basePoint.transformBy(xform);
    normal.transformBy(xform).normalize();
    // A mirroring matrix flips the sign: with a factor of 2, scale 1.5 becomes -3. The joints read
    // this sign to pair elements in the right order.
    style.scale *= xform.det() < 0 ? -factor : factor;
    for (Vertex& vertex : vertices) {
        vertex.point.transformBy(xform);
        vertex.direction.transformBy(xform).normalize();
        vertex.miter.transformBy(xform).normalize();
        for (KxGeDoubleArray& list : vertex.parameters) {
            for (double& parameter : list) parameter *= factor;
        }
    }
    return Ozra::eOk;
}
