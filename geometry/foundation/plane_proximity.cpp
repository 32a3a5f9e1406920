// Closest points and intersections of a plane or patch with other entities.

#include <algorithm>
#include <memory>

#include "geometry/curves/elliptic_arc_impl.h"
#include "geometry/curves/linear_entity_impl.h"
#include "geometry/curves/point_on_curve_impl.h"
#include "geometry/foundation/plane_impl.h"
#include "geometry/surfaces/point_on_surface_impl.h"

namespace {

/// Keeps the first of the nearest pairs that it is offered.
class NearestPair {
public:
    // The order of the arguments matters: the point on this plane comes first, the one on the
    // other entity second.
    void offer(const KxGePoint3d& ours, const KxGePoint3d& theirs) {
        const double distance = ours.distanceTo(theirs);
        // The strict comparison keeps the earlier pair on a tie. Without m_found the initial
        // distance of 0 would turn away every pair.
        if (m_found && !(distance < m_distance)) return;
        m_found = true;
        m_distance = distance;
        onThis = ours;
        onOther = theirs;
    }

    KxGePoint3d onThis;
    KxGePoint3d onOther;

private:
    bool m_found = false;
    double m_distance = 0;
};

// Together with isArc this selects the branch in closestPointTo, and a true answer there leads to
// a static_cast to the linear class.
bool isLinear(const KxGeImpCurve3d& curve) {
    return curve.type(KxGe::kOwnView) == KxGe::kLinearEnt3d;
}

bool isArc(const KxGeImpCurve3d& curve) {
    return curve.type(KxGe::kOwnView) == KxGe::kEllipArc3d;
}

}  // namespace

KxGePoint3d KxGeImpPlanarEnt::closestBoundaryPointTo(const KxGePoint3d& point,
                                                     const KxGeTol& tol) const {
    Edges edges;
    // The count is ignored, so the patch must be bounded. Callers get here only after
    // isWithinBounds has failed, which cannot happen for an unbounded plane.
    boundary(edges);
    NearestPair nearest;
    for (const KxGeImpCurve3d& edge : edges) nearest.offer(edge.closestPointTo(point, tol), point);
    return nearest.onThis;
}

KxGePoint3d KxGeImpPlanarEnt::closestBoundaryPointToCurve(const KxGeImpCurve3d& curve,
                                                          KxGePoint3d& onCurve,
                                                          const KxGeTol& tol) const {
    Edges edges;
    boundary(edges);
    NearestPair nearest;
    for (const KxGeImpCurve3d& edge : edges) {
        KxGePoint3d onEdge;
        // The curve is the one asked, so the returned point lies on the curve and onEdge on the
        // patch; offer takes them the other way round.
        const KxGePoint3d candidate = curve.closestPointTo(edge, onEdge, tol);
        nearest.offer(onEdge, candidate);
        // Once a pair coincides within the tolerance, the remaining edges cannot improve on it
        // noticeably.
        if (nearest.onThis.isEqualTo(nearest.onOther, tol)) break;
    }
    onCurve = nearest.onOther;
    return nearest.onThis;
}

// `onCurve` comes in as a point of the curve that is nearest the unbounded plane.
KxGePoint3d KxGeImpPlanarEnt::footOrBoundary(const KxGeImpCurve3d& curve, KxGePoint3d& onCurve,
                                             const KxGeTol& tol) const {
    // No point of the patch can be nearer to the curve than this foot, since onCurve is already
    // nearest to the whole plane. If the foot falls outside the patch, the boundary search
    // replaces onCurve too.
    const KxGePoint3d foot = footOf(onCurve);
    return isWithinBounds(foot, tol) ? foot : closestBoundaryPointToCurve(curve, onCurve, tol);
}

KxGePoint3d KxGeImpPlanarEnt::closestPointTo(const KxGePoint3d& point, const KxGeTol& tol) const {
    // For the unit square and the point (2,0.5,3), the foot (2,0.5,0) lies outside, so the
    // boundary search answers (1,0.5,0).
    const KxGePoint3d foot = footOf(point);
    return isWithinBounds(foot, tol) ? foot : closestBoundaryPointTo(point, tol);
}

KxGePoint3d KxGeImpPlanarEnt::closestPointToLinear(const KxGeImpLinearEnt3d& line,
                                                   KxGePoint3d& onLine, const KxGeTol& tol) const {
    // At a crossing the distance is zero and one point serves both sides. A failed call may leave
    // a value in onLine, which every path below overwrites.
    if (intersectWith(line, onLine, tol)) return onLine;

    KxGeInterval range;
    KxGePoint3d start;
    KxGePoint3d end;
    line.getInterval(range, start, end);
    if (range.isUnBounded()) {
        if (m_bounded) return closestBoundaryPointToCurve(line, onLine, tol);
        // An endless line that misses an endless plane is parallel to it, so all its points are
        // equally far away and any of them will do.
        onLine = line.pointOnLine();
        return footOf(onLine);
    }

    // A line that passes through the plane beside the patch is nearest to its boundary.
    if (m_bounded && unbounded().intersectWith(line, onLine, tol))
        return closestBoundaryPointToCurve(line, onLine, tol);
    // What is left stays on one side of the plane, so the distance changes steadily along it and
    // is smallest at an end. A segment from (0,0,2) to (0,0,5) over the XY plane offers 2 and 5
    // and keeps its start. An entity with a single end offers a single pair.
    NearestPair nearest;
    if (range.isBoundedBelow()) nearest.offer(footOf(start), start);
    if (range.isBoundedAbove()) nearest.offer(footOf(end), end);
    onLine = nearest.onOther;
    return footOrBoundary(line, onLine, tol);
}

KxGePoint3d KxGeImpPlanarEnt::closestPointToArc(const KxGeImpCurve3d& arc, KxGePoint3d& onArc,
                                                const KxGeTol& tol) const {
    KxGeImpPlanarEnt arcPlane;
    arc.isPlanar(arcPlane, tol);
    KxGeImpLinearEnt3d meeting;
    // Within the arc's plane, the distance to this plane grows in proportion to the distance from
    // the line where the two planes meet. The arc point nearest that line is therefore nearest
    // this plane; the returned point on the line is not needed.
    if (unbounded().intersectWith(arcPlane, meeting, tol)) {
        static_cast<const KxGeImpCurve3d&>(meeting).closestPointTo(arc, onArc, tol);
    } else {
        // Parallel planes put the whole arc at one distance, so any parameter in its range serves.
        KxGeInterval range;
        arc.getInterval(range);
        onArc = arc.evalPoint(range.element());
    }
    return footOrBoundary(arc, onArc, tol);
}

KxGePoint3d KxGeImpPlanarEnt::closestPointTo(const KxGeImpCurve3d& curve, KxGePoint3d& onCurve,
                                             const KxGeTol& tol) const {
    if (isLinear(curve))
        return closestPointToLinear(static_cast<const KxGeImpLinearEnt3d&>(curve), onCurve, tol);
    if (isArc(curve)) return closestPointToArc(curve, onCurve, tol);
    return KxGeImpSurface::closestPointTo(curve, onCurve, tol);
}

KxGePoint3d KxGeImpPlanarEnt::closestPointTo(const KxGeImpSurface& other, KxGePoint3d& onOther,
                                             const KxGeTol& tol) const {
    // The check protects the cast below; other surfaces go to the base class.
    if (!other.isKindOf(KxGe::kPlanarEnt))
        return KxGeImpSurface::closestPointTo(other, onOther, tol);
    return closestPntPlanarEnt(static_cast<const KxGeImpPlanarEnt&>(other), onOther, tol);
}

KxGePoint3d KxGeImpPlanarEnt::closestByEdges(const KxGeImpPlanarEnt& other, KxGePoint3d& onOther,
                                             const KxGeTol& tol) const {
    // Each patch's edges are tried against the other entity, because the nearest pair can join an
    // edge of either one to the interior of the other. At least one of the two must be bounded, or
    // nothing is offered. An unbounded plane has an edge count of 0 and skips its loop.
    NearestPair nearest;
    Edges edges;
    KxGePoint3d onEdge;
    for (int i = 0, count = boundary(edges); i < count; ++i) {
        const KxGePoint3d theirs = other.closestPointToLinear(edges[i], onEdge, tol);
        nearest.offer(onEdge, theirs);
    }
    for (int i = 0, count = other.boundary(edges); i < count; ++i) {
        // Now the edge belongs to the other patch, so the two points swap roles compared with the
        // loop above.
        const KxGePoint3d ours = closestPointToLinear(edges[i], onEdge, tol);
        nearest.offer(ours, onEdge);
    }
    onOther = nearest.onOther;
    return nearest.onThis;
}

// The point, nearest this origin, of the line where the unbounded planes meet.
KxGePoint3d KxGeImpPlanarEnt::meetingPoint(const KxGeImpPlanarEnt& other) const {
    // The direction lies in this plane and is perpendicular to the meeting line, so the origin
    // slides within this plane straight to that line. For z = 0 with origin (0,0,0) and the other
    // plane x = 5, the direction is (-1,0,0) and the point (5,0,0).
    return other.projected(m_origin, normal().crossProduct(normal().crossProduct(other.normal())));
}

KxGePoint3d KxGeImpPlanarEnt::closestPntPlanarEnt(const KxGeImpPlanarEnt& other,
                                                  KxGePoint3d& onOther, const KxGeTol& tol) const {
    // Parallel planes are equally far apart everywhere, so one known point and its foot are
    // enough. The point is taken from the bounded one, if there is one, because a foot might miss
    // the patch. Two parallel patches need the edge search, as they may not face each other.
    if (isParallelTo(other, tol) && !(m_bounded && other.m_bounded)) {
        onOther = m_bounded ? other.footOf(m_origin) : other.m_origin;
        return m_bounded ? m_origin : footOf(onOther);
    }
    if (m_bounded || other.m_bounded) return closestByEdges(other, onOther, tol);
    onOther = meetingPoint(other);
    return onOther;
}

void KxGeImpPlanarEnt::getClosestPointTo(const KxGePoint3d& point, KxGeImpPointOnSurface& onThis,
                                         const KxGeTol& tol) const {
    onThis.setSurface(*this).setParameter(paramOf(closestPointTo(point, tol)));
}

void KxGeImpPlanarEnt::getClosestPointTo(const KxGeImpCurve3d& curve,
                                         KxGeImpPointOnCurve3d& onCurve,
                                         KxGeImpPointOnSurface& onThis, const KxGeTol& tol) const {
    // For any other curve closestPointTo would come straight back here.
    if (!isLinear(curve) && !isArc(curve)) return;
    KxGePoint3d theirs;
    // closestPointTo has to run first, since it fills in theirs for the curve parameter below.
    onThis.setSurface(*this).setParameter(paramOf(closestPointTo(curve, theirs, tol)));
    onCurve.setCurve(curve);
    onCurve.setParameter(curve.paramOf(theirs, KxGeContext::gTol));
}

void KxGeImpPlanarEnt::getClosestPointTo(const KxGeImpSurface& other,
                                         KxGeImpPointOnSurface& onOther,
                                         KxGeImpPointOnSurface& onThis, const KxGeTol& tol) const {
    // For any other surface closestPointTo would come straight back here.
    if (!other.isKindOf(KxGe::kPlanarEnt)) return;
    KxGePoint3d theirs;
    onThis.setSurface(*this).setParameter(paramOf(closestPointTo(other, theirs, tol)));
    onOther.setSurface(other).setParameter(other.paramOf(theirs));
}

bool KxGeImpPlanarEnt::intersectWith(const KxGeImpLinearEnt3d& line, KxGePoint3d& point,
                                     const KxGeTol& tol) const {
    // This also keeps projected() from dividing by zero.
    if (isParallelTo(line, tol)) return false;
    point = projected(line.pointOnLine(), line.direction());
    const KxGeImpCurve3d& curve = line;
    // The crossing was found for the endless line and plane, so both limits are still to be
    // checked. A segment from (0,0,1) to (0,0,2) gives (0,0,0) on the XY plane, which is before
    // its start, and is refused.
    return curve.isOn(curve.paramOf(point, tol), tol) && isWithinBounds(point, tol);
}

bool KxGeImpPlanarEnt::intersectWith(const KxGeImpEllipArc3d& arc, int& count, KxGePoint3d& first,
                                     KxGePoint3d& second, const KxGeTol& tol) const {
    count = 0;
    KxGeImpPlanarEnt arcPlane;
    arc.getPlane(arcPlane);
    KxGeImpLinearEnt3d meeting;
    if (!unbounded().intersectWith(arcPlane, meeting, tol)) return false;
    int found = 0;
    bool tangent = false;
    if (!arc.intersectWithLine(meeting, found, first, second, tangent, tol)) return false;

    const bool firstIsOn = isOn(first, tol);
    // The second point is looked at only when the arc reported two crossings.
    const bool secondIsOn = found == 2 && isOn(second, tol);
    // A single hit has to be in first. If only the second crossing lies on the patch, it moves
    // down and count becomes 1.
    if (secondIsOn && !firstIsOn) first = second;
    count = firstIsOn + secondIsOn;
    return count > 0;
}

bool KxGeImpPlanarEnt::intersectWith(const KxGeImpPlanarEnt& other, KxGeImpLinearEnt3d& result,
                                     const KxGeTol& tol) const {
    if (isParallelTo(other, tol)) return false;
    if (!m_bounded && !other.m_bounded) {
        result.set(meetingPoint(other), normal().crossProduct(other.normal()), false, false);
        return true;
    }
    if (!other.m_bounded) return intersectWithBoundedPlane(other, result, tol);
    if (!m_bounded) return other.intersectWithBoundedPlane(*this, result, tol);

    // Each patch is cut by the other's endless plane, which gives two segments on the same line,
    // and the answer is the part they share. If they cover 0 to 3 and 2 to 5 along it, the result
    // is 2 to 3. Passing unbounded copies also ends the recursion.
    KxGeImpLinearEnt3d inOther;
    KxGeImpLinearEnt3d inThis;
    if (!other.intersectWith(unbounded(), inOther, tol) ||
        !intersectWith(other.unbounded(), inThis, tol))
        return false;
    KxGeImpLinearEnt3d* common = nullptr;
    const bool overlaps = inOther.overlap(inThis, common, tol);
    // Takes over the entity from overlap so that it is released on every return; the result
    // receives a copy.
    const std::unique_ptr<KxGeImpCurve3d> owner(common);
    if (overlaps) result = *common;
    return overlaps;
}

bool KxGeImpPlanarEnt::intersectWithBoundedPlane(const KxGeImpPlanarEnt& plane,
                                                 KxGeImpLinearEnt3d& segment,
                                                 const KxGeTol& tol) const {
    KxGeImpLinearEnt3d meeting;
    // Both planes are endless in this call, so meeting is a full line that the edges can then cut.
    if (!plane.intersectWith(unbounded(), meeting, tol)) return false;
    Edges edges;
    boundary(edges);
    KxGePoint3dArray crossings;
    for (const KxGeImpLinearEnt3d& edge : edges) {
        KxGePoint3d crossing;
        if (edge.intersectWithLine(meeting, crossing, tol)) crossings.append(crossing);
    }
    // At a corner two edges report the same point.
    const auto distinct = [&](const KxGePoint3d& point) {
        return !point.isEqualTo(crossings.first(), tol);
    };
    // With no crossings the predicate is never called, so first() is not read from an empty array.
    // For the unit square cut along its diagonal, the crossings (0,0), (1,1), (1,1), (0,0) give
    // the segment from (0,0) to (1,1). A plane that only touches a corner has no second point and
    // answers false.
    const KxGePoint3d* second = std::ranges::find_if(crossings, distinct);
    if (second == crossings.end()) return false;
    segment.set(crossings.first(), *second - crossings.first(), true, true);
    return true;
}
