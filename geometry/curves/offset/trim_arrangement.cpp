// The first half of trimming: where the raw offset meets itself, and which pieces are to go.

#include "geometry/curves/composite_curve_impl.h"
#include "geometry/curves/curve_intersection_impl.h"
#include "geometry/curves/generic/local_intersection.h"
#include "geometry/curves/linear_entity_impl.h"
#include "geometry/curves/offset/offset_trimmer.h"
#include "geometry/curves/offset_curve_impl.h"
#include "geometry/curves/point_on_curve_impl.h"

using namespace KxGe;

namespace {

/// A parameter of the raw offset, on the component that it falls on.
struct LocalPlace {
    LocalPlace(const KxGeImpCurve3d& raw, double global)
        : chain(KxGeImpCompositeCurve3d::cast(raw)), curve(&raw), param(global) {
        if (!chain) return;
        double ratio = 0;
        param = chain->globalToLocalParam(global, index, ratio);
        curve = &chain->curveAt(index);
    }

    double toGlobal(double local) const {
        return chain ? chain->localToGlobalParam(local, index) : local;
    }

    const KxGeImpCompositeCurve3d* chain;
    const KxGeImpCurve3d* curve;
    double param;
    int index = 0;
};

double closestParamWithin(const KxGeImpCurve3d& curve, const KxGeInterval& range,
                          const KxGePoint3d& point, const KxGeTol& tol) {
    const KxGeCurvePtr stretch(KxGeImpOffsetCurve3d::newStretch(curve, range));
    return stretch->paramOf(point, tol);
}

}  // namespace

// Flags are cleared here and never set, so the verdicts of several meetings at one vertex add up.
// With leftSide set, a branch that arrives from the left and leaves to the right keeps the piece
// before the vertex and loses the one after; a piece in common with the other branch stays.
void KxGeOffsetTrimVertex::classify(KxGeXConfig config, bool leftSide) {
    if (!(config & (kLeavesInCommon | (leftSide ? kLeavesToLeft : kLeavesToRight))))
        keepAfter = false;
    if (!(config & (kArrivesInCommon | (leftSide ? kArrivesFromLeft : kArrivesFromRight))))
        keepBefore = false;
}

// Links both vertices and settles the pieces that the branches share here. Pieces that run the
// same way are kept only if both were, and those that run opposite ways are both dropped.
void KxGeOffsetTrimVertex::setOverlap(KxGeOffsetTrimVertex& partner, const KxGePoint3d& start,
                                      const KxGePoint3d& end, bool sameDirection,
                                      const KxGeTol& tol) {
    overlapPartner = &partner;
    partner.overlapPartner = this;
    for (const bool forward : {false, true}) {
        if (point.isEqualTo(forward ? end : start, tol)) continue;
        // When the branches run opposite ways, the piece after this vertex lies on the one before
        // the partner.
        const bool partnerForward = forward == sameDirection;
        (forward ? overlapAfter : overlapBefore) = true;
        (partnerForward ? partner.overlapAfter : partner.overlapBefore) = true;
        keeps(forward) = sameDirection && keeps(forward) && partner.keeps(partnerForward);
        partner.keeps(partnerForward) = keeps(forward);
    }
}

// Swapping the successors joins two separate rings: a-b and a lone c become a-c-b. Within one ring
// the same swap would split it, hence the test.
void KxGeOffsetTrimVertex::mergeRings(KxGeOffsetTrimVertex& other) {
    if (!isSamePointAs(other)) std::swap(same, other.same);
}

bool KxGeOffsetTrimVertex::isSamePointAs(const KxGeOffsetTrimVertex& other) const {
    const KxGeOffsetTrimVertex* vertex = same;
    while (vertex != &other && vertex != this) vertex = vertex->same;
    return vertex == &other;
}

bool KxGeOffsetTrimVertex::isPlain() const {
    if (same == this) return true;
    // Both ends of the curve share a ring from the outset. A next neighbour with a smaller
    // parameter lies across the seam, and a third member of the ring means a real meeting.
    const bool acrossSeam =
        (same == next && next->param < param) || (same == prev && prev->param > param);
    return acrossSeam && same->same == this;
}

// The curve and the range are referred to, not copied, and must outlive the trimmer. The end
// vertices come first because later lookups need them, and the flags are spread last, when all
// meetings are known.
KxGeOffsetTrimmer::KxGeOffsetTrimmer(const KxGeImpCurve3d& curve, const KxGeVector3d& normal,
                                     bool leftSide, const KxGeDoubleArray& starts,
                                     const KxGeDoubleArray& ends, const KxGeInterval* range,
                                     const KxGeTol& tol)
    : m_curve(curve),
      m_interval(curve.interval()),
      m_normal(normal),
      m_leftSide(leftSide),
      m_range(range),
      m_tol(tol) {
    for (int i = 0; i < starts.length(); ++i) m_stretches.push_back({starts[i], ends[i]});
    addCurveEnds();
    intersectPieces();
    propagateInvalid();
}

std::size_t KxGeOffsetTrimmer::firstIndexFrom(double param) const {
    return std::ranges::lower_bound(m_vertices, param, {}, &Vertex::param) - m_vertices.begin();
}

KxGeOffsetTrimVertex* KxGeOffsetTrimmer::findVertex(const KxGePoint3d& point, double param) const {
    constexpr double kNearShare = 0.001;
    constexpr double kSlack = 10;
    // The clamp makes sure of two candidates: with vertices at 0, 4 and 10, the parameter 5 gives
    // the one at 10, whose predecessor at 4 is nearer and is taken.
    const std::size_t index =
        std::clamp<std::size_t>(firstIndexFrom(param), 1, m_vertices.size() - 1);
    Vertex* nearest = m_vertices[index].get();
    if (param - nearest->prev->param <= nearest->param - param) nearest = nearest->prev;
    // The same point alone is not enough, since another branch may pass there. On an interval of
    // length 10 the parameters may differ by 0.01 at most.
    if (!(std::abs(param - nearest->param) <= kNearShare * m_interval.length()) ||
        !point.isEqualTo(nearest->point, m_tol))
        return nullptr;
    // The two branches of a small loop are as near as that, but the curve leaves between them.
    const KxGePoint3d between = m_curve.evalPoint((param + nearest->param) / 2);
    return between.distanceTo(point) <= kSlack * m_tol.equalPoint() ? nearest : nullptr;
}

// Keeps the list sorted and the ring of neighbours in step with it, the last vertex leading back
// to the first. The vertices are held by pointer, so references to them stay valid while the list
// grows.
KxGeOffsetTrimVertex& KxGeOffsetTrimmer::insertVertex(const KxGePoint3d& point, double param) {
    const std::size_t index = firstIndexFrom(param);
    Vertex& vertex =
        **m_vertices.insert(m_vertices.begin() + index, std::make_unique<Vertex>(param, point));
    vertex.next = m_vertices[(index + 1) % m_vertices.size()].get();
    vertex.prev = std::exchange(vertex.next->prev, &vertex);
    vertex.prev->next = &vertex;
    return vertex;
}

KxGeOffsetTrimVertex& KxGeOffsetTrimmer::vertexAt(const KxGePoint3d& point, double param,
                                                  bool onOther) {
    if (Vertex* known = findVertex(point, param)) return *known;
    Vertex& vertex = insertVertex(point, param);
    vertex.onOther = onOther;
    return vertex;
}

void KxGeOffsetTrimmer::addCurveEnds() {
    const double low = m_interval.lowerBound();
    const double high = m_interval.upperBound();
    // Inserted without a lookup, since findVertex needs two vertices to choose from.
    Vertex& end = insertVertex(m_curve.evalPoint(high), high);
    Vertex& start = insertVertex(m_curve.evalPoint(low), low);
    // No curve lies beyond the ends, so the pieces across the seam are dropped, while the shared
    // ring lets a walk pass from one end to the other.
    start.keepBefore = false;
    start.isEnd = m_range != nullptr;
    end.keepAfter = false;
    start.mergeRings(end);
}

// Drops the pieces on both outer sides too, not just the range itself: what lies between a
// backward stretch and the nearest meeting belongs to the loop that is cut off. propagateInvalid
// carries this on to the neighbours.
void KxGeOffsetTrimmer::invalidateRange(double start, double end) {
    Vertex& first = vertexAt(start);
    Vertex& last = vertexAt(end);
    for (Vertex* vertex : {&first, &last}) {
        vertex->keepBefore = false;
        vertex->keepAfter = false;
    }
    // The piece that precedes a range beginning at the seam hangs on the vertex at the upper
    // bound, so the flag is cleared there.
    if (first.prev->param > first.param && first.isSamePointAs(*first.prev))
        first.prev->keepBefore = false;
    if (last.next->param < last.param && last.isSamePointAs(*last.next))
        last.next->keepAfter = false;
}

void KxGeOffsetTrimmer::findSegments() {
    constexpr double kSurelyApart = 0.1;
    const auto addIfAny = [&](double from, double to) {
        if (std::abs(to - from) > kSurelyApart ||
            !m_curve.evalPoint(from).isEqualTo(m_curve.evalPoint(to), m_tol))
            m_segments.emplace_back(from, to);
    };
    if (m_stretches.empty()) {
        m_segments.push_back(m_interval);
        return;
    }
    addIfAny(m_interval.lowerBound(), m_stretches.front().start);
    for (std::size_t k = 0; k < m_stretches.size(); ++k) {
        Stretch& stretch = m_stretches[k];
        // With stretches 2 to 3 and 6 to 7 on 0 to 10, the segments are 0-2, 3-6 and 7-10; the
        // first stretch lies between segments 0 and 1, the second between 1 and 2.
        stretch.segAfter = static_cast<int>(m_segments.size());
        stretch.segBefore = stretch.segAfter - 1;
        if (k + 1 < m_stretches.size())
            m_segments.emplace_back(stretch.end, m_stretches[k + 1].start);
    }
    addIfAny(m_stretches.back().end, m_interval.upperBound());

    // At the seam, the segment on the other side of it is the neighbour.
    const int count = static_cast<int>(m_segments.size());
    // If one stretch covers the whole curve there are no segments, and segBefore stays -1, which
    // intersectPieces tests for.
    if (m_stretches.front().segBefore < 0) m_stretches.front().segBefore = count - 1;
    if (m_stretches.back().segAfter == count) m_stretches.back().segAfter = 0;
}

// The order matters: the crossings give the stretches their configurations and the overlaps their
// inner vertices, and addRangeEnds must read its flags before the stretches are dropped.
void KxGeOffsetTrimmer::intersectPieces() {
    findSegments();
    const int count = static_cast<int>(m_segments.size());
    for (int i = 0; i < count; ++i) {
        for (int j = i; j < count; ++j) intersectSegments(i, j);
    }
    for (const Overlap& overlap : m_overlaps) markVerticesWithin(overlap);
    if (m_range) addRangeEnds();
    for (const Stretch& stretch : m_stretches) {
        if (!takesPart(stretch)) continue;
        // A shallow stretch is not dropped outright, since without a crossing that would open a
        // gap; here it goes only if recoverCrossing finds one.
        if (!isShallow(stretch)) invalidateRange(stretch.start, stretch.end);
        if (stretch.segBefore >= 0 && !cutsOff(stretch.configBefore, stretch.configAfter))
            recoverCrossing(stretch);
    }
    invalidateArcs();
}

void KxGeOffsetTrimmer::intersectSegments(int first, int second) {
    if (first == second && !(m_segments[first].length() > 0)) return;
    const KxGeImpCurveCurveInt3d found(m_curve, m_curve, m_segments[first], m_segments[second],
                                       m_normal, m_tol);
    const bool spansSeam = first == 0 && second + 1 == static_cast<int>(m_segments.size());
    for (int i = 0; i < found.numberOfIntPnts(); ++i) {
        // The first and last segments touch at the seam, whose ends already share a ring, so that
        // contact is not taken as a meeting.
        if (spansSeam && found.intPnt(i).isEqualTo(m_vertices.back()->point, m_tol)) continue;
        Branch a{first};
        Branch b{second};
        found.getIntParams(i, a.param, b.param);
        found.getConfig(i, a.config, b.config);
        addCrossing(found.intPnt(i), a, b);
        noteCrossing(a, b);
        // A stretch at the seam may have the higher segment before it and the lower one after it,
        // so both orders are tried.
        if (first != second) noteCrossing(b, a);
    }
    for (int i = 0; i < found.overlapCount(); ++i) {
        Overlap overlap;
        found.overlapRanges(i, overlap.first, overlap.second, overlap.start, overlap.end,
                            overlap.sameDirection);
        addOverlap(overlap);
    }
}

void KxGeOffsetTrimmer::addCrossing(const KxGePoint3d& point, const Branch& first,
                                    const Branch& second) {
    Vertex& a = vertexAt(point, first.param);
    Vertex& b = vertexAt(point, second.param);
    if (&a == &b) return;
    a.classify(first.config, m_leftSide);
    b.classify(second.config, m_leftSide);
    a.mergeRings(b);
}

void KxGeOffsetTrimmer::noteCrossing(const Branch& before, const Branch& after) {
    for (Stretch& stretch : m_stretches) {
        if (stretch.segBefore != before.segment || stretch.segAfter != after.segment) continue;
        // The two sides are chosen independently, the highest parameter before the stretch and the
        // lowest after it, so the configurations may stem from different crossings.
        if (before.param > stretch.lastParamBefore) {
            stretch.lastParamBefore = before.param;
            stretch.configBefore = before.config;
        }
        if (after.param < stretch.firstParamAfter) {
            stretch.firstParamAfter = after.param;
            stretch.configAfter = after.config;
        }
    }
}

void KxGeOffsetTrimmer::addOverlap(const Overlap& overlap) {
    const auto bound = [](const KxGeInterval& range, bool lower) {
        return lower ? range.lowerBound() : range.upperBound();
    };
    for (const bool atStart : {true, false}) {
        const KxGePoint3d& point = atStart ? overlap.start : overlap.end;
        Vertex& a = vertexAt(point, bound(overlap.first, atStart));
        // For opposite directions the bounds pair up crosswise: 1 to 2 against 7 to 8 joins 1 with
        // 8 and 2 with 7.
        Vertex& b = vertexAt(point, bound(overlap.second, atStart == overlap.sameDirection), true);
        a.setOverlap(b, overlap.start, overlap.end, overlap.sameDirection, m_tol);
        a.mergeRings(b);
    }
    m_overlaps.push_back(overlap);
}

void KxGeOffsetTrimmer::markVerticesWithin(const Overlap& overlap) {
    for (const auto& vertex : m_vertices) {
        if (!overlap.first.contains(vertex->param) ||
            vertex->point.isEqualTo(overlap.start, m_tol) ||
            vertex->point.isEqualTo(overlap.end, m_tol))
            continue;
        Vertex* partner = vertex->same;
        while (partner != vertex.get() && !overlap.second.contains(partner->param))
            partner = partner->same;
        if (partner != vertex.get())
            vertex->setOverlap(*partner, overlap.start, overlap.end, overlap.sameDirection, m_tol);
    }
}

bool KxGeOffsetTrimmer::takesPart(const Stretch& stretch) const {
    return !m_range || stretch.end <= m_range->lowerBound();
}

// A stretch that adjoins the range is dropped with it.
void KxGeOffsetTrimmer::addRangeEnds() {
    const auto meet = [&](double first, double second) {
        return m_curve.evalPoint(first).isEqualTo(m_curve.evalPoint(second), m_tol);
    };
    const Stretch* last = nullptr;
    for (const Stretch& stretch : m_stretches) {
        if (takesPart(stretch)) last = &stretch;
    }
    const double low = m_range->lowerBound();
    Vertex& start = vertexAt(last && meet(last->end, low) ? last->start : low);
    start.isEnd = true;
    // The flag is saved now because invalidateRange may clear it; propagateInvalid later restores
    // it from the mark.
    start.startMark = start.keepBefore;
    if (!last || !meet(m_stretches.front().start, m_range->upperBound())) return;
    Vertex& end = vertexAt(m_stretches.front().end);
    end.isEnd = true;
    end.endMark = end.keepAfter;
}

// Where the distance hardly exceeds the radius of curvature, the loop may be too small to be found.
bool KxGeOffsetTrimmer::isShallow(const Stretch& stretch) const {
    constexpr double kShallowShare = 0.01;
    const LocalPlace middle(m_curve, (stretch.start + stretch.end) / 2);
    const KxGeImpOffsetCurve3d* offset = KxGeImpOffsetCurve3d::cast(*middle.curve);
    if (!offset) return false;
    const KxGeOffsetForm form = offset->collapsed();
    double curvature = 0;
    if (!KxGeImpPointOnCurve3d(*form.base, form.baseParam(middle.param)).curvature(curvature))
        return false;
    const double distance = std::abs(form.distance);
    // At distance 10 a radius of 9.95 gives 0.005 and is shallow; a radius of 9 gives 0.1 and is
    // not.
    return (distance - 1 / curvature) / distance <= kShallowShare;
}

bool KxGeOffsetTrimmer::cutsOff(KxGeXConfig before, KxGeXConfig after) const {
    // On the right side the picture is mirrored, so the branches change roles.
    if (!m_leftSide) std::swap(before, after);
    return (after & kLeavesToLeft) && (before & kLeavesToRight);
}

/// Where the tangents beside a stretch cross in the way that would cut it off.
std::optional<KxGePoint3d> KxGeOffsetTrimmer::tangentsCrossing(double before, double after) const {
    const auto tangentAt = [&](double param) {
        const KxGeImpPointOnCurve3d onCurve(m_curve, param);
        return KxGeImpLinearEnt3d::openLine(onCurve.point(), onCurve.deriv(1).normal());
    };
    KxGeCurveIntData found;
    tangentAt(before).intersectWith(tangentAt(after), m_normal, found, m_tol);
    if (found.numIntPoints() != 1) return {};
    Branch a;
    Branch b;
    found.getIntParams(0, a.param, b.param);
    found.getIntConfigs(0, a.config, b.config);
    // The crossing must lie behind the point before the stretch and ahead of the point after it:
    // the curve has passed it once and is yet to pass it again.
    if (!(a.param < 0 && b.param > 0 && cutsOff(a.config, b.config))) return {};
    return found.intPnt(0);
}

// Beside a cusp the two segments are nearly parallel, and the search can miss their crossing.
void KxGeOffsetTrimmer::recoverCrossing(const Stretch& stretch) {
    constexpr double kMarginShare = 0.01;
    // A stretch from 4 to 6 gives a margin of 0.02, so the tangents are taken at 3.98 and 6.02,
    // clear of the ends where the direction flips.
    const double margin = kMarginShare * (stretch.end - stretch.start);
    const KxGeInterval& before = m_segments[stretch.segBefore];
    const KxGeInterval& after = m_segments[stretch.segAfter];
    const LocalPlace places[] = {{m_curve, before.lowerBound() + margin},
                                 {m_curve, before.upperBound() - margin},
                                 {m_curve, after.lowerBound() + margin},
                                 {m_curve, after.upperBound() - margin}};
    const KxGeImpCurve3d& curve = *places[0].curve;
    // The refinement works with local parameters of one curve, so places on different components
    // end the attempt.
    if (std::ranges::any_of(places, [&](const LocalPlace& place) { return place.curve != &curve; }))
        return;
    const KxGeInterval first(places[0].param, places[1].param);
    const KxGeInterval second(places[2].param, places[3].param);
    const auto guess = tangentsCrossing(before.upperBound() - margin, after.lowerBound() + margin);
    if (!guess || !(first.length() > 0 && second.length() > 0)) return;

    KxGeImpPointOnCurve3d onFirst(curve);
    KxGeImpPointOnCurve3d onSecond(curve);
    NmVector params{closestParamWithin(curve, first, *guess, m_tol),
                    closestParamWithin(curve, second, *guess, m_tol)};
    if (!kxgeRefineIntersection({onFirst, onSecond, first, second}, params, m_tol.equalPoint()))
        return;
    const KxGePoint3d point = onFirst.point(params[0]);
    onSecond.setParameter(params[1]);
    const Branch a{stretch.segBefore, places[0].toGlobal(params[0]),
                   kxgeIntersectionConfig(onSecond, onFirst, m_normal, m_tol)};
    const Branch b{stretch.segAfter, places[0].toGlobal(params[1]),
                   kxgeIntersectionConfig(onFirst, onSecond, m_normal, m_tol)};
    // A vertex already there has its own classification, which is not to be overlaid with this
    // one.
    if (findVertex(point, a.param) || findVertex(point, b.param)) return;
    addCrossing(point, a, b);
    invalidateRange(stretch.start, stretch.end);
}

void KxGeOffsetTrimmer::invalidateArcs() {
    const KxGeImpCompositeCurve3d* chain = KxGeImpCompositeCurve3d::cast(m_curve);
    for (int i = 0; chain && i < chain->numCurves(); ++i) {
        if (chain->isInvalidArc(chain->curveAt(i)))
            invalidateRange(chain->segParam(i), chain->segParam(i + 1));
    }
}

void KxGeOffsetTrimmer::propagateInvalid() {
    for (const auto& vertex : m_vertices) {
        if (!vertex->keepBefore) spreadFrom(*vertex, false);
        if (!vertex->keepAfter) spreadFrom(*vertex, true);
        // This overrides the spread: inside the range nothing stays, except a piece that a
        // surviving mark vouches for.
        if (vertex->startMark || vertex->endMark || (m_range && m_range->contains(vertex->param))) {
            vertex->keepBefore = vertex->startMark;
            vertex->keepAfter = vertex->endMark;
        }
    }
}

// A meeting drops all up to the next meeting; a plain vertex only the piece beside it.
void KxGeOffsetTrimmer::spreadFrom(Vertex& origin, bool forward) {
    Vertex* vertex = &origin;
    // The count bounds the walk, since the neighbours form a closed ring that may hold no other
    // meeting.
    for (std::size_t steps = 0; steps < m_vertices.size(); ++steps) {
        vertex = &vertex->neighbor(forward);
        // With meetings at 2 and 8 and plain vertices at 4 and 6, dropping the piece after 2
        // clears both flags at 4 and 6 and the one before 8.
        vertex->keeps(!forward) = false;
        if (origin.isPlain() || !vertex->isPlain() || origin.isSamePointAs(*vertex)) return;
        vertex->keeps(forward) = false;
        // An end swallowed by the spread loses its mark, or propagateInvalid would bring its piece
        // back.
        vertex->startMark = false;
        vertex->endMark = false;
    }
}
