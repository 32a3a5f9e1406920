// Finding and measuring places on the elements of a multiline.

#include "database/entities/mline/mline_impl.h"

namespace {

using Position = KxDbMlinePosition;

// Selects the part of an element's line to search: the segment itself, or the extension behind the
// first vertex or beyond the last one.
enum class Reach { kOnSegment, kBeforeStart, kAfterEnd };

// Compares the point with its nearest point on the segment. For a segment from (0, 0) to (10, 0),
// the point (12, 0) is clamped to (10, 0) and misses.
bool isOnSegment(const KxGePoint3d& point, const KxGePoint3d& start, const KxGePoint3d& end) {
    const KxGeVector3d along = (end - start).normal();
    return point == start + along * std::clamp((point - start).dotProduct(along), 0.0,
                                               start.distanceTo(end));
}

std::optional<Position> hitSegment(const KxDbImpMline& mline, int segment, const KxGePoint3d& point,
                                   Reach reach, bool withReferenceLine) {
    const KxDbMlineVertex& vertex = mline.vertices[segment];
    const int lowest = withReferenceLine ? KxDbImpMline::kReferenceLine : 0;
    const double sign = reach == Reach::kBeforeStart ? -1 : 1;

    // The highest element wins where several coincide, and the reference line, as -1, comes last.
    for (int element = vertex.elementCount() - 1; element >= lowest; --element) {
        const KxGePoint3d start = vertex.miterPoint(element);
        // Tested first because the offset would be zero here and have no direction to compare.
        if (point == start) return Position{segment, element, 0};

        const KxGeVector3d offset = point - start;
        // On an extension the point must lie on the element's line and on the outer side of the
        // vertex. A point 3 before the start gets distance -3.
        const bool isHit =
            reach == Reach::kOnSegment
                ? isOnSegment(point, start, mline.vertexAround(segment + 1)->miterPoint(element))
                : kxdbMlineIsZero(offset.crossProduct(vertex.direction).length()) &&
                      offset.normal() * sign == vertex.direction;
        if (isHit) return Position{segment, element, offset.length() * sign};
    }
    return std::nullopt;
}

// A closed multiline has no free ends, and a single vertex has no segment to extend.
bool hasExtensions(const KxDbImpMline& mline) {
    return !mline.closedMline() && mline.numVertices() >= 2;
}

}  // namespace

// Segments are searched from the last to the first, so a point on a shared vertex is reported as
// distance 0 of the later segment. The position is unchanged if nothing is hit.
Ozra::ErrorStatus KxDbImpMline::locatePoint(const KxGePoint3d& point, Position& position) const {
    std::optional<Position> hit;
    for (int segment = segmentCount() - 1; segment >= 0 && !hit; --segment)
        hit = hitSegment(*this, segment, point, Reach::kOnSegment, false);
    if (!hit && hasExtensions(*this)) hit = hitSegment(*this, 0, point, Reach::kBeforeStart, false);
    if (!hit && hasExtensions(*this))
        hit = hitSegment(*this, numVertices() - 1, point, Reach::kAfterEnd, false);
    if (!hit) return Ozra::eInvalidInput;

    position = *hit;
    return Ozra::eOk;
}

// Appends to the given list and succeeds even when nothing is hit. A point on a shared vertex
// gives positions on both segments. The reference line is reported for a segment just where no
// element is hit.
Ozra::ErrorStatus KxDbImpMline::locateAllPositions(const KxGePoint3d& point,
                                                   std::vector<Position>& positions) const {
    const KxDbMlineStyleScope scope;
    const auto collect = [&](int segment, Reach reach) {
        const std::optional<Position> hit = hitSegment(*this, segment, point, reach, true);
        if (!hit) return;
        KxGeIntArray elements;
        style.coincidentElements(hit->element, elements);
        for (const int element : elements) {
            const Position position{segment, element, hit->distance};
            // The start point is hit both on the first segment and on the extension before it, so
            // the same position can turn up twice.
            if (std::find(positions.begin(), positions.end(), position) == positions.end())
                positions.push_back(position);
        }
    };

    for (int segment = 0; segment < segmentCount(); ++segment) collect(segment, Reach::kOnSegment);
    if (hasExtensions(*this)) {
        collect(0, Reach::kBeforeStart);
        collect(numVertices() - 1, Reach::kAfterEnd);
    }
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpMline::pointAtPosition(const Position& position,
                                                KxGePoint3d& point) const {
    // The distance is not checked, since a position may lie on an extension.
    if (!hasVertex(position.segment)) return Ozra::eInvalidIndex;
    point = vertices[position.segment].positionPoint(position.element, position.distance);
    return Ozra::eOk;
}

// Takes the wanted element from the target and fills in the rest. Distances count from each
// element's own miter point, and a slanted miter shifts these points along the multiline. At 90
// degrees the cosine is 0 and the distance carries over; where cosine over sine is 1 and the
// elements are 2 apart, 10 becomes 8.
Ozra::ErrorStatus KxDbImpMline::refinePosition(const Position& from, Position& to) const {
    if (!hasVertex(from.segment)) return Ozra::eInvalidIndex;
    const KxDbMlineStyleScope scope;
    const Vertex& vertex = vertices[from.segment];
    const double angle = vertex.miter.angleOnPlane(plane()) - vertex.directionAngle(plane());
    const double across = style.offsetFromPath(to.element) - style.offsetFromPath(from.element);
    to = {from.segment, to.element,
          from.distance - std::cos(angle) / kxdbMlineMiterSine(angle) * across};
    return Ozra::eOk;
}

KxDbMlinePosition KxDbImpMline::onElement(const Position& from, int element) const {
    Position to{.element = element};
    // The status is dropped: for a segment without a vertex the result stays at segment 0,
    // distance 0.
    refinePosition(from, to);
    return to;
}

// Adds the full segments before the position to its distance: segments of 10 and 5 followed by a
// distance of 3 give 18. Without a position it measures up to the last vertex, which leaves out a
// closing segment.
double KxDbImpMline::elementLength(int element, const Position* position) const {
    const Position end = position ? onElement(*position, element) : Position{numVertices() - 1};
    double length = end.distance;
    for (int index = 0; index < end.segment; ++index) {
        length +=
            vertices[index].miterPoint(element).distanceTo(vertices[index + 1].miterPoint(element));
    }
    return length;
}

Ozra::ErrorStatus KxDbImpMline::distanceAlongElement(const Position& position,
                                                     double& distance) const {
    if (!hasVertex(position.segment)) return Ozra::eInvalidIndex;
    distance = elementLength(position.element, &position);
    if (!closedMline()) return Ozra::eOk;

    // The way round includes the closing segment.
    const int element = position.element;
    const double round =
        elementLength(element, nullptr) +
        vertices.back().miterPoint(element).distanceTo(vertices.front().miterPoint(element));
    // On a closed multiline the shorter way counts: of 40 all round, 30 becomes 10.
    if (distance > round / 2) distance = round - distance;
    return Ozra::eOk;
}

double KxDbImpMline::distanceTo(const Position& position) const {
    // Stays 0 if the position names no vertex.
    double distance = 0;
    distanceAlongElement(position, distance);
    return distance;
}

bool KxDbImpMline::sameFrame(const KxDbImpMline& first, const KxDbImpMline& second) {
    // Parallel planes can still have opposite normals, so the normals are compared too. Planes at
    // different heights pass.
    return first.normal == second.normal && first.plane().isParallelTo(second.plane());
}
