// The 2D polyline as a curve.

#include "database/entities/planar_arc.h"
#include "database/entities/polyline_2d_impl.h"
#include "database/include/entity_helpers.h"
#include "geometry/foundation/plane.h"

namespace {

/// The vertices of a polyline, gathered once for a query.
class Path {
public:
    explicit Path(const KxDb2dPolyline& polyline)
        : m_isClosed(polyline.isClosed()),
          m_toWorld(KxGeMatrix3d::planeToWorld(polyline.normal())) {
        m_status = kxdbScanPline(&polyline, m_points, m_bulges);
        // A scan that succeeds without points counts as a failure. Every later use of first(),
        // last() or the modulo in segment() relies on at least one point.
        if (m_status == Ozra::eOk && m_points.isEmpty()) m_status = Ozra::eDegenerateGeometry;
    }

    explicit operator bool() const { return m_status == Ozra::eOk; }
    Ozra::ErrorStatus status() const { return m_status; }
    const KxGeMatrix3d& toWorld() const { return m_toWorld; }
    KxGePoint3d firstPoint() const { return m_points.first(); }
    KxGePoint3d endPoint() const { return m_isClosed ? m_points.first() : m_points.last(); }
    // Four points make 4 segments when closed and 3 when open. A single open point makes none.
    int segmentCount() const { return m_points.length() - (m_isClosed ? 0 : 1); }

    KxDbBulgeSegment segment(int index) const {
        // A bulge this close to zero would mean an arc of enormous radius, so it is treated as
        // exactly straight.
        const double bulge = std::abs(m_bulges[index]) < kStraight ? 0 : m_bulges[index];
        // The modulo joins the last point to the first: with 4 points, segment 3 runs from point 3
        // to point 0.
        return {m_points[index], m_points[(index + 1) % m_points.length()], bulge};
    }

    /// Splits a parameter; the end parameter falls on the last segment. False after a failure.
    bool locate(double param, int& index, double& fraction) {
        // Written as a negated range so that NaN, which fails both comparisons, is refused as
        // well. The slack admits parameters that rounding has pushed just past either end.
        if (*this && !(param >= -kSlack && param <= segmentCount() + kSlack))
            m_status = Ozra::eInvalidInput;
        if (!*this) return false;

        // With 3 segments, parameter 3 gives index 2 and fraction 1. The order of min and max
        // matters: a single open point has no segments, so min gives -1 and max lifts it to 0,
        // where the segment starts and ends at the same point.
        index = std::max(std::min(static_cast<int>(param), segmentCount() - 1), 0);
        fraction = param - index;
        return true;
    }

private:
    static constexpr double kStraight = 1e-10;
    static constexpr double kSlack = 1e-10;

    bool m_isClosed;
    KxGeMatrix3d m_toWorld;
    KxGePoint3dArray m_points;
    KxGeDoubleArray m_bulges;
    Ozra::ErrorStatus m_status;
};

Ozra::ErrorStatus getDerivative(const KxDb2dPolyline& polyline, int order, double param,
                                KxGeVector3d& derivative) {
    Path path(polyline);
    int index = 0;
    double fraction = 0;
    // On failure derivative keeps its value, and the status returned below holds the reason that
    // locate() stored. Each segment spans exactly 1 in the parameter, so a derivative by fraction
    // needs no rescaling.
    if (path.locate(param, index, fraction))
        derivative = path.toWorld() * path.segment(index).derivativeAt(order, fraction);
    return path.status();
}

}  // namespace

Ozra::ErrorStatus KxDb2dPolyline::getPlane(KxGePlane& plane, KxDb::Planarity& planarity) const {
    KxGePoint3d start;
    if (const auto status = getStartPoint(start); status != Ozra::eOk) return status;
    plane.set(start, normal());
    planarity = KxDb::kPlanar;
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDb2dPolyline::getStartParam(double& param) const {
    // Does not look at the vertices, so it succeeds even for an empty polyline, for which
    // getEndParam() fails.
    param = 0;
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDb2dPolyline::getEndParam(double& param) const {
    const Path path(*this);
    if (path) param = path.segmentCount();
    return path.status();
}

Ozra::ErrorStatus KxDb2dPolyline::getStartPoint(KxGePoint3d& point) const {
    const Path path(*this);
    if (path) point = path.toWorld() * path.firstPoint();
    return path.status();
}

Ozra::ErrorStatus KxDb2dPolyline::getEndPoint(KxGePoint3d& point) const {
    const Path path(*this);
    if (path) point = path.toWorld() * path.endPoint();
    return path.status();
}

Ozra::ErrorStatus KxDb2dPolyline::getPointAtParam(double param, KxGePoint3d& point) const {
    Path path(*this);
    int index = 0;
    double fraction = 0;
    if (path.locate(param, index, fraction))
        point = path.toWorld() * path.segment(index).pointAt(fraction);
    return path.status();
}

Ozra::ErrorStatus KxDb2dPolyline::getParamAtPoint(const KxGePoint3d& point, double& param) const {
    const Path path(*this);
    if (!path) return path.status();

    // The segments lie in the plane's coordinates, so the world point is brought there once
    // instead of transforming each segment.
    const KxGePoint3d inPlane = imp()->extrusion().toPlane(point);
    for (int i = 0; i < path.segmentCount(); ++i) {
        if (const auto fraction =
                path.segment(i).fractionOf(inPlane, KxGeContext::gTol.equalPoint())) {
            // The first match wins. On a closed polyline the start point therefore gives 0 and not
            // the end parameter.
            param = i + *fraction;
            return Ozra::eOk;
        }
    }
    return Ozra::eInvalidInput;
}

Ozra::ErrorStatus KxDb2dPolyline::getDistAtParam(double param, double& distance) const {
    Path path(*this);
    int index = 0;
    double fraction = 0;
    if (!path.locate(param, index, fraction)) return path.status();

    distance = 0;
    // Whole segments first, then part of the last one: with lengths 4 and 6, parameter 1.5 gives 4
    // + 0.5 x 6 = 7.
    for (int i = 0; i < index; ++i) distance += path.segment(i).length();
    distance += fraction * path.segment(index).length();
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDb2dPolyline::getParamAtDist(double distance, double& param) const {
    const Path path(*this);
    if (!path) return path.status();
    if (distance < 0) return Ozra::eInvalidInput;

    double before = 0;
    for (int i = 0; i < path.segmentCount(); ++i) {
        const double length = path.segment(i).length();
        if (before + length >= distance) {
            // Reverses getDistAtParam(): for distance 7 and lengths 4 and 6, the result is 1 + (7
            // - 4) / 6 = 1.5. A segment without length gives its own start, which avoids dividing
            // by zero.
            param = length > 0 ? i + (distance - before) / length : i;
            return Ozra::eOk;
        }
        before += length;
    }
    // Reached when the distance exceeds the total length; there is no slack here, unlike in
    // locate().
    return Ozra::eInvalidInput;
}

Ozra::ErrorStatus KxDb2dPolyline::getFirstDeriv(double param, KxGeVector3d& derivative) const {
    return getDerivative(*this, 1, param, derivative);
}

Ozra::ErrorStatus KxDb2dPolyline::getSecondDeriv(double param, KxGeVector3d& derivative) const {
    return getDerivative(*this, 2, param, derivative);
}

Ozra::ErrorStatus KxDb2dPolyline::getArea(double& area) const {
    const Path path(*this);
    if (!path) return path.status();

    // The chord from end to start closes an open polyline. On a closed one both points are the
    // same, so it encloses nothing.
    double sum = KxDbBulgeSegment(path.endPoint(), path.firstPoint(), 0).signedArea();
    for (int i = 0; i < path.segmentCount(); ++i) sum += path.segment(i).signedArea();
    // The sign depends on the direction in which the vertices run, so it is dropped only after the
    // whole sum is formed; parts that run the other way must still subtract.
    area = std::abs(sum);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImp2dPolyline::getGeomExtents(KxDbExtents& extents) const {
    const Path path(*static_cast<const KxDb2dPolyline*>(object()));
    if (!path) return path.status();

    extents = {};
    // Added on its own because a single open point has no segment to contribute.
    extents.addPoint(path.toWorld() * path.firstPoint());
    for (int i = 0; i < path.segmentCount(); ++i) path.segment(i).addTo(extents, path.toWorld());
    // Has to come last, since it extends the box that the points have built.
    m_extrusion.expand(extents);
    return Ozra::eOk;
}
