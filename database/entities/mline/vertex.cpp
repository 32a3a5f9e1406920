/*
 * Places the points of a multiline's path and keeps the breaks of its elements in step with them.
 * setUp works out the miter and how far along it an element lies, then either moves the old breaks
 * with the point or drops them, depending on whether the segment keeps its direction. trimBreaks
 * belongs after the next vertex has been placed, because it measures up to that vertex's miter
 * points. Slot 0 of a parameter list is the miter distance, so code that walks the breaks starts
 * at 1.
 */
#include "database/entities/mline/vertex.h"

#include "database/core/angles.h"
#include "database/entities/mline/style_ref.h"
#include "geometry/foundation/plane.h"

namespace {

constexpr double kMinMiterSine = 1e-4;

void shiftList(KxGeDoubleArray& list, double distance, bool isLast) {
    for (int index = 1; index < list.length(); ++index) {
        // A first break at 0 means that the element starts at the vertex itself, so it stays there
        // while the later breaks move.
        if (index == 1 && kxdbMlineIsZero(list[1])) continue;
        list[index] += distance;
        if (list[index] < kMlineTolerance) list[index] = 0;
    }

    // Stretches that were pushed off the start of the segment are gone.
    int zeros = 0;
    while (zeros + 1 < list.length() && kxdbMlineIsZero(list[zeros + 1])) ++zeros;
    // Zeros go in pairs, a stop with a start, so the turns of the remaining breaks hold. Breaks 0,
    // 2, 3, 8 shifted by -4 become 0, 0, 0, 4 and end as 0, 4.
    for (; zeros > 2; zeros -= 2) list.removeSubArray(zeros - 1, zeros);
    if (isLast && list.length() == 3 && list[1] == list[2]) list.removeLast();
}

}  // namespace

double kxdbMlineMiterSine(double angle) {
    const double sine = std::sin(kxdbNormalizeAngle(angle));
    if (std::abs(sine) >= kMinMiterSine) return sine;
    // The sign is kept so that an offset stays on its side of the path. Dividing by this sine
    // stretches an offset at most 10000 times.
    return sine >= 0 ? kMinMiterSine : -kMinMiterSine;
}

int KxDbMlineVertex::parameterCount(int element) const {
    return element >= 0 && element < elementCount() ? parameters[element].length() : 0;
}

double KxDbMlineVertex::parameterAt(int element, int index) const {
    return index >= 0 && index < parameterCount(element) ? parameters[element][index] : 0;
}

KxGePoint3d KxDbMlineVertex::positionPoint(int element, double distance) const {
    return point + miter * parameterAt(element, 0) + direction * distance;
}

double KxDbMlineVertex::directionAngle(const KxGePlane& plane) const {
    return direction.angleOnPlane(plane);
}

void KxDbMlineVertex::setUp(const KxDbMlineStyleRef& style, const KxGePlane& plane,
                            KxGePoint3d newPoint, KxGeVector3d newDirection, double miterAngle,
                            bool isLast) {
    const bool wasSetUp = miter.isUnitLength() && direction.isUnitLength();
    const bool keepsDirection = wasSetUp && newDirection.isCodirectionalTo(direction);
    const KxGeVector3d moved = newPoint - point;
    // Breaks are measured from the point, so a point that goes 4 forward along its segment takes 4
    // off them. This must be worked out before point and direction are overwritten below.
    const double shift = moved.normal() == direction ? -moved.length() : moved.length();

    KxGePoint3d origin;
    KxGeVector3d secondAxis;
    plane.getCoordSystem(origin, miter, secondAxis);
    miter.rotateBy(miterAngle, plane.normal()).normalize();
    point = newPoint;
    direction = newDirection.normal();

    // Uses the direction just stored. With 45 degrees between segment and miter, an offset of 1
    // lies 1 / 0.7071 = 1.414 along the miter.
    const double sine = kxdbMlineMiterSine(miterAngle - directionAngle(plane));
    for (int element = 0; element < std::min(elementCount(), style.numElements()); ++element) {
        KxGeDoubleArray& list = parameters[element];
        const double alongMiter = style.offsetFromPath(element) / sine;
        if (!wasSetUp || list.isEmpty()) list = {alongMiter, 0.0};
        list[0] = alongMiter;
        if (!keepsDirection && list.length() > 2) list.setLogicalLength(2);
    }
    if (keepsDirection) shiftBreaks(shift, isLast);
}

void KxDbMlineVertex::shiftBreaks(double distance, bool isLast) {
    for (KxGeDoubleArray& list : parameters) shiftList(list, distance, isLast);
}

void KxDbMlineVertex::trimBreaks(const KxDbMlineVertex* next) {
    if (!next) return;
    for (int element = 0; element < elementCount(); ++element) {
        // Measured per element, since at a bend the miters make the inner side shorter than the
        // outer one.
        const double length = miterPoint(element).distanceTo(next->miterPoint(element));
        removeBreaks(element,
                     [&](int, double distance) { return distance > 0 && distance >= length; });
    }
}

void KxDbMlineVertex::clearBreaks() {
    for (KxGeDoubleArray& list : parameters) list.setLogicalLength(std::min(list.length(), 1));
}

void KxDbMlineVertex::insertBreak(int element, double distance) {
    if (element < 0 || element >= elementCount()) return;
    KxGeDoubleArray& list = parameters[element];
    if (list.isEmpty()) list.append(0);

    // A new break goes after those equal to it, and the search stops at 1 to leave the miter
    // distance in front.
    int index = list.length();
    while (index > 1 && list[index - 1] > distance) --index;
    list.insertAt(index, distance);
}
