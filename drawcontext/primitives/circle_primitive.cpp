/*
 * Turns circles and arcs into straight segments, separately for each viewport, because the number
 * of sides depends on how the circle appears there. Both primitives pass their generate and length
 * calls to one tessellate method, which tells them apart by a start vector, a sweep and a
 * measuring flag. It turns a world radius vector step by step about the centre and emits a dot, a
 * fan of filled wedges or an outline. A measuring call emits nothing and answers the outline's
 * length.
 */
#include "drawcontext/primitives/circle_primitive.h"

#include <cmath>
#include <vector>

#include "drawcontext/include/utilities.h"
#include "drawcontext/primitives/face.h"
#include "drawcontext/primitives/point_list.h"
#include "drawcontext/primitives/segment_emitter.h"
#include "geometry/foundation/constants.h"

namespace {

constexpr double kZeroTolerance = 1e-6;
constexpr int kFewestSides = 3;
constexpr int kFanCorners = 3;

/// Pops the normal's system at the end of a scope, if it was pushed.
class PushedNormal {
public:
    PushedNormal(KxGixImpContext& context, const KxGeVector3d& normal, bool push)
        : m_context(context), m_isPushed(push) {
        if (push) context.pushModelTransform(normal);
    }
    ~PushedNormal() {
        if (m_isPushed) m_context.popModelTransform();
    }
    // A copy would pop the same transform a second time.
    PushedNormal(const PushedNormal&) = delete;
    PushedNormal& operator=(const PushedNormal&) = delete;

private:
    KxGixImpContext& m_context;
    bool m_isPushed;
};

}  // namespace

void KxGixCirclePrimitive::generate(KxGixViewportSet& set, KxGixImpContext& context,
                                    int32_t /*flag*/) {
    // The null start vector marks a circle, whose radius starts along the x axis of the normal's
    // system. The full sweep lets it fill although its type is open.
    tessellate(set, context, nullptr, KxGe::kTwoPi, kArcOpen, false);
}

// Answers 0 when the viewport hides the layer or the circle gets fewer than three sides, since no
// outline is built then.
double KxGixCirclePrimitive::length(int16_t viewportId, KxGixImpContext& context) {
    KxGixViewportSet single(context.viewportManager(), {viewportId});
    return tessellate(single, context, nullptr, KxGe::kTwoPi, kArcOpen, true);
}

void KxGixArcPrimitive::generate(KxGixViewportSet& set, KxGixImpContext& context,
                                 int32_t /*flag*/) {
    tessellate(set, context, &m_startVector, m_sweep, m_arcType, false);
}

double KxGixArcPrimitive::length(int16_t viewportId, KxGixImpContext& context) {
    KxGixViewportSet single(context.viewportManager(), {viewportId});
    return tessellate(single, context, &m_startVector, m_sweep, m_arcType, true);
}

double KxGixCirclePrimitive::tessellate(KxGixViewportSet& set, KxGixImpContext& context,
                                        const KxGeVector3d* startVector, double sweep,
                                        int32_t arcType, bool isMeasuring) {
    const KxGiRegenType kind = context.regenType();
    const KxGeMatrix3d model = context.modelToWorldTransform();
    const bool isTilted = !(m_normal == KxGeVector3d::kZAxis);
    const bool isThick = std::fabs(m_thickness) >= kZeroTolerance;
    const bool isFull = std::fabs(sweep - KxGe::kTwoPi) < kZeroTolerance;
    if (!std::isfinite(sweep) || !std::isfinite(m_radius)) return 0;

    // Centre, thickness and an arc's start vector are in the entity's coordinates, so they take
    // the transform from before the push; the pushed one would apply the normal's system to them
    // as well.
    const KxGePoint3d center = model * m_center;
    KxGeVector3d thickness;
    if (isThick) thickness = model * (m_normal.normal() * m_thickness);
    // Stays pushed until the method returns, so the wedges and outlines below are generated with
    // it in force.
    const PushedNormal pushed(context, m_normal, isTilted);
    const KxGeMatrix3d placed = context.modelToWorldTransform();
    const KxGeMatrix3d placedInverse = context.worldToModelTransform();
    double result = 0;

    for (int16_t id : set.ids) {
        if (!context.showsLayer(*set.manager, id)) continue;
        KxGiViewport* viewport = set.manager->viewport(id);
        KxGixViewportSet single(set.manager, {id});
        double sides =
            KxGixUtilities::computeNumberOfSides(m_center, m_radius, viewport, placed, kind);
        // An arc gets its share of the full circle's sides, rounded by the cast below: with 32
        // sides and a sweep of a quarter turn, 0.25 * 32 + 0.5 = 8.5 gives 8.
        if (startVector) sides = std::fabs(sweep / KxGe::kTwoPi * sides + 0.5);
        const int count = std::max(1, static_cast<int>(sides));

        // A full circle with fewer than three sides shrinks to a segment at its centre, run along
        // the thickness if there is one. A partial arc may still be a single chord.
        if (count < kFewestSides && (!startVector || isFull)) {
            if (isMeasuring) continue;
            KxGixSegmentEmitter dot(center, center + thickness);
            if (isThick) dot.setExtrusion(&thickness);
            dot.generate(single, context, 1);
            continue;
        }
        const KxGeMatrix3d turn = KxGeMatrix3d::rotation(sweep / count, KxGeVector3d::kZAxis);
        // The radius is a world vector but the turn is about the normal's z axis, so each step
        // goes back to that system, turns and returns. A quarter turn in 8 steps turns 11.25
        // degrees at a time.
        const KxGeMatrix3d step =
            context.isIdentityTransform() ? turn : placed * turn * placedInverse;
        const KxDbObjectId linetype = context.traits().lineTypeId();
        const bool isLinetyped = linetypeMode != kGixNoPattern &&
                                 linetypeMode != kGixPatternRunByCaller &&
                                 context.isPatterned(linetype);
        KxGeVector3d radius;
        if (!startVector) {
            radius = KxGeVector3d(m_radius, 0, 0);
            if (!context.isIdentityTransform()) radius = placed * radius;
        } else {
            radius = model * (startVector->normal() * m_radius);
        }

        // Thickness rules out filling, and so does an open arc short of a full turn. A filled
        // shape gets no separate outline or linetype.
        const bool fills = !isThick && !isMeasuring && (arcType != kArcOpen || isFull) &&
                           context.traits().fillType() == kFillSolid;
        if (fills) {
            // Corner 0 is the fan's fixed point: the centre, or the arc's start for a chord.
            // Corners 1 and 2 slide along the arc, so a chord's first wedge has corners 0 and 2 at
            // the same point.
            KxGePoint3d corners[kFanCorners] = {arcType == kArcChord ? center + radius : center,
                                                center + radius, center + radius};
            KxGeVector3d r = radius;
            for (int i = 0; i < count && !context.regenAbort(); ++i) {
                r = step * r;
                corners[2] = corners[1];
                corners[1] = center + r;
                KxGixFace wedge(kGixAlwaysFilled);
                wedge.set(corners, kFanCorners, &m_normal, 1, kGixAlwaysFilled);
                wedge.generate(single, context, 1);
            }
            continue;
        }

        KxGixPointLease lease(context);
        std::vector<KxGePoint3d>& outline = lease.points();
        // The outline holds count + 1 points, so 8 sides give 9. On a full turn the last point
        // falls back on the first, which is why the list is not marked closed.
        outline.push_back(center + radius);
        KxGeVector3d r = radius;
        for (int i = 1; i <= count && !context.regenAbort(); ++i) {
            r = step * r;
            outline.push_back(center + r);
        }
        bool isClosed = false;
        const bool isPartial = startVector && !isFull;
        if (isPartial && arcType == kArcSector) {
            outline.push_back(center);
            isClosed = true;
        } else if (isPartial && arcType == kArcChord) {
            isClosed = true;
        }
        KxGixPointList list(static_cast<int32_t>(outline.size()), outline.data(), isClosed,
                            isThick ? &thickness : nullptr);
        // The pattern generator needs the whole length before the first segment is drawn.
        if (isMeasuring || isLinetyped) result = list.length(0, context);
        if (isMeasuring) continue;
        KxGixLinetypeGenerator& generator = context.linetypeGenerator();
        if (isLinetyped) {
            char alignment = isFull && !startVector ? 'S' : '*';
            if (linetypeMode == kGixStretchedPattern) alignment = 'S';
            if (linetypeMode == kGixCentredPattern) alignment = 'A';
            generator.begin(result, 0, alignment, linetype, context, single);
        }
        // The pattern is already running between begin and end here, so the list must not start
        // one of its own.
        list.linetypeMode = isLinetyped ? kGixPatternRunByCaller : linetypeMode;
        list.generate(single, context, 1);
        if (isLinetyped) generator.end(linetype, context, single);
    }
    return result;
}
