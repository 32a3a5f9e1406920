/*
 * Answers geometric queries on circular arcs and on polyline segments given by two ends and a
 * bulge. A segment turns its bulge into a counter-clockwise arc once, in the constructor, and
 * afterwards translates between fractions along the direction of travel and angles on that arc.
 * For a clockwise segment the arc starts at the segment's end, so fractions are mirrored and first
 * derivatives change sign. Angles are found in plan, while the distances compared with a tolerance
 * are spatial.
 */
#include "database/entities/planar_arc.h"

#include <algorithm>

#include "database/core/angles.h"

KxGeVector3d KxDbPlanarArc::derivativeAt(int order, double angle) const {
    const KxGeVector3d outward(radius * std::cos(angle), radius * std::sin(angle), 0);
    if (order == 1) return {-outward.y, outward.x, 0};
    return order == 0 ? outward : -outward;
}

// The angle is not normalized here: for an arc from 5 to 8 radians, pass 7.28 and not 1. With a
// radius of 5, a tolerance of 0.01 widens each end by 0.002.
bool KxDbPlanarArc::covers(double angle, double tolerance) const {
    const double slack = radius == 0 ? tolerance : tolerance / std::abs(radius);
    return angle >= startAngle - slack && angle <= endAngle() + slack;
}

double KxDbPlanarArc::nearestAngle(const KxGePoint3d& point) const {
    // With a negative radius, the point at an angle lies on the opposite side of the centre, so
    // the direction is reversed.
    const KxGeVector3d outward = radius < 0 ? center - point : point - center;
    const double turn = kxdbNormalizeAngle(std::atan2(outward.y, outward.x) - startAngle);
    if (turn <= sweep) return startAngle + turn;
    // In the gap, the nearer end wins. With a sweep of 1 and a turn of 5, the end is 4 away and
    // the start 1.28, so the start is taken.
    return turn - sweep < KxGe::kTwoPi - turn ? endAngle() : startAngle;
}

std::optional<double> KxDbPlanarArc::angleOf(const KxGePoint3d& point, double tolerance) const {
    // The start goes first, because on a full circle a point just before it would otherwise get an
    // angle almost a whole turn larger.
    if (point.distanceTo(pointAt(startAngle)) <= tolerance) return startAngle;
    const double angle = nearestAngle(point);
    if (point.distanceTo(pointAt(angle)) <= tolerance) return angle;
    return std::nullopt;
}

void KxDbPlanarArc::addTurningPoints(KxDbExtents& extents, const KxGeMatrix3d& toWorld) const {
    for (unsigned axis = 0; axis < 3; ++axis) {
        const double alongX = toWorld.column(0)[axis];
        const double alongY = toWorld.column(1)[axis];
        // The arc's plane is perpendicular to this axis, so the coordinate is constant, and there
        // is no direction to normalize.
        if (alongX == 0 && alongY == 0) continue;

        // Along the axis the arc moves as alongX * cos + alongY * sin, which peaks in this
        // direction and is lowest in the opposite one.
        const KxGeVector3d outward = KxGeVector3d(alongX, alongY, 0).normal();
        for (const KxGeVector3d& direction : {outward, -outward}) {
            const double turn =
                kxdbNormalizeAngle(std::atan2(direction.y, direction.x) - startAngle);
            if (turn <= sweep) extents.addPoint(toWorld * (center + direction * radius));
        }
    }
}

KxDbBulgeSegment::KxDbBulgeSegment(const KxGePoint3d& start, const KxGePoint3d& end, double bulge)
    : m_start(start), m_end(end), m_bulge(start.x == end.x && start.y == end.y ? 0 : bulge) {
    if (!isArc()) return;

    const KxGeVector3d halfChord = (end - start) / 2;
    const KxGeVector3d left(-halfChord.y, halfChord.x, 0);
    // From (0, 0) to (2, 0) with a bulge of 0.5, the factor is (2 - 0.5) / 2 = 0.75, so the centre
    // is (1, 0.75) and the radius 1.25. A negative bulge puts the centre on the right of the
    // chord.
    m_arc.center = start + halfChord + left * ((1 / bulge - bulge) / 2);

    const KxGeVector3d outward = (isClockwise() ? end : start) - m_arc.center;
    m_arc.radius = std::hypot(outward.x, outward.y);
    m_arc.startAngle = kxdbNormalizeAngle(std::atan2(outward.y, outward.x));
    m_arc.sweep = 4 * std::atan(std::abs(bulge));
}

double KxDbBulgeSegment::angleAt(double fraction) const {
    return m_arc.startAngle + m_arc.sweep * (isClockwise() ? 1 - fraction : fraction);
}

double KxDbBulgeSegment::length() const {
    return isArc() ? m_arc.radius * m_arc.sweep : m_start.distanceTo(m_end);
}

KxGePoint3d KxDbBulgeSegment::pointAt(double fraction) const {
    // The ends are returned exactly, without the rounding of the trigonometry, so neighbouring
    // segments meet.
    if (fraction == 0) return m_start;
    if (fraction == 1) return m_end;
    return isArc() ? m_arc.pointAt(angleAt(fraction)) : m_start + (m_end - m_start) * fraction;
}

KxGeVector3d KxDbBulgeSegment::derivativeAt(int order, double fraction) const {
    if (!isArc()) return order == 1 ? m_end - m_start : KxGeVector3d();

    const KxGeVector3d derivative = m_arc.derivativeAt(order, angleAt(fraction));
    return order == 1 && isClockwise() ? -derivative : derivative;
}

double KxDbBulgeSegment::nearestFraction(const KxGePoint3d& point) const {
    if (isArc()) {
        const double fraction = (m_arc.nearestAngle(point) - m_arc.startAngle) / m_arc.sweep;
        return isClockwise() ? 1 - fraction : fraction;
    }
    const KxGeVector3d chord = m_end - m_start;
    // Avoids dividing zero by zero for a segment without length.
    if (chord.lengthSqrd() == 0) return 0;
    return std::clamp((point - m_start).dotProduct(chord) / chord.lengthSqrd(), 0.0, 1.0);
}

std::optional<double> KxDbBulgeSegment::fractionOf(const KxGePoint3d& point,
                                                   double tolerance) const {
    // The ends come first, so a point close to one gets exactly 0 or 1.
    for (const double fraction : {0.0, 1.0, nearestFraction(point)}) {
        if (point.distanceTo(pointAt(fraction)) <= tolerance) return fraction;
    }
    return std::nullopt;
}

double KxDbBulgeSegment::partialBulge(double share) const {
    if (share == 1 || !isArc()) return m_bulge;
    // A bulge is the tangent of a quarter of the sweep. Half of a semicircle gives tan(pi / 8),
    // about 0.414.
    return std::copysign(std::tan(kxdbNormalizeAngle(m_arc.sweep * share) / 4), m_bulge);
}

double KxDbBulgeSegment::signedArea() const {
    const double triangle = (m_start.x * m_end.y - m_start.y * m_end.x) / 2;
    return isArc() ? triangle + std::copysign(m_arc.area(), m_bulge) : triangle;
}

void KxDbBulgeSegment::addTo(KxDbExtents& extents, const KxGeMatrix3d& toWorld) const {
    extents.addPoint(toWorld * m_start);
    extents.addPoint(toWorld * m_end);
    if (isArc()) m_arc.addTurningPoints(extents, toWorld);
}
