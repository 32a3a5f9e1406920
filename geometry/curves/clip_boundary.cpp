/*
 * Clips a stream of points against a window or a convex polygon by sending each point through a
 * chain of half-plane stages, one per edge. The boundary object owns the stages and is also the
 * sink at the end of the chain, where it fills the caller's arrays and gathers the flags and
 * winding count for the final classification. A region must be built first: the edges are made,
 * the stages linked, and the first stage set last, its null value meaning no region. Stages and
 * boundary keep state during a clip, which runs beginPoints, addPoint per input point, endPoints
 * for polygons alone, then finish.
 */
#include "geometry/curves/clip_boundary.h"

#include <algorithm>
#include <optional>

#include "geometry/curves/clip_boundary_impl.h"
#include "geometry/foundation/values.h"
#include "geometry/foundation/xy_plane.h"
#include "geometry/splines/polyline_impl.h"

// The stage

void KxGeImpClipStage::beginPoints() {
    // Assigning the whole word also drops the side and crossing marks of the previous run, so the
    // same stage can serve one clip after another.
    m_state = kRunStarting;
    m_next->beginPoints();
}

void KxGeImpClipStage::addPoint(const KxGePoint2d& point, int index) {
    const bool inside = m_edge->isInside(point);
    // The first point has no predecessor and cannot make a crossing. Its side is kept because
    // endPoints must know whether the ring began outside.
    if ((m_state & kRunStarting) != 0) {
        m_state &= ~(kRunStarting | kFirstInside);
        m_state |= static_cast<uint32_t>(inside) << kFirstInsideShift;
    } else if (inside != previousInside()) {
        // The crossing goes out before the point itself, and while m_previous still holds the
        // other end of the segment.
        passCrossing(point, index, inside);
    }
    if (inside) m_next->addPoint(point, index);
    m_previous = point;
    m_state = (m_state & ~kPreviousInside) | static_cast<uint32_t>(inside);
}

// A stream that leaves the half-plane passes the index of the point after the crossing; one that
// enters passes the edge's id.
void KxGeImpClipStage::passCrossing(const KxGePoint2d& point, int index, bool inside) {
    KxGePoint2d crossing;
    m_edge->intersect(crossing, point, m_previous);
    // On leaving, the index passed on may itself be negative, because the point after the crossing
    // can be one that an earlier stage made on its own edge.
    m_next->addPoint(crossing, inside ? m_edge->id() : index);
    // Only a run that began outside saves its first crossing, which is then an entry. A closed
    // ring that began inside needs none, since its last input point repeats the first and passes
    // through.
    if ((m_state & (kCrossingMarks | kFirstInside)) == 0) {
        m_firstCrossing = crossing;
        m_state = (m_state & ~kCrossingMarks) | kCrossingSaved;
    }
}

void KxGeImpClipStage::endPoints() {
    // For an edge that keeps y >= 0 and the ring (0,-1), (0,1), (2,1), (2,-1), (0,-1), the stage
    // has passed (0,0), (0,1), (2,1), (2,0) and now repeats (0,0). This must precede the next
    // object's endPoints, which ends the stream that the point belongs to.
    if (!firstInside() && (m_state & kCrossingMarks) != 0)
        m_next->addPoint(m_firstCrossing, m_edge->id());
    m_next->endPoints();
}

// The boundary

bool KxGeImpClipBoundary2d::isEqualTo(const KxGeImpEntity3d& other, const KxGeTol& tol) const {
    if (other.type() != KxGe::kClipBoundary2d) return false;
    const auto& boundary = static_cast<const KxGeImpClipBoundary2d&>(other);
    if (isPolygon() != boundary.isPolygon()) return false;
    KxGePoint2dArray ours;
    KxGePoint2dArray theirs;
    getVertices(ours);
    boundary.getVertices(theirs);
    const auto isEqual = [&](const KxGePoint2d& a, const KxGePoint2d& b) {
        return a.isEqualTo(b, tol);
    };
    // Vertices are compared in order and the counts must match, so the same outline begun at
    // another vertex is unequal.
    return std::ranges::equal(ours, theirs, isEqual);
}

bool KxGeImpClipBoundary2d::isOn(const KxGePoint3d& point, const KxGeTol& tol) const {
    KxGePoint2dArray vertices;
    getVertices(vertices);
    KxGePoint3dArray outline;
    for (const KxGePoint2d& vertex : vertices) outline.append(KxGe::to3d(vertex));
    // A polyline needs two vertices; a single one is a point.
    if (outline.length() < 2) return !outline.isEmpty() && outline.first().isEqualTo(point, tol);
    return KxGeImpPolyline3d(outline).isOn(point, tol);
}

void KxGeImpClipBoundary2d::addPoint(const KxGePoint2d& point, int index) {
    if (!m_output) return;
    // A point within tolerance of the last one is dropped before anything is recorded, so both
    // arrays stay in step and its index touches neither the flags nor the winding.
    if (!m_output->isEmpty() && point.isEqualTo(m_output->last(), KxGeContext::gTol)) return;
    m_output->append(point);
    if (m_indices) m_indices->append(index);
    // Index 0 sets neither flag; classify has a case for an output that holds nothing else.
    m_inputSeen = m_inputSeen || index > 0;
    m_boundarySeen = m_boundarySeen || index < 0;
    if (!m_inputSeen) updateWinding(index);
}

// Boundary edges 1 and 2 are the first two edges of the region: a full turn of boundary-only
// output around the region passes once from edge 1 to edge 2.
void KxGeImpClipBoundary2d::updateWinding(int index) {
    // A counter-clockwise square from (-5,-5) to (5,5) around the unit window arrives here as -4,
    // -1, -2, -3, -4, which steps from -1 to -2 once and gives a winding of 1. The clockwise
    // square gives -1.
    if (m_lastIndex == -1 && index == -2) ++m_winding;
    if (m_lastIndex == -2 && index == -1) --m_winding;
    m_lastIndex = index;
}

void KxGeImpClipBoundary2d::endPoints() {
    constexpr int kLeastRing = 3;
    // With fewer than three points there is no ring to close, and overwriting the last would put
    // both points of a pair in one place.
    if (m_output && m_output->length() >= kLeastRing) m_output->last() = m_output->first();
}

KxGe::ClipError KxGeImpClipBoundary2d::run(const KxGePoint2dArray& input, KxGePoint2dArray& output,
                                           KxGeIntArray* indices) const {
    // A missing region is reported before the caller's arrays are touched, so they keep their old
    // contents.
    if (!m_firstStage) return KxGe::kClipBoundaryMissing;
    constexpr int kLeastGrowLength = 8;
    // An input of 100 points grows the output by 25 at a time, one of 12 points by the minimum of
    // 8.
    const int growLength = std::max(input.length() / 4, kLeastGrowLength);
    m_output = &output;
    m_indices = indices;
    // The output is emptied before the input is read, so the two must be different arrays.
    output.setLogicalLength(0).setGrowLength(growLength);
    if (indices) indices->setLogicalLength(0).setGrowLength(growLength);

    m_firstStage->beginPoints();
    m_inputSeen = false;
    m_boundarySeen = false;
    m_lastIndex = 0;
    m_winding = 0;
    for (int i = 0; i < input.length(); ++i) m_firstStage->addPoint(input[i], i);
    // If a point has arrived by now, the first one reports index 0 whatever it carried. addPoint
    // has already used the real index for the flags and winding, so the classification is
    // unaffected.
    if (indices && !indices->isEmpty()) indices->first() = 0;
    return KxGe::kClipSucceeded;
}

KxGe::ClipCondition KxGeImpClipBoundary2d::finish() const {
    // classify reads m_output, so it runs before the pointer is dropped.
    const KxGe::ClipCondition condition = classify();
    m_output = nullptr;
    m_indices = nullptr;
    return condition;
}

KxGe::ClipCondition KxGeImpClipBoundary2d::classify() const {
    if (m_output->isEmpty()) return KxGe::kClipNotEnclosed;
    if (m_inputSeen) return m_boundarySeen ? KxGe::kClipInputAndBoundary : KxGe::kClipInputOnly;
    // Reached when the output carries only index 0, as for a polyline of a single point inside the
    // region.
    if (!m_boundarySeen) return KxGe::kClipInputOnly;
    // The winding may be negative, and -1 % 2 is -1 in C++, so the test is against zero rather
    // than one.
    if (m_winding % 2 != 0) return KxGe::kClipEnclosedOddly;
    return m_winding == 0 ? KxGe::kClipNotEnclosed : KxGe::kClipEnclosedEvenly;
}

KxGe::ClipError KxGeImpClipBoundary2d::clipPolygon(const KxGePoint2dArray& input,
                                                   KxGePoint2dArray& output,
                                                   KxGe::ClipCondition& condition,
                                                   KxGeIntArray* indices) const {
    condition = KxGe::kClipUnclassified;
    const KxGe::ClipError error = run(input, output, indices);
    if (error != KxGe::kClipSucceeded) return error;
    // Ending the stream can still add closing points that change the flags, so it comes before
    // finish.
    m_firstStage->endPoints();
    condition = finish();
    return KxGe::kClipSucceeded;
}

KxGe::ClipError KxGeImpClipBoundary2d::clipPolyline(const KxGePoint2dArray& input,
                                                    KxGePoint2dArray& output,
                                                    KxGe::ClipCondition& condition,
                                                    KxGeIntArray* indices) const {
    condition = KxGe::kClipUnclassified;
    const KxGe::ClipError error = run(input, output, indices);
    if (error != KxGe::kClipSucceeded) return error;
    // The stages' endPoints is not called here, so an open line stays open and gets no closing
    // point along an edge.
    condition = finish();
    return KxGe::kClipSucceeded;
}

// The window

namespace {

// The numbers run counter-clockwise from the bottom; updateWinding relies on edges 1 and 2 being
// neighbours in that order.
enum WindowEdge { kBottomEdge = 1, kRightEdge = 2, kTopEdge = 3, kLeftEdge = 4 };

// For the vertical edges, above means the side of larger x.
constexpr bool kKeepAbove = true;
constexpr bool kKeepBelow = false;

}  // namespace

KxGeImpClipRectangle2d* KxGeImpClipRectangle2d::copy() const {
    KxGePoint2dArray vertices;
    getVertices(vertices);
    auto* duplicate = new KxGeImpClipRectangle2d;
    // Vertices 0 and 2 are the low and high corners. Going through setCorners links the copy's
    // stages to its own edges, not to this object's.
    duplicate->setCorners(vertices[0], vertices[2]);
    return duplicate;
}

KxGeImpClipRectangle2d& KxGeImpClipRectangle2d::transformBy(const KxGeMatrix3d& matrix) {
    const KxGePoint3d low = matrix * KxGePoint3d(m_left.bound(), m_bottom.bound(), 0);
    const KxGePoint3d high = matrix * KxGePoint3d(m_right.bound(), m_top.bound(), 0);
    // Only two corners are transformed, and setCorners sorts them. A quarter turn of the unit
    // window about the origin gives x from -1 to 0, while an eighth of a turn puts both corners on
    // x = 0 and collapses it.
    setCorners(KxGe::to2d(low), KxGe::to2d(high));
    return *this;
}

void KxGeImpClipRectangle2d::getVertices(KxGePoint2dArray& vertices) const {
    const KxGePoint2d low(m_left.bound(), m_bottom.bound());
    const KxGePoint2d high(m_right.bound(), m_top.bound());
    vertices.setLogicalLength(0);
    vertices.append(low);
    vertices.append({high.x, low.y});
    vertices.append(high);
    vertices.append({low.x, high.y});
    vertices.append(low);
}

KxGe::ClipError KxGeImpClipRectangle2d::setCorners(const KxGePoint2d& corner,
                                                   const KxGePoint2d& opposite) {
    // The region is withdrawn first, so the early return below leaves none.
    setFirstStage(nullptr);
    const double minX = std::min(corner.x, opposite.x);
    const double maxX = std::max(corner.x, opposite.x);
    const double minY = std::min(corner.y, opposite.y);
    const double maxY = std::max(corner.y, opposite.y);
    m_bottom.init(minY, kKeepAbove, kBottomEdge);
    m_right.init(maxX, kKeepBelow, kRightEdge);
    m_top.init(maxY, kKeepBelow, kTopEdge);
    m_left.init(minX, kKeepAbove, kLeftEdge);
    // Written so that a corner that is not a number also collapses the window.
    const double least = KxGeContext::gTol.equalPoint();
    if (!(minX + least <= maxX) || !(minY + least <= maxY)) return KxGe::kClipBoundaryCollapsed;

    // Points run through bottom, right, top and left, then into this object's addPoint. The links
    // lead to members of this object, so they hold only while it stays in place.
    m_bottomStage.connect(&m_rightStage, &m_bottom);
    m_rightStage.connect(&m_topStage, &m_right);
    m_topStage.connect(&m_leftStage, &m_top);
    m_leftStage.connect(this, &m_left);
    setFirstStage(&m_bottomStage);
    return KxGe::kClipSucceeded;
}

// The polygon

namespace {

/// Whether the polygon turns counter-clockwise at the first corner that is not on its first line.
/// Answers nothing for fewer than two distinct points; points on one line count as
/// counter-clockwise.
std::optional<bool> isCounterClockwise(const KxGePoint2dArray& vertices) {
    // One turn is enough to tell the direction because the polygon is taken to be convex.
    constexpr int kEnough = 3;
    KxGePoint2d accepted[kEnough];
    int count = 0;
    for (int i = 0; i < vertices.length() && count < kEnough; ++i) {
        if (count > 0) {
            const KxGeVector2d step = vertices[i] - accepted[count - 1];
            if (step.isZeroLength(KxGeContext::gTol)) continue;
            // For (0,0), (2,0), (3,0), (3,1), the third point lies on the first line and is
            // skipped. The step to the fourth is then taken from (2,0) as (1,1), and the cross
            // product 2 * 1 - 0 * 1 = 2 means counter-clockwise.
            if (count == 2 && step.isParallelTo(accepted[1] - accepted[0], KxGeContext::gTol))
                continue;
        }
        accepted[count] = vertices[i];
        ++count;
    }
    if (count < 2) return std::nullopt;
    if (count == 2) return true;
    const KxGeVector2d first = accepted[1] - accepted[0];
    const KxGeVector2d second = accepted[2] - accepted[1];
    return first.x * second.y - first.y * second.x > 0;
}

}  // namespace

KxGeImpClipPolygon2d* KxGeImpClipPolygon2d::copy() const {
    KxGePoint2dArray vertices;
    getVertices(vertices);
    auto* duplicate = new KxGeImpClipPolygon2d;
    duplicate->setVertices(vertices);
    return duplicate;
}

KxGeImpClipPolygon2d& KxGeImpClipPolygon2d::transformBy(const KxGeMatrix3d& matrix) {
    KxGePoint2dArray vertices;
    getVertices(vertices);
    for (KxGePoint2d& vertex : vertices) vertex = KxGe::to2d(matrix * KxGe::to3d(vertex));
    // A mirroring matrix reverses the direction of the outline; setVertices works it out afresh,
    // so the inside stays to the left of the edges.
    setVertices(vertices);
    return *this;
}

void KxGeImpClipPolygon2d::getVertices(KxGePoint2dArray& vertices) const {
    vertices.setLogicalLength(0);
    vertices.setPhysicalLength(m_edgeCount + 1);
    // The edge starts and the final end make one point more than there are edges. Without edges
    // the answer is m_lastVertex alone, the single-vertex case in isOn.
    for (const KxGeClipHalfPlaneEdge2d& edge : m_edges) vertices.append(edge.start());
    vertices.append(m_lastVertex);
}

void KxGeImpClipPolygon2d::clear() {
    // The first stage points into m_stages, and the stages point to m_edges, so the lists are let
    // go in that order.
    setFirstStage(nullptr);
    m_stages.clear();
    m_edges.clear();
    m_edgeCount = 0;
}

KxGe::ClipError KxGeImpClipPolygon2d::setVertices(const KxGePoint2dArray& vertices) {
    clear();
    const std::optional<bool> counterClockwise = isCounterClockwise(vertices);
    if (!counterClockwise) return KxGe::kClipBoundaryCollapsed;
    // All edges must exist before the stages are chained, because each stage keeps the address of
    // its edge.
    buildEdges(vertices, *counterClockwise);
    chainStages();
    return KxGe::kClipSucceeded;
}

// Boundary edge k always lies between vertices k - 1 and k. A clockwise polygon is walked
// backwards, so that the inside lies to the left of every edge.
void KxGeImpClipPolygon2d::buildEdges(const KxGePoint2dArray& vertices, bool isCounterClockwise) {
    const int last = vertices.length() - 1;
    m_edges.reserve(static_cast<size_t>(last));
    KxGePoint2d start = vertices[isCounterClockwise ? 0 : last];
    for (int step = 1; step <= last; ++step) {
        const int end = isCounterClockwise ? step : last - step;
        // With four points given clockwise, the first step goes from vertex 3 to vertex 2 and is
        // edge 3; the last goes from 1 to 0 and is edge 1.
        const int number = isCounterClockwise ? end : end + 1;
        const KxGeVector2d along = vertices[end] - start;
        // A repeated vertex makes no edge but still uses up its number, so numbers follow the
        // input vertices and may have gaps.
        if (along.isZeroLength(KxGeContext::gTol)) continue;
        KxGeClipHalfPlaneEdge2d& edge = m_edges.emplace_back();
        edge.set(start, along.normal().perpVector(), number);
        start = vertices[end];
    }
    m_edgeCount = static_cast<int>(m_edges.size());
    m_lastVertex = start;
}

void KxGeImpClipPolygon2d::chainStages() {
    // Stages cannot be copied, so the list is made at its full size and swapped in. Their
    // addresses then stay fixed while each is linked to the next.
    KxGeList<KxGeImpClipStage> stages(m_edges.size());
    m_stages.swap(stages);
    for (size_t i = 0; i < m_stages.size(); ++i) {
        const bool isLast = i + 1 == m_stages.size();
        KxGeImpClipSink* next = isLast ? static_cast<KxGeImpClipSink*>(this) : &m_stages[i + 1];
        m_stages[i].connect(next, &m_edges[i]);
    }
    if (!m_stages.empty()) setFirstStage(&m_stages[0]);
}

// The envelope

KxGeClipBoundary2d::KxGeClipBoundary2d() : KxGeClipBoundary2d({0, 0}, {1, 1}) {}

// Starts with a window implementation so that set has an object whose kind it can ask for.
KxGeClipBoundary2d::KxGeClipBoundary2d(const KxGePoint2d& corner, const KxGePoint2d& opposite)
    : KxGeEntity2d(KxGeBinding::owning(new KxGeImpClipRectangle2d)) {
    set(corner, opposite);
}

KxGeClipBoundary2d::KxGeClipBoundary2d(const KxGePoint2dArray& vertices) : KxGeClipBoundary2d() {
    set(vertices);
}

KxGe::ClipError KxGeClipBoundary2d::set(const KxGePoint2d& corner, const KxGePoint2d& opposite) {
    // The implementation is replaced only when its kind differs, which is what makes the cast
    // below valid.
    if (impOf(*this).isPolygon())
        KxGeEnvelope::operator=(KxGeEntity2d(KxGeBinding::owning(new KxGeImpClipRectangle2d)));
    return static_cast<KxGeImpClipRectangle2d&>(impOf(*this)).setCorners(corner, opposite);
}

KxGe::ClipError KxGeClipBoundary2d::set(const KxGePoint2dArray& vertices) {
    // A window gives way to a new polygon; an existing polygon is reused, and setVertices clears
    // its old edges first.
    if (!impOf(*this).isPolygon())
        KxGeEnvelope::operator=(KxGeEntity2d(KxGeBinding::owning(new KxGeImpClipPolygon2d)));
    return static_cast<KxGeImpClipPolygon2d&>(impOf(*this)).setVertices(vertices);
}

KxGe::ClipError KxGeClipBoundary2d::clipPolygon(const KxGePoint2dArray& input,
                                                KxGePoint2dArray& output,
                                                KxGe::ClipCondition& condition,
                                                KxGeIntArray* indices) const {
    return impOf(*this).clipPolygon(input, output, condition, indices);
}

KxGe::ClipError KxGeClipBoundary2d::clipPolyline(const KxGePoint2dArray& input,
                                                 KxGePoint2dArray& output,
                                                 KxGe::ClipCondition& condition,
                                                 KxGeIntArray* indices) const {
    return impOf(*this).clipPolyline(input, output, condition, indices);
}
