/*
 * Keeps the boundary loops of a hatch as owned records, either a list of typed curves or a
 * polyline with bulges, and supplies the arc, ellipse, contact and toggle arithmetic used around
 * them. Raw pointers enter through adopt, which takes ownership, and leave through pointers, which
 * keeps it; castByKind serves both directions. A KxDbHatchLoop holds one of the two records and
 * keeps the polyline bit of its type in step with it, so its validity test and its copy follow
 * whichever record is there.
 */
#include "database/annotation/hatch/hatch_loops.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "database/core/legacy_math.h"
#include "database/runtime/host_hooks.h"
#include "geometry/foundation/constants.h"
#include "geometry/foundation/tolerance.h"

namespace {

constexpr double kStepsPerRadian = 5.729577951308232;  // one step each 10 degrees
constexpr int kFewestArcSteps = 2;
constexpr int kMostArcSteps = 600;
constexpr double kTouchTolerance = 1e-6;

/// The process-wide tolerance of the loop tests, set before each use.
KxGeTol& joinTolerance() {
    // The one object is shared, and its point tolerance is set again at each call, so a change
    // made through an earlier reference does not carry over.
    static KxGeTol tolerance;
    tolerance.setEqualPoint(kHatchJoinTolerance);
    return tolerance;
}

/// Brings an angle within half a turn of the value it came from.
double nextTo(double result, double value) {
    // Adds or takes off one turn at most, so the two angles may start no more than a turn and a
    // half apart. A result of -10 degrees for a value of 350 becomes 350.
    if (result > value + KxGe::kPi) result -= KxGe::kTwoPi;
    if (result < value - KxGe::kPi) result += KxGe::kTwoPi;
    return result;
}

/// Calls `cast` with a null pointer of the class of curve that a kind of edge names, and answers
/// what it answers; nothing for a kind that no edge has.
template <class Cast>
auto castByKind(int32_t type, Cast cast)
    -> std::optional<decltype(cast(static_cast<KxGeLineSeg2d*>(nullptr)))> {
    // The null pointer carries only a type, which lets one generic lambda serve each curve class;
    // it must not be dereferenced. A new kind of edge needs its case here, and both directions of
    // the cast then follow.
    switch (type) {
        case KxDbHatch::kLineEdge:
            return cast(static_cast<KxGeLineSeg2d*>(nullptr));
        case KxDbHatch::kArcEdge:
            return cast(static_cast<KxGeCircArc2d*>(nullptr));
        case KxDbHatch::kEllipseEdge:
            return cast(static_cast<KxGeEllipArc2d*>(nullptr));
        case KxDbHatch::kSplineEdge:
            return cast(static_cast<KxGeNurbCurve2d*>(nullptr));
        default:
            return std::nullopt;
    }
}

/// The curve behind a pointer to the class that its kind names; null for no such kind.
KxGeCurve2d* curveOfKind(int32_t type, void* curve) {
    const auto cast = [curve](auto* kind) -> KxGeCurve2d* {
        // A void pointer may be cast back only to the class it came from, so the cast names the
        // kind's own class first and the return converts that to the base, which may lie at
        // another address.
        return static_cast<decltype(kind)>(curve);
    };
    return castByKind(type, cast).value_or(nullptr);
}

/// The pointer to the class of the curve's kind, as the hatch's callers cast it back.
void* pointerOfKind(int32_t type, KxGeCurve2d* curve) {
    const auto cast = [curve](auto* kind) -> void* { return static_cast<decltype(kind)>(curve); };
    // An unknown kind still yields the curve, as a plain KxGeCurve2d pointer, whereas curveOfKind
    // gives null for it.
    return castByKind(type, cast).value_or(curve);
}

}  // namespace

KxGeIntArray KxDbHatchEdgeList::types() const {
    KxGeIntArray types;
    for (const Edge& edge : m_edges) types.append(edge.type);
    return types;
}

void KxDbHatchEdgeList::append(int32_t type, std::unique_ptr<KxGeCurve2d> curve) {
    m_edges.push_back({type, std::move(curve)});
}

void KxDbHatchEdgeList::append(KxDbHatchEdgeList&& other) {
    for (Edge& edge : other.m_edges) m_edges.push_back(std::move(edge));
    // Without this the source would keep its length, with edges whose curves are gone.
    other.m_edges.clear();
}

KxDbHatchEdgeList KxDbHatchEdgeList::take(int first, int count) {
    KxDbHatchEdgeList taken;
    // A count past the end is cut: of 5 edges, first 3 and count 4 take edges 3 and 4. The taken
    // places stay in this list with their kind and a null curve, so its length does not change.
    const int end = std::min(first + count, length());
    for (int i = first; i < end; ++i) taken.m_edges.push_back(std::move(m_edges[i]));
    return taken;
}

void KxDbHatchEdgeList::adopt(const KxGeIntArray& types, const KxGeVoidPointerArray& curves) {
    // The shorter array sets the number of edges. An unknown kind still fills its place, so
    // indexes keep matching the caller's arrays.
    for (int i = 0; i < types.length() && i < curves.length(); ++i) {
        append(types[i], std::unique_ptr<KxGeCurve2d>(curveOfKind(types[i], curves[i])));
    }
}

KxGeVoidPointerArray KxDbHatchEdgeList::pointers() const {
    KxGeVoidPointerArray pointers;
    for (const Edge& edge : m_edges) pointers.append(pointerOfKind(edge.type, edge.curve.get()));
    return pointers;
}

bool KxDbHatchEdgeLoop::isConnected() const {
    if (edges.isEmpty()) return false;
    const KxGeTol& tolerance = joinTolerance();
    for (int i = 0; i < edges.length(); ++i) {
        const KxGeCurve2d* edge = edgeAt(i);
        // The remainder joins the last edge to the first: of 3 edges, edge 2 is checked against
        // edge 0. A single edge is checked against itself, so it must end where it starts.
        const KxGeCurve2d* next = edgeAt((i + 1) % edges.length());
        if (!edge || !next) return false;
        KxGePoint2d end;
        KxGePoint2d start;
        if (!edge->hasEndPoint(end) || !next->hasStartPoint(start)) return false;
        if (!end.isEqualTo(start, tolerance)) return false;
    }
    return true;
}

std::unique_ptr<KxDbHatchEdgeLoop> KxDbHatchEdgeLoop::copy() const {
    KxDbHatchEdgeList curves;
    for (int i = 0; i < numEdges(); ++i) {
        KxGeCurve2d* curve = edgeAt(i);
        // A null edge is copied as null, so that the later ones keep their index.
        KxGeCurve2d* copied = curve ? static_cast<KxGeCurve2d*>(curve->copy()) : nullptr;
        curves.append(edgeTypeAt(i), std::unique_ptr<KxGeCurve2d>(copied));
    }
    return std::make_unique<KxDbHatchEdgeLoop>(std::move(curves), sourceIds);
}

KxDbHatchPolyLoop::KxDbHatchPolyLoop(const KxGePoint2dArray& points,
                                     const KxGeDoubleArray& bulgeValues,
                                     const KxDbObjectIdArray& ids)
    : vertices(points), bulges(bulgeValues), sourceIds(ids) {
    dropClosingVertex();
}

KxDbHatchPolyLoop::KxDbHatchPolyLoop(KxGePoint2dArray&& points, KxGeDoubleArray&& bulgeValues)
    : vertices(std::move(points)), bulges(std::move(bulgeValues)) {
    dropClosingVertex();
}

void KxDbHatchPolyLoop::dropClosingVertex() {
    closed = false;
    // Five points that go round a square, with five bulges, are kept as four and four and marked
    // closed. The same square given as four points stays open, which makes the loop invalid. The
    // bulge dropped is that of the repeated vertex, from which no segment starts.
    if (vertices.length() > 1 && vertices.first() == vertices.last()) {
        vertices.removeLast();
        if (bulges.length() > 1) bulges.removeLast();
        closed = true;
    }
}

bool KxDbHatchPolyLoop::allBulgesZero() const {
    for (const double bulge : bulges) {
        // The comparison is exact, so a bulge under kHatchStraightBulge still counts as one here.
        if (bulge != 0) return false;
    }
    return true;
}

double KxDbHatchPolyLoop::bulgeAt(int index) const {
    return index < bulges.length() ? bulges[index] : 0.0;
}

// The polyline bit of the argument is overruled, cleared here and set in the other constructor,
// because isPolyline reads the bit and not the pointers.
KxDbHatchLoop::KxDbHatchLoop(int32_t type, std::unique_ptr<KxDbHatchEdgeLoop> edges)
    : m_type(type & ~KxDbHatch::kLoopPolyline), m_edges(std::move(edges)) {}

KxDbHatchLoop::KxDbHatchLoop(int32_t type, std::unique_ptr<KxDbHatchPolyLoop> polyline)
    : m_type(type | KxDbHatch::kLoopPolyline), m_polyline(std::move(polyline)) {}

void KxDbHatchLoop::setOtherBits(int32_t type) {
    m_type = (type & ~KxDbHatch::kLoopPolyline) | (m_type & KxDbHatch::kLoopPolyline);
}

bool KxDbHatchLoop::isValid() const {
    if (m_polyline) return m_polyline->isClosed();
    return m_edges && m_edges->isConnected();
}

KxDbObjectIdArray& KxDbHatchLoop::sourceIds() {
    static KxDbObjectIdArray none;
    if (m_polyline) return m_polyline->sourceIds;
    if (m_edges) return m_edges->sourceIds;
    // Callers get a writable reference, so ids that one of them added to the shared array are
    // dropped before the next one sees it.
    none.setLogicalLength(0);
    return none;
}

const KxDbObjectIdArray& KxDbHatchLoop::sourceIds() const {
    return const_cast<KxDbHatchLoop*>(this)->sourceIds();
}

KxDbHatchLoop KxDbHatchLoop::copy() const {
    // The copy constructor carries `closed` over. Building the record again from its vertices
    // would lose the flag, since the repeated vertex is already gone.
    if (m_polyline) return {m_type, std::make_unique<KxDbHatchPolyLoop>(*m_polyline)};
    if (m_edges) return {m_type, m_edges->copy()};
    KxDbHatchLoop empty;
    empty.m_type = m_type;
    return empty;
}

KxGeCircArc2d KxDbHatchBulgeArc::curve() const {
    return KxGeCircArc2d(center, radius, startAngle, endAngle, KxGeVector2d::kXAxis, isClockWise);
}

KxDbHatchBulgeArc kxdbHatchBulgeToArc(const KxGePoint2d& start, const KxGePoint2d& end,
                                      double bulge) {
    // A bulge is the tangent of a quarter of the arc's angle, which makes h the cotangent of half
    // of it: the center lies h half-chords to the side of the chord's middle. From (0,0) to (2,0)
    // a bulge of 0.5 gives h 0.75, center (1, 0.75) and radius 1.25.
    const double h = (1 / bulge - bulge) / 2;
    KxDbHatchBulgeArc arc;
    arc.center.set((start.x + (end.x - h * (end.y - start.y))) / 2,
                   (start.y + (end.y + h * (end.x - start.x))) / 2);
    arc.radius = start.distanceTo(arc.center);
    arc.startAngle = kxdbAngleFromCoords(arc.center.x, arc.center.y, start.x, start.y);
    arc.endAngle = kxdbAngleFromCoords(arc.center.x, arc.center.y, end.x, end.y);
    arc.isClockWise = bulge < 0;
    if (arc.isClockWise) {
        // A clockwise arc counts its angles clockwise from the x axis. With a bulge of -0.5 on the
        // chord above, the start turns from about 143.1 to 216.9 degrees and the end from 36.9 to
        // 323.1, so they ascend.
        arc.startAngle = KxGe::kTwoPi - arc.startAngle;
        arc.endAngle = KxGe::kTwoPi - arc.endAngle;
    }
    while (arc.endAngle < arc.startAngle) arc.endAngle += KxGe::kTwoPi;
    return arc;
}

Ozra::ErrorStatus kxdbHatchTessellateArc(const KxGePoint2d& center, double radius,
                                         double startAngle, double endAngle, bool mirrored,
                                         KxGePoint2dArray& points) {
    // Written as a negation so that a NaN radius is refused too.
    if (!(radius > 0)) return Ozra::eInvalidInput;
    const double sweep = endAngle - startAngle;
    if (!std::isfinite(sweep)) return Ozra::eInvalidInput;
    const double steps = std::trunc(sweep * kStepsPerRadian + 0.5);
    // Clamped while still a double, since converting one too large for an int is undefined. A
    // quarter turn gives 9 steps, with points at 0 to 80 degrees; a sweep of 1 degree gets the
    // least, 2.
    const int count = int(std::clamp(steps, double(kFewestArcSteps), double(kMostArcSteps)));
    const double step = sweep / count;
    const double turnCos = std::cos(step);
    const double turnSin = std::sin(step);
    const double ySign = mirrored ? -1 : 1;

    KxGeVector2d offset(radius * std::cos(startAngle), radius * std::sin(startAngle));
    for (int i = 0; i < count; ++i) {
        points.append(KxGePoint2d(center.x + offset.x, center.y + ySign * offset.y));
        // Turns the offset by the fixed step, so sine and cosine are worked out once. Mirroring
        // touches only the y written out, never the offset.
        offset.set(offset.x * turnCos - offset.y * turnSin,
                   offset.x * turnSin + offset.y * turnCos);
    }
    return Ozra::eOk;
}

double kxdbHatchEllipseParamFromAngle(double angle, double ratio) {
    // With half axes 1 and ratio, parameter t lies at (cos t, ratio * sin t), so the tangent of
    // the angle is divided by the ratio: 45 degrees at ratio 0.5 gives about 63.4. nextTo then
    // puts the result in the turn of the input, which keeps the ends of a long arc in order.
    return nextTo(kxdbAtan2(std::sin(angle), ratio * std::cos(angle)), angle);
}

double kxdbHatchEllipseAngleFromParam(double param, double ratio) {
    return nextTo(kxdbAtan2(ratio * std::sin(param), std::cos(param)), param);
}

bool kxdbHatchPointSetsTouch(const KxGePoint2dArray& first, const KxGePoint2dArray& second) {
    if (first.isEmpty() || second.isEmpty()) return false;
    KxGeTol tolerance;
    tolerance.setEqualPoint(kTouchTolerance);
    // Sorted by x, each point of the first list meets only the points of the second that lie
    // within the tolerance in x: the first pair found is as good as any.
    std::vector<KxGePoint2d> sorted(second.begin(), second.end());
    std::ranges::sort(sorted, {}, &KxGePoint2d::x);
    for (const KxGePoint2d& point : first) {
        // The window is twice the tolerance, so rounding at its edges loses no pair; isEqualTo
        // decides.
        auto near =
            std::ranges::lower_bound(sorted, point.x - 2 * kTouchTolerance, {}, &KxGePoint2d::x);
        for (; near != sorted.end() && near->x <= point.x + 2 * kTouchTolerance; ++near) {
            if (point.isEqualTo(*near, tolerance)) return true;
        }
        // A user break answers the same as no contact.
        if (kxdbUserBreak()) return false;
    }
    return false;
}

bool kxdbHatchLastClosedEdge(const KxDbHatchEdgeLoop* loop, int& index) {
    // Whenever the answer is false, `index` is left untouched.
    if (!loop || loop->numEdges() <= 1) return false;
    bool found = false;
    for (int i = 0; i < loop->numEdges(); ++i) {
        if (loop->edgeAt(i) && loop->edgeAt(i)->isClosed()) {
            index = i;
            found = true;
        }
    }
    return found;
}

int kxdbHatchToggle2(int32_t slots[2], int32_t key) {
    // Slot 0 is filled first and refilled from slot 1, so a 0 there means an empty set. Keys 7, 9,
    // 7, 9 give {7,0}, {7,9}, {9,0} and {0,0}, and only the last call answers 1. A third key while
    // both slots are taken is not stored.
    if (slots[0] == 0) {
        slots[0] = key;
    } else if (slots[0] == key) {
        slots[0] = slots[1];
        slots[1] = 0;
        return slots[0] == 0 ? 1 : 0;
    } else if (slots[1] == key) {
        slots[1] = 0;
    } else if (slots[1] == 0) {
        slots[1] = key;
    }
    return 0;
}

int kxdbHatchToggle5(int value, int32_t key, int& count, int32_t keys[5], int increment) {
    constexpr int kSlots = 5;
    if (key == 0) return value + increment;
    for (int i = 0; i < count; ++i) {
        if (keys[i] == key) {
            // The last key fills the gap, so the order of the keys is not kept.
            keys[i] = keys[count - 1];
            --count;
            return value + increment;
        }
    }
    if (count < kSlots) keys[count++] = key;
    return value + increment;
}
