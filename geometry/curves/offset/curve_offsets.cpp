// The exact and the trimmed offset of any curve.

#include "geometry/curves/composite_curve_impl.h"
#include "geometry/curves/elliptic_arc_impl.h"
#include "geometry/curves/linear_entity_impl.h"
#include "geometry/curves/offset/offset_trimmer.h"
#include "geometry/curves/offset_curve_impl.h"
#include "geometry/curves/point_on_curve_impl.h"
#include "geometry/foundation/point_sets.h"

namespace {

// Takes ownership of the entity in either case: a curve moves into the returned pointer, and
// anything else is deleted.
KxGeCurvePtr asCurveOrNull(KxGeImpEntity3d* entity) {
    if (entity && entity->isKindOf(KxGe::kCurve3d, KxGe::kOwnView))
        return KxGeCurvePtr(static_cast<KxGeImpCurve3d*>(entity));
    delete entity;
    return nullptr;
}

KxGeCurvePtr newArc(const KxGeImpCurve3d& model, const KxGePoint3d& center,
                    const KxGeVector3d& toStart, const KxGeVector3d& heading, double angle) {
    // The vector toStart gives both the radius and the place where the arc begins, and heading
    // gives the direction in which it sets off. The two should be perpendicular, since they serve
    // as the axes of the arc.
    const double radius = toStart.length();
    KxGeCurvePtr arc(new KxGeImpEllipArc3d(center, toStart.normal(), heading.normal(), radius,
                                           radius, 0, angle));
    model.setEntityType(*arc, KxGe::kCircArc3d, KxGe::kCircArc2d);
    return arc;
}

void mapToChain(const KxGeImpCompositeCurve3d& chain, const KxGeImpCurve3d& part,
                KxGeDoubleArray& starts, KxGeDoubleArray& ends) {
    // Rewrites the ranges in place, so it must run once only, while the part is a member of the
    // chain.
    for (double& param : starts) param = chain.globalParamOf(part, param);
    for (double& param : ends) param = chain.globalParamOf(part, param);
}

/// The untrimmed offset, which for an open curve is led round the curve back to its start.
class RawOffset {
public:
    // The curve stays null when the exact offset is not a curve, so callers test it before
    // closeWith. The base is held by reference and must outlive this object.
    RawOffset(const KxGeImpCurve3d& base, double distance, const KxGeVector3d& normal,
              KxGe::OffsetCrvExtType extType, const KxGeTol& tol)
        : curve(asCurveOrNull(base.exactOffset(distance, normal, &starts, &ends, extType, tol))),
          m_base(base),
          m_offset(normal.normal() * distance) {}

    // Runs along the offset, round the end of the base, back along the reversed opposite side and
    // round the start. For a base from (0,0) to (10,0), normal Z and distance 1, the caps go from
    // (10,1) through (11,0) to (10,-1), and from (0,-1) through (-1,0) to (0,1).
    void closeWith(KxGeCurvePtr opposite) {
        KxGeList<KxGeCurvePtr> parts;
        parts.push_back(std::move(curve));
        parts.push_back(newCap(m_base.interval().upperBound(), 1));
        if (opposite) {
            opposite->reverseParam();
            parts.push_back(std::move(opposite));
        }
        parts.push_back(newCap(m_base.interval().lowerBound(), -1));
        KxGeImpCompositeCurve3d* loop = KxGeImpCompositeCurve3d::newChain(parts, m_base);
        curve.reset(loop);

        mapToChain(*loop, *parts[0], starts, ends);
        // The end cap is found by identity, so nothing depends on how many curves of the chain
        // come before it.
        int endCap = 0;
        while (&loop->curveAt(endCap) != parts[1].get()) ++endCap;
        markJoints(*loop, endCap);
        markJoints(*loop, loop->numCurves() - 1);
        // Everything from the end cap onward only closes the loop and is not part of the wanted
        // offset; the trimmer is told so through this range.
        closingRange.emplace(loop->segParam(endCap), loop->interval().upperBound());
    }

    // Both arrays must be declared before curve. Members are initialized in this order, and the
    // initializer of curve already fills the arrays.
    KxGeDoubleArray starts;
    KxGeDoubleArray ends;
    KxGeCurvePtr curve;
    // Empty unless closeWith has run, in which case the trimmer receives a null pointer.
    std::optional<KxGeInterval> closingRange;

private:
    KxGeCurvePtr newCap(double param, double sense) const {
        const KxGeImpPointOnCurve3d end(m_base, param);
        const KxGeVector3d heading = end.deriv(1).normal() * sense;
        // The cross product turns with the heading, so reversing the sense also moves the start of
        // the half circle to the opposite side of the base.
        return newArc(m_base, end.point(), m_offset.crossProduct(heading), heading, KxGe::kPi);
    }

    /// Keeps the search for intersections off the places where a cap touches a free-form offset.
    void markJoints(const KxGeImpCompositeCurve3d& loop, int cap) {
        constexpr double kJointAngle = 0.01;
        const auto markBeside = [&](int neighbor, double angle) {
            // The remainder wraps round the loop: with 4 curves and cap 3 the neighbors are 2 and
            // 0.
            const KxGeImpCurve3d& piece = loop.curveAt(neighbor % loop.numCurves());
            const KxGeImpEllipArc3d* arc = KxGeImpEllipArc3d::cast(piece);
            // Lines and circular arcs need no such range; only a neighbor of another kind gets
            // one.
            if (KxGeImpLinearEnt3d::cast(piece) || (arc && arc->isCircular())) return;
            starts.append(loop.localToGlobalParam(angle, cap));
            ends.append(loop.localToGlobalParam(angle + kJointAngle, cap));
        };
        // The piece before the cap touches it at angle 0 and the piece after it at pi, so the
        // ranges on the cap are [0, 0.01] and [pi - 0.01, pi].
        markBeside(cap + loop.numCurves() - 1, 0);
        markBeside(cap + 1, KxGe::kPi - kJointAngle);
    }

    const KxGeImpCurve3d& m_base;
    // Carries the sign of the distance, so a negative distance puts the caps' starting points on
    // the other side.
    KxGeVector3d m_offset;
};

/// Turns a piece back to the direction of its base. An offset that only stands for a part of its
/// base, and is the only one to, gives way to a curve of the base's own kind.
KxGeCurvePtr simplifiedPiece(KxGeImpCurve3d& piece, bool& wasReversed) {
    const KxGeImpOffsetCurve3d* offset = KxGeImpOffsetCurve3d::cast(piece);
    if (!offset) return KxGeCurvePtr(piece.copy());
    if (!offset->collapsed().direction) {
        // Changes the piece itself, not a copy, so the form must be asked for again below.
        piece.reverseParam();
        wasReversed = true;
    }
    const KxGeOffsetForm form = offset->collapsed();
    // A base that several exact offsets share does not belong to this piece alone, and the offset
    // is then kept as it is.
    if (!form.liesOnBase() || form.base->numOwners(KxGeLinkName::kExactOffset) != 1)
        return KxGeCurvePtr(piece.copy());
    return KxGeCurvePtr(&form.base->copy()->setInterval(form.baseRange(piece.interval())));
}

KxGeImpCurve3d* simplified(KxGeImpCurve3d& result) {
    bool wasReversed = false;
    const KxGeImpCompositeCurve3d* chain = KxGeImpCompositeCurve3d::cast(result);
    if (!chain) return simplifiedPiece(result, wasReversed).release();
    KxGeList<KxGeCurvePtr> pieces;
    for (int i = 0; i < chain->numCurves(); ++i)
        pieces.push_back(simplifiedPiece(chain->curveAt(i), wasReversed));
    // Pieces that were turned round join end to start only in the opposite order: A, B, C becomes
    // C, B, A.
    if (wasReversed) std::ranges::reverse(pieces);
    return KxGeImpCompositeCurve3d::newChain(pieces, result);
}

}  // namespace

std::unique_ptr<KxGeImpCurve3d> KxGeImpCurve3d::newOffsetCurve(const KxGeVector3d& normal,
                                                               double distance) const {
    auto offset = std::make_unique<KxGeImpOffsetCurve3d>(*this, normal, distance, true);
    setEntityType(*offset, KxGe::kOffsetCurve3d, KxGe::kOffsetCurve2d);
    return offset;
}

KxGeImpEntity3d* KxGeImpCurve3d::genericExactOffset(double distance, const KxGeVector3d& normal,
                                                    KxGeDoubleArray* starts, KxGeDoubleArray* ends,
                                                    const KxGeTol& tol) const {
    // Ownership goes on to closeOffset, which returns the offset itself or builds a chain from it.
    auto* offset = static_cast<KxGeImpOffsetCurve3d*>(newOffsetCurve(normal, distance).release());
    return closeOffset(offset, starts, ends, tol);
}

KxGeImpEntity3d* KxGeImpCurve3d::closeOffset(KxGeImpOffsetCurve3d* offset, KxGeDoubleArray* starts,
                                             KxGeDoubleArray* ends, const KxGeTol& tol) const {
    constexpr int kSearchPieces = 21;
    const bool listsRanges = starts && ends;
    if (listsRanges) offset->vanishDerivs(*starts, *ends, kSearchPieces);
    // An open base has no seam to close, and an offset that already closes needs no arc.
    if (!isClosed(tol) || offset->isClosed(tol)) return offset;

    const KxGeImpPointOnCurve3d start(*this, interval().lowerBound());
    const KxGeImpPointOnCurve3d end(*this, interval().upperBound());
    // Both vectors start at the seam, where the base's start and end coincide. The arc leads from
    // the offset's end to its start about that point.
    const KxGeVector3d from = offset->evalPoint(end.parameter()) - end.point();
    const KxGeVector3d to = offset->evalPoint(start.parameter()) - end.point();
    // True when the base turns toward the offset side at the seam. With end tangent X, start
    // tangent Y and the offset on the left, from is (0,1,0) and the product is 1, so the arc sets
    // off along -X and sweeps a quarter turn to (-1,0,0).
    const bool runsBackwards = start.deriv(1).dotProduct(from) > 0;
    const KxGeVector3d heading = runsBackwards ? -end.deriv(1) : end.deriv(1);
    double angle = from.angleTo(to, from.crossProduct(heading));
    // A gap too small for angleTo would leave an arc without sweep. Chord over radius stands in
    // for the angle: a gap of 1e-9 at radius 2 gives 5e-10.
    if (angle == 0) angle = (from - to).length() / from.length();

    const KxGeCurvePtr side(offset);
    const KxGeCurvePtr arc = newArc(*this, end.point(), from, heading, angle);
    auto* closed = new KxGeImpCompositeCurve3d({side.get(), arc.get()}, false);
    setEntityType(*closed, KxGe::kCompositeCurve3d, KxGe::kCompositeCurve2d);
    if (!listsRanges) return closed;
    // The ranges were found in the offset's own parameters and have to be converted before the
    // arc's range, already in chain parameters, is added.
    mapToChain(*closed, *side, *starts, *ends);
    if (runsBackwards) {
        // An arc that runs backwards is listed as a range from its first to its last parameter.
        starts->append(closed->segParam(1));
        ends->append(closed->segParam(2));
    }
    return closed;
}

void KxGeImpCurve3d::getTrimmedOffset(double distance, const KxGeVector3d& normal,
                                      KxGeVoidPointerArray& curves, KxGe::OffsetCrvExtType extType,
                                      const KxGeTol& tol) const {
    // Emptied first, so each early return below leaves either no curves or just the untrimmed one.
    curves.setLogicalLength(0);
    if (!std::isfinite(distance)) return;
    RawOffset raw(*this, distance, normal, extType, tol);
    if (!raw.curve) return;
    // An endless line has no ends to go round, and a curve that stays in place no inside.
    const bool needsTrimming = interval().isBounded() && std::abs(distance) > tol.equalPoint();
    // The qualified call uses the base class's test for closedness even where the curve overrides
    // it. The opposite side is built without range lists.
    if (needsTrimming && !KxGeImpCurve3d::isClosed(tol))
        raw.closeWith(asCurveOrNull(exactOffset(-distance, normal, {}, {}, extType, tol)));
    if (!needsTrimming || KxGeUtil::exactOffset) {
        curves.append(raw.curve.release());
        return;
    }
    // A loop of non-finite length is not trimmed, and the list stays empty.
    if (!std::isfinite(raw.curve->interval().length())) return;

    // While the flag is set, a nested request for a trimmed offset takes the early return above
    // instead of trimming again. It must be lowered once the trimmer is built.
    KxGeUtil::exactOffset = 1;
    KxGeOffsetTrimmer trimmer(*raw.curve, normal, distance > 0, raw.starts, raw.ends,
                              raw.closingRange ? &*raw.closingRange : nullptr, KxGeContext::gTol);
    KxGeUtil::exactOffset = 0;
    raw.curve->removeAllLinks(KxGeLinkName::kSampleData);
    // The appended pointers are new objects and belong to the caller.
    for (const KxGeCurvePtr& result : trimmer.collectCurves()) curves.append(simplified(*result));
}
