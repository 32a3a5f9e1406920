#include "drawcontext/primitives/pline.h"

#include <cmath>

#include "database/include/polyline.h"
#include "drawcontext/include/utilities.h"
#include "drawcontext/primitives/circle_primitive.h"
#include "drawcontext/primitives/point_list.h"
#include "geometry/foundation/constants.h"

namespace {

constexpr double kBulgeTolerance = 1e-6;
constexpr double kWidthTolerance = 1e-6;
/// Below this angle between a segment and its reversed neighbour, the joint gets square ends.
constexpr double kHairpinAngle = 0.5053605;
/// An arc's radial direction serves as a join only this far from the segment's own direction.
constexpr double kRadialJoinMargin = 0.2526803;

struct Arc {
    KxGePoint3d center;
    double radius = 0;
    KxGeVector3d startVector;
    double sweep = 0;
};

/// The arc of a bulged segment from p1 to p2, at the elevation.
bool arcOfBulge(const KxGePoint2d& p1, const KxGePoint2d& p2, double bulge, double elevation,
                Arc& arc) {
    const double c = (1 / bulge - bulge) / 2;
    arc.center.set((p1.x + p2.x - c * (p2.y - p1.y)) / 2, (p1.y + p2.y + c * (p2.x - p1.x)) / 2,
                   elevation);
    arc.radius = std::hypot(p1.x - arc.center.x, p1.y - arc.center.y);
    if (!(arc.radius > 0) || !std::isfinite(arc.radius)) return false;
    arc.startVector.set(p1.x - arc.center.x, p1.y - arc.center.y, 0);
    arc.sweep = 4 * std::atan(bulge);
    return true;
}

KxGePoint3d at(const KxDbPolyline& polyline, uint32_t index) {
    KxGePoint2d point;
    polyline.getPointAt(index, point);
    return {point.x, point.y, polyline.elevation()};
}

double bulgeAt(const KxDbPolyline& polyline, uint32_t index) {
    double bulge = 0;
    polyline.getBulgeAt(index, bulge);
    return bulge;
}

KxGePoint2d point2dAt(const KxDbPolyline& polyline, uint32_t index) {
    KxGePoint2d point;
    polyline.getPointAt(index, point);
    return point;
}

/// The unit perpendicular, to the left of the direction from p to q.
KxGeVector3d perpendicularOf(const KxGePoint3d& p, const KxGePoint3d& q) {
    const KxGeVector3d along = (q - p).normal();
    return {-along.y, along.x, 0};
}

/// The join direction at a vertex between two straight segments of equal width: the bisector,
/// unless the turn is a hairpin.
KxGeVector3d joinDirection(const KxGePoint3d& previous, const KxGePoint3d& vertex,
                           const KxGePoint3d& next, const KxGeVector3d& perpendicular) {
    const KxGeVector3d back = (previous - vertex).normal();
    const KxGeVector3d ahead = (next - vertex).normal();
    if (back.angleTo(ahead) <= kHairpinAngle) return perpendicular;
    KxGeVector3d bisector = perpendicularOf(previous, vertex) + perpendicularOf(vertex, next);
    if (bisector.length() < kWidthTolerance) return perpendicular;
    return bisector.normal();
}

/// The direction of the radius of the arc at a point on it, negated for a positive bulge.
KxGeVector3d radialDirection(const Arc& arc, const KxGePoint3d& at, double bulge) {
    const KxGeVector3d radial = KxGeVector3d(at.x - arc.center.x, at.y - arc.center.y, 0).normal();
    return bulge > 0 ? -radial : radial;
}

/// The join against a neighbouring arc: its radial direction, unless that runs nearly along the
/// segment.
KxGeVector3d arcJoin(const KxGeVector3d& radial, const KxGeVector3d& along,
                     const KxGeVector3d& perpendicular) {
    const double angle = radial.angleTo(along);
    if (angle > kRadialJoinMargin && angle < KxGe::kPi - kRadialJoinMargin) return radial;
    return perpendicular;
}

}  // namespace

KxGixPline::Range KxGixPline::range() const {
    Range r;
    const uint32_t vertices = m_polyline.numVerts();
    r.first = m_first;
    if (m_count == 0) {
        r.last = vertices - 1;
        r.closed = m_polyline.isClosed();
    } else {
        r.last = std::min(m_first + m_count, vertices - 1);
        r.closed = m_first + m_count >= vertices && m_polyline.isClosed();
    }
    return r;
}

bool KxGixPline::hasBulges() const {
    const uint32_t vertices = m_polyline.numVerts();
    for (uint32_t i = 0; i < vertices; ++i) {
        if (std::fabs(bulgeAt(m_polyline, i)) >= kBulgeTolerance) return true;
    }
    return false;
}

double KxGixPline::length(int16_t viewportId, KxGixImpContext& context) {
    const uint32_t vertices = m_polyline.numVerts();
    if (vertices < 2) return 0;
    const bool isTilted = !(m_polyline.normal() == KxGeVector3d::kZAxis);
    if (isTilted) context.pushModelTransform(m_polyline.normal());
    const Range r = range();
    double total = 0;
    const uint32_t segments = r.last - r.first + (r.closed ? 1 : 0);
    for (uint32_t s = 0; s < segments && !context.regenAbort(); ++s) {
        const uint32_t i = r.first + s;
        const uint32_t next = i + 1 >= vertices ? 0 : i + 1;
        const double bulge = bulgeAt(m_polyline, i);
        Arc arc;
        if (std::fabs(bulge) >= kBulgeTolerance &&
            arcOfBulge(point2dAt(m_polyline, i), point2dAt(m_polyline, next), bulge,
                       m_polyline.elevation(), arc)) {
            KxGixArcPrimitive primitive(arc.center, arc.radius, KxGeVector3d::kZAxis,
                                        arc.startVector, arc.sweep, kArcOpen, 0);
            total += primitive.length(viewportId, context);
            continue;
        }
        total +=
            toWorld(at(m_polyline, i), context).distanceTo(toWorld(at(m_polyline, next), context));
    }
    if (isTilted) context.popModelTransform();
    return total;
}

double KxGixPline::straightLength(int16_t viewportId, KxGixImpContext& context) {
    return hasBulges() ? -1.0 : length(viewportId, context);
}

void KxGixPline::drawThinSegment(uint32_t index, uint32_t next, KxGixViewportSet& set,
                                 KxGixImpContext& context) {
    context.traits().setMarker(static_cast<int32_t>(next));
    const int32_t mode = m_polyline.hasPlinegen() ? kGixPatternRunByCaller : kGixOwnPattern;
    const double bulge = bulgeAt(m_polyline, index);
    Arc arc;
    if (std::fabs(bulge) >= kBulgeTolerance) {
        if (!arcOfBulge(point2dAt(m_polyline, index), point2dAt(m_polyline, next), bulge,
                        m_polyline.elevation(), arc)) {
            return;
        }
        KxGixArcPrimitive primitive(arc.center, arc.radius, KxGeVector3d::kZAxis, arc.startVector,
                                    arc.sweep, kArcOpen, m_polyline.thickness());
        primitive.linetypeMode = mode;
        primitive.generate(set, context, 1);
        return;
    }
    KxGixSegment segment(at(m_polyline, index), at(m_polyline, next));
    segment.setThickness(m_polyline.thickness());
    segment.linetypeMode = mode;
    segment.generate(set, context, 1);
}

void KxGixPline::drawWideSegment(uint32_t index, uint32_t next, const Range& r,
                                 KxGixViewportSet& set, KxGixImpContext& context) {
    if (std::fabs(bulgeAt(m_polyline, index)) >= kBulgeTolerance) {
        drawWideArc(index, next, set, context);
        return;
    }
    context.traits().setMarker(static_cast<int32_t>(index));
    const uint32_t vertices = m_polyline.numVerts();
    double startWidth = 0;
    double endWidth = 0;
    m_polyline.getWidthsAt(index, startWidth, endWidth);
    const KxGePoint3d p = at(m_polyline, index);
    const KxGePoint3d q = at(m_polyline, next);
    const KxGeVector3d perpendicular = perpendicularOf(p, q);
    KxGeVector3d startJoin = perpendicular;
    KxGeVector3d endJoin = perpendicular;

    const KxGeVector3d along = (q - p).normal();
    const uint32_t previous = index == 0 ? vertices - 1 : index - 1;
    const bool hasPrevious = (r.closed || index != r.first) && !(at(m_polyline, previous) == p);
    if (hasPrevious) {
        const double previousBulge = bulgeAt(m_polyline, previous);
        Arc arc;
        if (std::fabs(previousBulge) >= kBulgeTolerance) {
            if (arcOfBulge(point2dAt(m_polyline, previous), point2dAt(m_polyline, index),
                           previousBulge, m_polyline.elevation(), arc)) {
                startJoin = arcJoin(radialDirection(arc, p, previousBulge), along, perpendicular);
            }
        } else {
            double previousStart = 0;
            double previousEnd = 0;
            m_polyline.getWidthsAt(previous, previousStart, previousEnd);
            if (std::fabs(previousEnd - startWidth) < kWidthTolerance) {
                startJoin = joinDirection(at(m_polyline, previous), p, q, perpendicular);
            }
        }
    }
    const uint32_t afterNext = next + 1 >= vertices ? 0 : next + 1;
    const bool hasNext = (r.closed || next < r.last) && !(at(m_polyline, afterNext) == q);
    if (hasNext) {
        const double nextBulge = bulgeAt(m_polyline, next);
        Arc arc;
        if (std::fabs(nextBulge) >= kBulgeTolerance) {
            if (arcOfBulge(point2dAt(m_polyline, next), point2dAt(m_polyline, afterNext), nextBulge,
                           m_polyline.elevation(), arc)) {
                endJoin = arcJoin(radialDirection(arc, q, nextBulge), along, perpendicular);
            }
        } else {
            double nextStart = 0;
            double nextEnd = 0;
            m_polyline.getWidthsAt(next, nextStart, nextEnd);
            if (std::fabs(nextStart - endWidth) < kWidthTolerance) {
                endJoin = joinDirection(p, q, at(m_polyline, afterNext), perpendicular);
            }
        }
    }
    KxGixSegment segment(p, q);
    segment.setThickness(m_polyline.thickness());
    segment.linetypeMode = m_polyline.hasPlinegen() ? kGixPatternRunByCaller : kGixOwnPattern;
    if (std::fabs(startWidth) >= kWidthTolerance || std::fabs(endWidth) >= kWidthTolerance) {
        segment.setWidths(startWidth, endWidth);
        segment.setDirections(perpendicular, startJoin, endJoin);
    }
    segment.generate(set, context, 1);
}

void KxGixPline::drawWideArc(uint32_t index, uint32_t next, KxGixViewportSet& set,
                             KxGixImpContext& context) {
    Arc arc;
    if (!arcOfBulge(point2dAt(m_polyline, index), point2dAt(m_polyline, next),
                    bulgeAt(m_polyline, index), m_polyline.elevation(), arc)) {
        return;
    }
    context.traits().setMarker(static_cast<int32_t>(index));
    double startWidth = 0;
    double endWidth = 0;
    m_polyline.getWidthsAt(index, startWidth, endWidth);
    startWidth = std::min(startWidth, 2 * arc.radius);
    endWidth = std::min(endWidth, 2 * arc.radius);
    const KxDbObjectId linetype = context.traits().lineTypeId();
    const bool beginsOwnPattern = !m_polyline.hasPlinegen() && context.isPatterned(linetype);
    if (beginsOwnPattern && !set.isEmpty()) {
        KxGixArcPrimitive measured(arc.center, arc.radius, KxGeVector3d::kZAxis, arc.startVector,
                                   arc.sweep, kArcOpen, 0);
        context.linetypeGenerator().begin(measured.length(set.ids.front(), context), 0, '*',
                                          linetype, context, set);
    }
    for (int16_t id : set.ids) {
        if (!context.showsLayer(*set.manager, id)) continue;
        KxGiViewport* viewport = set.manager->viewport(id);
        KxGixViewportSet single(set.manager, {id});
        const double sides = KxGixUtilities::computeNumberOfSides(
            arc.center, arc.radius, viewport, context.modelToWorldTransform(), context.regenType());
        const int pieces =
            std::max(1, static_cast<int>(std::fabs(sides * arc.sweep / KxGe::kTwoPi + 0.5)));
        const KxGeVector3d radial = arc.startVector.normal();
        for (int k = 0; k < pieces && !context.regenAbort(); ++k) {
            const double a0 = arc.sweep * k / pieces;
            const double a1 = arc.sweep * (k + 1) / pieces;
            KxGeVector3d r0 = radial;
            r0.rotateBy(a0, KxGeVector3d::kZAxis);
            KxGeVector3d r1 = radial;
            r1.rotateBy(a1, KxGeVector3d::kZAxis);
            const KxGePoint3d p = arc.center + r0 * arc.radius;
            const KxGePoint3d q = arc.center + r1 * arc.radius;
            const double w0 = startWidth + (endWidth - startWidth) * k / pieces;
            const double w1 = startWidth + (endWidth - startWidth) * (k + 1) / pieces;
            const KxGeVector3d perpendicular = perpendicularOf(p, q);
            const KxGeVector3d join0 = arc.sweep > 0 ? -r0 : r0;
            const KxGeVector3d join1 = arc.sweep > 0 ? -r1 : r1;
            KxGixSegment piece(p, q);
            piece.setThickness(m_polyline.thickness());
            piece.setWidths(w0, w1);
            piece.setDirections(perpendicular, join0, join1);
            piece.linetypeMode = kGixPatternRunByCaller;
            piece.generate(single, context, 1);
        }
    }
    if (beginsOwnPattern) context.linetypeGenerator().end(linetype, context, set);
}

void KxGixPline::beginPattern(KxGixViewportSet& set, KxGixImpContext& context,
                              KxDbObjectId linetype) {
    KxGixLinetypeGenerator& generator = context.linetypeGenerator();
    if (!hasBulges()) {
        generator.begin(length(0, context), 0, 'A', linetype, context, set);
        return;
    }
    // Arcs have as many sides as each viewport gives them: each viewport measures its own path.
    for (int16_t id : set.ids) {
        if (!context.showsLayer(*set.manager, id)) continue;
        KxGixViewportSet single(set.manager, {id});
        generator.begin(length(id, context), 0, 'A', linetype, context, single);
    }
}

void KxGixPline::generate(KxGixViewportSet& set, KxGixImpContext& context, int32_t /*flag*/) {
    const uint32_t vertices = m_polyline.numVerts();
    if (vertices < 2 || m_first >= vertices) return;
    const KxDbObjectId linetype = context.traits().lineTypeId();
    const bool runsOverPolyline = linetypeMode != kGixNoPattern &&
                                  linetypeMode != kGixPatternRunByCaller &&
                                  context.isPatterned(linetype) && m_polyline.hasPlinegen();
    const Range r = range();
    const bool isTilted = !(m_polyline.normal() == KxGeVector3d::kZAxis) && !m_isNormalPushed;
    if (isTilted) {
        context.pushModelTransform(m_polyline.normal());
        m_isNormalPushed = true;
    }
    if (runsOverPolyline) beginPattern(set, context, linetype);
    // The receivers hear the colour before the marker of the first segment.
    context.traits().color();
    double constantWidth = 0;
    const bool isThin = m_polyline.getConstantWidth(constantWidth) == Ozra::eOk &&
                        std::fabs(constantWidth) < kWidthTolerance;
    const uint32_t segments = r.last - r.first + (r.closed ? 1 : 0);
    for (uint32_t s = 0; s < segments && !context.regenAbort(); ++s) {
        const uint32_t index = r.first + s;
        // A closed range ends with the polyline's own closing segment, back to vertex 0, also
        // when the range begins at a later vertex: a segment back to that vertex is none of the
        // polyline's.
        const uint32_t next = index + 1 >= vertices ? 0 : index + 1;
        if (isThin) {
            drawThinSegment(index, next, set, context);
        } else {
            drawWideSegment(index, next, r, set, context);
        }
    }
    if (runsOverPolyline) context.linetypeGenerator().end(linetype, context, set);
    if (isTilted) {
        context.popModelTransform();
        m_isNormalPushed = false;
    }
}
