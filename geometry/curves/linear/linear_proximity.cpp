// Intersections and closest points of a linear entity with another curve.

#include "geometry/curves/intersection_record.h"
#include "geometry/curves/linear_entity_impl.h"
#include "geometry/curves/point_on_curve_impl.h"
#include "geometry/foundation/plane_impl.h"

// Finds where a straight entity crosses, overlaps or comes nearest to another curve. Two straight
// entities that are not parallel are solved in closed form from the cross product of their
// directions, first as endless carriers and then against their intervals. Parallel pairs go
// through overlap or a comparison of ends instead. When the other curve is not straight, the work
// passes to the base class or to that curve with the roles swapped. Output points can be written
// even when the answer is false, so callers must go by the return value.
bool KxGeImpLinearEnt3d::intersectNonParallel(const KxGeImpLinearEnt3d& other, KxGePoint3d& point,
                                              const KxGeTol& tol) const {
    // Solved in the coordinate plane in which the two look least parallel.
    const KxGeVector3d across = m_direction.crossProduct(other.m_direction);
    // Dividing by the largest component keeps the quotient well away from a near-zero divisor.
    const unsigned axis = across.largestElement();
    // Crossing P1 + s d1 = P2 + t d2 with d1 removes s and leaves t. For the X axis against
    // (3,-2,0) + t (0,1,0), turn is 2 and across[axis] is 1, so t = 2 and the point is (3,0,0).
    const double turn = m_direction.crossProduct(m_point - other.m_point)[axis];
    point = other.evalPoint(turn / across[axis]);
    // The point is on the other carrier by construction, so only the other's bounds need a test. A
    // zero divisor shows up here as a non-finite sum.
    if (!std::isfinite(point.x + point.y + point.z) || !other.isWithinBounds(point, tol))
        return false;

    // One coordinate plane was solved, so skew lines still yield a point, and isOn rejects it by
    // its distance from this line. With every z exactly zero nothing can differ, and the bounds
    // suffice.
    const bool inXyPlane =
        m_point.z == 0 && m_direction.z == 0 && other.m_point.z == 0 && other.m_direction.z == 0;
    return inXyPlane ? isWithinBounds(point, tol) : isOn(point, tol);
}

bool KxGeImpLinearEnt3d::intersectWithLine(const KxGeImpLinearEnt3d& other, KxGePoint3d& point,
                                           const KxGeTol& tol) const {
    // Parallel entities can still touch in a single point. If overlap records no such point, the
    // answer is false and the output point stays unwritten.
    if (!isParallelTo(other, tol)) return intersectNonParallel(other, point, tol);
    KxGeCurveIntData record;
    if (!overlap(other, record, tol) || record.numIntPoints() == 0) return false;
    point = record.intPnt(0);
    return true;
}

bool KxGeImpLinearEnt3d::intersectWithPlane(const KxGeImpPlanarEnt& plane, KxGePoint3d& point,
                                            const KxGeTol& tol) const {
    return plane.intersectWith(*this, point, tol);
}

bool KxGeImpLinearEnt3d::intersectWith(const KxGeImpCurve3d& other, const KxGeVector3d& normal,
                                       KxGeCurveIntData& record, const KxGeTol& tol) const {
    record.reset();
    const KxGeImpLinearEnt3d* line = cast(other);
    if (!line) return KxGeImpCurve3d::intersectWith(other, normal, record, tol);
    if (isParallelTo(*line, tol)) return overlap(other, record, tol);

    KxGePoint3d point;
    if (!intersectNonParallel(*line, point, tol)) return false;
    // The sign tells to which side the other line crosses as seen against the normal: X crossed by
    // Y with normal Z gives +1.
    const double turn = m_direction.crossProduct(line->m_direction).dotProduct(normal);
    record.addCrossing(point, paramOf(point), line->paramOf(point), turn, tol.equalPoint());
    return true;
}

bool KxGeImpLinearEnt3d::intersectWith(const KxGeInterval&, const KxGeInterval&,
                                       const KxGeVector3d&, KxGeCurveIntData& record,
                                       const KxGeTol&) const {
    record.reset();
    return false;
}

bool KxGeImpLinearEnt3d::intersectSelf(KxGeCurveIntData& record, const KxGeVector3d&, double,
                                       const KxGeTol&) const {
    record.reset();
    return false;
}

bool KxGeImpLinearEnt3d::unboundedOverlap(const KxGeImpCurve3d& other, bool& sameDirection,
                                          const KxGeTol& tol) const {
    const KxGeImpLinearEnt3d* line = cast(other);
    if (!line || !isColinearTo(*line, tol)) return false;
    // Only the carriers count here, not the intervals, and sameDirection is written only when the
    // answer is true.
    sameDirection = m_direction.dotProduct(line->m_direction) > 0;
    return true;
}

bool KxGeImpLinearEnt3d::overlap(const KxGeImpLinearEnt3d& other, KxGeImpLinearEnt3d*& result,
                                 const KxGeTol& tol) const {
    result = nullptr;
    KxGeCurveIntData record;
    overlap(other, record, tol);
    // The count decides, not the result of the call above, because a record can hold a mere
    // contact point and no shared stretch.
    if (record.numOverlap() == 0) return false;

    KxGeInterval ours;
    KxGeInterval theirs;
    KxGePoint3d start;
    KxGePoint3d end;
    bool sameDirection = false;
    record.getOverlap(0, ours, theirs, start, end, sameDirection);
    // The copy keeps this entity's point and direction, and only its interval is narrowed to the
    // shared range.
    result = copy();
    result->setInterval(ours);
    return true;
}

bool KxGeImpLinearEnt3d::projIntersectWith(const KxGeImpLinearEnt3d& other,
                                           const KxGeVector3d& direction, KxGePoint3d& onThis,
                                           KxGePoint3d& onOther, const KxGeTol& tol) const {
    // Seen along its own direction this entity shrinks to a point, so its carrier is intersected
    // and its extent along the view is ignored.
    if (m_direction.isParallelTo(direction)) {
        if (!openLine(m_point, m_direction).intersectWithLine(other, onOther, tol)) return false;
        onThis = m_point;
        return true;
    }
    if (other.m_direction.isParallelTo(direction)) {
        if (!intersectWithLine(openLine(other.m_point, other.m_direction), onThis, tol))
            return false;
        onOther = other.m_point;
        return true;
    }
    // This plane holds every point that the other's carrier covers when moved along the view. For
    // a view along Z and an other through (2,-1,5) along Y it is x = 2; the X axis meets it at
    // (2,0,0), and the sight line from there finds (2,0,5).
    const KxGeImpPlanarEnt sweptByOther(other.m_point, other.m_direction.crossProduct(direction));
    if (sweptByOther.intersectWith(*this, onThis, tol))
        return other.intersectWithLine(openLine(onThis, direction), onOther, tol);
    // Reached when this entity misses the plane or lies in it. Only in the second case can the
    // projections still touch, end to end.
    return isOn(sweptByOther, tol) && projectedEndsMeet(other, direction, onThis, onOther, tol);
}

// The projections lie on one line, so they share a single point only when end meets end.
bool KxGeImpLinearEnt3d::projectedEndsMeet(const KxGeImpLinearEnt3d& other,
                                           const KxGeVector3d& direction, KxGePoint3d& onThis,
                                           KxGePoint3d& onOther, const KxGeTol& tol) const {
    // Compares the normals of the two swept planes, which agree when both projections run the same
    // way.
    const bool sameSense = m_direction.crossProduct(direction).dotProduct(
                               other.m_direction.crossProduct(direction)) > 0;
    const auto hasEnd = [](const KxGeImpLinearEnt3d& line, bool atStart) {
        return atStart ? line.m_interval.isBoundedBelow() : line.m_interval.isBoundedAbove();
    };
    for (const bool atStart : {true, false}) {
        // With equal sense a start can only meet the other's end; with opposite sense start meets
        // start and end meets end. Other pairings would share a stretch, not a point.
        const bool otherAtStart = atStart != sameSense;
        if (!hasEnd(*this, atStart) || !hasEnd(other, otherAtStart)) continue;
        const KxGePoint3d ours = atStart ? startPoint() : endPoint();
        const KxGePoint3d theirs = otherAtStart ? other.startPoint() : other.endPoint();
        // The two ends coincide in the view when they differ only along the direction.
        if (!openLine(ours, direction).isOn(theirs, tol)) continue;
        onThis = ours;
        onOther = theirs;
        return true;
    }
    return false;
}

KxGePoint3d KxGeImpLinearEnt3d::closestPointToLine(const KxGeImpLinearEnt3d& other,
                                                   KxGePoint3d& onOther, const KxGeTol& tol) const {
    KxGePoint3d onThis;
    // Parallel directions would make the divisor below vanish. For the X axis and (3,-2,5) + t
    // (0,1,0) the parameters come out as 3 and 2, giving (3,0,0) and (3,0,5).
    if (!isParallelTo(other)) {
        const KxGeVector3d across = m_direction.crossProduct(other.m_direction);
        const KxGeVector3d gap = other.m_point - m_point;
        onThis =
            evalPoint(gap.crossProduct(other.m_direction).dotProduct(across) / across.lengthSqrd());
        onOther =
            other.evalPoint(gap.crossProduct(m_direction).dotProduct(across) / across.lengthSqrd());
        // The pair is final only if both points lie within their intervals; otherwise an end must
        // take part.
        if (isWithinBounds(onThis) && other.isWithinBounds(onOther)) return onThis;
    }
    double param = 0;
    double otherParam = 0;
    if (boundaryClosestPoints(other, onThis, onOther, param, otherParam, tol)) return onThis;
    // Reached when no end supplies a pair, as with two endless parallel lines, where any point is
    // equally near.
    onOther = other.closestPointTo(m_point);
    return m_point;
}

KxGePoint3d KxGeImpLinearEnt3d::closestPointTo(const KxGeImpCurve3d& other, KxGePoint3d& onOther,
                                               const KxGeTol& tol) const {
    if (const KxGeImpLinearEnt3d* line = cast(other))
        return closestPointToLine(*line, onOther, tol);
    KxGePoint3d onThis;
    // The other curve must solve the pair itself, since handing it back here would never end.
    onOther = other.closestPointTo(*this, onThis, tol);
    return onThis;
}

void KxGeImpLinearEnt3d::getClosestPointTo(const KxGeImpCurve3d& other,
                                           KxGeImpPointOnCurve3d& onThis,
                                           KxGeImpPointOnCurve3d& onOther,
                                           const KxGeTol& tol) const {
    onThis.setCurve(*this);
    onOther.setCurve(other);
    const KxGeImpLinearEnt3d* line = cast(other);
    if (!line) return other.getClosestPointTo(*this, onOther, onThis, tol);

    KxGePoint3d theirs;
    const KxGePoint3d ours = closestPointToLine(*line, theirs, tol);
    KxGePoint3d unused;
    // The parameters are found again from the points, because closestPointToLine returns points
    // only.
    onThis.setPoint(closestParamTo(ours, unused, tol), ours);
    onOther.setPoint(line->closestParamTo(theirs, unused, tol), theirs);
}

void KxGeImpLinearEnt3d::getProjClosestPointTo(const KxGePoint3d& point,
                                               const KxGeVector3d& direction,
                                               KxGeImpPointOnCurve3d& onThis,
                                               const KxGeTol& tol) const {
    // Without a direction there is no line of sight, so the ordinary closest point is the answer.
    if (direction.isZeroLength()) return getClosestPointTo(point, onThis, tol);
    const KxGeImpLinearEnt3d sight = openLine(point, direction);
    KxGeImpPointOnCurve3d onSight(sight);
    getClosestPointTo(sight, onThis, onSight, tol);
}
