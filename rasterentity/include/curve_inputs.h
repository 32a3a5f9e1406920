#pragma once

#include "geometry/foundation/array.h"
#include "geometry/foundation/error_status.h"
#include "geometry/foundation/point2d.h"
#include "geometry/foundation/point3d.h"
#include "geometry/foundation/vector3d.h"

class KxDb2dPolyline;
class KxDb3dPolyline;
class KxGeCircArc3d;

/// Appends the positions and bulges of the polyline's vertices in order. The first vertex that
/// cannot be opened ends the walk with its status; what was read before it stays.
Ozra::ErrorStatus collect2dPolylineVertices(const KxDb2dPolyline* polyline,
                                            KxGePoint3dArray& points, KxGeDoubleArray& bulges);
Ozra::ErrorStatus collect3dPolylineVertices(const KxDb3dPolyline* polyline,
                                            KxGePoint3dArray& points);

/// The arc of a bulged polyline segment, from start to end at the start point's elevation, in
/// world coordinates. Its normal is the polyline's for a positive bulge and the opposite one for a
/// negative bulge, so that the arc always runs from start to end; its angles count from the
/// start point.
Ozra::ErrorStatus bulgeSegmentToArc(const KxGePoint3d& start, const KxGePoint3d& end, double bulge,
                                    const KxGeVector3d& normal, KxGeCircArc3d& arc);

/// A box in the plane: made from one point, and grown by others.
class BoundingBox2d {
public:
    explicit BoundingBox2d(const KxGePoint2d& point) : m_min(point), m_max(point) {}

    void extend(const KxGePoint2d& point);
    const KxGePoint2d& minPoint() const { return m_min; }
    const KxGePoint2d& maxPoint() const { return m_max; }

private:
    KxGePoint2d m_min;
    KxGePoint2d m_max;
};
