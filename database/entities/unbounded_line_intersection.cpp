// Where rays and construction lines meet other curves.

#include "database/core/angles.h"
#include "database/entities/arc_impl.h"
#include "database/entities/unbounded_line_impl.h"
#include "database/include/arc.h"
#include "database/include/circle.h"
#include "database/include/ray.h"
#include "database/include/xline.h"
#include "geometry/curves/circular_arc.h"
#include "geometry/curves/line.h"
#include "geometry/foundation/plane.h"

namespace {

// Tells whether a point of the full circle belongs to the arc, by its angle around the centre in
// the arc's own coordinate system. The slack lets points at the two ends pass despite rounding.
bool isWithinAngles(const KxDbArc& arc, const KxGePoint3d& point) {
    constexpr double kSlack = 1e-6;
    const KxGeVector3d outward = arc.imp()->extrusion().toPlane(point) - arc.imp()->ecsCenter();
    const double angle = kxdbNormalizeAngle(std::atan2(outward.y, outward.x));
    const bool isAfterStart = angle >= arc.startAngle() - kSlack;
    const bool isBeforeEnd = angle <= arc.endAngle() + kSlack;
    // An arc whose start is not below its end runs through angle zero, so either test is enough.
    // From 5.5 to 1.0, the angle 6.0 passes as after the start and 0.5 as before the end, while
    // 3.0 fails both. Equal angles let everything through.
    return arc.startAngle() < arc.endAngle() ? isAfterStart && isBeforeEnd
                                             : isAfterStart || isBeforeEnd;
}

// In these two helpers, "this" is the ray or construction line and the argument is the other
// curve; kExtendBoth counts for both.
bool extendsThis(KxDb::Intersect kind) {
    return kind == KxDb::kExtendThis || kind == KxDb::kExtendBoth;
}

bool extendsArgument(KxDb::Intersect kind) {
    return kind == KxDb::kExtendArg || kind == KxDb::kExtendBoth;
}

}  // namespace

// True when the direction is parallel to the plane's normal, so that the whole line is seen as one
// point and positions along it cannot be told apart.
bool KxDbImpUnboundedLine::isSeenEndOn(const KxGePlane& plane) const {
    return m_direction.crossProduct(plane.normal()).isZeroLength();
}

// Finds the point of this line that is seen at the same place as the given one when looking along
// the plane's normal. A line seen end on has no single answer, so the base point stands in.
KxGePoint3d KxDbImpUnboundedLine::backProject(const KxGePoint3d& point,
                                              const KxGePlane& plane) const {
    if (isSeenEndOn(plane)) return m_base;

    // This vector is perpendicular to the direction and lies in the plane of direction and normal.
    // The helper plane built on it therefore contains the line, and a projection along the normal
    // lands there. With direction (1, 0, 0), normal (0, 0, 1) and base (0, 0, 5), the point (3, 0,
    // 0) goes to (3, 0, 5).
    const KxGeVector3d across = m_direction.crossProduct(m_direction.crossProduct(plane.normal()));
    KxGePoint3d closest = m_base;
    double param = 0;
    getClosestPointAndParam(point.project(KxGePlane(m_base, across.normal()), plane.normal()),
                            closest, param);
    return closest;
}

bool KxDbImpUnboundedLine::intersectWith(const KxDbArc& arc, KxDb::Intersect kind,
                                         KxGePoint3dArray& points, const KxGePlane* plane) const {
    // The search uses the endless line and the full circle even for a ray and an arc. The loop
    // below then drops what the kind does not allow, and the return value still reports on the
    // full curves.
    const KxGeLine3d line(m_base, m_direction);
    const KxGeCircArc3d circle(arc.center(), arc.normal(), arc.radius());
    int count = 0;
    KxGePoint3d onCircle[2];
    KxGePoint3d onLine[2];
    if (plane) {
        circle.projIntersectWith(line, plane->normal(), count, onCircle[0], onCircle[1], onLine[0],
                                 onLine[1]);
    } else {
        circle.intersectWith(line, count, onCircle[0], onCircle[1]);
    }

    const bool isEndOn = plane && isSeenEndOn(*plane);
    for (int i = 0; i < count; ++i) {
        // Seen end on, taking the point back would always give the base, so the circle's own point
        // is kept and has to pass isOnCurve below unless this line is extended.
        const KxGePoint3d point =
            plane && !isEndOn ? backProject(onCircle[i], *plane) : onCircle[i];
        const bool isBehind = isRay() && (point - m_base).dotProduct(m_direction) < 0;
        // The angle is tested on the circle's point and not on the one taken back to the line,
        // which may lie outside the arc's plane.
        if (!extendsArgument(kind) && !isWithinAngles(arc, onCircle[i])) continue;
        if (!extendsThis(kind) && (isBehind || (isEndOn && !isOnCurve(point)))) continue;
        points.append(point);
    }
    return count > 0;
}

bool KxDbImpUnboundedLine::intersectWith(const KxDbCircle& circle, KxDb::Intersect kind,
                                         KxGePoint3dArray& points, const KxGePlane* plane) const {
    // A circle is handled as an arc of a full turn. It has no ends to extend past, so the kind
    // passed on always extends the argument, which skips the angle test.
    const KxDbArc arc(circle.center(), circle.normal(), circle.radius(), 0, KxGe::kTwoPi);
    return intersectWith(arc, extendsThis(kind) ? KxDb::kExtendBoth : KxDb::kExtendArg, points,
                         plane);
}

// In the other entity's call this line is the argument, so a wish to extend the other one,
// kExtendArg here, has to be passed as kExtendThis.
bool KxDbImpUnboundedLine::intersectThrough(const KxDbEntity& other, KxDb::Intersect kind,
                                            KxGePoint3dArray& points,
                                            const KxGePlane* plane) const {
    return askOther(other, kind == KxDb::kExtendArg ? KxDb::kExtendThis : kind, points, plane);
}

// This line counts as extended whatever the kind says. From the other side that is kExtendArg, or
// kExtendBoth when the other entity is to be extended too.
bool KxDbImpUnboundedLine::intersectThroughExtended(const KxDbEntity& other, KxDb::Intersect kind,
                                                    KxGePoint3dArray& points,
                                                    const KxGePlane* plane) const {
    return askOther(other, extendsArgument(kind) ? KxDb::kExtendBoth : KxDb::kExtendArg, points,
                    plane);
}

bool KxDbImpUnboundedLine::askOther(const KxDbEntity& other, KxDb::Intersect kind,
                                    KxGePoint3dArray& points, const KxGePlane* plane) const {
    // The other entity takes a database entity as its argument, not these internals, so a
    // temporary ray or xline with the same base and direction stands in for the length of the
    // call.
    KxDbRay ray;
    KxDbXline xline;
    KxDbUnboundedLine* twin = isRay() ? static_cast<KxDbUnboundedLine*>(&ray) : &xline;
    twin->setBasePoint(m_base);
    twin->setUnitDir(m_direction);

    // The array may already hold points of earlier calls. With 2 before and 5 after, only indices
    // 2 to 4 are taken back to this line, and the answer is true.
    const int first = points.length();
    if (plane) {
        other.intersectWith(twin, kind, *plane, points);
        for (int i = first; i < points.length(); ++i) points[i] = backProject(points[i], *plane);
    } else {
        other.intersectWith(twin, kind, points);
    }
    return points.length() > first;
}
