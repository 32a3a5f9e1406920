/*
 * Turns the boundary loops and pattern lines of a hatch into the short lines that are drawn, and
 * the same boundary into faces when the pattern is to be had as an area. Loops picked by style
 * become curves; each pattern family is laid across them line by line, and the crossings are
 * cleaned, paired into inside stretches and cut into dashes for a sink. Evaluation is put off
 * until lines are asked for, and its result is either kept in two parallel arrays or, past a
 * limit, only counted and generated anew for each reader. Both routes share the choice of loops
 * and the estimate that refuses patterns too dense to draw.
 */
#include <cmath>
#include <limits>

#include "database/annotation/hatch/hatch_dashes.h"
#include "database/annotation/hatch/hatch_impl.h"
#include "database/annotation/hatch/hatch_pattern_area.h"
#include "database/include/current_drawing.h"
#include "database/include/database.h"
#include "database/runtime/host_hooks.h"
#include "geometry/curves/hatch_lines.h"

namespace {

// Compared with `param`, which is an x or a y coordinate, so on a slanting line the true distance
// between clustered points can be somewhat larger.
constexpr double kClusterEpsilon = 1e-6;
constexpr int kGrowLength = 8;

/// What a crossing does to the line, for the cleaning of points that coincide.
enum PointKind : int32_t { kPassing = 0, kHalfOne = 1, kHalfTwo = 2, kCrossing = 3 };

// One crossing of a hatch line with the boundary. The two half kinds are the two bits of
// `kCrossing`, so halves can be combined with OR and the opposite half found with XOR.
struct LinePoint {
    KxGePoint2d point;
    // The x or the y of the point, whichever the family runs along more; it can rise or fall along
    // the points of a line.
    double param = 0;
    // Zero for an ordinary crossing, positive for a text box, negative for the start or end of a
    // stretch shared with a curve.
    int32_t tag = 0;
    int32_t kind = kPassing;
    bool removed = false;
};

/// The kind of a crossing and, for one along a stretch of curve, its tag.
void classify(int32_t config, int32_t curveIndex, LinePoint& point) {
    switch (config) {
        case KxGe::kXConfigCrossLeftToRight:
        case KxGe::kXConfigCrossRightToLeft:
            point.kind = kCrossing;
            break;
        case KxGe::kXConfigTouchOnRight:
        case KxGe::kXConfigEndOnRight:
            point.kind = kHalfOne;
            break;
        case KxGe::kXConfigTouchOnLeft:
        case KxGe::kXConfigEndOnLeft:
            point.kind = kHalfTwo;
            break;
        case KxGe::kXConfigLeftIntoCommon:
        case KxGe::kXConfigCommonOutLeft:
        case KxGe::kXConfigRightIntoCommon:
        case KxGe::kXConfigCommonOutRight:
        case KxGe::kXConfigCommonStretchBegins:
        case KxGe::kXConfigCommonStretchEnds:
            point.kind = kPassing;
            // This replaces any text box tag set before, so the caller must assign the tag first.
            // The shift by one keeps curve 0 negative: curve 0 gives -1, curve 4 gives -5.
            point.tag = -1 - curveIndex;
            break;
        default:
            point.kind = kPassing;
            break;
    }
}

/// The overlaps that are open along a line: at most two.
struct OverlapTracker {
    // Zero marks a free slot, which works because the tags fed in are all negative. `isOpen` looks
    // at the first slot alone and so relies on that one being filled while any overlap is open.
    int32_t slots[2] = {0, 0};

    bool isOpen() const { return slots[0] != 0; }
    /// Whether this closed every open overlap.
    bool feed(int32_t tag) { return kxdbHatchToggle2(slots, tag) == 1; }
};

// A point exactly on the limit counts as past it, in both directions.
bool hasPassed(double param, double limit, bool ascending) {
    return ascending ? param - limit >= 0 : limit - param >= 0;
}

/// Removes the half-crossings that coincide with others, cluster by cluster.
void cleanCoincidentPoints(std::vector<LinePoint>& points) {
    if (points.empty()) return;
    const bool ascending = points.front().param <= points.back().param;
    // The sign follows the order of the points, so that adding it to a parameter moves the limit
    // forward along the line either way.
    const double eps = ascending ? kClusterEpsilon : -kClusterEpsilon;
    // Lives across clusters: an overlap opened before a cluster is still open inside it and keeps
    // that cluster from ending.
    OverlapTracker tracker;
    size_t i = 0;
    while (i < points.size()) {
        LinePoint& opener = points[i];
        // The ends of an overlap never open a cluster; they only change which overlaps are open.
        if (opener.tag < 0) {
            tracker.feed(opener.tag);
            ++i;
            continue;
        }
        if (opener.kind == kPassing) {
            ++i;
            continue;
        }
        // The limit is measured from the opener, not from the latest member, so a chain of close
        // points cannot stretch a cluster without end.
        double limit = opener.param + eps;
        // Only ordinary points have a say in the combined kind; a text box point joins the cluster
        // but adds nothing.
        int32_t combined = opener.tag == 0 ? opener.kind : 0;
        size_t end = i + 1;
        for (; end < points.size(); ++end) {
            const LinePoint& next = points[end];
            // While an overlap is open, points join however far away they are, since the line is
            // running along the boundary there.
            if (!tracker.isOpen() && hasPassed(next.param, limit, ascending)) break;
            if (next.tag < 0) {
                // Closing the last overlap moves the limit to its far end. With an opener at 5 and
                // an overlap from 5 to 8, points up to just under 8.000001 still belong to the
                // cluster.
                if (tracker.feed(next.tag)) limit = next.param + eps;
            } else if (next.tag == 0) {
                combined |= next.kind;
            }
        }
        // Every half came from the same side, so the line touches the boundary without crossing
        // it, as at a corner it merely grazes. Two points of kind 1 combine to 1 and both go.
        if (combined == kHalfOne || combined == kHalfTwo) {
            for (size_t k = i; k < end; ++k) {
                if (points[k].kind == combined) points[k].removed = true;
            }
        } else {
            // Otherwise each half cancels one later opposite half, and the two leave a single
            // crossing. A line through a corner gives kinds 1 and 2: 1 XOR 3 is 2, so the second
            // goes and the first stays. Kinds 1, 2, 1, 2 leave two points.
            for (size_t k = i; k < end; ++k) {
                LinePoint& half = points[k];
                if (half.removed || (half.kind != kHalfOne && half.kind != kHalfTwo)) continue;
                for (size_t m = k + 1; m < end; ++m) {
                    if (!points[m].removed && points[m].kind == (half.kind ^ kCrossing)) {
                        points[m].removed = true;
                        break;
                    }
                }
            }
        }
        i = end;
    }
    // Points are only marked during the walk and erased here, because the clusters hold indices
    // and references into the vector.
    std::erase_if(points, [](const LinePoint& point) { return point.removed; });
}

/// The text boxes that are open at one end of the line.
struct OpenBoxes {
    int32_t keys[5] = {};
    int count = 0;

    bool isEmpty() const { return count == 0; }
    void toggle(int32_t tag) { kxdbHatchToggle5(0, tag, count, keys, 0); }
};

/// Pairs the points into the stretches that lie inside, from both ends towards the middle.
template <class Emit>
void pairInsideStretches(const std::vector<LinePoint>& points, Emit emit) {
    // Fewer than two points make no stretch, and an empty vector would put the back index at -1.
    if (points.size() < 2) return;
    OpenBoxes front;
    OpenBoxes back;
    int i = 0;
    int j = int(points.size()) - 1;
    // Each round takes a pair from the front and then one from the back, so stretches do not come
    // in order along the line. With no box open, six points give 0-1, 4-5, 2-3. An odd count
    // leaves one point out: five give 0-1 and 3-4, three give 0-2.
    while (true) {
        front.toggle(points[i].tag);
        const int i2 = i + 1;
        back.toggle(points[j].tag);
        const int j2 = j - 1;
        // The front steps only while its pair stays clear of the back's, or when the back is held
        // up inside a box and the front is not.
        if (j2 > i2 || (front.isEmpty() && !back.isEmpty())) {
            if (front.isEmpty()) emit(points[i].point, points[i2].point);
            front.toggle(points[i2].tag);
            i = i2 + 1;
            // The back's point may have been used up by the front's step; going on would emit a
            // stretch twice.
            if (j <= i) return;
        } else if (front.isEmpty()) {
            // The two pairs have met with both ends outside the boxes, so what is left is one
            // stretch.
            if (back.isEmpty()) {
                emit(points[i].point, points[j].point);
                return;
            }
        }
        if (back.isEmpty()) emit(points[j2].point, points[j].point);
        back.toggle(points[j2].tag);
        j = j2 - 1;
        if (j <= i) return;
    }
}

/// The boundary as the generator wants it: curves, and a tag for those of text boxes.
struct BoundaryCurves {
    // Borrowed pointers: curves of edge loops belong to the loop, which must outlive this object,
    // and the others to `made`. An index into this array is also an index into `tags`, which is
    // how a crossing finds its tag, so `add` must fill both.
    KxGeVoidPointerArray curves;
    std::vector<int32_t> tags;
    std::vector<std::unique_ptr<KxGeCurve2d>> made;

    void add(const KxGeCurve2d* curve, int32_t tag) {
        curves.append(const_cast<KxGeCurve2d*>(curve));
        tags.push_back(tag);
    }
    void addSegment(const KxGePoint2d& start, const KxGePoint2d& end, double bulge, int32_t tag) {
        std::unique_ptr<KxGeCurve2d> curve;
        if (std::abs(bulge) >= kHatchStraightBulge) {
            curve = std::make_unique<KxGeCircArc2d>(kxdbHatchBulgeToArc(start, end, bulge).curve());
        } else {
            curve = std::make_unique<KxGeLineSeg2d>(start, end);
        }
        add(curve.get(), tag);
        // Moving the owner leaves the curve where it is, so the pointer added just before stays
        // valid.
        made.push_back(std::move(curve));
    }
};

BoundaryCurves collectCurves(const std::vector<const KxDbHatchLoop*>& selected) {
    BoundaryCurves boundary;
    for (size_t place = 0; place < selected.size(); ++place) {
        const KxDbHatchLoop& loop = *selected[place];
        // The place among the selected loops, plus one so that the first loop does not get 0,
        // which means no text box. All curves of one box share its tag.
        const int32_t tag = loop.hasBits(KxDbHatch::kLoopTextBox) ? int32_t(place) + 1 : 0;
        if (const KxDbHatchEdgeLoop* edges = loop.edges()) {
            for (int i = 0; i < edges->numEdges(); ++i) {
                if (edges->edgeAt(i)) boundary.add(edges->edgeAt(i), tag);
            }
        } else if (const KxDbHatchPolyLoop* polyline = loop.polyline()) {
            const KxGePoint2dArray& vertices = polyline->vertices;
            const bool hasBulges = !polyline->allBulgesZero();
            // A closed polyline has a side for each vertex, the last leading back to the first:
            // four vertices give four sides, or three when open. The modulo below wraps only in
            // the closed case.
            const int segments = polyline->isClosed() ? vertices.length() : vertices.length() - 1;
            for (int i = 0; i < segments; ++i) {
                const double bulge = hasBulges ? polyline->bulgeAt(i) : 0.0;
                boundary.addSegment(vertices[i], vertices[(i + 1) % vertices.length()], bulge, tag);
            }
        }
    }
    return boundary;
}

/// The points of a curved side at which its reach is measured.
constexpr int kReachSamples = 9;

/// How far the boundary reaches across the lines of a direction, and along them.
struct Reach {
    double across = 0;
    double along = 0;
};

Reach reachOf(const KxGeVoidPointerArray& curves, const KxGeVector2d& direction) {
    // The direction turned a quarter clockwise, as in `familiesOf`; (1, 0) gives (0, -1). Only
    // differences are returned, so the sign has no effect here.
    const KxGeVector2d normal(direction.y, -direction.x);
    double minAcross = HUGE_VAL;
    double maxAcross = -HUGE_VAL;
    double minAlong = HUGE_VAL;
    double maxAlong = -HUGE_VAL;
    const auto take = [&](const KxGePoint2d& point) {
        const KxGeVector2d v = point.asVector();
        minAcross = std::min(minAcross, v.dotProduct(normal));
        maxAcross = std::max(maxAcross, v.dotProduct(normal));
        minAlong = std::min(minAlong, v.dotProduct(direction));
        maxAlong = std::max(maxAlong, v.dotProduct(direction));
    };
    for (void* pointer : curves) {
        // The array stores plain pointers that were `KxGeCurve2d*` when added, so they must be
        // cast back to that type first and narrowed afterwards.
        const auto* curve = static_cast<const KxGeCurve2d*>(pointer);
        // A straight side reaches farthest at its ends.
        if (curve->isKindOf(KxGe::kLineSeg2d)) {
            const auto* line = static_cast<const KxGeLineSeg2d*>(curve);
            take(line->startPoint());
            take(line->endPoint());
            continue;
        }
        KxGePoint2dArray samples;
        // The reach of a curved side comes from these points alone and can fall a little short,
        // which is enough for an estimate.
        curve->getSamplePoints(kReachSamples, samples);
        for (const KxGePoint2d& point : samples) take(point);
    }
    // No point was taken, so the limits still have their starting values and their difference
    // would be meaningless.
    if (minAcross > maxAcross) return {};
    return {maxAcross - minAcross, maxAlong - minAlong};
}

/// An estimate of the hatch lines that a family gives, or infinity when it would never end.
double expectedLines(const Reach& reach, double spacing, const KxGeDoubleArray& dashes) {
    // Written as a negated comparison so that a spacing that is not a number ends up here too.
    if (!(spacing > 0) || !std::isfinite(spacing)) return 0;
    const double lines = reach.across / spacing + 1;
    double period = 0;
    for (const double dash : dashes) period += std::abs(dash);
    if (!std::isfinite(period)) return HUGE_VAL;
    if (dashes.isEmpty()) return lines;
    if (!(period > 0)) return HUGE_VAL;
    // Counts gaps as well as dashes. With a reach of 100 across and 60 along, spacing 5 and dashes
    // 3 and -2, that is 21 lines times 13 periods times 2, or 546.
    return lines * (reach.along / period + 1) * dashes.length();
}

/// One family of parallel lines, as the generator is given it.
struct Family {
    // Points into the pattern lines of the hatch, which must not change while families are in use;
    // `generateLines` also gets the family's index from it.
    const KxDbHatchPatternLine* line;
    KxGeVector2d direction;
    KxGeVector2d offset;
    double spacing;
};

/// The families of the pattern that draw lines, and how many hatch lines they would give.
std::vector<Family> familiesOf(const std::vector<KxDbHatchPatternLine>& patternLines,
                               const KxGeVoidPointerArray& curves, double& expected) {
    std::vector<Family> families;
    expected = 0;
    for (const KxDbHatchPatternLine& line : patternLines) {
        Family family{&line, KxGeVector2d(std::cos(line.angle), std::sin(line.angle)), line.offset,
                      0};
        const KxGeVector2d normalOfLines(family.direction.y, -family.direction.x);
        const double across = family.offset.dotProduct(normalOfLines);
        // Makes each step of the line index go the same way across the lines, towards the normal.
        // At angle 0 with offset (0, 5) the normal is (0, -1) and `across` is -5, so the offset
        // becomes (0, -5) with spacing 5.
        if (across < 0) family.offset = -family.offset;
        family.spacing = std::abs(across);
        // A family whose lines lie on one another draws nothing.
        if (!(family.spacing > 0) || !std::isfinite(family.spacing)) continue;
        expected += expectedLines(reachOf(curves, family.direction), family.spacing, line.dashes);
        families.push_back(family);
    }
    return families;
}

/// Appends the points of the curve from its start, without its end, no farther from it than
/// `deviation`.
void appendSamples(const KxGeCurve2d& curve, double deviation, KxGePoint2dArray& outline) {
    KxGeInterval range;
    curve.getInterval(range);
    KxGePoint2dArray samples;
    KxGeDoubleArray params;
    curve.getSamplePoints(range.lowerBound(), range.upperBound(), deviation, samples, params);
    // The last sample is left out because it is the start of the next side; keeping it would
    // double every corner.
    for (int k = 0; k + 1 < samples.length(); ++k) outline.append(samples[k]);
}

/// The loop as a closed outline of points; empty for a loop that is open.
KxGePoint2dArray outlineOfLoop(const KxDbHatchLoop& loop, double deviation) {
    KxGePoint2dArray outline;
    if (const KxDbHatchEdgeLoop* edges = loop.edges()) {
        if (!edges->isConnected()) return outline;
        for (int i = 0; i < edges->numEdges(); ++i)
            appendSamples(*edges->edgeAt(i), deviation, outline);
        return outline;
    }
    const KxDbHatchPolyLoop* polyline = loop.polyline();
    // An empty outline is how the caller learns that the loop encloses nothing usable.
    if (!polyline || !polyline->isClosed()) return outline;
    const KxGePoint2dArray& vertices = polyline->vertices;
    for (int i = 0; i < vertices.length(); ++i) {
        const double bulge = polyline->bulgeAt(i);
        if (std::abs(bulge) < kHatchStraightBulge) {
            // A straight side adds only its start, since the following side adds its end.
            outline.append(vertices[i]);
            continue;
        }
        const KxGePoint2d& next = vertices[(i + 1) % vertices.length()];
        appendSamples(kxdbHatchBulgeToArc(vertices[i], next, bulge).curve(), deviation, outline);
    }
    return outline;
}

/// Appends a shell whose face list counts its vertices from the first to one that goes on from
/// the vertices already there.
void appendShell(const KxGePoint2dArray& shellVertices, const KxGeIntArray& shellFaces,
                 KxGePoint2dArray& vertices, KxGeIntArray& faces) {
    // Taken before the vertices are appended. With 4 vertices already there, the faces 3, 0, 1, 2
    // are appended as 3, 4, 5, 6.
    const int first = vertices.length();
    vertices.append(shellVertices);
    for (int at = 0; at < shellFaces.length();) {
        // Each face is a count followed by that many indices. The count may be negative, so its
        // size steers the walk while its sign is copied unchanged.
        const int count = std::abs(shellFaces[at]);
        faces.append(shellFaces[at]);
        ++at;
        for (int k = 0; k < count && at < shellFaces.length(); ++k, ++at) {
            faces.append(first + shellFaces[at]);
        }
    }
}

}  // namespace

// The dash emitter ------------------------------------------------------------------------------

Ozra::ErrorStatus kxdbHatchApplyDashes(KxDbImpHatch& hatch, const KxGePoint2d& start,
                                       const KxGePoint2d& end, const KxGeDoubleArray& dashes,
                                       const KxDbHatchDashFrame& frame) {
    const KxDbHatchLineSink append = [&](const KxGePoint2d& from, const KxGePoint2d& to) {
        hatch.appendHatchLine(from, to);
    };
    return kxdbHatchApplyDashes(append, start, end, dashes, frame);
}

// Cuts one stretch into dashes. The pattern is measured from the frame's origin and not from the
// stretch, so separate stretches of one hatch line carry on the same rhythm. Lengths are dot
// products with the direction, which must therefore be a unit vector.
Ozra::ErrorStatus kxdbHatchApplyDashes(const KxDbHatchLineSink& sink, const KxGePoint2d& start,
                                       const KxGePoint2d& end, const KxGeDoubleArray& dashes,
                                       const KxDbHatchDashFrame& frame) {
    if (start == end) return Ozra::eInvalidInput;
    if (dashes.isEmpty()) {
        sink(start, end);
        return Ozra::eOk;
    }
    const KxGeVector2d& direction = frame.direction;
    KxGePoint2d from = start;
    KxGePoint2d to = end;
    double fromT = direction.dotProduct(from - frame.origin);
    double toT = direction.dotProduct(to - frame.origin);
    // The pattern runs along the direction, so a stretch given backwards is turned round before it
    // is cut.
    if (toT < fromT) {
        std::swap(from, to);
        std::swap(fromT, toT);
    }
    double length = toT - fromT;

    double period = 0;
    for (const double dash : dashes) period += std::abs(dash);
    // A period too small to shorten what is left would never come to an end.
    if (!(period > 0) || length - period == length) return Ozra::eInvalidInput;
    const double ratio = fromT / period;
    const double whole = std::floor(ratio);
    // Also refuses a ratio that is infinite or not a number, for which the difference fails the
    // comparison.
    if (!(std::abs(ratio - whole) <= 1.000001)) return Ozra::eInvalidInput;

    // How far into the period the stretch starts, also left of the origin. With dashes 3 and -2
    // and `fromT` -1, `whole` is -1 and the phase is 4; the loop below passes the dash of 3 and
    // stops 1 into the gap, so the first piece is the remaining 1.
    double phase = fromT - whole * period;
    int i = 0;
    while (std::abs(dashes[i]) < phase) {
        phase -= std::abs(dashes[i]);
        if (++i == dashes.length()) {
            // Rounding can leave the phase slightly beyond the sum of the dashes; the index then
            // stays on the last one instead of leaving the array.
            i = dashes.length() - 1;
            break;
        }
    }
    double piece = std::abs(dashes[i]) - phase;
    KxGePoint2d pieceStart = from;
    bool isLast = false;
    while (!isLast) {
        // The last piece is cut to what remains. From -1 to 10 with dashes 3 and -2 the pieces are
        // 1, 3, 2, 3 and 2, of which 0 to 3 and 5 to 8 are drawn.
        isLast = piece >= length;
        if (isLast) {
            piece = length;
        } else {
            length -= piece;
        }
        const KxGePoint2d pieceEnd = pieceStart + direction * piece;
        // A negative entry is a gap and only moves on; a zero entry is a dot, handed over as a
        // line whose ends coincide.
        if (dashes[i] >= 0) sink(pieceStart, pieceEnd);
        pieceStart = pieceEnd;
        i = (i + 1) % dashes.length();
        piece = std::abs(dashes[i]);
    }
    return Ozra::eOk;
}

// The evaluation --------------------------------------------------------------------------------

void KxDbImpHatch::appendHatchLine(const KxGePoint2d& start, const KxGePoint2d& end) {
    m_lineStarts.append(start);
    m_lineEnds.append(end);
}

// Setting the physical length to zero gives the memory back as well. The count and the generating
// flag are reset too, so a caller that needs them must save them first.
void KxDbImpHatch::clearLines() {
    m_lineStarts.setLogicalLength(0);
    m_lineEnds.setLogicalLength(0);
    m_lineStarts.setPhysicalLength(0);
    m_lineEnds.setPhysicalLength(0);
    m_lineStarts.setGrowLength(kGrowLength);
    m_lineEnds.setGrowLength(kGrowLength);
    m_generatesLines = false;
    m_generatedLineCount = 0;
}

int KxDbImpHatch::numHatchLines() const {
    // Asking for the number may run the whole evaluation. The count is 64 bits wide and is capped
    // at the largest `int` when returned.
    ensureLines();
    if (!m_generatesLines) return m_lineStarts.length();
    return int(std::min<int64_t>(m_generatedLineCount, std::numeric_limits<int>::max()));
}

void KxDbImpHatch::ensureLines() const {
    if (!m_linesPending) return;
    auto* self = const_cast<KxDbImpHatch*>(this);
    // Cleared before the evaluation, so that a call from within it does not start another, and a
    // failed one is not repeated at every question.
    self->m_linesPending = false;
    self->evaluateHatch();
}

std::vector<const KxDbHatchLoop*> KxDbImpHatch::allLoops() const {
    std::vector<const KxDbHatchLoop*> all;
    for (const KxDbHatchLoop& loop : loops) all.push_back(&loop);
    return all;
}

// The pointers lead into `loops` and hold only until that list changes. External loops are taken
// under any style that comes here, outermost ones only under the outer style.
std::vector<const KxDbHatchLoop*> KxDbImpHatch::selectLoopsByStyle() const {
    std::vector<const KxDbHatchLoop*> selected;
    for (const KxDbHatchLoop& loop : loops) {
        const bool external = loop.hasBits(KxDbHatch::kLoopExternal);
        const bool outermost =
            hatchStyle == KxDbHatch::kStyleOuter && loop.hasBits(KxDbHatch::kLoopOutermost);
        if (external || outermost) selected.push_back(&loop);
    }
    return selected;
}

std::vector<const KxDbHatchLoop*> KxDbImpHatch::evaluatedLoops() const {
    return hatchStyle == KxDbHatch::kStyleNormal ? allLoops() : selectLoopsByStyle();
}

Ozra::ErrorStatus KxDbImpHatch::evaluateHatch() {
    m_linesPending = false;
    if (solidFill) {
        constexpr int32_t kUnfillable = KxDbHatch::kLoopTextBox | KxDbHatch::kLoopUnfillable;
        // A solid fill makes no lines; the status only tells whether some loop can be filled.
        // Without loops the answer is `eAmbiguousOutput`.
        const bool fills = std::ranges::any_of(
            loops, [](const KxDbHatchLoop& loop) { return !loop.hasBits(kUnfillable); });
        return fills ? Ozra::eOk : Ozra::eAmbiguousOutput;
    }
    return evaluateLoops(evaluatedLoops());
}

void KxDbImpHatch::keepLine(const KxGePoint2d& start, const KxGePoint2d& end) {
    // Counted before anything else, so the line that goes over the limit and all later ones are in
    // the total.
    ++m_generatedLineCount;
    if (m_generatesLines) return;
    if (m_lineStarts.length() < kMostKeptLines) {
        appendHatchLine(start, end);
        return;
    }
    // From here on the lines are only counted: those kept so far are given back.
    const int64_t counted = m_generatedLineCount;
    // This zeroes the count and the flag, hence the saved count and the order of these three
    // statements.
    clearLines();
    m_generatesLines = true;
    m_generatedLineCount = counted;
}

Ozra::ErrorStatus KxDbImpHatch::evaluateLoops(const std::vector<const KxDbHatchLoop*>& selected,
                                              const KxDbHatchLineSink& drawn,
                                              const std::function<bool()>& isStopped) {
    // Without a boundary the lines stay as they were.
    if (collectCurves(selected).curves.isEmpty()) return Ozra::eInvalidInput;
    clearLines();
    bool isGrowSet = false;
    const auto sizeArrays = [&](int64_t familyLines) {
        // Takes the first large enough family as typical of all: 21 lines in a pattern of 2
        // families make the arrays grow by 42 at a time, up to the limit on kept lines.
        const int64_t sizing = familyLines * int64_t(patternLines.size());
        if (isGrowSet || sizing <= kGrowLength) return;
        const int growLength = int(std::min<int64_t>(sizing, kMostKeptLines));
        m_lineStarts.setGrowLength(growLength);
        m_lineEnds.setGrowLength(growLength);
        isGrowSet = true;
    };
    const KxDbHatchLineSink keep = [&](const KxGePoint2d& start, const KxGePoint2d& end) {
        keepLine(start, end);
        // `drawn` gets every line, including those past the limit that are not kept.
        if (drawn) drawn(start, end);
    };
    const Ozra::ErrorStatus status = generateLines(selected, keep, isStopped, sizeArrays);
    m_lineStarts.setGrowLength(kGrowLength);
    m_lineEnds.setGrowLength(kGrowLength);
    if (status != Ozra::eOk) {
        // A break or an error leaves no partial result behind, though `drawn` may already have
        // received some lines.
        clearLines();
        return status;
    }
    const bool hasLines = m_generatedLineCount > 0 && m_lineStarts.length() == m_lineEnds.length();
    return hasLines ? Ozra::eOk : Ozra::eAmbiguousOutput;
}

// Changes nothing in the hatch and delivers the lines in the same order each time for the same
// hatch, which is what lets `hatchLineAt` find a line by its number.
Ozra::ErrorStatus KxDbImpHatch::generateLines(const std::vector<const KxDbHatchLoop*>& selected,
                                              const KxDbHatchLineSink& sink,
                                              const std::function<bool()>& isStopped,
                                              const std::function<void(int64_t)>& onFamily,
                                              const std::function<bool(int)>& isWanted) const {
    const BoundaryCurves boundary = collectCurves(selected);
    if (boundary.curves.isEmpty()) return Ozra::eInvalidInput;

    double expected = 0;
    const std::vector<Family> families = familiesOf(patternLines, boundary.curves, expected);
    // Too dense to be drawn: no lines, rather than no end.
    if (!(expected <= double(kMaxHatchLines))) return Ozra::eAmbiguousOutput;

    for (const Family& family : families) {
        // The estimate above covers all families, so a pattern too dense as a whole is refused
        // even if the wanted ones are few.
        if (isWanted && !isWanted(int(family.line - patternLines.data()))) continue;
        // The generator finds the crossings a band of lines at a time, as the walk reaches it.
        KxGeHatch generator(family.line->basePoint, family.direction, family.spacing,
                            boundary.curves);
        int first = 0;
        int last = 0;
        if (!generator.getIndexRange(first, last)) continue;
        if (onFamily) onFamily(int64_t(last) - first + 1);
        // Measures along the axis on which the line advances more; on a vertical line every x
        // would be the same and the points could not be told apart.
        const bool byX = std::abs(family.direction.y) < std::abs(family.direction.x);
        KxGePoint2dArray crossings;
        KxGeIntArray configs;
        KxGeIntArray curveIndices;
        std::vector<LinePoint> points;
        // The loop has no step of its own: `getNextLine` moves the index, so it starts one before
        // the first line. It may also go beyond the last, which is why the index is tested again
        // after the call.
        for (int index = first - 1; index < last;) {
            // Asked once per line, so the dashes of the current line are all delivered before a
            // stop takes effect.
            if (kxdbUserBreak() || (isStopped && isStopped())) return Ozra::eUserBreak;
            crossings.setLogicalLength(0);
            configs.setLogicalLength(0);
            curveIndices.setLogicalLength(0);
            generator.getNextLine(index, crossings, configs, curveIndices);
            if (index > last) break;

            const KxDbHatchDashFrame frame{family.direction,
                                           family.line->basePoint + family.offset * index};
            points.clear();
            for (int k = 0; k < crossings.length(); ++k) {
                LinePoint& point = points.emplace_back();
                point.point = crossings[k];
                point.param = byX ? crossings[k].x : crossings[k].y;
                point.tag = boundary.tags[size_t(curveIndices[k])];
                classify(configs[k], curveIndices[k], point);
            }
            cleanCoincidentPoints(points);
            pairInsideStretches(points, [&](const KxGePoint2d& start, const KxGePoint2d& end) {
                // The status is not looked at: a stretch the emitter refuses, such as one of no
                // length, drops out and the walk goes on.
                kxdbHatchApplyDashes(sink, start, end, family.line->dashes, frame);
            });
        }
    }
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpHatch::forEachHatchLine(const KxDbHatchLineSink& sink,
                                                 const std::function<bool()>& isStopped) const {
    ensureLines();
    // The lines were too many to keep, so they are generated again straight into the sink.
    if (m_generatesLines) return generateLines(evaluatedLoops(), sink, isStopped, {});
    for (int i = 0; i < m_lineStarts.length(); ++i) {
        if (isStopped && isStopped()) return Ozra::eUserBreak;
        sink(m_lineStarts[i], m_lineEnds[i]);
    }
    return Ozra::eOk;
}

// Once lines are only counted, each call generates from the beginning up to the wanted one; a walk
// over all of them belongs in `forEachHatchLine`.
bool KxDbImpHatch::hatchLineAt(int index, KxGePoint2d& start, KxGePoint2d& end) const {
    if (index < 0 || index >= numHatchLines()) return false;
    if (!m_generatesLines) {
        start = m_lineStarts[index];
        end = m_lineEnds[index];
        return true;
    }
    int reached = -1;
    const KxDbHatchLineSink find = [&](const KxGePoint2d& from, const KxGePoint2d& to) {
        // The stop is noticed only between hatch lines, so dashes still arrive after the wanted
        // one. For index 4 on a line that delivers 0 to 6, the last two must not overwrite the
        // result.
        if (++reached != index) return;
        start = from;
        end = to;
    };
    generateLines(evaluatedLoops(), find, [&] { return reached >= index; }, {});
    // False when the user broke off before the line was reached; `start` and `end` are then
    // unchanged.
    return reached >= index;
}

bool KxDbImpHatch::areFamilies(const KxGeIntArray& families) const {
    return std::ranges::all_of(
        families, [&](int index) { return index >= 0 && size_t(index) < patternLines.size(); });
}

Ozra::ErrorStatus KxDbImpHatch::getPatternArea(double deviation, KxGePoint2dArray& vertices,
                                               KxGeIntArray& faces) const {
    KxGeIntArray everyFamily;
    for (size_t index = 0; index < patternLines.size(); ++index) everyFamily.append(int(index));
    return getPatternArea(deviation, vertices, faces, everyFamily);
}

// Appends to what the caller's arrays already hold, and appends nothing on failure. `families`
// only decides whether gaps rule the area out; the area itself comes from the whole hatch, so it
// can be kept by deviation alone.
Ozra::ErrorStatus KxDbImpHatch::getPatternArea(double deviation, KxGePoint2dArray& vertices,
                                               KxGeIntArray& faces,
                                               const KxGeIntArray& families) const {
    if (solidFill) return Ozra::eNotApplicable;
    if (!areFamilies(families)) return Ozra::eInvalidInput;
    // A hatch that is in no drawing is filled as the current drawing says.
    const KxDbDatabase* drawing = database() ? database() : kxdbCurDwg();
    if (drawing && drawing->fillmode() == 0) return Ozra::eAmbiguousOutput;
    for (const int index : families) {
        // A zero entry is a dot and counts as a gap here. A family without dashes is continuous
        // and passes.
        const bool hasGaps = std::ranges::any_of(patternLines[size_t(index)].dashes,
                                                 [](double dash) { return dash <= 0; });
        if (hasGaps) return Ozra::eNotApplicable;
    }
    // The rest depends on the hatch alone, which drops what it keeps at every change.
    const KeptPatternArea* kept = m_keptPatternArea ? &*m_keptPatternArea : nullptr;
    if (!kept || kept->deviation != deviation) {
        KeptPatternArea found;
        found.deviation = deviation;
        found.status = findPatternArea(deviation, found.vertices, found.faces);
        if (!mayKeepShape()) {
            appendShell(found.vertices, found.faces, vertices, faces);
            return found.status;
        }
        // A failure is kept with its status too, so the same deviation is not tried again until
        // the hatch drops it.
        m_keptPatternArea = std::move(found);
        kept = &*m_keptPatternArea;
    }
    appendShell(kept->vertices, kept->faces, vertices, faces);
    return kept->status;
}

// Needs empty arrays, because a failure while building the faces empties them entirely.
Ozra::ErrorStatus KxDbImpHatch::findPatternArea(double deviation, KxGePoint2dArray& vertices,
                                                KxGeIntArray& faces) const {
    const std::vector<const KxDbHatchLoop*> selected = evaluatedLoops();
    // A text box interrupts the lines whatever the loops around it.
    const auto isTextBox = [](const KxDbHatchLoop* loop) {
        return loop->hasBits(KxDbHatch::kLoopTextBox);
    };
    if (std::ranges::any_of(selected, isTextBox)) return Ozra::eNotApplicable;
    const BoundaryCurves boundary = collectCurves(selected);
    if (boundary.curves.isEmpty()) return Ozra::eInvalidInput;
    double expected = 0;
    const std::vector<Family> drawn = familiesOf(patternLines, boundary.curves, expected);
    // Where the lines would be none, so is the area.
    if (drawn.empty() || !(expected <= double(kMaxHatchLines))) return Ozra::eAmbiguousOutput;

    std::vector<KxGePoint2dArray> outlines;
    constexpr int kFewestCorners = 3;
    for (const KxDbHatchLoop* loop : selected) {
        KxGePoint2dArray outline = outlineOfLoop(*loop, deviation);
        // One open loop rules out the area as a whole, whereas a closed one with fewer than three
        // points encloses nothing and is just passed over.
        if (outline.isEmpty()) return Ozra::eNotApplicable;
        if (outline.length() >= kFewestCorners) outlines.push_back(std::move(outline));
    }
    if (!kxdbHatchEvenOddFaces(outlines, vertices, faces)) {
        vertices.setLogicalLength(0);
        faces.setLogicalLength(0);
        return Ozra::eNotApplicable;
    }
    return Ozra::eOk;
}
