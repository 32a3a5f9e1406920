// Changing the vertices and the gaps of a multiline at picked points.

#include "database/entities/mline/mline_impl.h"
#include "geometry/foundation/constants.h"

namespace {

using Position = KxDbMlinePosition;

// The fewest vertices that a deletion may leave, for an open and for a closed multiline.
constexpr int kMinOpenVertices = 2;
constexpr int kMinClosedVertices = 3;

Ozra::ErrorStatus locateUnlessGiven(const KxDbImpMline& mline, const KxGePoint3d& point,
                                    const Position* given, Position& position) {
    // A given position takes the place of the search, and the point is then ignored. Its segment
    // is still checked, because callers use it to index the vertices.
    if (!given) return mline.locatePoint(point, position);
    position = *given;
    return mline.hasVertex(position.segment) ? Ozra::eOk : Ozra::eInvalidIndex;
}

/// The number of the element's breaks on the position's segment for which the test holds. An odd
/// number of breaks before a place means that the element is visible there.
template <class Test>
int countBreaks(const KxDbMlineVertex& vertex, const Position& at, Test test) {
    int count = 0;
    // Parameter 0 is the element's offset along the miter and no break, so counting starts at 1.
    // With breaks at 0, 4 and 6, two lie before distance 5, which is in a gap, and three before 7,
    // which is visible.
    for (int index = 1; index < vertex.parameterCount(at.element); ++index) {
        count += test(Position{at.segment, at.element, vertex.parameterAt(at.element, index)});
    }
    return count;
}

bool isVisibleBefore(const KxDbMlineVertex& vertex, const Position& at) {
    // A break exactly at the place is left out, so this is the state on the near side. With breaks
    // at 0 and 4, the element is visible before 4.
    return countBreaks(vertex, at, [&](const Position& place) { return place < at; }) % 2 == 1;
}

bool isVisibleAfter(const KxDbMlineVertex& vertex, const Position& at) {
    // A break exactly at the place counts, so this is the state on the far side. With breaks at 0
    // and 4, the element is hidden after 4.
    return countBreaks(vertex, at, [&](const Position& place) { return place <= at; }) % 2 == 1;
}

/// Both ends are included.
void removeBreaksBetween(KxDbMlineVertex& vertex, int segment, const Position& start,
                         const Position& end) {
    vertex.removeBreaks(start.element, [&](int, double distance) {
        // Comparing whole positions instead of distances lets one test serve the first, middle and
        // last segments of a range. Start and end must lie on the same element.
        const Position place{segment, start.element, distance};
        return place >= start && place <= end;
    });
}

}  // namespace

Ozra::ErrorStatus KxDbImpMline::addVertexAt(const KxGePoint3d& point) {
    recordModified();
    const KxDbMlineStyleScope scope;
    Position position;
    if (const Status status = locatePoint(point, position); status != Ozra::eOk) return status;
    // The pick may have hit any element, but a vertex point belongs on the reference line.
    position = onElement(position, kReferenceLine);
    // The place is already a vertex, so there is nothing to add, and that counts as success.
    if (kxdbMlineIsZero(position.distance)) return Ozra::eOk;
    if (numVertices() >= kMaxVertices) return Ozra::eOutOfRange;

    // This refers into the vector, so it must not be used after the insertion below, which may
    // move the vertices.
    const Vertex& start = vertices[position.segment];
    Vertex vertex = newVertex();
    // The new vertex lies on a straight segment, so it keeps the direction and gets a miter at a
    // right angle to it.
    vertex.setUp(style, plane(), start.positionPoint(kReferenceLine, position.distance),
                 start.direction, start.directionAngle(plane()) + KxGe::kPi / 2, false);
    // Segment i starts at vertex i, so the new vertex follows it. On the closing segment of 4
    // vertices the index is 4, which appends.
    const int index = position.segment + 1;
    vertices.insert(vertices.begin() + index, std::move(vertex));
    vertices[index].trimBreaks(vertexAround(index + 1));
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpMline::deleteVertexAt(const KxGePoint3d& point) {
    recordModified();
    if (numVertices() <= (closedMline() ? kMinClosedVertices : kMinOpenVertices))
        return Ozra::eInvalidInput;
    Position position;
    if (const Status status = locatePoint(point, position); status != Ozra::eOk) return status;

    int index = position.segment;
    // Picks the nearer end of the segment, measured along the picked element: on a length of 10,
    // distance 4 deletes the start vertex and distance 5 the next one. The bound on index keeps
    // index + 1 a valid vertex.
    if (!kxdbMlineIsZero(position.distance) && index < numVertices() - 1) {
        const double length = vertices[index]
                                  .miterPoint(position.element)
                                  .distanceTo(vertices[index + 1].miterPoint(position.element));
        if (position.distance >= length / 2) ++index;
    }
    return deleteVertex(index);
}

Ozra::ErrorStatus KxDbImpMline::deleteVertex(int index) {
    recordModified();
    if (numVertices() <= (closedMline() ? kMinClosedVertices : kMinOpenVertices))
        return Ozra::eInvalidInput;
    if (!hasVertex(index)) return Ozra::eInvalidIndex;

    vertices.erase(vertices.begin() + index);
    // The base point follows the first vertex, which is now another one.
    if (index == 0) basePoint = vertices.front().point;

    // Deleting the last of 5 vertices leaves index 4 past the end, so it steps back to 3.
    index = std::min(index, numVertices() - 1);
    // The vertex is moved onto its own point, so it stays put; the call is made for the geometry
    // around the place that was closed.
    moveVertexAt(index, vertices[index].point);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpMline::cutBetween(const KxGePoint3d& first, const KxGePoint3d& second,
                                           bool allElements, const Position* firstPosition,
                                           const Position* secondPosition) {
    recordModified();
    if (first == second || (firstPosition && secondPosition && *firstPosition == *secondPosition))
        return Ozra::eOk;

    const KxDbMlineStyleScope scope;
    Position from;
    Position to;
    Status status = locateUnlessGiven(*this, first, firstPosition, from);
    if (status == Ozra::eOk) status = locateUnlessGiven(*this, second, secondPosition, to);
    if (status != Ozra::eOk) return status;

    if (closedMline()) {
        // Lengths along different elements do not compare, so a cut of one element takes both ends
        // on the element of the first.
        if (!allElements) to = onElement(to, from.element);
        const double fromLength = elementLength(from.element, &from);
        const double toLength = elementLength(to.element, &to);
        // An end is late when its length along the element differs from its distanceTo. With
        // lengths 38 and 3 and distances 2 and 3, only the first end is late, and 2 + 3 is less
        // than 35, so the cut goes through the first vertex.
        const bool isFromLate = !kxdbMlineIsZero(fromLength - distanceTo(from));
        const bool isToLate = !kxdbMlineIsZero(toLength - distanceTo(to));
        // The shorter way leads through the first vertex.
        if (isFromLate != isToLate &&
            distanceTo(from) + distanceTo(to) < std::abs(fromLength - toLength)) {
            // From here on, from is the early end and to the late one. The cut is made in two
            // pieces, since a range cannot run past the last segment into the first.
            if (isFromLate) std::swap(from, to);
            const double closingLength = vertices.back()
                                             .miterPoint(to.element)
                                             .distanceTo(vertices.front().miterPoint(to.element));
            cutRange({0, from.element, 0}, from, allElements);
            cutRange(
                to,
                {numVertices() - 1, to.element, elementLength(to.element, nullptr) + closingLength},
                allElements);
            return Ozra::eOk;
        }
    }
    cutRange(from, to, allElements);
    return Ozra::eOk;
}

void KxDbImpMline::cutRange(const Position& first, const Position& second, bool allElements) {
    KxGeIntArray elements;
    if (allElements) {
        for (int element = 0; element < elementCount(); ++element) elements.append(element);
    } else {
        // Elements that coincide with the picked one are cut along with it, or they would still
        // show in the gap.
        style.coincidentElements(first.element, elements);
    }

    // Ordering both ends on the reference line gives the elements a common start and end, from
    // which each one's own distances are derived.
    Position start = onElement(first, kReferenceLine);
    Position end = onElement(second, kReferenceLine);
    if (start == end) return;
    if (start > end) std::swap(start, end);
    for (const int element : elements)
        cutElement(onElement(start, element), onElement(end, element));
    for (const int segment : {start.segment, end.segment})
        vertices[segment].trimBreaks(vertexAround(segment + 1));
}

void KxDbImpMline::cutElement(const Position& start, const Position& end) {
    // Both states must be read before breaks are removed, since removal changes the counts they
    // rest on. With breaks at 0, 5 and 8, a cut from 4 to 6 finds the element visible before 4 and
    // hidden after 6. It drops 5 and adds 4, leaving 0, 4 and 8.
    const bool stopsAtStart = isVisibleBefore(vertices[start.segment], start);
    const bool resumesAtEnd = isVisibleAfter(vertices[end.segment], end);
    for (int segment = start.segment; segment <= end.segment; ++segment)
        removeBreaksBetween(vertices[segment], segment, start, end);
    if (stopsAtStart) vertices[start.segment].insertBreak(start.element, start.distance);
    if (resumesAtEnd) vertices[end.segment].insertBreak(end.element, end.distance);
}

Ozra::ErrorStatus KxDbImpMline::weldBetween(const KxGePoint3d& first, const KxGePoint3d& second) {
    recordModified();
    if (first == second) return Ozra::eOk;

    const KxDbMlineStyleScope scope;
    Position from;
    Position to;
    Status status = locatePoint(first, from);
    if (status == Ozra::eOk) status = locatePoint(second, to);
    if (status != Ozra::eOk) return status;
    from = onElement(from, kReferenceLine);
    to = onElement(to, kReferenceLine);
    // The loops below run from the first segment to the last, so the ends must be in order.
    if (from > to) std::swap(from, to);

    for (int element = 0; element < elementCount(); ++element) {
        const Position start = onElement(from, element);
        const Position end = onElement(to, element);
        // With breaks at 0, 4 and 8, a weld from 3 to 9 starts and ends in visible parts and
        // leaves just 0. A weld from 5 to 7 lies inside the gap, so it adds 5 and 7 and keeps the
        // rest of the gap.
        const bool startsInGap = !isVisibleBefore(vertices[start.segment], start);
        const bool endsInGap = !isVisibleAfter(vertices[end.segment], end);
        for (int segment = start.segment; segment <= end.segment; ++segment) {
            removeBreaksBetween(vertices[segment], segment, start, end);
            // Breaks are counted afresh on each segment, so a welded one needs a break at 0 to be
            // visible from its beginning.
            if (segment > start.segment) vertices[segment].insertBreak(element, 0);
        }
        // What lies outside of the weld stays as it was.
        if (startsInGap)
            vertices[start.segment].insertBreak(element, std::max(start.distance, 0.0));
        if (endsInGap) vertices[end.segment].insertBreak(element, end.distance);
        vertices[end.segment].trimBreaks(vertexAround(end.segment + 1));
    }
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpMline::clipElementAt(const Position& position, bool forward) {
    if (!hasVertex(position.segment)) return Ozra::eInvalidIndex;
    const int element = position.element;
    const int firstSegment = forward ? 0 : position.segment;
    // Forward clears what lies before the position, backward what lies after it.
    const int lastSegment = forward ? position.segment : numVertices() - 1;

    for (int segment = firstSegment; segment <= lastSegment; ++segment) {
        Vertex& vertex = vertices[segment];
        // Going forward, the first break goes wherever it lies. With breaks at 0, 4 and 6,
        // clipping at 2 drops 0 going forward, and 4 and 6 going backward.
        const int removed = vertex.removeBreaks(element, [&](int index, double distance) {
            const Position place{segment, element, distance};
            return forward ? index == 1 || place <= position : place >= position;
        });
        // Forward, an odd number of removed breaks means visible at the position. Backward, the
        // breaks that remain decide, and since the count includes the offset, an even count means
        // an odd number of breaks.
        const bool wasVisible =
            forward ? removed % 2 == 1 : vertex.parameterCount(element) % 2 == 0;
        // The element starts or stops at the position itself. Clipping breaks 0, 4 and 6 at 2
        // gives 2, 4 and 6 forward, and 0 and 2 backward.
        if (segment == position.segment && wasVisible)
            vertex.insertBreak(element, position.distance);
    }
    return Ozra::eOk;
}
