/*
 * Turns one world-space segment into output, either as a plain polyline or as quads and edges when
 * it has width or an extrusion. With a linetype pattern, generate() hands the segment to the
 * context's linetype generator, which calls back through emitPiece() to drawPiece() for the pieces
 * to draw; without one it goes to the receivers or to drawPiece() directly. Compound shapes are
 * broken down into faces and into plain edges, which are emitters of the same class with the
 * pattern off, so the recursion ends there. Infinite lines are offered whole to each receiver
 * first, and clipped to a finite segment where the receiver declines.
 */
#include "drawcontext/primitives/segment_emitter.h"

#include <cmath>

#include "drawcontext/primitives/face.h"
#include "drawcontext/primitives/point_list.h"
#include "geometry/foundation/constants.h"

namespace {

constexpr double kZeroTolerance = 1e-6;
// In radians, since it is compared with the result of angleTo().
constexpr double kFaceOnTolerance = 1e-6;
constexpr int kQuadCorners = 4;

// The callback given to walkSegment(). The untyped last argument must be the emitter that started
// the walk, because it is cast back without a check.
void emitPiece(const KxGePoint3d& start, const KxGePoint3d& end, KxGixLinetypeRecord& /*record*/,
               int16_t viewportId, KxGixImpContext& context, int32_t /*extrusionFlag*/,
               void* segment) {
    static_cast<KxGixSegmentEmitter*>(segment)->drawPiece(start, end, viewportId, context);
}

// Only modes that begin their own pattern get here: generate() leaves out kGixNoPattern and
// kGixPatternRunByCaller beforehand, so '*' serves kGixOwnPattern.
char alignmentOf(int32_t mode) {
    if (mode == kGixStretchedPattern) return 'S';
    if (mode == kGixCentredPattern) return 'A';
    return '*';
}

void drawQuad(const KxGePoint3d (&corners)[kQuadCorners], int32_t fillKind,
              KxGixViewportSet& single, KxGixImpContext& context) {
    KxGixFace face(fillKind);
    face.set(corners, kQuadCorners, nullptr, 0, fillKind);
    face.generate(single, context, 1);
}

// The new emitter has no extrusion and no widths, so its generate() takes the plain polyline path.
// Turning the pattern off matters as much: an edge of a dash would otherwise start the linetype
// generator again from inside its own walk.
void drawEdge(const KxGePoint3d& start, const KxGePoint3d& end, KxGixViewportSet& single,
              KxGixImpContext& context) {
    KxGixSegmentEmitter edge(start, end);
    edge.linetypeMode = kGixNoPattern;
    edge.generate(single, context, 1);
}

}  // namespace

KxGixSegmentEmitter::KxGixSegmentEmitter(const KxGePoint3d& start, const KxGePoint3d& end)
    : m_points{start, end} {}

void KxGixSegmentEmitter::setWidths(double start, double end) {
    m_startWidth = start;
    m_endWidth = end;
}

void KxGixSegmentEmitter::setDirections(const KxGeVector3d& perpendicular,
                                        const KxGeVector3d& startJoin,
                                        const KxGeVector3d& endJoin) {
    m_perpendicular = perpendicular;
    m_startJoin = startJoin;
    m_endJoin = endJoin;
}

double KxGixSegmentEmitter::length(int16_t /*viewportId*/, KxGixImpContext& /*context*/) {
    return m_points[0].distanceTo(m_points[1]);
}

double KxGixSegmentEmitter::straightLength(int16_t viewportId, KxGixImpContext& context) {
    return length(viewportId, context);
}

// By default the extrusion pointer alone decides, and m_thickness counts only after
// setExtrusionDecides(false). In that case a segment can be thick with no extrusion vector, which
// is why the drawing code tests m_extrusion again before it dereferences it.
bool KxGixSegmentEmitter::isThick() const {
    if (m_extrusionDecides) return m_extrusion != nullptr;
    return std::fabs(m_thickness) >= kZeroTolerance;
}

// One nonzero end is enough, so a segment that tapers from 0 to 2 is wide.
bool KxGixSegmentEmitter::isWide() const {
    return m_startWidth != 0 || m_endWidth != 0;
}

void KxGixSegmentEmitter::generate(KxGixViewportSet& set, KxGixImpContext& context,
                                   int32_t /*flag*/) {
    const KxDbObjectId linetype = context.traits().lineTypeId();
    // No pattern while the extents are gathered: the gaps would leave the segment's ends out.
    const bool isLinetyped = linetypeMode != kGixNoPattern && context.isPatterned(linetype);
    if (isLinetyped) {
        KxGixLinetypeGenerator& generator = context.linetypeGenerator();
        // With kGixPatternRunByCaller the caller has already begun the pattern and will end it, so
        // that the dashes run on from one segment to the next. Beginning here as well would
        // restart them at each segment.
        const bool runsOwnPattern = linetypeMode != kGixPatternRunByCaller;
        if (runsOwnPattern) {
            generator.begin(length(0, context), 0, alignmentOf(linetypeMode), linetype, context,
                            set);
        }
        forEachShowingViewport(set, context, [&](int16_t id, KxGiViewport& /*viewport*/) {
            auto* record = static_cast<KxGixLinetypeRecord*>(
                set.manager->viewportData(id, KxGixViewportManager::kLinetypeData));
            // A viewport without a linetype record gets the whole segment as one unbroken piece.
            if (!record) {
                drawPiece(m_points[0], m_points[1], id, context);
                return;
            }
            generator.walkSegment(m_points[0], m_points[1], *record, emitPiece, id, context,
                                  isThick() ? 1 : 0, this);
        });
        if (runsOwnPattern) generator.end(linetype, context, set);
        return;
    }
    m_colour = context.traits().color();
    // Set on the unpatterned path only, where a piece is the whole segment and its ends may meet
    // the neighbours. The flag starts at 0, so dashes walked above get square ends even where they
    // touch the segment's ends.
    m_joined = 1;
    const bool isPlain = !isWide() && !isThick();
    // The record points into this emitter's own array rather than holding a copy, so it is good
    // only while the emitter lives.
    const KxGixPointListRecord record{m_points, 2, 0, m_colour};
    forEachShowingViewport(set, context, [&](int16_t id, KxGiViewport& /*viewport*/) {
        if (isPlain) {
            set.manager->vectorTaker(id)->polyline(id, record);
        } else {
            drawPiece(m_points[0], m_points[1], id, context);
        }
    });
}

void KxGixSegmentEmitter::drawPiece(const KxGePoint3d& start, const KxGePoint3d& end,
                                    int16_t viewportId, KxGixImpContext& context) {
    // The face and edge primitives work on sets, so the one viewport is wrapped in a set of its
    // own. The manager comes from the current set when there is one, else from the context.
    KxGixViewportSet single(
        context.currentSet() ? context.currentSet()->manager : context.viewportManager(),
        {viewportId});
    if (isWide()) {
        drawWidePiece(start, end, single, context);
        return;
    }
    // Width is tested first, so this wall is for a thick segment without width. Its corners run
    // around the outline: start, end, then the two lifted by the extrusion, end first.
    if (isThick() && m_extrusion) {
        const KxGeVector3d& e = *m_extrusion;
        const KxGePoint3d wall[kQuadCorners] = {start, end, end + e, start + e};
        drawQuad(wall, kGixNeverFilled, single, context);
        return;
    }
    drawEdge(start, end, single, context);
}

// Interpolates linearly by distance from the segment's start. With widths 2 and 4 over a length of
// 10, a dash that begins at distance 5 is 2 + 2 * 5 / 10 = 3 wide there. Equal widths return
// early, and a segment of no length takes the start width instead of dividing by zero.
double KxGixSegmentEmitter::widthAt(const KxGePoint3d& point, bool isStart) const {
    if (m_startWidth == m_endWidth) return m_startWidth;
    if (isStart && point == m_points[0]) return m_startWidth;
    const double total = m_points[0].distanceTo(m_points[1]);
    if (total <= 0) return m_startWidth;
    return m_startWidth + (m_endWidth - m_startWidth) * point.distanceTo(m_points[0]) / total;
}

void KxGixSegmentEmitter::drawWidePiece(const KxGePoint3d& start, const KxGePoint3d& end,
                                        KxGixViewportSet& single, KxGixImpContext& context) {
    if (start == end) return;
    // A join direction applies only where the piece ends exactly at the segment's own end; a cut
    // inside the segment uses the plain perpendicular.
    const bool startsSegment = start == m_points[0] && m_joined;
    const bool endsSegment = end == m_points[1] && m_joined;
    const KxGeVector3d d0 = startsSegment ? m_startJoin : m_perpendicular;
    const KxGeVector3d d1 = endsSegment ? m_endJoin : m_perpendicular;
    double w0 = widthAt(start, true);
    double w1 = widthAt(end, false);
    if (!(d0 == m_perpendicular)) {
        // Along a slanted join the edge must be longer for the band to keep its width. A width of
        // 2 with a join 45 degrees off the perpendicular becomes 2 / 0.707, about 2.83. A cosine
        // of exactly zero leaves the width as it is.
        const double cosine = std::cos(d0.angleTo(m_perpendicular));
        if (cosine != 0) w0 /= cosine;
    }
    if (!(d1 == m_perpendicular)) {
        const double cosine = std::cos(d1.angleTo(m_perpendicular));
        if (cosine != 0) w1 /= cosine;
    }
    const KxGeVector3d h0 = toWorld(KxGeVector3d(w0 / 2 * d0.x, w0 / 2 * d0.y, d0.z), context);
    const KxGeVector3d h1 = toWorld(KxGeVector3d(w1 / 2 * d1.x, w1 / 2 * d1.y, d1.z), context);
    // The corners go around the band, as the edge loops below rely on. For a segment from (0, 0)
    // to (10, 0), width 2, perpendicular (0, 1) and no model transform they are (0, -1), (10, -1),
    // (10, 1) and (0, 1).
    const KxGePoint3d band[kQuadCorners] = {start - h0, end - h1, end + h1, start + h0};

    const KxGeVector3d extrusion = m_extrusion ? *m_extrusion : KxGeVector3d::kZAxis;
    const KxGeVector3d& view = single.manager->viewport(single.ids.front())->viewDirection();
    // Seen along the extrusion from either side: a view direction points from the target
    // towards the camera, so a plan view looks along the extrusion, not against it.
    const bool isFaceOn = std::fabs(view.angleTo(extrusion) - KxGe::kPi) < kFaceOnTolerance ||
                          view.angleTo(extrusion) < kFaceOnTolerance;
    // Seen face on, the band hides its own side walls, so one filled quad is enough even with an
    // extrusion.
    if (isFaceOn) {
        drawQuad(band, kGixAlwaysFilled, single, context);
        return;
    }
    for (int i = 0; i < kQuadCorners; ++i) {
        drawEdge(band[i], band[(i + 1) % kQuadCorners], single, context);
    }
    // The four edges already drawn are the base; four more at the far end and four uprights
    // complete the twelve edges of a box.
    if (!isThick() || !m_extrusion) return;
    const KxGeVector3d& e = *m_extrusion;
    for (int i = 0; i < kQuadCorners; ++i) {
        drawEdge(band[i] + e, band[(i + 1) % kQuadCorners] + e, single, context);
        drawEdge(band[i], band[i] + e, single, context);
    }
}

// Infinite lines ----------------------------------------------------------------------------------

void KxGixInfiniteLine::generate(KxGixViewportSet& set, KxGixImpContext& context,
                                 int32_t /*flag*/) {
    const KxGePoint3d first = toWorld(m_points[0], context);
    const KxGePoint3d second = toWorld(m_points[1], context);
    // The line has no finite extents, so its two defining points stand for it and no receiver is
    // asked.
    if (context.extentsMode()) {
        context.addToExtents(first);
        context.addToExtents(second);
        return;
    }
    std::vector<int16_t> undrawn;
    forEachShowingViewport(set, context, [&](int16_t id, KxGiViewport& /*viewport*/) {
        if (!set.manager->vectorTaker(id)->infiniteLine(id, first, second, m_kind)) {
            undrawn.push_back(id);
        }
    });
    if (undrawn.empty()) return;
    KxGePoint3d segment[2];
    // The list keeps a pointer to `segment`, not a copy. Each clip below writes new ends into that
    // array, so one list serves all the viewports in turn, and the array must outlive it.
    KxGixPointList list(2, segment, false, nullptr);
    list.setNotify(true);
    list.linetypeMode = linetypeMode;
    for (int16_t id : undrawn) {
        if (!context.showsLayer(*set.manager, id)) continue;
        // A line that misses the viewport has nothing to draw there.
        if (!set.manager->vectorTaker(id)->clipInfiniteLine(first, second, m_kind, segment[0],
                                                            segment[1])) {
            continue;
        }
        KxGixViewportSet single(set.manager, {id});
        list.generate(single, context, 1);
    }
}
