/*
 * Works out the snap points that the candidates' curves offer and chooses one for the cursor.
 * snapPointsCompute lets a PointFinder examine each curve alone and then, if intersections are
 * asked for, the curves in pairs; the results gather in one list. The mode bits decide which kinds
 * of point are added, the reference point serves perpendicular and tangent, and the cursor helps
 * to choose among several solutions. snapChooseNearest then compares the list in pixels.
 * Candidates without a curve are passed over.
 */
#include "viewengine/render/picking/snap_points.h"

#include "geometry/curves/elliptic_arc.h"
#include "geometry/curves/line.h"
#include "geometry/curves/line_segment.h"
#include "geometry/curves/point_on_curve.h"
#include "viewengine/render/drawing/projection.h"
#include "viewengine/render/geometry_values.h"

using namespace tarvos;

namespace {

constexpr double kLengthTolerance = 1e-10;
/// An arc that starts this close to 0 has a quadrant point there.
constexpr double kNearlyZeroParameter = 0.01;
// Both ends of the range are tried, so 8 steps give 9 starting parameters.
constexpr int kTangentSearchSteps = 8;
/// Two turns hold every arc, wherever it starts.
constexpr int kMostQuadrants = 8;

// The cast is unchecked, so `kind` has to be the identifier of `Class` itself. The result points
// into `entity` and lives no longer than it does.
template <class Class>
const Class* as(const KxGeEntity3d& entity, KxGe::EntityId kind) {
    return entity.isKindOf(kind) ? static_cast<const Class*>(&entity) : nullptr;
}

const KxGeCurve3d* asCurve(const KxGeEntity3d& entity) {
    return as<KxGeCurve3d>(entity, KxGe::kCurve3d);
}

const KxGePointEnt3d* asPoint(const KxGeEntity3d& entity) {
    return as<KxGePointEnt3d>(entity, KxGe::kPointEnt3d);
}

KxGeInterval intervalOf(const KxGeCurve3d& curve) {
    KxGeInterval interval;
    curve.getInterval(interval);
    return interval;
}

/// Where a line meets an arc.
struct Crossings {
    int count = 0;
    KxGePoint3d points[2];

    template <class Arc>
    Crossings(const Arc& arc, const KxGeLinearEnt3d& line) {
        // A failed call leaves a count of 0, so callers can go by the count alone. Only the points
        // below the count hold a result.
        if (!arc.intersectWith(line, count, points[0], points[1])) count = 0;
    }
};

// Gathers points in the order in which they are found and does not remove duplicates. The order
// matters, because snapChooseNearest lets the later of two equal points win.
class PointFinder {
public:
    // Without a reference point the perpendicular and tangent bits are dropped. The origin that
    // then fills m_reference is not used, as the code that reads it first asks for one of these
    // modes. The view must have its map set, since the direction is read from it.
    PointFinder(const ViewRecord& view, int mode, const Vec3& cursor, const Vec3* reference)
        : m_mode(reference ? mode : mode & ~(SNAP_PERPENDICULAR | SNAP_TANGENT)),
          m_cursor(toPoint(cursor)),
          m_reference(toPoint(reference ? *reference : Vec3{})),
          m_direction(toVector(view.map->view.direction)) {}

    SnapPointList points;

    /// The kind of the curve picks the finder: a circle that a block stretches is an ellipse.
    void examine(int type, const KxGeEntity3d& entity) {
        const KxGeCurve3d* curve = asCurve(entity);
        if (!curve) {
            if (const auto* point = asPoint(entity)) findOnPoint(type, point->point3d());
            return;
        }
        // A segment is a linear entity too, so it has to be tested first; otherwise it would be
        // treated as an infinite line and lose its ends.
        if (const auto* segment = as<KxGeLineSeg3d>(entity, KxGe::kLineSeg3d)) {
            findOnSegment(*segment);
        } else if (const auto* line = as<KxGeLinearEnt3d>(entity, KxGe::kLinearEnt3d)) {
            // Rays and infinite lines both arrive here as linear entities, so the candidate's type
            // has to separate them.
            type == DWG_ENT_RAY ? findOnRay(*line) : findOnXline(*line);
        } else if (const auto* arc = as<KxGeCircArc3d>(entity, KxGe::kCircArc3d)) {
            // A circle is a full arc by class. Without the type it would be given ends and a
            // midpoint.
            type == DWG_ENT_CIRCLE ? findOnCircle(*arc) : findOnArc(*arc);
        } else if (const auto* ellipse = as<KxGeEllipArc3d>(entity, KxGe::kEllipArc3d)) {
            findOnEllipse(*ellipse);
        } else {
            findOnSpline(*curve);
        }
        // Applies to all curves alike. Point entities have returned above and answer to this mode
        // in findOnPoint.
        if (wants(SNAP_NEAREST)) add(underCursor(*curve).point());
    }

    // Which of the four cases applies depends on whether each side is a point or a curve. A pair
    // adds one point at most, even where two curves cross more than once.
    void intersect(const KxGeEntity3d& first, const KxGeEntity3d& second) {
        const auto* point = asPoint(first);
        const auto* otherPoint = asPoint(second);
        const auto* curve = asCurve(first);
        const auto* otherCurve = asCurve(second);
        if (point && otherPoint) addIfSame(point->point3d(), otherPoint->point3d());
        if (point && otherCurve) addIfOn(point->point3d(), *otherCurve);
        if (curve && otherPoint) addIfOn(otherPoint->point3d(), *curve);
        if (curve && otherCurve) intersectCurves(*curve, *otherCurve);
    }

private:
    // True if at least one of the given bits is set, so that several modes can be asked for at
    // once.
    bool wants(int modes) const { return m_mode & modes; }
    void add(const KxGePoint3d& point) { points.push_back(toVec(point)); }

    void addIfSame(const KxGePoint3d& point, const KxGePoint3d& other) {
        if (point.distanceTo(other) < kNegligible) add(point);
    }

    void addIfOn(const KxGePoint3d& point, const KxGeCurve3d& curve) {
        addIfSame(point, curve.closestPointTo(point));
    }

    // With a single crossing the second point holds no result, so it must not be measured. At
    // equal distances the second is taken.
    void addNearer(const Crossings& found, const KxGePoint3d& to) {
        if (found.count == 0) return;
        const bool isFirst =
            found.count == 1 || found.points[0].distanceTo(to) < found.points[1].distanceTo(to);
        add(found.points[isFirst ? 0 : 1]);
    }

    // Measures across the line of sight, so it finds what appears under the cursor, whereas
    // closestToCursor measures in space. Looking along Z with the cursor at the origin, a line
    // through (0,0,10) in direction (1,0,1) gives (0,0,10) here, but (-5,0,5) there.
    KxGePointOnCurve3d underCursor(const KxGeCurve3d& curve) const {
        KxGePointOnCurve3d place(curve);
        curve.getProjClosestPointTo(m_cursor, m_direction, place);
        return place;
    }

    KxGePointOnCurve3d closestToCursor(const KxGeCurve3d& curve) const {
        KxGePointOnCurve3d place(curve);
        curve.getClosestPointTo(m_cursor, place);
        return place;
    }

    void intersectCurves(const KxGeCurve3d& first, const KxGeCurve3d& second) {
        // These places are where the local search starts. Where curves cross several times, they
        // steer it to the crossing near the cursor.
        KxGePointOnCurve3d onFirst = underCursor(first);
        KxGePointOnCurve3d onSecond = underCursor(second);
        if (first.isKindOf(KxGe::kLinearEnt3d) && second.isKindOf(KxGe::kLinearEnt3d)) {
            // Two straight lines that are not parallel have a single closest pair, so no local
            // search is needed.
            first.getClosestPointTo(second, onFirst, onSecond);
        } else {
            first.getLocalClosestPoints(second, onFirst, onSecond);
        }
        // Closest points exist for curves that miss each other as well. Only a pair that coincides
        // is an intersection; lines that merely appear to cross in the view add nothing.
        addIfSame(onFirst.point(), onSecond.point());
    }

    void addEnds(const KxGeCurve3d& curve) {
        KxGePoint3d point;
        // The curve itself tells whether it has an end, so an unbounded one adds nothing.
        if (wants(SNAP_ENDPOINT) && curve.hasStartPoint(point)) add(point);
        if (wants(SNAP_ENDPOINT) && curve.hasEndPoint(point)) add(point);
    }

    void addMidpointByLength(const KxGeCurve3d& curve) {
        if (!wants(SNAP_MIDPOINT)) return;
        const KxGeInterval range = intervalOf(curve);
        const double length =
            curve.length(range.lowerBound(), range.upperBound(), kLengthTolerance);
        // Halves the length and not the parameter. On a quarter of an ellipse with radii 4 and 2
        // the middle parameter does not lie halfway along the curve, so the parameter is looked up
        // from the length.
        add(curve.evalPoint(
            curve.paramAtLength(range.lowerBound(), length / 2, true, kLengthTolerance)));
    }

    template <class Arc>
    void addCentreAndQuadrants(const Arc& arc) {
        if (wants(SNAP_CENTRE)) add(arc.center());
        if (!wants(SNAP_QUADRANT)) return;
        const KxGeInterval range = intervalOf(arc);
        const double start = range.lowerBound() <= kNearlyZeroParameter ? 0 : range.lowerBound();
        // Angles run past one turn because an arc may end beyond it. An arc from 260 to 460
        // degrees passes the test at 270, 360 and 450. A full circle from 0 yields the same point
        // at 0 and at 360 degrees, which does not disturb the choice of the nearest.
        for (int quadrant = 0; quadrant <= kMostQuadrants; ++quadrant) {
            const double angle = quadrant * kPi / 2;
            if (angle >= start && angle <= range.upperBound()) add(arc.evalPoint(angle));
        }
    }

    /// On the line's extension if need be.
    void addFoot(const KxGeLinearEnt3d& line) {
        if (!wants(SNAP_PERPENDICULAR)) return;
        // The segment or ray is replaced by its unbounded line. For a segment from (0,0,0) to
        // (10,0,0) and a reference of (15,5,0) the foot is (15,0,0), beyond the end.
        KxGeLine3d carrier;
        line.getLine(carrier);
        add(carrier.closestPointTo(m_reference));
    }

    void addNormalPoint(const KxGeCurve3d& curve) {
        if (!wants(SNAP_PERPENDICULAR)) return;
        // The search starts at the place nearest to the cursor, which settles which foot is found
        // when a curve has several.
        KxGePointOnCurve3d place = closestToCursor(curve);
        if (curve.getNormalPoint(m_reference, place)) add(place.point());
    }

    /// Calls `take` with the crossings of each of the two tangents through the reference point.
    template <class Arc, class Take>
    void forEachTangent(const Arc& arc, Take take) const {
        if (!wants(SNAP_TANGENT)) return;
        const KxGeInterval range = intervalOf(arc);
        KxGeLineSeg3d tangent;
        bool isFound = false;
        double first = range.lowerBound();
        // `first` goes in as the starting parameter and comes back as the parameter of the tangent
        // point. The comparison in the loop below depends on that.
        tangent.set(arc, m_reference, first, isFound);
        if (isFound) take(Crossings(arc, tangent));

        // The search for the other tangent is repeated from evenly spaced parameters until it ends
        // at a different point; over a full turn the starts are 45 degrees apart. If none does,
        // the result of the last step stands, and the first tangent may be passed on twice.
        for (int step = 0; step <= kTangentSearchSteps; ++step) {
            double second = range.lowerBound() + range.length() * step / kTangentSearchSteps;
            tangent.set(arc, m_reference, second, isFound);
            // Points are compared and not parameters, because 0 and a full turn are different
            // parameters of the same point on a circle.
            if (isFound && !arc.evalPoint(second).isEqualTo(arc.evalPoint(first))) break;
        }
        if (isFound) take(Crossings(arc, tangent));
    }

    void addTangents(const KxGeCircArc3d& arc) {
        // Rounding can make a tangent meet the arc in two points close together. Only the one
        // nearer to the arc's place by the cursor is kept.
        forEachTangent(
            arc, [&](const Crossings& found) { addNearer(found, arc.closestPointTo(m_cursor)); });
    }

    void findOnPoint(int type, const KxGePoint3d& point) {
        // The default holds for texts, inserts and shapes. A point entity answers to node and
        // nearest instead, and a dimension's text position to node as well as insertion.
        int modes = SNAP_INSERTION;
        if (type == DWG_ENT_POINT) modes = SNAP_NODE | SNAP_NEAREST;
        if (type == DWG_ENT_DIMENSION) modes = SNAP_NODE | SNAP_INSERTION;
        if (wants(modes)) add(point);
    }

    void findOnSegment(const KxGeLineSeg3d& segment) {
        addEnds(segment);
        if (wants(SNAP_MIDPOINT)) add(segment.midPoint());
        addFoot(segment);
    }

    void findOnRay(const KxGeLinearEnt3d& ray) {
        // A ray has one end, its base, and no midpoint.
        if (wants(SNAP_ENDPOINT)) add(ray.pointOnLine());
        addFoot(ray);
    }

    void findOnXline(const KxGeLinearEnt3d& line) {
        // An unbounded line has no middle of its own, so the point halfway between two sample
        // points serves as one.
        if (wants(SNAP_MIDPOINT)) {
            KxGeArray<KxGePoint3d> samples;
            line.getSamplePoints(2, samples);
            if (samples.length() == 2) add(samples[0] + (samples[1] - samples[0]) / 2);
        }
        addFoot(line);
    }

    void findOnArc(const KxGeCircArc3d& arc) {
        addEnds(arc);
        addMidpointByLength(arc);
        addCentreAndQuadrants(arc);
        addTangents(arc);
        addNormalPoint(arc);
    }

    void findOnCircle(const KxGeCircArc3d& circle) {
        addCentreAndQuadrants(circle);
        addTangents(circle);
        if (!wants(SNAP_PERPENDICULAR)) return;
        // The line from the reference through the nearest point of the circle also passes through
        // the centre, so it meets the circle at both feet. For a radius of 5 about the origin and
        // a reference of (10,0,0) these are (5,0,0) and (-5,0,0), and the cursor decides between
        // them.
        const KxGeLine3d radial(circle.closestPointTo(m_reference), m_reference);
        addNearer(Crossings(circle, radial), m_cursor);
    }

    void findOnEllipse(const KxGeEllipArc3d& ellipse) {
        addEnds(ellipse);
        addMidpointByLength(ellipse);
        addCentreAndQuadrants(ellipse);
        // Unlike an arc, an ellipse offers all crossings that lie on it and leaves the choice to
        // snapChooseNearest.
        forEachTangent(ellipse, [&](const Crossings& found) {
            for (int i = 0; i < found.count; ++i) {
                if (ellipse.isOn(found.points[i])) add(found.points[i]);
            }
        });
        addNormalPoint(ellipse);
    }

    void findOnSpline(const KxGeCurve3d& spline) {
        addEnds(spline);
        addMidpointByLength(spline);
        if (wants(SNAP_TANGENT)) {
            KxGeLineSeg3d tangent;
            bool isFound = false;
            // Only one tangent is sought on a spline: the one that the search reaches from the
            // place nearest to the cursor.
            double parameter = closestToCursor(spline).parameter();
            tangent.set(spline, m_reference, parameter, isFound);
            KxGePoint3d onTangent;
            if (isFound) add(spline.closestPointTo(tangent, onTangent));
        }
        addNormalPoint(spline);
    }

    int m_mode;
    KxGePoint3d m_cursor;
    KxGePoint3d m_reference;
    KxGeVector3d m_direction;
};

}  // namespace

// The view must already look through the map that suits the cursor, as its direction is used for
// the search. Both the cursor and the reference are in the coordinates of the candidates' curves.
SnapPointList snapPointsCompute(const ViewRecord* view, const SnapCandidateList& candidates,
                                int mode, const Vec3& cursor, const Vec3* reference) {
    PointFinder finder(*view, mode, cursor, reference);
    for (const SnapCandidate& candidate : candidates) {
        if (candidate.curve) finder.examine(candidate.type, *candidate.curve);
    }
    if (!(mode & SNAP_INTERSECTION)) return finder.points;
    for (auto first = candidates.begin(); first != candidates.end(); ++first) {
        // Starting after `first` takes each pair once and keeps a curve from being paired with
        // itself. Four candidates make six pairs.
        for (auto second = first + 1; second != candidates.end(); ++second) {
            if (first->curve && second->curve) finder.intersect(*first->curve, *second->curve);
        }
    }
    return finder.points;
}

// Distance is measured on the screen, so depth along the line of sight does not count. On 0
// neither output is written.
int snapChooseNearest(const ViewRecord* view, const SnapPointList& points, const Vec3& cursor,
                      Vec3* point, Vec2* pixel) {
    if (points.empty()) return 0;
    const Vec2 cursorPixel = worldPixel(*view, cursor);
    const auto distance = [&](const Vec3& p) {
        return lengthOf(worldPixel(*view, p) - cursorPixel);
    };
    *point = points.front();
    for (const Vec3& other : points) {
        // With <= the later point wins a tie. Intersections come last in the list, so one that
        // coincides with an endpoint on screen is preferred to it.
        if (distance(other) <= distance(*point)) *point = other;
    }
    // Adding a half and rounding down sends halves upwards for negative values too: 12.5 becomes
    // 13 and -2.5 becomes -2, whereas std::round would give -3.
    const Vec2 exact = worldPixel(*view, *point);
    *pixel = {std::floor(exact.x + 0.5), std::floor(exact.y + 0.5)};
    return 1;
}
