/*
 * Cuts a path into dashes, gaps and dots, with shapes or texts placed at dash ends, separately for
 * each viewport of a set. begin loads the linetype's pattern through a cache, copies it into a
 * record kept as viewport data, and scales and aligns that copy to the path's total length.
 * walkSegment then takes the segments in path order, since the record carries the current dash and
 * the length used of it from one segment to the next. Pieces go to an emitter callback, and a dot
 * is passed with both ends equal. Where a pattern cannot be fitted, the record is marked
 * continuous and segments are emitted whole.
 */
#include "drawcontext/context/linetype_generator.h"

#include <cmath>
#include <cstring>

#include "database/include/database.h"
#include "database/include/linetype_table.h"
#include "drawcontext/context/imp_context.h"
#include "drawcontext/context/read_open.h"
#include "drawcontext/include/utilities.h"
#include "drawcontext/primitives/text_primitive.h"

namespace {

// Absorbs rounding when lengths are compared, so a piece ending within 1e-10 of its goal counts as
// complete.
constexpr double kLengthTolerance = 1e-10;
// Besides telling dots from dashes, this is the shortest segment that still gets a direction.
constexpr double kDotTolerance = 1e-6;
constexpr int32_t kMostPatterns = 50000;
constexpr int32_t kMostQuickPatterns = 1000;

// The sign is ignored, so a gap shorter than the tolerance counts as a dot as well.
bool isDot(double dash) {
    return std::fabs(dash) < kDotTolerance;
}

/// Reads a linetype record into the pattern. Patterns that do not fit, or that have no length,
/// stay unusable and so are drawn continuous.
void readPattern(const KxDbLinetypeTableRecord& linetype, KxGixLinetypeRecord& pattern) {
    // Starting from the default record means that an early return leaves the pattern unusable;
    // isUnusable is settled only on the last line.
    pattern = KxGixLinetypeRecord();
    pattern.alignment = linetype.isScaledToFit() ? 'S' : 'A';
    const int count = linetype.numDashes();
    if (count <= 0 || count > KxGixLinetypeRecord::kMaximumDashes) return;
    pattern.dashCount = static_cast<uint8_t>(count);
    pattern.patternLength = linetype.patternLength();
    size_t poolUsed = 0;
    double drawnLength = 0;
    for (int i = 0; i < count; ++i) {
        pattern.dashLength[i] = linetype.dashLengthAt(i);
        drawnLength += std::fabs(pattern.dashLength[i]);
        pattern.shapeScale[i] = 1.0;
        const KxDbObjectId style = linetype.shapeStyleAt(i);
        // Without a style the dash carries no shape or text, and its flags keep their default.
        if (!style) continue;
        pattern.shapeStyle[i] = style;
        const char* text = nullptr;
        const bool hasText = linetype.textAt(i, text) == Ozra::eOk && text;
        if (hasText) {
            const size_t size = std::strlen(text) + 1;
            // Texts share one pool and each needs room for its terminating zero. One that does not
            // fit gives up the whole pattern, not just that text.
            if (poolUsed + size > KxGixLinetypeRecord::kTextPoolSize) return;
            std::memcpy(pattern.textPool + poolUsed, text, size);
            // For a text, shapeNumber holds the offset of its first character in the pool: after
            // "GAS" at 0 the next text starts at 4.
            pattern.shapeNumber[i] = static_cast<int16_t>(poolUsed);
            poolUsed += size;
        } else {
            pattern.shapeNumber[i] = static_cast<int16_t>(linetype.shapeNumberAt(i));
        }
        const KxGeVector2d offset = linetype.shapeOffsetAt(i);
        pattern.xOffset[i] = offset.x;
        pattern.yOffset[i] = offset.y;
        pattern.shapeScale[i] = linetype.shapeScaleAt(i);
        pattern.rotation[i] = linetype.shapeRotationAt(i);
        int16_t flags = 0;
        if (linetype.shapeNumberAt(i) > 0) flags |= KxGixLinetypeRecord::kHasShape;
        if (hasText) flags |= KxGixLinetypeRecord::kHasText;
        if (linetype.shapeIsUcsOrientedAt(i)) flags |= KxGixLinetypeRecord::kUcsOriented;
        pattern.elementFlags[i] = flags;
    }
    // Both lengths are checked because they come from separate sources. A positive stated length
    // with dashes that are all zero would let the walk turn without using up any of the segment.
    const bool hasLength = std::isfinite(pattern.patternLength) &&
                           pattern.patternLength > kLengthTolerance &&
                           drawnLength > kLengthTolerance && std::isfinite(drawnLength);
    pattern.isUnusable = !hasLength;
}

/// Finds the dash at a position of the pattern.
void seekDash(KxGixLinetypeRecord& record, double position) {
    // These values stand when the position lies at or beyond the sum of the dashes: the pattern
    // starts over.
    record.currentDash = 0;
    record.consumed = 0;
    double sum = 0;
    for (int i = 0; i < record.dashCount; ++i) {
        const double next = sum + std::fabs(record.dashLength[i]);
        // The comparison is strict, so a boundary belongs to the following dash. With dashes 0.5
        // and -0.25, position 0.6 gives dash 1 with 0.1 consumed, and 0.5 gives dash 1 with
        // nothing consumed.
        if (next > position) {
            record.currentDash = static_cast<int16_t>(i);
            record.consumed = position - sum;
            return;
        }
        sum = next;
    }
}

// Scales in place, so it must run once on a fresh copy of the pattern. Rotations are angles and
// stay as they are.
void scalePattern(KxGixLinetypeRecord& record, double scale) {
    for (int i = 0; i < record.dashCount; ++i) {
        record.dashLength[i] *= scale;
        record.xOffset[i] *= scale;
        record.yOffset[i] *= scale;
        record.shapeScale[i] *= scale;
    }
    record.patternLength *= scale;
}

// Returns 0 so that callers can return it directly, and begin does not count the viewport as
// dashing.
int makeContinuous(KxGixLinetypeRecord& record) {
    record.continuous = 1;
    return 0;
}

}  // namespace

KxGixLinetypeGenerator::KxGixLinetypeGenerator() = default;

void KxGixLinetypeGenerator::clearCache() {
    m_cache.clear();
    // The current record must go too, or loadLinetype would match its id and keep using the old
    // pattern without looking at the cache.
    m_current = KxGixLinetypeRecord();
}

Ozra::ErrorStatus KxGixLinetypeGenerator::loadLinetype(KxDbObjectId linetype) {
    // A null id is kept off this shortcut, because a default record's null linetype would match it
    // before anything was loaded.
    if (m_current.linetype == linetype && linetype) return Ozra::eOk;
    const auto cached = m_cache.find(linetype);
    if (cached != m_cache.end()) {
        m_current = cached->second;
        return Ozra::eOk;
    }
    // A linetype that cannot be read is drawn continuous rather than with the pattern read
    // before it: the default record is unusable.
    KxGixLinetypeRecord pattern;
    Ozra::ErrorStatus status = Ozra::eOk;
    {
        const KxGixReadOpen<KxDbLinetypeTableRecord> record(linetype, true);
        status = record.status();
        if (record) readPattern(*record.get(), pattern);
    }
    pattern.linetype = linetype;
    m_current = pattern;
    // Failures are cached as well, so the record is not opened again for each path. Only the call
    // that tried to open it returns the error; later ones find the cached pattern and return eOk.
    m_cache.emplace(linetype, pattern);
    return status;
}

int KxGixLinetypeGenerator::begin(double totalLength, double startDistance, char alignmentOverride,
                                  KxDbObjectId linetype, KxGixImpContext& context,
                                  KxGixViewportSet& set) {
    m_secondFlag = 0;
    loadLinetype(linetype);
    int dashing = 0;
    for (int16_t id : set.ids) {
        // The record stays with the viewport between paths, so it is allocated the first time and
        // reused by later calls.
        auto* record = static_cast<KxGixLinetypeRecord*>(
            set.manager->viewportData(id, KxGixViewportManager::kLinetypeData));
        if (!record) {
            record = new KxGixLinetypeRecord;
            set.manager->setViewportData(id, KxGixViewportManager::kLinetypeData, record);
        }
        *record = m_current;
        // Each viewport scales and aligns its own copy, which leaves m_current unscaled for the
        // next viewport and path.
        dashing += setupViewport(totalLength, startDistance, alignmentOverride, linetype, context,
                                 *set.manager->viewport(id), *record);
    }
    // The result is the number of viewports that dash. Zero does not clear m_active; end does
    // that.
    if (dashing > 0) m_active = true;
    return dashing;
}

int KxGixLinetypeGenerator::setupViewport(double totalLength, double startDistance,
                                          char alignmentOverride, KxDbObjectId linetype,
                                          KxGixImpContext& context, KxGiViewport& viewport,
                                          KxGixLinetypeRecord& record) {
    // Set before any return, because the emitter receives this record for continuous paths too. A
    // startDistance above zero begins the walk partway along the path.
    record.totalLength = totalLength;
    record.walked = startDistance;
    record.segmentStart = startDistance;
    if (!linetype || record.isUnusable) return makeContinuous(record);
    record.continuous = 0;
    record.dotsOnly = 0;
    record.complex = 0;
    for (int i = 0; i < record.dashCount; ++i) {
        if (record.elementFlags[i] != 0) record.complex = 1;
    }

    const double ltscale = context.database() ? context.database()->ltscale() : 1.0;
    // The viewport's factor is part of the product, so the same path can be dashed in one viewport
    // and continuous in another.
    const double scale = context.traits().linetypeScale() * viewport.scaleY() * ltscale;
    if (scale != 1) scalePattern(record, scale);
    // Checked again after scaling: a zero or negative scale ends here, and the negated comparison
    // also catches NaN before the division below.
    if (!(record.patternLength > kLengthTolerance) || !std::isfinite(record.patternLength)) {
        return makeContinuous(record);
    }
    if (viewport.lensValue() > record.patternLength) return makeContinuous(record);

    // The count is compared whole: a path of 50000.5 patterns is still dashed.
    const double patterns = totalLength / record.patternLength + kLengthTolerance;
    // Written as a negation so that NaN is refused too, and placed before the cast, which could
    // not hold a huge count.
    if (!(patterns < kMostPatterns + 1)) return makeContinuous(record);
    int32_t n = static_cast<int32_t>(patterns);
    // The truncated count is compared here, so 1000.9 patterns are still dashed in a quick draw.
    if (context.isQuickDraw() && n > kMostQuickPatterns) return makeContinuous(record);
    // '*' keeps the alignment read from the linetype; another character replaces it for this path.
    if (alignmentOverride != '*') record.alignment = alignmentOverride;
    const double first = record.dashLength[0];

    if (n > 0 && record.alignment == 'A') {
        // Alignment 'A' centres the pattern and gives both path ends an equal part in place of the
        // first dash. With dashes 0.5 and -0.25 and a path of 3.2, n is 4 and the offset is (3.2 -
        // (3 - 0.5)) / 2 = 0.35: 0.35 at each end, with four gaps and three dashes between.
        record.startOffset = (totalLength - (n * record.patternLength - first)) / 2;
        if (first / 2 > record.startOffset + kLengthTolerance) {
            if (n == 1) return makeContinuous(record);
            --n;
            record.startOffset += record.patternLength / 2;
        }
        if (record.startOffset + kLengthTolerance >= startDistance) {
            record.currentDash = KxGixLinetypeRecord::kLeadingPart;
            record.consumed = startDistance;
        } else {
            double position = 0;
            // Past the leading part, position is measured from where a full first dash would have
            // begun. In the 3.2 path a start at 1.0 gives 1.0 + 0.5 - 0.75 - 0.35 = 0.4, so n
            // drops from 4 to 3 and the walk begins 0.4 into a dash, with three gaps still to
            // come.
            if (startDistance < record.startOffset - first + record.patternLength) {
                position = startDistance + first - record.startOffset;
            } else {
                position = startDistance + first - record.patternLength - record.startOffset;
                n -= static_cast<int32_t>(position / record.patternLength) + 1;
            }
            position -= std::floor(position / record.patternLength) * record.patternLength;
            seekDash(record, position);
        }
        // No whole pattern is left, so the start lies in the trailing part. At 3.0 on the 3.2
        // path, n falls to 0 and consumed is 0.15, counted from 2.85 where that part begins.
        if (n == 0) record.currentDash = KxGixLinetypeRecord::kTrailingPart;
        record.wholePatterns = n;
        return 1;
    }
    if (n > 0 && record.alignment == 'S') {
        const double whole = n * record.patternLength;
        // Alignment 'S' stretches the dashes to fit a whole number of patterns, choosing the
        // nearer count. A path of 2.0 with pattern 0.75 is 0.5 over two patterns but 0.25 short of
        // three, so n becomes 3 and the stretch is 2 / 2.25, about 0.89.
        if (totalLength - whole > whole + record.patternLength - totalLength) ++n;
        // A single pattern is squeezed to two: a path of 1.0 with pattern 0.75 gets a stretch of 1
        // / 1.5.
        if (n == 1) n = 2;
        const double stretch = totalLength / (n * record.patternLength);
        for (int i = 0; i < record.dashCount; ++i) record.dashLength[i] *= stretch;
        record.patternLength *= stretch;
        double position = startDistance;
        position -= std::floor(position / record.patternLength) * record.patternLength;
        seekDash(record, position);
        record.wholePatterns = n;
        return 1;
    }
    // Shorter than one pattern.
    record.wholePatterns = 0;
    const bool startsWithDot = isDot(first) && record.dashCount > 1 && record.dashLength[1] < 0;
    if (!startsWithDot) return makeContinuous(record);
    // Later dots and gaps are acceptable, but a real dash cannot be shown by dots at the ends, so
    // the path becomes continuous.
    for (int i = 2; i < record.dashCount; ++i) {
        if (record.dashLength[i] > kDotTolerance) return makeContinuous(record);
    }
    record.dotsOnly = 1;
    return 1;
}

void KxGixLinetypeGenerator::end(KxDbObjectId /*linetype*/, KxGixImpContext& /*context*/,
                                 KxGixViewportSet& /*set*/) {
    m_active = false;
}

// The ends are in world coordinates. A segment that is too short leaves the frame invalid, and
// placeElement then places nothing on it.
void KxGixLinetypeGenerator::computeSegmentFrame(const KxGePoint3d& start, const KxGePoint3d& end,
                                                 KxGixImpContext& context) {
    const KxGeVector3d along = end - start;
    if (along.length() < kDotTolerance) {
        m_isFrameValid = false;
        return;
    }
    m_isFrameValid = true;
    const KxGeVector3d x = along / along.length();
    KxGeVector3d z = KxGeVector3d::kZAxis;
    if (!context.isIdentityTransform()) z = context.modelToWorldTransform() * z;
    KxGeVector3d y = z.crossProduct(x);
    if (y.length() >= kDotTolerance) {
        y /= y.length();
        // z is rebuilt because the transformed axis need not be perpendicular to the segment.
        z = x.crossProduct(y);
        z /= z.length();
        m_segmentFrame.setToIdentity();
        KxGixUtilities::matrixFromVectors(m_segmentFrame, x, y, z, start.asVector());
    } else {
        // The segment runs along z, so the cross product gives no usable y, and the axes are
        // derived from the segment's direction alone.
        KxGixUtilities::getECSFromNormal(m_segmentFrame, x);
    }
    // The angle is taken in model space, so both ends go back through the inverse transform first.
    const KxGePoint3d startInModel = context.worldToModelTransform() * start;
    const KxGePoint3d endInModel = context.worldToModelTransform() * end;
    m_segmentAngle = KxGixUtilities::angle2(startInModel, endInModel);
}

void KxGixLinetypeGenerator::placeElement(int dash, const KxGePoint3d& at,
                                          const KxGixLinetypeRecord& record,
                                          KxGixImpContext& context) {
    if (dash < 0 || dash >= record.dashCount || record.elementFlags[dash] == 0) return;
    if (!m_isFrameValid || context.regenAbort() || context.isQuickDraw()) return;
    placeLinetypeElement(at, m_segmentAngle, dash, record, context);
}

void KxGixLinetypeGenerator::walkSegment(const KxGePoint3d& start, const KxGePoint3d& end,
                                         KxGixLinetypeRecord& record, KxGixPieceEmitter emitter,
                                         int16_t viewportId, KxGixImpContext& context,
                                         int32_t extrusionFlag, void* segment) {
    // The frame serves placed elements, so plain patterns skip its cost.
    if (record.complex) computeSegmentFrame(start, end, context);
    if (record.continuous || record.dotsOnly) {
        record.segmentStart = record.walked;
        if (record.continuous) {
            emitter(start, end, record, viewportId, context, extrusionFlag, segment);
        } else {
            emitter(start, start, record, viewportId, context, extrusionFlag, segment);
            emitter(end, end, record, viewportId, context, extrusionFlag, segment);
        }
        return;
    }
    walkAligned(start, end, record, emitter, viewportId, context, extrusionFlag, segment);
}

void KxGixLinetypeGenerator::walkAligned(const KxGePoint3d& start, const KxGePoint3d& end,
                                         KxGixLinetypeRecord& record, KxGixPieceEmitter emitter,
                                         int16_t viewportId, KxGixImpContext& context,
                                         int32_t extrusionFlag, void* segment) {
    const KxGeVector3d along = end - start;
    const double segmentLength = along.length();
    // A zero vector avoids dividing by a vanishing length; such a segment still passes through the
    // loop.
    const KxGeVector3d unit =
        segmentLength < kDotTolerance ? KxGeVector3d() : along / segmentLength;
    const int last = record.dashCount - 1;
    KxGePoint3d from = start;
    // Each turn uses up a piece of a dash, or the rest of the segment; a dash of no length uses
    // none, so the turns are bounded by the dashes that the segment can hold.
    const double bound = (segmentLength / record.patternLength + 2) * (record.dashCount + 2) + 4;
    for (double turn = 0; turn < bound; ++turn) {
        record.segmentStart = record.walked;
        // Once the trailing part is complete the path is done; a further turn would draw a
        // stray piece of the leading part past the path's end.
        if (record.alignment == 'A' && record.wholePatterns < 0) return;
        const bool inPart = record.currentDash < 0;
        const double pieceLength =
            inPart ? record.startOffset : std::fabs(record.dashLength[record.currentDash]);
        // What an earlier segment used of this dash counts: with 0.3 of a 0.5 dash drawn before a
        // corner, 0.2 remains to be drawn after it.
        const double need = pieceLength - record.consumed;
        const double rest = (end - from).length();
        bool isLastTurn = false;
        KxGePoint3d to = end;
        if (rest + kLengthTolerance >= need) {
            // need can fall slightly below zero through the tolerances, and the clamp keeps the
            // walk from stepping backwards.
            to = from + unit * std::max(need, 0.0);
            record.consumed += std::max(need, 0.0);
            record.walked += std::max(need, 0.0);
        } else {
            // The segment ends inside the piece, so the dash stays current and its used length
            // passes to the next segment.
            record.consumed += rest;
            record.walked += rest;
            isLastTurn = true;
        }
        if (record.alignment == 'A' && inPart) {
            const bool leading = record.currentDash == KxGixLinetypeRecord::kLeadingPart;
            if (!isDot(record.dashLength[0])) {
                emitter(from, to, record, viewportId, context, extrusionFlag, segment);
            } else {
                // When the pattern begins with a dot, the end parts are blank apart from a dot at
                // their outer end: the start of the leading part, the finish of the trailing one.
                const KxGePoint3d& dot = leading ? from : to;
                emitter(dot, dot, record, viewportId, context, extrusionFlag, segment);
            }
            if (record.consumed + kLengthTolerance >= record.startOffset) {
                placeElement(leading ? 0 : last, to, record, context);
                record.consumed = 0;
                if (leading && record.wholePatterns > 0) {
                    // The leading part stands in for dash 0, so the walk goes on at dash 1. A
                    // one-dash pattern has no dash 1 and counts one pattern as done instead: dash
                    // 0.5 on a path of 1.2 gives 0.35, 0.5 and 0.35.
                    record.currentDash = record.dashCount > 1 ? 1 : 0;
                    if (record.dashCount == 1) {
                        --record.wholePatterns;
                        if (record.wholePatterns == 0) {
                            record.currentDash = KxGixLinetypeRecord::kTrailingPart;
                        }
                    }
                } else {
                    record.currentDash = KxGixLinetypeRecord::kLeadingPart;
                    // Minus one marks the path as complete, and the check at the top of the loop
                    // then stops this and later segments.
                    record.wholePatterns = -1;
                }
            }
        } else {
            const double dash = record.dashLength[record.currentDash];
            // A negative length is a gap, which moves the position on without output. A zero
            // length is emitted with both ends equal.
            if (dash >= 0) emitter(from, to, record, viewportId, context, extrusionFlag, segment);
            if (record.consumed + kLengthTolerance >= pieceLength) {
                // Elements sit at the end of their dash, gaps included, and are placed once the
                // dash is complete, not at each corner it crosses.
                placeElement(record.currentDash, to, record, context);
                record.consumed = 0;
                const int16_t finished = record.currentDash;
                if (finished < last) {
                    record.currentDash = static_cast<int16_t>(finished + 1);
                } else if (record.alignment == 'A') {
                    --record.wholePatterns;
                    // With alignment 'A' the count of patterns decides when the trailing part
                    // begins; alignment 'S' simply repeats until the segments run out.
                    record.currentDash = record.wholePatterns <= 0
                                             ? KxGixLinetypeRecord::kTrailingPart
                                             : static_cast<int16_t>(0);
                } else {
                    record.currentDash = 0;
                }
            }
        }
        from = to;
        if (isLastTurn || (to - end).length() <= kLengthTolerance) {
            if (isLastTurn) return;
            // With dashes 0.5, -0.25, 0, -0.25, a segment of 0.75 ends just as the dot becomes
            // current. One more turn emits it there; on the last segment it would otherwise be
            // lost.
            if (need > 0 || rest <= kLengthTolerance) {
                // The segment is used up; a dash of no length at its very end is still placed.
                if (!(record.currentDash >= 0 && isDot(record.dashLength[record.currentDash]))) {
                    return;
                }
            }
        }
    }
}
