/*
 * Finds where an elliptic arc meets planes, lines, other arcs and its own inner offset, and tells
 * touches from crossings. Most of it rests on one closed-form step, cutting the arc with a plane,
 * which gives at most two points. A line is replaced by a plane that contains it, and a second
 * circle by the plane in which the spheres through both circles meet; the cut points are then
 * filtered by the other curve's own test. The recording functions turn the points that remain into
 * parameters on both curves and a configuration for each. Angles count from the major axis and
 * parameters are angles less the arc's angle offset, so one must be converted before it is used as
 * the other.
 */
#include "geometry/curves/elliptic_arc_impl.h"
#include "geometry/curves/intersection_record.h"
#include "geometry/curves/linear_entity_impl.h"
#include "geometry/foundation/plane_impl.h"

using KxGe::kPi;
using KxGe::kTwoPi;

namespace {

// Compares with exact zeros, not a tolerance, because a yes lets the callers drop the full
// on-curve test and ask only whether a point is within bounds.
bool liesInXyPlane(const KxGeImpEllipArc3d& arc) {
    return arc.center().z == 0 && arc.majorAxis().z == 0 && arc.minorAxis().z == 0;
}

/// Writes those of the first `available` candidates that pass the test.
template <class Test>
bool keepPoints(const KxGePoint3d (&candidates)[2], int available, int& count, KxGePoint3d& first,
                KxGePoint3d& second, Test passes) {
    // This is the caller's variable, and a test may read it while it runs. When no candidate
    // passes, `first` and `second` keep their former values.
    count = 0;
    for (int i = 0; i < available; ++i) {
        if (!passes(candidates[i])) continue;
        (count == 0 ? first : second) = candidates[i];
        // Must follow both the test and the write: the test in projIntersectWith chooses its own
        // output slot by whether the count is still 0.
        ++count;
    }
    return count > 0;
}

KxGe::KxGeXConfig touchConfig(bool onLeft) {
    return onLeft ? KxGe::kXConfigTouchOnLeft : KxGe::kXConfigTouchOnRight;
}

// Seen from the tip of `normal`, the arc runs counterclockwise when its own normal points to the
// same side, and its interior is then on its left.
bool turnsLeft(const KxGeImpEllipArc3d& arc, const KxGeVector3d& normal) {
    return normal.dotProduct(arc.normal()) > 0;
}

// The arc is the first curve of the record and the line the second, so parameters and
// configurations are passed in that order.
bool recordLine(const KxGeImpEllipArc3d& arc, const KxGeImpLinearEnt3d& line,
                const KxGeVector3d& normal, KxGeCurveIntData& record, const KxGeTol& tol) {
    int count = 0;
    KxGePoint3d points[2];
    bool touches = false;
    arc.intersectWithLine(line, count, points[0], points[1], touches, tol);
    for (int i = 0; i < count; ++i) {
        const double onArc = arc.paramOf(points[i]);
        const double onLine = line.paramOf(points[i]);
        const KxGeVector3d tangent = arc.tangentAt(onArc);
        if (touches) {
            // A counterclockwise arc lies to the left of a tangent line that runs the same way and
            // to the right of one that runs against it; a clockwise arc swaps both. Hence the
            // comparison `sameWay == left`. The line itself is outside the arc, on the right of a
            // counterclockwise one, hence `!left`.
            const bool sameWay = line.velocity().dotProduct(tangent) > 0;
            const bool left = turnsLeft(arc, normal);
            record.addIntPoint(points[i], onArc, onLine, touchConfig(sameWay == left),
                               touchConfig(!left), tol.equalPoint());
        } else {
            // Positive when the line heads to the left of the arc at this point, seen from the tip
            // of `normal`; the sign carries the sense of the crossing.
            const double turn = normal.dotProduct(tangent.crossProduct(line.velocity()));
            record.addCrossing(points[i], onArc, onLine, turn, tol.equalPoint());
        }
    }
    return count > 0;
}

/// How a circle lies relative to another that it touches.
KxGe::KxGeXConfig touchConfig(const KxGeImpEllipArc3d& circle, const KxGeImpEllipArc3d& other,
                              const KxGeVector3d& normal, const KxGeTol& tol) {
    // Both conditions are needed. Circles of radii 1 and 1.5 with centres 0.5 apart touch from
    // within, and each centre lies inside the other circle, so only the radii tell which circle is
    // the inner one.
    const bool inside =
        circle.majorRadius() < other.majorRadius() && other.isInside(circle.center(), tol);
    return touchConfig(inside == turnsLeft(other, normal));
}

// Expects two circles, since intersectWithArc works from the major radii alone. The parameters are
// looked up again from the points because that method returns positions only.
bool recordCircle(const KxGeImpEllipArc3d& arc, const KxGeImpEllipArc3d& other,
                  const KxGeVector3d& normal, KxGeCurveIntData& record, const KxGeTol& tol) {
    int count = 0;
    KxGePoint3d points[2];
    bool touches = false;
    arc.intersectWithArc(other, count, points[0], points[1], touches, tol);
    for (int i = 0; i < count; ++i) {
        const double ours = arc.paramOf(points[i]);
        const double theirs = other.paramOf(points[i]);
        if (touches) {
            record.addIntPoint(points[i], ours, theirs, touchConfig(arc, other, normal, tol),
                               touchConfig(other, arc, normal, tol), tol.equalPoint());
        } else {
            const double turn =
                normal.dotProduct(arc.tangentAt(ours).crossProduct(other.tangentAt(theirs)));
            record.addCrossing(points[i], ours, theirs, turn, tol.equalPoint());
        }
    }
    return count > 0;
}

using AnglePair = std::pair<double, double>;

/// The angles at which the inner offset of an ellipse meets itself, on one of the axes.
KxGeList<AnglePair> offsetMeetings(double a, double b, double distance, const KxGeTol& tol) {
    // Each pair holds two angles whose points, moved inwards by `distance`, land on the same spot.
    // They mirror each other across an axis, so the spot lies on that axis.
    KxGeList<AnglePair> pairs;
    // Not zero, because the caller has already turned circles away.
    const double spread = a * a - b * b;
    // Setting the offset point's height over the major axis to zero gives this cosine. For radii 2
    // and 1 and distance 0.8 it is sqrt(0.36 / 3) * 2 = 0.693, an angle of about 46 degrees, so
    // 314 meets 46 and 134 meets 226. Where no such angle exists the root is of a negative number,
    // and the NaN fails both comparisons below.
    const double cosine = std::sqrt((b * b - distance * distance) / spread) * a / b;
    // At a distance equal to `b` the offsets of the two ends of the minor axis meet in the centre.
    // Short of that they stand 2 * |distance - b| apart, which is why the doubled difference is
    // held against the tolerance.
    if (2 * std::abs(distance - b) <= tol.equalPoint()) {
        pairs.emplace_back(KxGe::kHalfPi, 3 * KxGe::kHalfPi);
    } else if (cosine > 0 && cosine < 1) {
        const double angle = std::acos(cosine);
        pairs.emplace_back(kTwoPi - angle, angle);
        pairs.emplace_back(kPi - angle, kPi + angle);
    }
    // The same condition for the minor axis. With a > b it needs a distance beyond `a`, so it does
    // not add pairs to those found above.
    const double sine = std::sqrt((distance * distance - a * a) / spread) * b / a;
    if (2 * std::abs(distance - a) <= tol.equalPoint()) {
        pairs.emplace_back(0, kPi);
    } else if (sine > 0 && sine < 1) {
        const double angle = std::asin(sine);
        pairs.emplace_back(angle, kPi - angle);
        pairs.emplace_back(kPi + angle, kTwoPi - angle);
    }
    return pairs;
}

}  // namespace

// Solves the equation below for the full ellipse, then keeps the points within the arc's sweep and
// the plane's bounds. A count of 1 does not imply a touch: a crossing whose other point is off the
// arc also leaves one.
bool KxGeImpEllipArc3d::intersectWithPlane(const KxGeImpPlanarEnt& plane, int& count,
                                           KxGePoint3d& first, KxGePoint3d& second, bool& touches,
                                           const KxGeTol& tol) const {
    constexpr double kParallel = 1e-15;
    constexpr double kNearContact = 0.99;
    count = 0;
    touches = false;

    // The point at the angle w lies in the plane when alpha cos(w) + beta sin(w) = -gap.
    double alpha = plane.normal().dotProduct(majorVector());
    double beta = plane.normal().dotProduct(minorVector());
    double gap = plane.signedDistanceTo(m_center);
    const double reach = std::hypot(alpha, beta);
    // Parallel planes leave no angle to solve for. The negated comparison turns NaN away as well.
    if (!(reach >= kParallel)) return false;
    // Giving the scale the sign of the gap makes the scaled gap zero or positive, so a single
    // formula serves a plane on either side of the centre. It also makes (alpha, beta) a unit
    // vector.
    const double scale = gap < 0 ? -reach : reach;
    alpha /= scale;
    beta /= scale;
    gap /= scale;

    // From the centre to the point of the ellipse closest to the plane, or deepest beyond it if
    // the plane cuts. For a circle of radius 5 about the origin and the plane x = 3, the gap
    // becomes 0.6 and this vector is (5, 0, 0).
    const KxGeVector3d nearest = -(majorVector() * alpha + minorVector() * beta);
    KxGePoint3d solutions[2] = {m_center + nearest, m_center + nearest};
    // Near contact the square root blows up a tiny depth: on a unit circle a gap of 0.9999 would
    // split into points 0.028 apart. When the closest point is already within tolerance of the
    // plane, both solutions stay on it and count as one touch. They also stay there for a gap over
    // 1, where the root would be of a negative number.
    if (gap <= 1 &&
        !(gap > kNearContact && solutions[0].isEqualTo(plane.footOf(solutions[0]), tol))) {
        // Half the chord between the two solutions. In the example with radius 5 it is (0, 5, 0) *
        // 0.8, which leads to (3, 4, 0) and (3, -4, 0).
        const KxGeVector3d aside =
            (majorVector() * beta - minorVector() * alpha) * std::sqrt(1 - gap * gap);
        solutions[0] = m_center + (nearest * gap + aside);
        solutions[1] = m_center + (nearest * gap - aside);
    }
    keepPoints(solutions, 2, count, first, second, [&](const KxGePoint3d& point) {
        // Solved points lie on the plane by construction, so its bounds are enough. With a gap
        // over 1 the point was never solved for and must prove to be on the plane within
        // tolerance.
        return isWithinBounds(point, tol) &&
               (gap <= 1 ? plane.isWithinBounds(point, tol) : plane.isOn(point, tol));
    });
    // Equal solutions have both passed the filter, so the count is cut from 2 to 1 to report the
    // contact once.
    touches = count > 0 && solutions[0].isEqualTo(solutions[1], tol);
    if (touches) count = 1;
    return count > 0;
}

bool KxGeImpEllipArc3d::intersectWithLine(const KxGeImpLinearEnt3d& line, int& count,
                                          KxGePoint3d& first, KxGePoint3d& second, bool& touches,
                                          const KxGeTol& tol) const {
    // The line is widened to a plane, the arc is cut with that, and the line's own test then drops
    // points that are on the plane but not on the line.
    count = 0;
    const KxGePoint3d origin = line.pointOnLine();
    const KxGeVector3d along = line.direction();
    const bool planar = origin.z == 0 && along.z == 0 && liesInXyPlane(*this);
    // Either choice gives a plane that holds the line and stands upright on the arc's plane.
    KxGeVector3d cutNormal =
        planar ? KxGeVector3d(-along.y, along.x, 0) : along.crossProduct(normal());
    // A line along the arc's normal makes the cross product above vanish. The plane through the
    // line and the arc's axis takes its place; if the line is the axis itself, no such plane is
    // defined and the arc cannot be met.
    if (!planar && normal().isParallelTo(along, tol)) {
        if (KxGeImpLinearEnt3d::openLine(origin, along).isOn(m_center, tol)) return false;
        cutNormal = along.crossProduct(origin - m_center);
    }

    int found = 0;
    KxGePoint3d points[2];
    intersectWithPlane(KxGeImpPlanarEnt(origin, cutNormal), found, points[0], points[1], touches,
                       tol);
    return keepPoints(points, found, count, first, second, [&](const KxGePoint3d& point) {
        // In the XY plane a cut point is on the line already, so only its ends matter. In space
        // the line may pass through the arc's plane elsewhere, so the full test is needed.
        return planar ? line.isWithinBounds(point, tol) : line.isOn(point, tol);
    });
}

// Returns early without touching the outputs, so the caller must have set `count` to 0.
bool KxGeImpEllipArc3d::intersectConcentric(const KxGeImpEllipArc3d& other, int& count,
                                            KxGePoint3d& first, KxGePoint3d& second,
                                            const KxGeTol& tol) const {
    // Circles about one centre lie on concentric spheres and can share points only if their radii
    // agree.
    if (!(std::abs(m_majorRadius - other.m_majorRadius) <= tol.equalPoint())) return false;
    KxGeCurveIntData record;
    if (overlap(other, record, tol)) {
        count = std::min(record.numIntPoints(), 2);
        if (count > 0) first = record.intPnt(0);
        if (count > 1) second = record.intPnt(1);
        return count > 0;
    }
    if (normal().isParallelTo(other.normal(), tol)) return false;
    // Two equal circles in different planes cross where both planes meet the common sphere, at one
    // radius to either side of the centre along the cross product of the normals.
    const KxGeVector3d radial = normal().crossProduct(other.normal()).normal() * m_majorRadius;
    return keepPoints({m_center + radial, m_center - radial}, 2, count, first, second,
                      [&](const KxGePoint3d& point) {
                          return isWithinBounds(point, tol) && other.isOn(point, tol);
                      });
}

// Uses the major radii alone, so both arcs are taken to be circles.
bool KxGeImpEllipArc3d::intersectWithArc(const KxGeImpEllipArc3d& other, int& count,
                                         KxGePoint3d& first, KxGePoint3d& second, bool& touches,
                                         const KxGeTol& tol) const {
    count = 0;
    touches = false;
    if (m_center.isEqualTo(other.m_center, tol))
        return intersectConcentric(other, count, first, second, tol);

    // The spheres through the two circles meet in this plane.
    const KxGeVector3d between = other.m_center - m_center;
    // Written as a product because the difference of two squares loses digits when the radii are
    // large and close.
    const double radiusTerm =
        (m_majorRadius - other.m_majorRadius) * (m_majorRadius + other.m_majorRadius);
    // For radii 4 and 3 with centres 5 apart the factor is (1 + 7 / 25) / 2 = 0.64, so the plane
    // stands 3.2 from this centre and cuts the circle 2.4 to either side. The division needs
    // distinct centres, which the branch above ensures.
    const KxGeImpPlanarEnt radical(
        m_center + between * ((1 + radiusTerm / between.lengthSqrd()) / 2), between);
    const bool planar = liesInXyPlane(*this) && liesInXyPlane(other);
    int found = 0;
    KxGePoint3d points[2];
    intersectWithPlane(radical, found, points[0], points[1], touches, tol);
    return keepPoints(points, found, count, first, second, [&](const KxGePoint3d& point) {
        return planar ? other.isWithinBounds(point, tol) : other.isOn(point, tol);
    });
}

bool KxGeImpEllipArc3d::projIntersectWith(const KxGeImpLinearEnt3d& line,
                                          const KxGeVector3d& direction, int& count,
                                          KxGePoint3d& onArc1, KxGePoint3d& onArc2,
                                          KxGePoint3d& onLine1, KxGePoint3d& onLine2,
                                          const KxGeTol& tol) const {
    count = 0;
    bool touches = false;
    KxGeImpLinearEnt3d cut;
    // Seen along its own direction the line shrinks to a point, so a single point of the line
    // answers for each hit on the arc.
    if (line.velocity().isParallelTo(direction)) {
        line.getLine(cut);
        intersectWithLine(cut, count, onArc1, onArc2, touches, tol);
        if (count > 0) onLine1 = line.pointOnLine();
        if (count > 1) onLine2 = line.pointOnLine();
        return count > 0;
    }

    KxGeImpPlanarEnt plane;
    getPlane(plane);
    // The plane swept by moving the line along the direction. Where it cuts the arc's plane lies
    // the line's image, and the arc is intersected with that.
    const KxGeImpPlanarEnt sweptByLine(line.pointOnLine(),
                                       line.direction().crossProduct(direction));
    if (!sweptByLine.intersectWith(plane, cut, tol)) return false;
    int found = 0;
    KxGePoint3d points[2];
    intersectWithLine(cut, found, points[0], points[1], touches, tol);
    return keepPoints(points, found, count, onArc1, onArc2, [&](const KxGePoint3d& point) {
        // Goes back from the arc to the line along the direction, which yields the matching point
        // and also rejects hits whose match is beyond the line's ends. `count` still holds the
        // number kept before this point.
        return KxGeImpLinearEnt3d::openLine(point, direction)
            .intersectWithLine(line, count == 0 ? onLine1 : onLine2, tol);
    });
}

bool KxGeImpEllipArc3d::intersectWith(const KxGeImpCurve3d& other, const KxGeVector3d& normal,
                                      KxGeCurveIntData& record, const KxGeTol& tol) const {
    record.reset();
    if (const auto* line = KxGeImpLinearEnt3d::cast(other))
        return recordLine(*this, *line, normal, record, tol);
    const KxGeImpEllipArc3d* arc = cast(other);
    // The closed forms hold for circles only; ellipses and other curves go to the general method.
    if (!arc || !isCircular(tol) || !arc->isCircular(tol))
        return KxGeImpCurve3d::intersectWith(other, normal, record, tol);
    // Coaxial circles with one centre can share a whole stretch and need overlap(). Concentric
    // circles in different planes still go through recordCircle.
    const bool sharesAxis =
        m_center.isEqualTo(arc->m_center, tol) && this->normal().isParallelTo(arc->normal(), tol);
    return sharesAxis ? overlap(other, record, tol)
                      : recordCircle(*this, *arc, normal, record, tol);
}

bool KxGeImpEllipArc3d::intersectWith(const KxGeInterval&, const KxGeInterval&, const KxGeVector3d&,
                                      KxGeCurveIntData& record, const KxGeTol&) const {
    record.reset();
    return false;
}

bool KxGeImpEllipArc3d::intersectSelf(KxGeCurveIntData& record, const KxGeVector3d& normal,
                                      double offset, const KxGeTol& tol) const {
    record.reset();
    // With a normal that agrees with the arc's, a positive offset points to the centre. An outward
    // offset of an ellipse does not meet itself, and the inner offset of a circle is again a
    // circle.
    const bool inwards = normal.crossProduct(m_minorAxis).dotProduct(m_majorAxis) * offset < 0;
    if (isCircular(tol) || !inwards) return false;

    const double distance = std::abs(offset);
    const KxGeList<AnglePair> pairs = offsetMeetings(m_majorRadius, m_minorRadius, distance, tol);
    // A single pair arises when the distance equals one of the radii. Both branches then run
    // parallel through the centre, so they touch and do not cross.
    const bool touches = pairs.size() == 1;
    for (const auto& [angle1, angle2] : pairs) {
        double param1 = angle1 - m_angleOffset;
        double param2 = angle2 - m_angleOffset;
        normalizeParam(param1);
        normalizeParam(param2);
        const KxGePoint3d point = evalPoint(param1);
        // Both source points must be on the arc, or one of the branches is missing. Two parameters
        // for the same point of the arc are no meeting.
        if (!isOn(param1, tol) || !isOn(param2, tol) || point.isEqualTo(evalPoint(param2), tol))
            continue;
        const KxGeVector3d inward = this->normal().crossProduct(tangentAt(param1)).normal();
        record.addIntPoint(point + inward * distance, param1, param2,
                           touches ? KxGe::kXConfigTouchOnRight : KxGe::kXConfigCrossLeftToRight,
                           touches ? KxGe::kXConfigTouchOnRight : KxGe::kXConfigCrossRightToLeft,
                           tol.equalPoint());
    }
    return record.numIntPoints() > 0;
}

// Compares the full ellipses and ignores the sweeps. `sameDirection` is written only on success.
bool KxGeImpEllipArc3d::unboundedOverlap(const KxGeImpCurve3d& curve, bool& sameDirection,
                                         const KxGeTol& tol) const {
    const KxGeImpEllipArc3d* other = cast(curve);
    if (!other || !m_center.isEqualTo(other->m_center, tol)) return false;
    // An axis and its opposite describe the same ellipse, so the sign is evened out first. Adding
    // the centre turns the comparison into one of points, to which the point tolerance applies.
    const auto sameAxis = [&](const KxGeVector3d& ours, const KxGeVector3d& theirs) {
        return (m_center + ours)
            .isEqualTo(other->m_center + (ours.dotProduct(theirs) < 0 ? -theirs : theirs), tol);
    };
    // A circle has no preferred axes, so its plane and radius decide.
    if (isCircular(tol)) {
        if (!other->isCircular(tol) || !normal().isParallelTo(other->normal(), tol)) return false;
        if (!(std::abs(m_majorRadius - other->m_majorRadius) <= tol.equalPoint())) return false;
    } else if (!sameAxis(majorVector(), other->majorVector()) ||
               !sameAxis(minorVector(), other->minorVector())) {
        return false;
    }
    sameDirection = normal().dotProduct(other->normal()) > 0;
    return true;
}
