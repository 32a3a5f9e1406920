#pragma once

#include <optional>

#include "database/include/extents.h"
#include "geometry/foundation/matrix3d.h"

/// A circular arc in an entity coordinate system, counter-clockwise about its z axis. It is a plain
/// value, for the queries of circles, arcs and polylines.
struct KxDbPlanarArc {
    KxGePoint3d center;
    double radius = 0;
    double startAngle = 0;
    double sweep = 0;

    double endAngle() const { return startAngle + sweep; }
    KxGePoint3d pointAt(double angle) const { return center + derivativeAt(0, angle); }
    /// By the angle, of the order 0 to 2; the order 0 is the vector from the centre.
    KxGeVector3d derivativeAt(int order, double angle) const;

    /// Whether the angle lies between the ends, or within that distance along the circle of one.
    bool covers(double angle, double tolerance) const;
    /// The angle, between the ends, of the arc's nearest point.
    double nearestAngle(const KxGePoint3d& point) const;
    /// That angle, for a point within the tolerance of the arc.
    std::optional<double> angleOf(const KxGePoint3d& point, double tolerance) const;

    /// Between the arc and its chord.
    double area() const { return radius * (radius * (sweep - std::sin(sweep))) / 2; }
    /// Adds the points between the ends at which the arc turns round along an axis of the world.
    void addTurningPoints(KxDbExtents& extents, const KxGeMatrix3d& toWorld) const;
};

/// One segment of a polyline, in the polyline's coordinate system. A place on it is a fraction:
/// 0 at the start, 1 at the end, and in proportion to the length between.
class KxDbBulgeSegment {
public:
    /// A bulge of zero makes a straight segment, and so do ends that are the same in plan.
    KxDbBulgeSegment(const KxGePoint3d& start, const KxGePoint3d& end, double bulge);

    const KxGePoint3d& start() const { return m_start; }
    const KxGePoint3d& end() const { return m_end; }
    bool isArc() const { return m_bulge != 0; }
    bool isClockwise() const { return m_bulge < 0; }
    /// Of a clockwise segment, it runs from the end to the start.
    const KxDbPlanarArc& arc() const { return m_arc; }

    double length() const;
    /// Fractions outside the segment continue its line or circle.
    KxGePoint3d pointAt(double fraction) const;
    /// Of the order 1 or 2, in the direction of travel: for a line by the fraction, for an arc by
    /// the angle.
    KxGeVector3d derivativeAt(int order, double fraction) const;
    double nearestFraction(const KxGePoint3d& point) const;
    /// That fraction, for a point within the tolerance of the segment; 0 or 1 for one at an end.
    std::optional<double> fractionOf(const KxGePoint3d& point, double tolerance) const;
    /// The bulge of a stretch of the segment or its circle that is that share of it long.
    double partialBulge(double share) const;

    /// What the segment adds to the area of a loop about the origin; negative for a clockwise one.
    double signedArea() const;
    void addTo(KxDbExtents& extents, const KxGeMatrix3d& toWorld) const;

private:
    double angleAt(double fraction) const;

    KxGePoint3d m_start;
    KxGePoint3d m_end;
    double m_bulge;
    KxDbPlanarArc m_arc;
};
