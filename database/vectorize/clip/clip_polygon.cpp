// The polygon boundary: its checks, its inside test and the cutting of segments.

#include <algorithm>
#include <numeric>
#include <vector>

#include "database/vectorize/clip/clip_boundary.h"
#include "database/vectorize/clip/flat_segments.h"

namespace {

constexpr double kTolerance = 1e-6;

// Gives edges of opposite direction the same slope: (2,1) and (-2,-1) both answer 0.5, and
// vertical edges up or down share one large finite value that can still be subtracted.
double slopeOf(const KxGeVector2d& edge) {
    constexpr double kVertical = 1e10;
    if (std::abs(edge.x) < kTolerance) return kVertical;
    return std::abs(edge.y) < kTolerance ? 0 : edge.y / edge.x;
}

bool isDegenerate(const KxGePoint2dArray& points) {
    if (points.length() < 2) return true;
    const KxGeVector2d first = points[1] - points[0];
    // Two points that differ in both x and y pass this test, but foldsBack refuses them
    // afterwards, because the closing edge retraces the first.
    if (points.length() == 2)
        return std::abs(first.x) < kTolerance || std::abs(first.y) < kTolerance;
    for (int i = 2; i < points.length(); ++i) {
        if (std::abs(slopeOf(points[i] - points[i - 1]) - slopeOf(first)) >= kTolerance)
            return false;
    }
    return true;
}

KxGePoint2dArray withoutRepeats(const KxGePoint2dArray& points) {
    KxGePoint2dArray kept;
    for (int i = 0; i < points.length(); ++i) {
        // Each point is compared with the next, and the last with the first. A, B, B, C, A becomes
        // A, B, C: the last of a run survives, and a repeated closing point goes.
        if (!kxdbPointsEqual2d(points[i], points[(i + 1) % points.length()]))
            kept.append(points[i]);
    }
    return kept;
}

/// Whether an edge runs straight back along the one before it.
bool foldsBack(const KxGePoint2dArray& points) {
    const int count = points.length();
    const auto at = [&](int index) { return points[index % count]; };
    for (int i = 0; i < count; ++i) {
        // The next edge is taken reversed, so equal directions mean a fold. For (0,0), (4,0),
        // (1,0) the vectors are (4,0) and (3,0), which agree.
        if ((at(i + 1) - at(i)).isCodirectionalTo(at(i + 1) - at(i + 2))) return true;
    }
    return false;
}

/// Whether two edges that share no corner cross. The edges are taken in the order of their least
/// x, so that each is tried only against those whose boxes reach it.
bool crossesElsewhere(const KxGePoint2dArray& points) {
    const int count = points.length();
    const auto at = [&](int index) { return points[index % count]; };
    const auto leastX = [&](int edge) { return std::min(at(edge).x, at(edge + 1).x); };
    const auto mostX = [&](int edge) { return std::max(at(edge).x, at(edge + 1).x); };
    const auto areNeighbours = [&](int first, int second) {
        const int apart = std::abs(first - second);
        // Neighbours meet at their common corner, which is no crossing. The first and last edges
        // are neighbours too: of four edges, 0 and 3 are count - 1 apart.
        return apart <= 1 || apart == count - 1;
    };

    std::vector<int> edges(count);
    std::iota(edges.begin(), edges.end(), 0);
    std::ranges::sort(edges, {}, leastX);
    for (auto edge = edges.begin(); edge != edges.end(); ++edge) {
        const double reach = mostX(*edge) + kSegmentBoxMargin;
        for (auto other = edge + 1; other != edges.end() && leastX(*other) <= reach; ++other) {
            if (areNeighbours(*edge, *other)) continue;
            KxGePoint2d crossing;
            if (kxdbSegmentsCross(at(*edge), at(*edge + 1), at(*other), at(*other + 1), crossing))
                return true;
        }
    }
    return false;
}

bool intersectsItself(const KxGePoint2dArray& points) {
    return foldsBack(points) || crossesElsewhere(points);
}

/// 1 when both points lie on one side of the line from a to b, -1 on either, 0 when one is on it.
int sides(const KxGePoint2d& a, const KxGePoint2d& b, const KxGePoint2d& first,
          const KxGePoint2d& second) {
    const double firstSide = kxdbCross2d(b - a, first - a);
    // Measuring from b instead of a gives the same product, since both lie on the line. For a line
    // from (0,0) to (4,0), the points (1,2) and (3,-1) give 8 and -4, hence -1.
    const double secondSide = kxdbCross2d(b - a, second - b);
    if (std::abs(firstSide) < kTolerance || std::abs(secondSide) < kTolerance) return 0;
    return firstSide * secondSide < 0 ? -1 : 1;
}

}  // namespace

std::unique_ptr<KxDbClipBoundary> KxDbClipPolygon::clone() const {
    return std::make_unique<KxDbClipPolygon>(*this);
}

Ozra::ErrorStatus KxDbClipPolygon::takePoints(const KxGePoint2dArray& points) {
    m_points = points;
    if (isDegenerate(points)) return Ozra::eDegenerateGeometry;

    KxDbExtents box;
    for (const KxGePoint2d& point : points) box.addPoint(KxGe::to3d(point));
    validateExtents(KxGe::to2d(box.minPoint()), KxGe::to2d(box.maxPoint()));
    // The test runs on a copy without repeats, while m_points keeps them until rebuild.
    return intersectsItself(withoutRepeats(points)) ? Ozra::eInvalidInput : Ozra::eOk;
}

bool KxDbClipPolygon::rebuild() {
    m_points = withoutRepeats(m_points);
    return true;
}

const KxGePoint2d& KxDbClipPolygon::vertex(int index) const {
    // Adding the count once makes the index -1 valid, which the look at the edge before needs: of
    // four points, -1 gives the last and 5 the second.
    return m_points[(index + m_points.length()) % m_points.length()];
}

void KxDbClipPolygon::addOverlap(const KxGePoint2d& a, const KxGePoint2d& b, int edge,
                                 std::vector<Meeting>& list) const {
    // If the edges before and after this one leave to the same side, the segment only grazes the
    // polygon here, and its inside state does not change.
    if (sides(a, b, vertex(edge - 1), vertex(edge + 2)) > 0) return;
    const unsigned axis = std::abs(a.x - b.x) < kEqual ? 1 : 0;
    const auto [low, high] = std::ranges::minmax(
        vertex(edge), vertex(edge + 1), {}, [&](const KxGePoint2d& point) { return point[axis]; });
    // An end is recorded only where the segment runs past it. Along an edge from 3 to 6, a segment
    // from 0 to 10 records both ends, and one from 4 to 10 only the 6.
    if (std::min(a[axis], b[axis]) < low[axis]) list.push_back({low, kEndOfOverlap});
    if (std::max(a[axis], b[axis]) > high[axis]) list.push_back({high, kEndOfOverlap});
}

void KxDbClipPolygon::addCrossing(const KxGePoint2d& a, const KxGePoint2d& b, int edge,
                                  bool withTouches, std::vector<Meeting>& list) const {
    const KxGeVector2d along = vertex(edge + 1) - vertex(edge);
    const KxGeVector2d offset = vertex(edge) - a;
    const double signedWhole = kxdbCross2d(b - a, along);
    const double sign = signedWhole < 0 ? -1 : 1;
    // Making the divisor positive lets the range checks below serve both directions. Divided by
    // it, onEdge and onSegment are the fractions along the edge and the segment. For a segment
    // from (0,0) to (10,0) and an edge from (4,-2) to (4,2), they are 20 / 40 and 16 / 40, so the
    // two meet at (4,0).
    const double whole = sign * signedWhole;
    const double onEdge = sign * kxdbCross2d(offset, b - a);
    const double onSegment = sign * kxdbCross2d(offset, along);
    if (whole < kEqual) {
        // Parallel lines meet only if they coincide, which onEdge near zero shows.
        if (std::abs(onEdge) < kEqual && !along.isZeroLength()) addOverlap(a, b, edge, list);
        return;
    }
    // Meetings at the segment's own ends are left out, as meetings lists those ends already. The
    // edge's ends do count, within the tolerance.
    if (onEdge < -kEqual || onEdge > whole + kEqual || onSegment < kEqual ||
        onSegment > whole - kEqual)
        return;

    // A corner belongs to two edges but must count once at most. The edge that ends there reports
    // a touch; the one that starts there reports a crossing only if its neighbours lie on opposite
    // sides of the segment.
    const bool isTouch = onEdge > whole - kEqual ||
                         (onEdge < kEqual && sides(a, b, vertex(edge - 1), vertex(edge + 1)) >= 0);
    if (isTouch && !withTouches) return;
    KxGePoint2d point = vertex(edge) + along * (onEdge / whole);
    // Restores the exact coordinate of an upright or level segment, which the step along the edge
    // may have rounded.
    if (std::abs(a.x - b.x) < kEqual) point.x = a.x;
    if (std::abs(a.y - b.y) < kEqual) point.y = a.y;
    list.push_back({point, isTouch ? kTouch : kCrossing});
}

std::vector<KxDbClipPolygon::Meeting> KxDbClipPolygon::meetings(const KxGePoint2d& a,
                                                                const KxGePoint2d& b,
                                                                bool withTouches) const {
    // Both ends are in the list from the start, so it never has fewer than two entries, and
    // exactly two mean that nothing was met between them.
    std::vector<Meeting> list = {{a, kCrossing}, {b, kCrossing}};
    for (int edge = 0; edge < m_points.length(); ++edge) {
        if (kxdbSegmentBoxesMeet(a, b, vertex(edge), vertex(edge + 1)))
            addCrossing(a, b, edge, withTouches, list);
    }
    const unsigned axis = std::abs(a.x - b.x) < kEqual ? 1 : 0;
    // The list runs from the lesser end, which may be b, so callers cannot take its first entry
    // for a.
    std::ranges::stable_sort(list, {}, [&](const Meeting& meeting) { return meeting.point[axis]; });
    return list;
}

bool KxDbClipPolygon::isOnBoundary(const KxGePoint2d& point) const {
    for (int edge = 0; edge < m_points.length(); ++edge) {
        const KxGePoint2d& from = vertex(edge);
        const KxGePoint2d& to = vertex(edge + 1);
        if (kxdbSegmentBoxesMeet(point, point, from, to) &&
            std::abs(kxdbCross2d(point - from, to - point)) < kEqual)
            return true;
    }
    return false;
}

bool KxDbClipPolygon::hasOddCrossings(const KxGePoint2d& point) const {
    // The ray must start outside the polygon. The part that grows with the coordinate keeps the
    // gap from being lost to rounding far from the origin.
    const double farLeft = m_view.windowMin.x - 1 - kEqual * std::abs(m_view.windowMin.x);
    const std::vector<Meeting> list = meetings({farLeft, point.y}, point, false);
    // The two ends of an overlap are one crossing.
    const size_t overlaps = std::ranges::count(list, kEndOfOverlap, &Meeting::mark) / 2;
    // The two ends of the ray are counted as well, but they do not change whether the number is
    // odd. From inside a square, one crossing makes three entries.
    return (list.size() - overlaps) % 2 == 1;
}

bool KxDbClipPolygon::isPointInside(const KxGePoint3d& point) const {
    return !isOnBoundary(KxGe::to2d(point)) && hasOddCrossings(KxGe::to2d(point));
}

/// For a segment that begins on the boundary.
bool KxDbClipPolygon::startsInside(const KxGePoint2d& a, const KxGePoint2d& b, size_t start) const {
    // Touches are included so that every stretch lies between neighbouring meetings. The first one
    // whose middle is off the boundary decides.
    const std::vector<Meeting> list = meetings(a, b, true);
    for (size_t i = start; i < list.size(); ++i) {
        const KxGePoint2d middle = list[i - 1].point + (list[i].point - list[i - 1].point) / 2;
        if (!isOnBoundary(middle)) return hasOddCrossings(middle);
    }
    // Each stretch tested ran along the boundary, and this counts as inside.
    return true;
}

std::vector<KxDbClipSegment> KxDbClipPolygon::cut(const KxDbClipSegment& segment) const {
    const KxGePoint2d a = KxGe::to2d(segment[0]);
    const KxGePoint2d b = KxGe::to2d(segment[1]);
    const std::vector<Meeting> list = meetings(a, b, false);
    const auto pointAt = [&](size_t index) { return KxGe::to3d(list[index].point); };
    if (list.size() == 2 && isPointInside(pointAt(0))) return {{pointAt(1), pointAt(0)}};

    const bool startsOnBoundary = isOnBoundary(list[0].point);
    const size_t start =
        startsOnBoundary && kxdbPointsEqual2d(list[0].point, list[1].point) ? 2 : 1;
    bool isInside = startsOnBoundary ? startsInside(a, b, start) : hasOddCrossings(list[0].point);
    bool isInOverlap = false;
    std::vector<KxDbClipSegment> pieces;
    for (size_t i = start; i < list.size(); ++i) {
        // With entries at 0, 2, 6 and 10 and a start outside, the state flips at 2, the piece from
        // 2 to 6 is stored, and the state flips back at 6.
        if (isInside) pieces.push_back({pointAt(i - 1), pointAt(i)});
        // An overlap flips the state once, at its second end. Until then the state before it
        // holds, so the run along the edge is kept if the segment came from inside.
        isInOverlap = !isInOverlap && list[i].mark == kEndOfOverlap;
        if (!isInOverlap) isInside = !isInside;
    }
    return pieces;
}
