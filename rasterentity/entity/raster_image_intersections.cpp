// Where a raster image's frame meets other entities. The frame's edges are always bounded
// segments; only the other entity may be extended.

#include <limits>
#include <memory>
#include <optional>

#include "database/include/arc.h"
#include "database/include/circle.h"
#include "database/include/entity_coordinates.h"
#include "database/include/line.h"
#include "database/include/polyline_2d.h"
#include "database/include/polyline_3d.h"
#include "database/include/spline.h"
#include "geometry/curves/circular_arc.h"
#include "geometry/curves/line.h"
#include "geometry/curves/line_segment.h"
#include "geometry/foundation/plane.h"
#include "rasterentity/entity/raster_image_imp.h"
#include "rasterentity/include/curve_inputs.h"
#include "rasterentity/include/raster_image.h"

namespace {

/// Bulges closer to zero than this make straight segments.
constexpr double kStraightBulge = 1e-10;

bool extendsOther(KxDb::Intersect kind) {
    return kind == KxDb::kExtendArg || kind == KxDb::kExtendBoth;
}

/// Spline and delegated intersections extend at most this entity's side, which is bounded.
KxDb::Intersect withoutExtendedOther(KxDb::Intersect kind) {
    return extendsOther(kind) ? KxDb::kExtendThis : kind;
}

/// One intersection pass over the frame: its edges, and the direction to look along, if any.
struct FramePass {
    KxGePoint3dArray vertices;
    std::optional<KxGeVector3d> direction;
    KxGePoint3dArray* points = nullptr;

    int edgeCount() const { return vertices.length() - 1; }
    KxGeLineSeg3d edge(int index) const { return {vertices[index], vertices[index + 1]}; }

    /// Appends where the frame meets a line or a segment.
    void meetLinear(const KxGeLinearEnt3d& curve) const {
        for (int index = 0; index < edgeCount(); ++index) {
            const KxGeLineSeg3d side = edge(index);
            KxGePoint3d onSide;
            KxGePoint3d onCurve;
            if (direction) {
                if (side.projIntersectWith(curve, *direction, onSide, onCurve))
                    points->append(onSide);
            } else if (side.intersectWith(curve, onSide)) {
                points->append(onSide);
            }
        }
    }

    /// Appends where the frame meets a circle or an arc.
    void meetArc(const KxGeCircArc3d& curve) const {
        for (int index = 0; index < edgeCount(); ++index) {
            const KxGeLineSeg3d side = edge(index);
            int count = 0;
            KxGePoint3d first;
            KxGePoint3d second;
            if (direction) {
                KxGePoint3d onSide1;
                KxGePoint3d onSide2;
                if (!curve.projIntersectWith(side, *direction, count, first, second, onSide1,
                                             onSide2))
                    count = 0;
            } else if (!curve.intersectWith(side, count, first, second)) {
                count = 0;
            }
            if (count > 0) points->append(first);
            if (count > 1) points->append(second);
        }
    }

    void meetSegment(const KxGePoint3d& start, const KxGePoint3d& end, KxDb::Intersect kind) const {
        if (extendsOther(kind)) {
            meetLinear(KxGeLine3d(start, end));
        } else {
            meetLinear(KxGeLineSeg3d(start, end));
        }
    }
};

KxGeVector3d ecsXAxis(const KxGeVector3d& normal) {
    const double axis[3] = {1, 0, 0};
    const double plane[3] = {normal.x, normal.y, normal.z};
    double out[3] = {};
    kxdbEcs2Wcs(axis, out, plane, true);
    return {out[0], out[1], out[2]};
}

void meetArcEntity(const FramePass& pass, const KxDbArc& arc, KxDb::Intersect kind) {
    if (extendsOther(kind)) {
        pass.meetArc(KxGeCircArc3d(arc.center(), arc.normal(), arc.radius()));
        return;
    }
    pass.meetArc(KxGeCircArc3d(arc.center(), arc.normal(), ecsXAxis(arc.normal()), arc.radius(),
                               arc.startAngle(), arc.endAngle()));
}

/// The kind for segment k of n: only the last one may be extended.
KxDb::Intersect segmentKind(int index, int lastIndex, KxDb::Intersect kind) {
    return index == lastIndex ? kind : KxDb::kOnBothOperands;
}

Ozra::ErrorStatus meetBulgedPolyline(const FramePass& pass, const KxDb2dPolyline& polyline,
                                     KxDb::Intersect kind) {
    KxGePoint3dArray positions;
    KxGeDoubleArray bulges;
    const Ozra::ErrorStatus status = collect2dPolylineVertices(&polyline, positions, bulges);
    if (status != Ozra::eOk) return status;
    const int count = positions.length();
    // A closed polyline's last vertex starts the segment back to the first.
    const int segments = polyline.isClosed() ? count : count - 1;
    for (int index = 0; index < segments; ++index) {
        const KxGePoint3d& start = positions[index];
        const KxGePoint3d& end = positions[(index + 1) % count];
        const KxDb::Intersect own = segmentKind(index, count - 2, kind);
        if (std::fabs(bulges[index]) <= kStraightBulge) {
            pass.meetSegment(start, end, own);
            continue;
        }
        KxGeCircArc3d arc;
        bulgeSegmentToArc(start, end, bulges[index], polyline.normal(), arc);
        if (extendsOther(own)) arc.setAngles(0, KxGe::kTwoPi);
        pass.meetArc(arc);
    }
    return Ozra::eOk;
}

Ozra::ErrorStatus meetStraightPolyline(const FramePass& pass, const KxDb3dPolyline& polyline,
                                       KxDb::Intersect kind) {
    KxGePoint3dArray positions;
    const Ozra::ErrorStatus status = collect3dPolylineVertices(&polyline, positions);
    if (status != Ozra::eOk) return status;
    const int count = positions.length();
    const int segments = polyline.isClosed() ? count : count - 1;
    for (int index = 0; index < segments; ++index)
        pass.meetSegment(positions[index], positions[(index + 1) % count],
                         segmentKind(index, count - 2, kind));
    return Ozra::eOk;
}

/// Hands each frame edge, as a line entity, to the other entity's own intersection.
template <class Intersect>
Ozra::ErrorStatus meetEdgesAsLines(const FramePass& pass, const KxGeVector3d& normal,
                                   Intersect intersect) {
    for (int index = 0; index < pass.edgeCount(); ++index) {
        KxDbLine side(pass.vertices[index], pass.vertices[index + 1]);
        side.setNormal(normal);
        const Ozra::ErrorStatus status = intersect(side);
        if (status != Ozra::eOk) return status;
    }
    return Ozra::eOk;
}

Ozra::ErrorStatus meetSplineOf(const FramePass& pass, const KxDbCurve& polyline,
                               KxDb::Intersect kind, const KxGePlane* plane,
                               const KxGeVector3d& normal) {
    KxDbSpline* made = nullptr;
    const Ozra::ErrorStatus status = polyline.getSpline(made);
    if (status != Ozra::eOk) return status;
    const std::unique_ptr<KxDbSpline> spline(made);
    const KxDb::Intersect own = withoutExtendedOther(kind);
    return meetEdgesAsLines(pass, normal, [&](const KxDbLine& side) {
        if (plane) return spline->intersectWith(&side, own, *plane, *pass.points);
        return spline->intersectWith(&side, own, *pass.points);
    });
}

bool isSplineFit(KxDb::Poly2dType type) {
    return type == KxDb::k2dQuadSplinePoly || type == KxDb::k2dCubicSplinePoly;
}

bool isSplineFit(KxDb::Poly3dType type) {
    return type == KxDb::k3dQuadSplinePoly || type == KxDb::k3dCubicSplinePoly;
}

/// Moves each point onto the frame: to the crossing of the frame, by the projection lines of this
/// and the earlier points, that lies nearest to the point's place on the image's plane.
Ozra::ErrorStatus moveOntoFrame(const FramePass& pass, const KxGePlane& plane,
                                const KxGePlane& imagePlane) {
    const KxGeVector3d direction = plane.normal();
    KxGePoint3dArray candidates;
    for (KxGePoint3d& point : *pass.points) {
        const KxGePoint3d onPlane = point.orthoProject(plane);
        const KxGeLine3d sightLine(onPlane, direction);
        for (int index = 0; index < pass.edgeCount(); ++index) {
            KxGePoint3d crossing;
            if (pass.edge(index).intersectWith(sightLine, crossing)) candidates.append(crossing);
        }
        if (candidates.isEmpty()) continue;
        const KxGePoint3d onImage = onPlane.project(imagePlane, direction);
        double nearest = std::numeric_limits<double>::infinity();
        KxGePoint3d chosen = point;
        for (const KxGePoint3d& candidate : candidates) {
            const double distance = candidate.distanceTo(onImage);
            if (distance < nearest) {
                nearest = distance;
                chosen = candidate;
            }
        }
        point = chosen;
    }
    return Ozra::eOk;
}

}  // namespace

namespace {

/// The intersections that both forms share; the delegated one differs and is done by the caller.
std::optional<Ozra::ErrorStatus> meetKnownKinds(const FramePass& pass, const KxDbEntity* other,
                                                KxDb::Intersect kind, const KxGePlane* plane,
                                                const KxGeVector3d& normal) {
    if (const KxDbLine* line = KxDbLine::cast(other)) {
        pass.meetSegment(line->startPoint(), line->endPoint(), kind);
        return Ozra::eOk;
    }
    if (const KxDbArc* arc = KxDbArc::cast(other)) {
        meetArcEntity(pass, *arc, kind);
        return Ozra::eOk;
    }
    if (const KxDbCircle* circle = KxDbCircle::cast(other)) {
        pass.meetArc(KxGeCircArc3d(circle->center(), circle->normal(), circle->radius()));
        return Ozra::eOk;
    }
    if (const KxDb2dPolyline* polyline = KxDb2dPolyline::cast(other)) {
        const KxDb::Poly2dType type = polyline->polyType();
        if (type == KxDb::k2dSimplePoly || type == KxDb::k2dFitCurvePoly)
            return meetBulgedPolyline(pass, *polyline, kind);
        if (isSplineFit(type)) return meetSplineOf(pass, *polyline, kind, plane, normal);
        return Ozra::eInvalidInput;
    }
    if (const KxDb3dPolyline* polyline = KxDb3dPolyline::cast(other)) {
        const KxDb::Poly3dType type = polyline->polyType();
        if (type == KxDb::k3dSimplePoly) return meetStraightPolyline(pass, *polyline, kind);
        if (isSplineFit(type)) return meetSplineOf(pass, *polyline, kind, plane, normal);
        return Ozra::eInvalidInput;
    }
    return std::nullopt;
}

}  // namespace

Ozra::ErrorStatus DefaultRasterImageImp::intersectWith(const KxDbEntity* other,
                                                       KxDb::Intersect kind,
                                                       KxGePoint3dArray& points, int /*thisMarker*/,
                                                       int /*otherMarker*/) const {
    self()->assertReadEnabled();
    FramePass pass;
    pass.points = &points;
    const Ozra::ErrorStatus status = getVertices(pass.vertices);
    if (status != Ozra::eOk) return status;
    const KxGeVector3d normal = frameNormal();
    if (const auto known = meetKnownKinds(pass, other, kind, nullptr, normal)) return *known;

    const KxDb::Intersect own = withoutExtendedOther(kind);
    return meetEdgesAsLines(pass, normal, [&](const KxDbLine& side) {
        return other->intersectWith(&side, own, points, 0, 0);
    });
}

Ozra::ErrorStatus DefaultRasterImageImp::intersectWith(const KxDbEntity* other,
                                                       KxDb::Intersect kind, const KxGePlane& plane,
                                                       KxGePoint3dArray& points, int /*thisMarker*/,
                                                       int /*otherMarker*/) const {
    self()->assertReadEnabled();
    FramePass pass;
    pass.points = &points;
    pass.direction = plane.normal();
    Ozra::ErrorStatus status = getVertices(pass.vertices);
    if (status != Ozra::eOk) return status;
    const KxGeVector3d normal = frameNormal();
    if (const auto known = meetKnownKinds(pass, other, kind, &plane, normal)) return *known;

    const KxDb::Intersect own = withoutExtendedOther(kind);
    status = meetEdgesAsLines(pass, normal, [&](const KxDbLine& side) {
        return other->intersectWith(&side, own, plane, points, 0, 0);
    });
    if (status != Ozra::eOk) return status;
    KxGePoint3d origin;
    KxGeVector3d u;
    KxGeVector3d v;
    getOrientation(origin, u, v);
    return moveOntoFrame(pass, plane, KxGePlane(origin, u, v));
}
