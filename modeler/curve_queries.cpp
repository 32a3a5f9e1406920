// Evaluating curves, measuring them and intersecting them.

#include <algorithm>
#include <cmath>

#include "database/solids/kernel/intersections.h"
#include "modeler/curve_handles.h"
#include "modeler/curve_utilities.h"
#include "modeler/module_state.h"

using namespace KxModeler;

extern "C" {
Status Func_003(Handle entity);
Status Func_047(Handle entity, Handle& copy);
}

namespace {

// A step in parameter units, not a length. It sets how far from a hit the curve is probed and how
// near an end of the range a hit counts as lying at that end.
constexpr double kProbe = 1e-5;
// Applied to a dot product of unit vectors, so the limit does not depend on the size of the model
// or on how the curve is parametrised.
constexpr double kSideTolerance = 1e-7;
constexpr double kAreaAccuracy = 0.001;

/// The side code of the curve near the probe, against the line's normal.
KxDbCurveSide modelerClassifyLineSide(const kxil::EDGE* edge, double param, double probe,
                                      bool isBefore, int relation, const kxil::vector& lineNormal) {
    kxil::position point;
    kxil::vector first;
    kxil::vector second;
    // At a tangent hit the first derivative runs along the line and cannot tell its sides apart,
    // so the second derivative, taken at the probe, decides by the way the curve bends.
    const bool isTangent = relation == kxil::kTangent;
    if (isTangent) {
        edge->eval(probe, point, nullptr, &second);
        first = second;
    } else {
        edge->eval(param, point, &first, nullptr);
        // Turned round, the derivative points from the hit back along the incoming part, so both
        // sides are judged by where the curve goes as it leaves the hit.
        if (isBefore) first = {-first.x, -first.y, -first.z};
    }
    // A zero derivative comes out of unit still zero, gives a product of 0 and falls through to
    // the last line.
    const double product = modeler::dot(modeler::unit(first), lineNormal);
    if (product > kSideTolerance) return isTangent ? kSideBendsTowards : kSideLeavesTowards;
    if (product < -kSideTolerance) return isTangent ? kSideBendsAgainst : kSideLeavesAgainst;
    return relation == kxil::kCoincident ? kSideTangent : kSideAlong;
}

// relation1 is used for the part of the curve before the hit and relation2 for the part after it.
// A side stays kSideAbsent when the hit is at that end of an open edge, since no curve lies beyond
// it.
KxDbCurveSides lineSides(const kxil::EDGE* edge, double param, const kxil::curve_curve_int& hit,
                         const kxil::vector& lineNormal) {
    const double start = edge->start_param();
    const double end = edge->end_param();
    const bool isClosed = edge->start() == edge->end();
    KxDbCurveSides sides{kSideAbsent, kSideAbsent};
    if (start + kProbe < param || isClosed) {
        // On a closed edge the part before the start is the stretch that leads up to the end: on a
        // range of 0 to 6.28 a hit at 0 is probed at 6.28 - 1e-5.
        const double probe = start + kProbe < param ? param - kProbe : end - kProbe;
        sides[0] = modelerClassifyLineSide(edge, param, probe, true, hit.relation1, lineNormal);
    }
    if (end - kProbe > param || isClosed) {
        const double probe = end - kProbe > param ? param + kProbe : start + kProbe;
        sides[1] = modelerClassifyLineSide(edge, param, probe, false, hit.relation2, lineNormal);
    }
    return sides;
}

// Accepts null edges, so results of curveEdge can be passed straight in, as Func_164 does.
int intersect(const kxil::EDGE* edge, const kxil::EDGE* other,
              std::vector<kxil::curve_curve_int>& hits) {
    if (!edge || !other) return 0;
    if (!modeler::checkOutcome(kxil::api_intersect_curves(edge, other, hits))) return 0;
    return static_cast<int>(hits.size());
}

/// The code pair of a record of two curves: 0 on each side, 2 where the curves coincide there.
KxDbCurveSides sidesOf(const kxil::curve_curve_int& hit) {
    const auto side = [](int relation) {
        return relation == kxil::kCoincident ? kSideTangent : kSideAlong;
    };
    return {side(hit.relation1), side(hit.relation2)};
}

}  // namespace

extern "C" {

// Leaves both points as they were when the handle has no edge or a vertex is absent, so the caller
// has to set them beforehand.
void Func_036(Handle handle, Point& start, Point& end) {
    const kxil::EDGE* edge = modeler::curveEdge(handle);
    if (!edge || !edge->start() || !edge->end()) return;
    start = modeler::toPoint(edge->start()->point());
    end = modeler::toPoint(edge->end()->point());
}

void Func_170(Handle handle, double param, Point& point, Vector* first, Vector* second) {
    const kxil::EDGE* edge = modeler::curveEdge(handle);
    if (!edge) return;
    kxil::position at;
    kxil::vector d1;
    kxil::vector d2;
    // The caller's parameter follows the edge, while eval takes the curve's, which has the
    // opposite sign when the edge runs against its curve.
    edge->eval(modeler::modelerEdgeToCurveParam(edge, param), at, &d1, &d2);
    point = modeler::toPoint(at);
    if (first) *first = modeler::toVector(d1);
    if (second) *second = modeler::toVector(d2);
}

// Returns 0 in every case, also when the handle has no edge and first keeps its old value.
int Func_112(Handle handle, double param, Vector& first) {
    Point point;
    Func_170(handle, param, point, &first, nullptr);
    return 0;
}

void Func_162(Handle handle, double from, double to, Point& low, Point& high) {
    const kxil::EDGE* edge = modeler::curveEdge(handle);
    kxil::box bounds;
    if (!edge || !modeler::checkOutcome(kxil::api_curve_box(edge, from, to, bounds))) return;
    low = modeler::toPoint(bounds.low);
    high = modeler::toPoint(bounds.high);
}

// param is read as well as written: with useGuess it is the starting guess. When the search fails,
// foot and param both keep their values.
void Func_095(Handle handle, const Point& point, Point& foot, double& param, bool useGuess) {
    const kxil::EDGE* edge = modeler::curveEdge(handle);
    if (!edge) return;
    const double guess = modeler::modelerEdgeToCurveParam(edge, param);
    kxil::position found;
    double at = 0;
    if (!modeler::checkOutcome(kxil::api_curve_closest_point(
            edge, modeler::toPosition(point), useGuess ? &guess : nullptr, found, at)))
        return;
    foot = modeler::toPoint(found);
    // The sign change is its own inverse, so the same call turns the curve's parameter back into
    // the edge's. It comes before the normalising, which works on the edge's range.
    at = modeler::modelerEdgeToCurveParam(edge, at);
    modeler::modelerNormalizeEdgeParam(edge, at);
    param = at;
}

double Func_183(Handle handle, double from, double to) {
    const kxil::EDGE* edge = modeler::curveEdge(handle);
    if (!edge) return 0.0;
    // The negated test also turns away a NaN. An interval that is reversed or sticks out gives 0,
    // not the length of the part inside: 2 to 12 on a range of 0 to 10 gives 0.
    if (!(edge->start_param() <= from && from <= to && to <= edge->end_param())) return 0.0;
    double length = 0;
    if (!modeler::checkOutcome(kxil::api_curve_length(edge, from, to, length))) return 0.0;
    return length;
}

// Finds the parameter at a signed distance along the curve from datum. A return of 0 comes with
// param at the end of the edge when the distance overruns it, but with param unchanged when there
// is no edge or the kernel finds no parameter.
int Func_182(Handle handle, double datum, double distance, double& param) {
    const kxil::EDGE* edge = modeler::curveEdge(handle);
    if (!edge) return 0;
    modeler::modelerNormalizeEdgeParam(edge, datum);
    const double start = edge->start_param();
    const double end = edge->end_param();
    double available = 0;
    if (distance < 0)
        kxil::api_curve_length(edge, start, datum, available);
    else
        kxil::api_curve_length(edge, datum, end, available);
    if (std::abs(distance) > available) {
        param = distance < 0 ? start : end;
        return 0;
    }
    const double from = distance < 0 ? start : datum;
    // A backward distance is turned into a forward one from the start: with a length of 10 before
    // datum, -3 becomes 7 from the start.
    const double along = distance < 0 ? available + distance : distance;
    double found = from;
    if (!modeler::checkOutcome(kxil::api_curve_param_at_length(edge, from, along, found))) return 0;
    param = found;
    return 1;
}

// Measures the area by covering a closed wire made from the curve. Failure is -1, because 0 could
// be an area.
double Func_184(Handle handle, bool closed) {
    kxil::EDGE* edge = modeler::curveEdge(handle);
    if (!edge) return -1.0;
    // The wire is built from a copy because the edges given to it are deleted below, and the
    // handle's own edge has to survive.
    std::vector<kxil::EDGE*> edges{modeler::freeCopy(handle)};
    if (!edges.front()) return -1.0;
    if (!closed) {
        kxil::EDGE* chord = nullptr;
        // The chord runs from the curve's end back to its start, so the two edges follow each
        // other round one loop.
        const kxil::position start = edge->eval_position(edge->start_param());
        const kxil::position end = edge->eval_position(edge->end_param());
        if (modeler::checkOutcome(kxil::api_mk_ed_line(end, start, chord))) edges.push_back(chord);
    }
    kxil::BODY* wire = nullptr;
    const bool isMade = modeler::checkOutcome(kxil::api_make_ewire(edges, wire));
    // Runs whether or not the wire was made, so the copy and the chord are not left behind.
    for (kxil::EDGE* made : edges) kxil::api_del_entity(made);
    double area = 0;
    const bool isCovered =
        isMade && modeler::checkOutcome(kxil::api_cover_area(wire, kAreaAccuracy, area));
    // The wire is deleted before either return. When that fails the result is -1, even if the area
    // was found.
    if (wire && Func_003(wire) != Ozra::eOk) {
        modeler::hostPrint(" modelerDeleteEntity failed\n");
        return -1.0;
    }
    return isCovered ? std::abs(area) : -1.0;
}

int Func_043(Handle handle, const Point& from, const Point& to, KxDbCurveIntersectionList& list,
             const Vector* normal) {
    const kxil::EDGE* edge = modeler::curveEdge(handle);
    kxil::EDGE* line = nullptr;
    if (!edge || !modeler::checkOutcome(kxil::api_mk_ed_line(modeler::toPosition(from),
                                                             modeler::toPosition(to), line)))
        return 0;
    std::vector<kxil::curve_curve_int> hits;
    intersect(edge, line, hits);
    const kxil::vector direction =
        modeler::difference(modeler::toPosition(to), modeler::toPosition(from));
    // Lies across the line in the plane that normal defines: normal (0, 0, 1) and direction (1, 0,
    // 0) give (0, 1, 0), the left of the line. The codes named Towards refer to this side.
    const kxil::vector lineNormal =
        normal ? modeler::unit(modeler::cross(modeler::toVector(*normal), direction))
               : kxil::vector{};
    for (kxil::curve_curve_int& hit : hits) {
        // Written back into the hit so that the record and lineSides both get the normalised
        // value.
        if (edge->curve_type() == kxil::ELLIPSE_TYPE)
            modeler::modelerNormalizeEdgeParam(edge, hit.param1);
        KxDbCurveIntersection record;
        record.point = modeler::toPoint(hit.point);
        record.firstParam = hit.param1;
        record.secondParam = hit.param2;
        if (normal) record.firstSides = lineSides(edge, hit.param1, hit, lineNormal);
        list.append(record);
    }
    kxil::api_del_entity(line);
    return static_cast<int>(hits.size());
}

int Func_158(Handle handle, const Point& centre, const Vector& normal, const Vector& reference,
             double radius, double start, double end, KxDbCurveIntersectionList& list) {
    const kxil::EDGE* edge = modeler::curveEdge(handle);
    kxil::EDGE* arc = nullptr;
    // The ellipse has ratio 1.0, so this vector alone sets the radius of the arc. reference
    // therefore has to be of unit length.
    const kxil::vector major = modeler::toVector(reference * radius);
    if (!edge || !modeler::checkOutcome(kxil::api_mk_ed_ellipse(
                     modeler::toPosition(centre), modeler::unit(modeler::toVector(normal)), major,
                     1.0, start, end, arc)))
        return 0;
    std::vector<kxil::curve_curve_int> hits;
    intersect(edge, arc, hits);
    for (const kxil::curve_curve_int& hit : hits) {
        KxDbCurveIntersection record;
        record.point = modeler::toPoint(hit.point);
        record.firstParam = hit.param1;
        record.secondParam = hit.param2;
        list.append(record);
    }
    kxil::api_del_entity(arc);
    return static_cast<int>(hits.size());
}

int Func_164(Handle first, Handle second, KxDbCurveIntersectionList& list) {
    std::vector<kxil::curve_curve_int> hits;
    intersect(modeler::curveEdge(first), modeler::curveEdge(second), hits);
    int count = 0;
    for (const kxil::curve_curve_int& hit : hits) {
        // Overlapping stretches are left out, so count can be lower than hits.size(), and the
        // records kept have kSideAlong in both codes.
        if (hit.relation1 == kxil::kCoincident || hit.relation2 == kxil::kCoincident) continue;
        KxDbCurveIntersection record;
        record.point = modeler::toPoint(hit.point);
        record.firstParam = hit.param1;
        record.secondParam = hit.param2;
        record.firstSides = sidesOf(hit);
        record.secondSides = record.firstSides;
        list.append(record);
        ++count;
    }
    return count;
}
}

extern "C" {

/// The places where a spline crosses or touches itself.
int Func_153(Handle handle, KxDbCurveIntersectionList& list) {
    const kxil::EDGE* edge = modeler::curveEdge(handle);
    if (!edge || edge->curve_type() != kxil::INTCURVE_TYPE) return 0;
    std::vector<kxil::curve_curve_int> hits;
    if (!modeler::checkOutcome(kxil::api_curve_self_intersections(edge, hits), "")) return 0;
    for (const kxil::curve_curve_int& hit : hits) {
        KxDbCurveIntersection record;
        record.point = modeler::toPoint(hit.point);
        // Both parameters belong to the same edge, one for each pass through the point.
        record.firstParam = hit.param1;
        record.secondParam = hit.param2;
        // Coincident stretches stay in the list here, unlike in Func_164, so kSideTangent can
        // occur.
        record.firstSides = sidesOf(hit);
        record.secondSides = record.firstSides;
        list.append(record);
    }
    return static_cast<int>(hits.size());
}
}
