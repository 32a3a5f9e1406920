/*
 * Turns drawing entities into the loops of a hatch boundary, as 2D edges in the plane given by the
 * hatch normal. kxdbHatchBuildLoops classifies a single entity and passes it to
 * kxdbHatchLoopsFromEntity, which opens it and has kxdbHatchEdgesFromEntity pick a converter by
 * class. The converters write into one KxDbHatchExtraction: a flat edge list, with loopCounts and
 * loopTypes telling how to cut it, so edges and counts must be added in the same order. An entity
 * without a converter is exploded and its pieces go through the same dispatch again, with a depth
 * count that ends the recursion.
 */
#include "database/annotation/hatch/hatch_boundary.h"

#include <cmath>

#include "database/core/entity_impl.h"
#include "database/include/arc.h"
#include "database/include/block_reference.h"
#include "database/include/body.h"
#include "database/include/circle.h"
#include "database/include/dimension.h"
#include "database/include/ellipse.h"
#include "database/include/face.h"
#include "database/include/fcf.h"
#include "database/include/flat_quadrilateral.h"
#include "database/include/hatch.h"
#include "database/include/leader.h"
#include "database/include/line.h"
#include "database/include/mline.h"
#include "database/include/mtext.h"
#include "database/include/object_iterator.h"
#include "database/include/opened.h"
#include "database/include/polyline.h"
#include "database/include/polyline_2d.h"
#include "database/include/polyline_3d.h"
#include "database/include/ray.h"
#include "database/include/region.h"
#include "database/include/shape.h"
#include "database/include/solid.h"
#include "database/include/solid_3d.h"
#include "database/include/spline.h"
#include "database/include/text.h"
#include "database/include/trace.h"
#include "database/include/vertex_2d.h"
#include "database/include/vertex_3d.h"
#include "database/include/viewport.h"
#include "database/include/xline.h"
#include "database/runtime/host_hooks.h"
#include "database/solids/region_impl.h"
#include "geometry/splines/knot_vector.h"

namespace {

// Mostly a distance, within which two curve ends count as meeting; kxdbHatchEdgesFromMText also
// uses it as the smallest cosine between two normals.
constexpr double kBoundaryTolerance = 1e-6;
constexpr double kKnotTolerance = 1e-9;
constexpr int kMaxExplodeDepth = 100;
/// What an explosion nested too deeply answers.
constexpr auto kTooDeep = Ozra::eExplodeForbidden;
/// What an explosion answers when its pieces are to be exploded further.
constexpr auto kExplodeFurther = static_cast<Ozra::ErrorStatus>(313);
constexpr double kMarginOfHeight = 0.25;
// The 2D and the 3D polyline number their curve kinds differently, so the cubic spline is 3 in one
// and 2 in the other, and the two constants cannot be merged.
constexpr int kCubicSplinePolyline2d = 3;
constexpr int kCubicSplinePolyline3d = 2;
constexpr int kSplineControlVertex = 1;
constexpr double kRoundness = 1e-9;

KxGeTol boundaryTolerance() {
    KxGeTol tolerance;
    tolerance.setEqualPoint(kBoundaryTolerance);
    return tolerance;
}

template <class Class>
bool is(const KxRxObject* object) {
    return object && object->isKindOf(Class::desc());
}

/// From world coordinates to those of the hatch plane.
struct PlaneMap {
    KxGeMatrix3d toPlane;

    explicit PlaneMap(const KxGeVector3d& normal) : toPlane(KxGeMatrix3d::worldToPlane(normal)) {}
    // The coordinate along the normal is dropped, so a boundary at any height is projected
    // straight onto the hatch plane.
    KxGePoint2d point(const KxGePoint3d& world) const {
        const KxGePoint3d p = toPlane * world;
        return {p.x, p.y};
    }
    KxGeVector2d vector(const KxGeVector3d& world) const {
        const KxGeVector3d v = toPlane * world;
        return {v.x, v.y};
    }
};

/// A curve center + cos t a + sin t b, for t from start to end, in world coordinates.
struct WorldArc {
    KxGePoint3d center;
    // The lengths of a and b carry the radius: a circle of radius 5 has two perpendicular vectors
    // of length 5. Once projected they may differ in length and lose their right angle, which is
    // what appendArc has to sort out.
    KxGeVector3d a;
    KxGeVector3d b;
    double start = 0;
    double end = 0;
};

// Takes ownership of the curve, so callers pass a fresh `new` and must not delete it.
void appendEdge(int32_t type, KxGeCurve2d* curve, KxDbHatchEdgeList& edges) {
    edges.append(type, std::unique_ptr<KxGeCurve2d>(curve));
}

/// The loop that a host's hook gives, whose curves the list takes over.
template <class Hook, class... Arguments>
Ozra::ErrorStatus hostEdges(Hook& hook, KxDbHatchEdgeList& edges, Arguments&... arguments) {
    KxGeIntArray types;
    KxGeVoidPointerArray curves;
    const Ozra::ErrorStatus status = hook(arguments..., types, curves);
    // The curves are adopted before anyone looks at the status, so that those a failing hook has
    // already made get an owner too.
    edges.adopt(types, curves);
    return status;
}

/// The arc as the hatch plane shows it. A circle that stays round is a circular arc of the plane,
/// measured from its x axis; anything else is an elliptic arc on its principal axes. An arc seen
/// edge on gives eInvalidInput.
Ozra::ErrorStatus appendArc(const WorldArc& arc, const PlaneMap& plane, bool reversed,
                            bool asEllipse, KxDbHatchEdgeList& edges) {
    const KxGePoint2d center = plane.point(arc.center);
    const KxGeVector2d a = plane.vector(arc.a);
    const KxGeVector2d b = plane.vector(arc.b);
    const double cross = a.x * b.y - a.y * b.x;
    // The cross product is the area spanned by the projected half axes and vanishes when the arc
    // is seen edge on. It is compared with their squared length, which makes the test independent
    // of scale, and a zero radius is turned away as well, since 0 <= 0 holds.
    if (std::abs(cross) <= kRoundness * std::max(a.lengthSqrd(), b.lengthSqrd()))
        return Ozra::eInvalidInput;
    const double sweep = arc.end - arc.start;
    // Round means equally long half axes at right angles, both measured relative to the size of
    // the arc.
    const bool isRound = std::abs(a.length() - b.length()) <= kRoundness * a.length() &&
                         std::abs(a.dotProduct(b)) <= kRoundness * a.lengthSqrd();
    if (isRound && !asEllipse) {
        // A negative cross product means that the projection turns the arc's sense round. Angles
        // are then counted clockwise from the x axis, so the direction of `a` is subtracted
        // instead of added. With `a` pointing at 90 degrees, an arc starting at 0 starts at 90
        // counter-clockwise, or at -90, wrapped to 270, clockwise.
        bool clockwise = cross < 0;
        const double turn = a.angle();
        double start = clockwise ? arc.start - turn : arc.start + turn;
        // Only the start is wrapped into one turn. The end follows as start plus sweep and may
        // pass a full turn, which keeps it above the start: 300 degrees with a sweep of 90 ends at
        // 390, not at 30.
        start = start - KxGe::kTwoPi * std::floor(start / KxGe::kTwoPi);
        double end = start + sweep;
        // Walking backwards flips the sense, and an angle t becomes a full turn minus t in the new
        // sense. An arc from 30 to 90 degrees counter-clockwise becomes 270 to 330 clockwise,
        // which runs over the same points from 90 back to 30.
        if (reversed) {
            const double oldStart = start;
            start = KxGe::kTwoPi - end;
            end = KxGe::kTwoPi - oldStart;
            clockwise = !clockwise;
        }
        // A full circle is restated as 0 to one turn, which moves its start to the x axis of the
        // hatch plane wherever the source began.
        if (sweep >= KxGe::kTwoPi) {
            start = 0;
            end = KxGe::kTwoPi;
        }
        appendEdge(
            KxDbHatch::kArcEdge,
            new KxGeCircArc2d(center, a.length(), start, end, KxGeVector2d::kXAxis, clockwise),
            edges);
        return Ozra::eOk;
    }
    // The principal axes lie where the two conjugate halves are at right angles.
    const double shift = 0.5 * std::atan2(2 * a.dotProduct(b), a.lengthSqrd() - b.lengthSqrd());
    // Because atan2 sees the sign of the length difference, the longer axis becomes the major one.
    // For a = (1,0) and b = (0,2) the shift is 90 degrees, giving the major axis (0,2) and the
    // minor axis (-1,0).
    const KxGeVector2d major = a * std::cos(shift) + b * std::sin(shift);
    KxGeVector2d minor = a * -std::sin(shift) + b * std::cos(shift);
    // The new axes are reached `shift` later in the old parameter, so both angles move back by it:
    // with a shift of 90 degrees, an arc that began at 90 now begins at 0.
    double start = arc.start - shift;
    double end = arc.end - shift;
    if (reversed) {
        const double oldStart = start;
        start = KxGe::kTwoPi - end;
        end = KxGe::kTwoPi - oldStart;
        // Mirroring the angles alone would draw other points. The cosine of a full turn minus t is
        // unchanged and its sine changes sign, so turning the minor axis round as well gives the
        // same points in the opposite order.
        minor = -minor;
    }
    if (sweep >= KxGe::kTwoPi) {
        start = 0;
        end = KxGe::kTwoPi;
    }
    // No clockwise flag is passed here; the side on which the minor axis lies carries the sense of
    // the arc, so it must not be normalised to one side.
    appendEdge(KxDbHatch::kEllipseEdge,
               new KxGeEllipArc2d(center, major.normal(), minor.normal(), major.length(),
                                  minor.length(), start, end),
               edges);
    return Ozra::eOk;
}

/// The world arc of a bulged segment between two points of a plane at an elevation.
WorldArc bulgeArc(const KxGePoint2d& from, const KxGePoint2d& to, double bulge, double elevation,
                  const KxGeVector3d& ownNormal) {
    const KxDbHatchBulgeArc flat = kxdbHatchBulgeToArc(from, to, bulge);
    const KxGeMatrix3d toWorld = KxGeMatrix3d::planeToWorld(ownNormal);
    // For a clockwise bulge the second half axis points along -y, so that growing angles run
    // clockwise and the one WorldArc formula serves both senses.
    const double ySign = flat.isClockWise ? -1 : 1;
    WorldArc arc;
    arc.center = toWorld * KxGePoint3d(flat.center.x, flat.center.y, elevation);
    arc.a = toWorld * KxGeVector3d(flat.radius, 0, 0);
    arc.b = toWorld * KxGeVector3d(0, ySign * flat.radius, 0);
    arc.start = flat.startAngle;
    arc.end = flat.endAngle;
    return arc;
}

Ozra::ErrorStatus kxdbHatchLineEdge(const KxGePoint3d& start, const KxGePoint3d& end,
                                    const PlaneMap& plane, bool reversed,
                                    KxDbHatchEdgeList& edges) {
    KxGePoint2d from = plane.point(start);
    KxGePoint2d to = plane.point(end);
    if (reversed) std::swap(from, to);
    // The test follows the projection, so a line along the normal, such as (1,2,0) to (1,2,5) on
    // the XY plane, also counts as a point and adds no edge.
    if (from == to) return Ozra::eInvalidInput;
    appendEdge(KxDbHatch::kLineEdge, new KxGeLineSeg2d(from, to), edges);
    return Ozra::eOk;
}

/// A circle, or an arc from its start angle to its end angle counter-clockwise.
Ozra::ErrorStatus kxdbHatchArcEdge(const KxDbCurve& curve, const PlaneMap& plane, bool reversed,
                                   KxDbHatchEdgeList& edges) {
    // This check is what entitles the static_cast below, so a further curve class must not be let
    // through unless it derives from KxDbCircularCurve.
    if (!KxDbCircle::cast(&curve) && !KxDbArc::cast(&curve)) return Ozra::eInvalidInput;
    const auto& circular = static_cast<const KxDbCircularCurve&>(curve);
    const KxGeMatrix3d toWorld = KxGeMatrix3d::planeToWorld(circular.normal());
    // The center is taken as a world point, while the two radii are laid out on the circle's own
    // axes and turned into world directions.
    WorldArc arc{circular.center(), toWorld * KxGeVector3d(circular.radius(), 0, 0),
                 toWorld * KxGeVector3d(0, circular.radius(), 0), 0, KxGe::kTwoPi};
    if (const auto* partial = KxDbArc::cast(&curve)) {
        // Angles are kept as a file gave them: a remainder takes any of them to one sweep.
        double sweep = std::fmod(partial->endAngle() - partial->startAngle(), KxGe::kTwoPi);
        // A remainder of an infinite angle or of NaN is NaN, so this one test catches every
        // unusable angle.
        if (!std::isfinite(sweep)) return Ozra::eInvalidInput;
        // From 350 to 10 degrees the remainder is -340, which becomes a sweep of 20 and an end of
        // 370. Equal angles give a sweep of 0 and so a full circle.
        if (sweep <= 0) sweep += KxGe::kTwoPi;
        arc.start = partial->startAngle();
        arc.end = arc.start + sweep;
    }
    return appendArc(arc, plane, reversed, false, edges);
}

/// A closed ellipse always runs the whole way round.
Ozra::ErrorStatus kxdbHatchEllipseEdge(const KxDbEllipse& ellipse, const PlaneMap& plane,
                                       bool reversed, KxDbHatchEdgeList& edges) {
    KxGePoint3d center;
    KxGeVector3d ownNormal;
    KxGeVector3d major;
    double ratio = 0;
    double start = 0;
    double end = 0;
    const Ozra::ErrorStatus status = ellipse.get(center, ownNormal, major, ratio, start, end);
    if (status != Ozra::eOk) return status;
    WorldArc arc{center, major, ellipse.minorAxis(), start, end};
    if (ellipse.isClosed()) {
        arc.start = 0;
        arc.end = KxGe::kTwoPi;
    }
    // Asking for an ellipse keeps the edge type even when the projected curve is round.
    return appendArc(arc, plane, reversed, true, edges);
}

Ozra::ErrorStatus kxdbHatchSplineEdge(const KxDbSpline& spline, const PlaneMap& plane,
                                      bool reversed, KxDbHatchEdgeList& edges) {
    int degree = 0;
    bool rational = false;
    bool closed = false;
    bool periodic = false;
    KxGePoint3dArray points;
    KxGeDoubleArray knots;
    KxGeDoubleArray weights;
    double pointTolerance = 0;
    double knotTolerance = 0;
    const Ozra::ErrorStatus status = spline.getNurbsData(
        degree, rational, closed, periodic, points, knots, weights, pointTolerance, knotTolerance);
    if (status != Ozra::eOk) return status;
    KxGePoint2dArray flat;
    // Projecting the control points is enough: a parallel projection is affine, so the same knots
    // and weights then describe the projected curve.
    for (const KxGePoint3d& point : points) flat.append(plane.point(point));
    if (reversed && !knots.isEmpty()) {
        // Reversing mirrors the knots within their own range, which keeps them ascending:
        // 0,0,0,1,3,3,3 has the sum 3 and turns into 0,0,0,2,3,3,3.
        const double sum = knots.first() + knots.last();
        KxGeDoubleArray turned;
        for (int i = knots.length() - 1; i >= 0; --i) turned.append(sum - knots[i]);
        knots = turned;
        // Points and weights are turned round together, so that each weight stays with its point.
        std::reverse(flat.begin(), flat.end());
        std::reverse(weights.begin(), weights.end());
    }
    const KxGeKnotVector knotVector(knots, kKnotTolerance);
    // The weights array decides whether the curve is rational, not the flag read above, and the
    // knots use the fixed tolerance instead of the spline's own.
    KxGeNurbCurve2d* curve = weights.isEmpty()
                                 ? new KxGeNurbCurve2d(degree, knotVector, flat)
                                 : new KxGeNurbCurve2d(degree, knotVector, flat, weights);
    appendEdge(KxDbHatch::kSplineEdge, curve, edges);
    return Ozra::eOk;
}

Ozra::ErrorStatus kxdbHatchEdgesFrom2dPolyline(const KxDb2dPolyline& polyline,
                                               const KxGeVector3d& normal,
                                               KxDbHatchEdgeList& edges) {
    KxGePoint3dArray points;
    KxGeDoubleArray bulges;
    const Ozra::ErrorStatus status = kxdbHatchGetVertices2d(polyline, points, bulges);
    if (status != Ozra::eOk) return status;
    return kxdbHatchEdgesFromVertices(points, bulges, polyline.isClosed(), polyline.normal(),
                                      normal, edges);
}

/// A 3D polyline bounds a polygon, closed or not.
Ozra::ErrorStatus kxdbHatchEdgesFrom3dPolyline(const KxDb3dPolyline& polyline,
                                               const KxGeVector3d& normal,
                                               KxDbHatchEdgeList& edges) {
    KxGePoint3dArray points;
    const Ozra::ErrorStatus status = kxdbHatchGetVertices3d(polyline, points);
    if (status != Ozra::eOk) return status;
    return kxdbHatchPolygonEdges(points, normal, edges);
}

Ozra::ErrorStatus kxdbHatchEdgesFromLwPolyline(const KxDbPolyline& polyline,
                                               const KxGeVector3d& normal,
                                               KxDbHatchEdgeList& edges) {
    KxGePoint3dArray points;
    KxGeDoubleArray bulges;
    for (unsigned i = 0; i < polyline.numVerts(); ++i) {
        KxGePoint2d point;
        double bulge = 0;
        polyline.getPointAt(i, point);
        polyline.getBulgeAt(i, bulge);
        // The elevation goes in as z, giving points in the polyline's own plane with one common z,
        // as kxdbHatchEdgesFromVertices needs them.
        points.append(KxGePoint3d(point.x, point.y, polyline.elevation()));
        bulges.append(bulge);
    }
    return kxdbHatchEdgesFromVertices(points, bulges, polyline.isClosed(), polyline.normal(),
                                      normal, edges);
}

Ozra::ErrorStatus kxdbHatchEdgesFromQuad(const KxDbEntity* entity, const KxGeVector3d& normal,
                                         KxDbHatchEdgeList& edges) {
    KxGePoint3dArray corners;
    corners.setLogicalLength(4);
    if (KxDbSolid::cast(entity) || KxDbTrace::cast(entity)) {
        const auto* quad = static_cast<const KxDbFlatQuadrilateral*>(entity);
        for (uint16_t k = 0; k < 4; ++k) quad->getPointAt(k, corners[k]);
        // Solids and traces number their corners in a zigzag: (0,0), (4,0), (0,4), (4,4) would
        // cross over itself, and swapping the last two makes it run round the outline. The corners
        // of a face are used in the order given.
        std::swap(corners[2], corners[3]);
    } else if (const auto* face = KxDbFace::cast(entity)) {
        for (uint16_t k = 0; k < 4; ++k) face->getVertexAt(k, corners[k]);
    } else {
        return Ozra::eInvalidInput;
    }
    // A triangle stored with a repeated corner needs no case of its own, because the side of no
    // length adds no edge.
    return kxdbHatchPolygonEdges(corners, normal, edges);
}

Ozra::ErrorStatus kxdbHatchEdgesFromViewport(const KxDbViewport& viewport,
                                             const KxGeVector3d& normal, KxDbHatchEdgeList& edges) {
    const KxGePoint3d c = viewport.centerPoint();
    const double w = viewport.width() / 2;
    const double h = viewport.height() / 2;
    const KxGePoint3dArray corners = {{c.x - w, c.y - h, c.z},
                                      {c.x + w, c.y - h, c.z},
                                      {c.x + w, c.y + h, c.z},
                                      {c.x - w, c.y + h, c.z}};
    return kxdbHatchPolygonEdges(corners, normal, edges);
}

/// The frame around multiline text, a quarter of its text height away from it.
Ozra::ErrorStatus kxdbHatchEdgesFromMText(const KxDbMText& text, const KxGeVector3d& normal,
                                          KxDbHatchEdgeList& edges) {
    // Text whose plane stands at right angles to the hatch plane would project to a line, so it is
    // refused.
    if (std::abs(text.normal().dotProduct(normal)) < kBoundaryTolerance) return Ozra::eInvalidInput;
    KxGePoint3dArray box;
    text.getBoundingPoints(box);
    if (box.length() < 4) return Ozra::eInvalidInput;
    // After the swap box[1] and box[3] are the two neighbours of box[0], and the directions u and
    // v below rely on that.
    std::swap(box[2], box[3]);
    KxGeVector3d u = box[1] - box[0];
    KxGeVector3d v = box[3] - box[0];
    // A box without width or height gives no direction to normalise, so it is used as it is,
    // without a margin.
    if (u.isZeroLength() || v.isZeroLength()) return kxdbHatchPolygonEdges(box, normal, edges);

    u.normalize();
    v.normalize();
    const double height = text.actualHeight();
    double margin = text.textHeight() * kMarginOfHeight;
    // A margin larger than the text itself is dropped. Text height 2 gives a margin of 0.5, so
    // text of 10 by 2 gets a frame of 11 by 3; with an actual height of only 0.4 the margin is 0.
    if (margin < 0 || margin > height) margin = 0;
    const double width = text.actualWidth() + 2 * margin;
    const double frameHeight = height + 2 * margin;
    KxGePoint3d p0;
    KxGePoint3d p1;
    // The box may be wider than the text, so the frame is laid from the side where the text is
    // attached. With a box 10 wide, text 6 wide and a margin of 0.5, the frame runs from -0.5 to
    // 6.5 for left, 1.5 to 8.5 for center and 3.5 to 10.5 for right attachment. Top, middle and
    // bottom make no difference, as the frame starts from the same edge of the box.
    switch (int(text.attachment())) {
        case KxDbMText::kTopLeft:
        case KxDbMText::kMiddleLeft:
        case KxDbMText::kBottomLeft:
            p0 = box[0] - u * margin - v * margin;
            p1 = p0 + u * width;
            break;
        case KxDbMText::kTopCenter:
        case KxDbMText::kMiddleCenter:
        case KxDbMText::kBottomCenter:
            p0 = box[0] + (box[1] - box[0]) / 2 - u * (width / 2) - v * margin;
            p1 = p0 + u * width;
            break;
        case KxDbMText::kTopRight:
        case KxDbMText::kMiddleRight:
        case KxDbMText::kBottomRight:
            p1 = box[1] + u * margin - v * margin;
            p0 = p1 - u * width;
            break;
        default:
            return kxdbHatchPolygonEdges(box, normal, edges);
    }
    const KxGePoint3dArray frame = {p0, p1, p1 + v * frameHeight, p0 + v * frameHeight};
    return kxdbHatchPolygonEdges(frame, normal, edges);
}

/// The loops of a region, outer ones typed external, each chained end to start.
Ozra::ErrorStatus kxdbHatchEdgesFromRegion(const KxDbRegion& region, const KxGeVector3d& normal,
                                           KxDbHatchExtraction& out) {
    KxDbIntArray sizes;
    KxDbIntArray outer;
    KxDbIntArray reversedFlags;
    KxDbVoidPtrArray curves;
    region.imp<KxDbImpRegion>()->boundaryCurves(sizes, outer, reversedFlags, curves);
    // Every curve gets an owner before the first return below, so leaving early deletes them all.
    std::vector<std::unique_ptr<KxDbEntity>> owned;
    for (void* curve : curves) owned.emplace_back(static_cast<KxDbEntity*>(curve));
    if (sizes.isEmpty()) return Ozra::eInvalidInput;

    const KxGeTol tolerance = boundaryTolerance();
    // Runs on through the flat curve list across loops and is not reset: with sizes 4 and 1, the
    // second loop uses curve 4.
    int next = 0;
    for (int loop = 0; loop < sizes.length(); ++loop) {
        // Each loop is gathered on its own and moved to `out` once complete, so a failure leaves
        // no half loop behind, though earlier loops remain there.
        KxDbHatchExtraction scratch;
        KxGePoint3d running;
        for (int k = 0; k < sizes[loop]; ++k, ++next) {
            if (next >= int(owned.size())) return Ozra::eInvalidInput;
            const auto* curve = KxDbCurve::cast(owned[size_t(next)].get());
            if (!curve) return Ozra::eInvalidInput;
            KxGePoint3d start;
            KxGePoint3d end;
            curve->getStartPoint(start);
            curve->getEndPoint(end);
            bool reversed = false;
            // A single curve has no neighbour to be matched with, so only here does the modeler's
            // flag give the direction; longer loops are oriented by their end points.
            if (sizes[loop] == 1) {
                reversed = next < reversedFlags.length() && reversedFlags[next] != 0;
            } else if (k == 0) {
                // The modeler may report more curves in a loop than it hands out.
                if (next + 1 >= int(owned.size())) return Ozra::eInvalidInput;
                // The first curve is turned round unless its end touches one of the second curve's
                // ends. With (1,0) to (0,0) followed by (1,0) to (1,1), the end (0,0) meets
                // neither, so the first is reversed and the chain goes on from (1,0).
                const auto* second = KxDbCurve::cast(owned[size_t(next + 1)].get());
                KxGePoint3d secondStart;
                KxGePoint3d secondEnd;
                if (second) {
                    second->getStartPoint(secondStart);
                    second->getEndPoint(secondEnd);
                }
                reversed = !(second && (end.isEqualTo(secondStart, tolerance) ||
                                        end.isEqualTo(secondEnd, tolerance)));
                running = reversed ? start : end;
            } else {
                reversed = !start.isEqualTo(running, tolerance);
                running = reversed ? start : end;
            }
            if (kxdbHatchEdgesFromCurve(curve, normal, reversed, scratch.edges) != Ozra::eOk)
                return Ozra::eInvalidInput;
        }
        // Counts the edges made and not the curves read, because a curve that has to be exploded
        // can yield several edges.
        out.loopCounts.append(scratch.edges.length());
        const bool isOuter = loop < outer.length() && outer[loop] != 0;
        out.loopTypes.append(isOuter ? KxDbHatch::kLoopExternal : 0);
        out.edges.append(std::move(scratch.edges));
    }
    return Ozra::eOk;
}

/// Whether a boundary takes a piece of an explosion as it is, without exploding it further.
bool isKeptWhole(const KxDbEntity& piece) {
    // A class derived from one of these matches too, since isKindOf also accepts base classes.
    const KxRxClass* const kept[] = {KxDb2dPolyline::desc(), KxDb3dPolyline::desc(),
                                     KxDbPolyline::desc(),   KxDbText::desc(),
                                     KxDbMText::desc(),      KxDbShape::desc(),
                                     KxDbTrace::desc(),      KxDbSolid::desc(),
                                     KxDbFace::desc(),       KxDbViewport::desc(),
                                     KxDbFcf::desc(),        KxDbDimension::desc(),
                                     KxDbRegion::desc(),     KxDbBlockReference::desc(),
                                     KxDbHatch::desc(),      KxDbLine::desc(),
                                     KxDbArc::desc(),        KxDbCircle::desc(),
                                     KxDbEllipse::desc(),    KxDbSpline::desc()};
    for (const KxRxClass* kind : kept) {
        if (piece.isKindOf(kind)) return true;
    }
    return false;
}

/// Explodes an entity into `pieces`. An explosion that asks for its pieces to be exploded further
/// keeps the pieces that a boundary takes whole and explodes the first other piece one level
/// deeper, ending with that explosion's status; otherwise it ends with its own.
Ozra::ErrorStatus explodeInto(const KxDbEntity& entity, KxDbImpEntity::EntitySet& pieces,
                              int depth) {
    if (depth > kMaxExplodeDepth) return kTooDeep;
    KxDbImpEntity::EntitySet scratch;
    const Ozra::ErrorStatus status = entity.imp<KxDbImpEntity>()->explode(scratch);
    if (status == Ozra::eOk) {
        for (auto& piece : scratch) pieces.push_back(std::move(piece));
        return status;
    }
    if (status != kExplodeFurther) return status;
    // All pieces are checked before the first is moved, so a null one leaves `pieces` as this call
    // found it.
    for (const auto& piece : scratch) {
        if (!piece) return Ozra::eNullObjectPointer;
    }
    for (auto& piece : scratch) {
        if (!isKeptWhole(*piece)) return explodeInto(*piece, pieces, depth + 1);
        pieces.push_back(std::move(piece));
    }
    return status;
}

/// Cuts an entity that no converter knows into pieces that one does.
Ozra::ErrorStatus kxdbHatchExplodeForBoundary(const KxDbEntity* entity, const KxGeVector3d& normal,
                                              KxDbHatchExtraction& out, int depth) {
    KxDbImpEntity::EntitySet pieces;
    const Ozra::ErrorStatus status = explodeInto(*entity, pieces, depth);
    if (status != Ozra::eOk) return status;
    for (const auto& piece : pieces) {
        // The loops found in the pieces are thrown away and only their edges kept, so that an
        // entity exploded into four lines becomes one loop of four edges. kxdbHatchEdgesFromEntity
        // counts that loop once this returns, and the growing depth stops a chain of explosions
        // that does not end.
        KxDbHatchExtraction ignoredLoops;
        const Ozra::ErrorStatus converted =
            kxdbHatchEdgesFromEntity(piece.get(), normal, ignoredLoops, depth + 1);
        out.edges.append(std::move(ignoredLoops.edges));
        if (converted != Ozra::eOk) return converted;
    }
    return Ozra::eOk;
}

}  // namespace

Ozra::ErrorStatus kxdbHatchGetVertices2d(const KxDb2dPolyline& polyline, KxGePoint3dArray& points,
                                         KxGeDoubleArray& bulges) {
    const bool skipsControl = int(polyline.polyType()) == kCubicSplinePolyline2d;
    const std::unique_ptr<KxDbObjectIterator> walk(polyline.vertexIterator());
    for (walk->start(); !walk->done(); walk->step()) {
        // Declared inside the loop so that it lasts for one vertex. It is used only when the
        // iterator has no entity to hand out and the vertex must be opened by its id.
        KxDbOpened<KxDb2dVertex> opened;
        const KxDb2dVertex* vertex = KxDb2dVertex::cast(walk->entity());
        if (!vertex) {
            if (opened.open(walk->objectId(), KxDb::kForRead) != Ozra::eOk) return opened.status();
            vertex = opened.get();
        }
        // The control vertices of a cubic spline polyline shape the curve without lying on it, so
        // taking them along would pull the boundary off its course.
        if (skipsControl && int(vertex->vertexType()) == kSplineControlVertex) continue;
        const KxGePoint3d position = vertex->position();
        // The vertex's own z gives way to the elevation of the polyline, which puts all points
        // into one plane.
        points.append(KxGePoint3d(position.x, position.y, polyline.elevation()));
        bulges.append(vertex->bulge());
    }
    return Ozra::eOk;
}

Ozra::ErrorStatus kxdbHatchGetVertices3d(const KxDb3dPolyline& polyline, KxGePoint3dArray& points) {
    const bool skipsControl = int(polyline.polyType()) == kCubicSplinePolyline3d;
    const std::unique_ptr<KxDbObjectIterator> walk(polyline.vertexIterator());
    for (walk->start(); !walk->done(); walk->step()) {
        KxDbOpened<KxDb3dPolylineVertex> opened;
        const KxDb3dPolylineVertex* vertex = KxDb3dPolylineVertex::cast(walk->entity());
        if (!vertex) {
            if (opened.open(walk->objectId(), KxDb::kForRead) != Ozra::eOk) return opened.status();
            vertex = opened.get();
        }
        if (skipsControl && int(vertex->vertexType()) == kSplineControlVertex) continue;
        // Unlike in 2D, the position is kept whole, z included, because kxdbHatchPolygonEdges
        // expects world points.
        points.append(vertex->position());
    }
    return Ozra::eOk;
}

// Expects world points and closes the ring itself: four points give the sides 0-1, 1-2, 2-3 and
// 3-0. A side without length is passed over, and the answer is eOk even if no edge came of it, so
// callers look at the number of edges instead.
Ozra::ErrorStatus kxdbHatchPolygonEdges(const KxGePoint3dArray& points, const KxGeVector3d& normal,
                                        KxDbHatchEdgeList& edges) {
    const PlaneMap plane(normal);
    for (int i = 0; i < points.length(); ++i) {
        kxdbHatchLineEdge(points[i], points[(i + 1) % points.length()], plane, false, edges);
    }
    return Ozra::eOk;
}

// Expects points in the polyline's own plane, not world points, and one bulge for each point. The
// bulge at index i shapes the segment that leaves point i.
Ozra::ErrorStatus kxdbHatchEdgesFromVertices(const KxGePoint3dArray& points,
                                             const KxGeDoubleArray& bulges, bool closed,
                                             const KxGeVector3d& ownNormal,
                                             const KxGeVector3d& normal, KxDbHatchEdgeList& edges) {
    if (points.isEmpty() || bulges.length() != points.length()) return Ozra::eInvalidInput;
    // With both normals pointing the same way, the two planes share their axes, so the points
    // already have hatch plane coordinates and pass through unturned.
    const bool inPlane = ownNormal.isCodirectionalTo(normal);
    const KxGeMatrix3d toWorld = KxGeMatrix3d::planeToWorld(ownNormal);
    const PlaneMap plane(normal);
    const auto world = [&](const KxGePoint3d& own) { return inPlane ? own : toWorld * own; };
    const PlaneMap identity(KxGeVector3d::kZAxis);
    const PlaneMap& map = inPlane ? identity : plane;
    // The first point stands for all, which holds because the vertex readers here give every point
    // the same z.
    const double elevation = points.first().z;

    // Three points make three segments when closed and two when open; the last bulge of an open
    // polyline then goes unused.
    const int segments = closed ? points.length() : points.length() - 1;
    for (int i = 0; i < segments; ++i) {
        const KxGePoint3d& from = points[i];
        const KxGePoint3d& to = points[(i + 1) % points.length()];
        const KxGePoint2d from2d(from.x, from.y);
        const KxGePoint2d to2d(to.x, to.y);
        // The flatter the bulge, the larger the radius: a chord of 2 with a bulge of 0.001 already
        // has a radius of about 500, and a bulge of 0 would have none at all. Such segments become
        // lines.
        if (std::abs(bulges[i]) < kHatchStraightBulge) {
            kxdbHatchLineEdge(world(from), world(to), map, false, edges);
            continue;
        }
        // Without a chord between its ends an arc has neither center nor radius, so the segment is
        // left out.
        if (from2d == to2d) continue;
        const KxGeVector3d arcNormal = inPlane ? KxGeVector3d::kZAxis : ownNormal;
        const WorldArc arc = bulgeArc(from2d, to2d, bulges[i], elevation, arcNormal);
        // The status is dropped on purpose of the loop's going on: an arc seen edge on adds no
        // edge and the other segments still count.
        appendArc(arc, map, false, false, edges);
    }
    return Ozra::eOk;
}

Ozra::ErrorStatus kxdbHatchEdgesFromCurve(const KxDbCurve* curve, const KxGeVector3d& normal,
                                          bool reversed, KxDbHatchEdgeList& edges, int depth) {
    if (!curve) return Ozra::eInvalidInput;
    const PlaneMap plane(normal);
    if (const auto* line = KxDbLine::cast(curve))
        return kxdbHatchLineEdge(line->startPoint(), line->endPoint(), plane, reversed, edges);
    if (KxDbCircle::cast(curve) || KxDbArc::cast(curve))
        return kxdbHatchArcEdge(*curve, plane, reversed, edges);
    if (const auto* ellipse = KxDbEllipse::cast(curve))
        return kxdbHatchEllipseEdge(*ellipse, plane, reversed, edges);
    if (const auto* spline = KxDbSpline::cast(curve))
        return kxdbHatchSplineEdge(*spline, plane, reversed, edges);

    KxDbHatchExtraction pieces;
    const Ozra::ErrorStatus status = kxdbHatchExplodeForBoundary(curve, normal, pieces, depth);
    // The edges are handed over before the status is returned, so after a failure the list may
    // hold those of the pieces converted so far.
    edges.append(std::move(pieces.edges));
    return status;
}

Ozra::ErrorStatus kxdbHatchEdgesFromEntity(const KxDbEntity* entity, const KxGeVector3d& normal,
                                           KxDbHatchExtraction& out, int depth) {
    if (!entity) return Ozra::eInvalidInput;
    // `out` may already hold edges of other entities, so the length of the new loop is the growth
    // from here.
    const int startLength = out.edges.length();
    int32_t loopType = 0;
    // Cleared for the kinds whose converters fill loopCounts and loopTypes themselves; adding a
    // loop for them here would count their edges twice.
    bool addsLoop = true;
    Ozra::ErrorStatus status = Ozra::eOk;
    KxDbHatchEdgeList& edges = out.edges;

    // The polylines are tested before the general curve, since one that also passes as a curve
    // would otherwise be exploded instead of read by its vertices.
    if (const auto* polyline2d = KxDb2dPolyline::cast(entity)) {
        status = kxdbHatchEdgesFrom2dPolyline(*polyline2d, normal, edges);
    } else if (const auto* polyline3d = KxDb3dPolyline::cast(entity)) {
        status = kxdbHatchEdgesFrom3dPolyline(*polyline3d, normal, edges);
    } else if (const auto* polyline = KxDbPolyline::cast(entity)) {
        status = kxdbHatchEdgesFromLwPolyline(*polyline, normal, edges);
    } else if (const auto* curve = KxDbCurve::cast(entity)) {
        status = kxdbHatchEdgesFromCurve(curve, normal, false, edges, depth);
    } else if (is<KxDbText>(entity)) {
        loopType = KxDbHatch::kLoopTextBox;
        status = hostEdges(kxdbHatchLoopFromText, edges, entity, normal);
    } else if (const auto* mtext = KxDbMText::cast(entity)) {
        loopType = KxDbHatch::kLoopTextBox;
        status = kxdbHatchEdgesFromMText(*mtext, normal, edges);
    } else if (is<KxDbShape>(entity)) {
        loopType = KxDbHatch::kLoopTextBox;
        status = hostEdges(kxdbHatchLoopFromShape, edges, entity, normal);
    } else if (is<KxDbTrace>(entity) || is<KxDbSolid>(entity)) {
        loopType = KxDbHatch::kLoopTextBox;
        status = kxdbHatchEdgesFromQuad(entity, normal, edges);
    } else if (is<KxDbFace>(entity)) {
        status = kxdbHatchEdgesFromQuad(entity, normal, edges);
    } else if (const auto* viewport = KxDbViewport::cast(entity)) {
        status = kxdbHatchEdgesFromViewport(*viewport, normal, edges);
    } else if (is<KxDbFcf>(entity)) {
        loopType = KxDbHatch::kLoopTextBox;
        status = hostEdges(kxdbHatchLoopFromFcf, edges, entity, normal);
    } else if (is<KxDbDimension>(entity)) {
        addsLoop = false;
        status = hostEdges(kxdbHatchLoopFromDimension, edges, entity, normal, out.loopCounts,
                           out.loopTypes);
    } else if (const auto* region = KxDbRegion::cast(entity)) {
        addsLoop = false;
        status = kxdbHatchEdgesFromRegion(*region, normal, out);
    } else if (is<KxDbBlockReference>(entity)) {
        addsLoop = false;
        status = hostEdges(kxdbHatchLoopFromBlockRef, edges, entity, normal, out.loopCounts,
                           out.loopTypes);
    } else if (is<KxDbMline>(entity)) {
        addsLoop = false;
        status =
            hostEdges(kxdbHatchLoopFromMline, edges, entity, normal, out.loopCounts, out.loopTypes);
    } else if (is<KxDbHatch>(entity)) {
        return Ozra::eInvalidInput;
    } else {
        status = kxdbHatchExplodeForBoundary(entity, normal, out, depth);
    }
    // A loop is entered only if edges were added, and that also happens when the status is a
    // failure, so callers must check the status before using the loops.
    if (addsLoop && out.edges.length() > startLength) {
        out.loopCounts.append(out.edges.length() - startLength);
        out.loopTypes.append(loopType);
    }
    return status;
}

KxDbHatchBoundaryKind kxdbHatchClassifyBoundaryEntity(KxDbObjectId id) {
    using Kind = KxDbHatchBoundaryKind;
    const KxDbOpened<KxDbEntity> entity(id, KxDb::kForRead);
    if (!entity) return Kind::kUnusable;
    const KxDbEntity* e = entity.get();
    // This test comes before the curve branch, so that a leader is ruled out whatever its end
    // points are.
    if (is<KxDb3dSolid>(e) || is<KxDbBody>(e) || is<KxDbLeader>(e) || is<KxDbHatch>(e))
        return Kind::kUnusable;
    if (const auto* curve = KxDbCurve::cast(e)) {
        KxGePoint3d start;
        KxGePoint3d end;
        const bool hasStart = curve->getStartPoint(start) == Ozra::eOk;
        const bool hasEnd = curve->getEndPoint(end) == Ozra::eOk;
        if (is<KxDbLine>(e)) return start == end ? Kind::kPointLine : Kind::kOpenCurve;
        // Infinite lines leave before the end points are compared, as they have none that could
        // close a boundary.
        if (is<KxDbXline>(e) || is<KxDbRay>(e)) return Kind::kInfiniteLine;
        if (curve->isClosed()) return Kind::kClosedCurve;
        // A curve that is not flagged closed still counts as closed when its ends meet: a gap of
        // 1e-7 passes, one of 1e-3 does not.
        if (!hasStart || !hasEnd || !start.isEqualTo(end, boundaryTolerance()))
            return Kind::kOpenCurve;
        return Kind::kClosedCurve;
    }
    if (is<KxDbText>(e) || is<KxDbMText>(e) || is<KxDbShape>(e) || is<KxDbTrace>(e) ||
        is<KxDbSolid>(e) || is<KxDbDimension>(e) || is<KxDbFcf>(e))
        return Kind::kTextBox;
    if (is<KxDbViewport>(e)) return Kind::kClosedCurve;
    if (is<KxDbBlockReference>(e)) return Kind::kBlockReference;
    return Kind::kOther;
}

// Every failure comes back as eInvalidInput and returns before the first loop is added, so `loops`
// is then unchanged. On success the new loops follow those already there.
Ozra::ErrorStatus kxdbHatchLoopsFromEntity(KxDbObjectId id, bool associative,
                                           const KxGeVector3d& normal,
                                           std::vector<KxDbHatchLoop>& loops) {
    KxDbHatchExtraction out;
    {
        // The block limits how long the entity is held, so that it ends before
        // kxdbHatchBoundaryHook is called with the same id.
        const KxDbOpened<KxDbEntity> entity(id, KxDb::kForRead);
        if (!entity) return Ozra::eInvalidInput;
        if (kxdbHatchEdgesFromEntity(entity.get(), normal, out) != Ozra::eOk)
            return Ozra::eInvalidInput;
    }
    // The two arrays run in parallel and may have been filled by a host hook, so their lengths are
    // compared before one index is used for both.
    if (out.loopCounts.length() != out.loopTypes.length()) return Ozra::eInvalidInput;

    // The hook may name another object as the source of the boundary; a null answer keeps the
    // entity itself.
    const KxDbObjectId hooked = kxdbHatchBoundaryHook(id);
    const KxDbObjectId source = hooked.isNull() ? id : hooked;
    int next = 0;
    for (int k = 0; k < out.loopCounts.length(); ++k) {
        // A lone loop takes all edges whatever its count says. Several are cut off in order:
        // counts of 4 and 1 take edges 0 to 3 and then edge 4.
        const int count = out.loopCounts.length() == 1 ? out.edges.length() : out.loopCounts[k];
        auto loop = std::make_unique<KxDbHatchEdgeLoop>(out.edges.take(next, count));
        next += loop->numEdges();
        // Only the first loop records the source, so an entity that gives three loops is listed
        // once.
        if (k == 0 && associative) loop->sourceIds.append(source);
        loops.emplace_back(out.loopTypes[k], std::move(loop));
    }
    return Ozra::eOk;
}

// A single entity must enclose an area by itself, so an open curve, an infinite line or a line
// shrunk to a point is refused here. Two or more ids skip this classification and go to
// kxdbHatchLoopsFromEntities.
Ozra::ErrorStatus kxdbHatchBuildLoops(const KxDbObjectIdArray& ids, bool associative,
                                      const KxGeVector3d& normal,
                                      std::vector<KxDbHatchLoop>& loops) {
    if (ids.isEmpty()) return Ozra::eInvalidInput;
    if (ids.length() > 1) return kxdbHatchLoopsFromEntities(ids, associative, normal, loops);
    switch (kxdbHatchClassifyBoundaryEntity(ids.first())) {
        case KxDbHatchBoundaryKind::kClosedCurve:
        case KxDbHatchBoundaryKind::kTextBox:
        case KxDbHatchBoundaryKind::kBlockReference:
            return kxdbHatchLoopsFromEntity(ids.first(), associative, normal, loops);
        default:
            return Ozra::eInvalidInput;
    }
}
