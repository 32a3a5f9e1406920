// The exact offset of a chain: the offsets of its components, joined at the corners.

#include "geometry/curves/composite_curve_impl.h"
#include "geometry/curves/elliptic_arc_impl.h"
#include "geometry/curves/linear_entity_impl.h"
#include "geometry/curves/point_on_curve_impl.h"

namespace {

/// A component and its offset, which is null where that collapses to a point.
struct Stage {
    // Not owned. It can be a trimmed copy, which exactOffset keeps alive in cutPieces until the
    // chain is finished.
    const KxGeImpCurve3d* source = nullptr;
    // Handed to m_pieces by add. Joins still move its ends through this pointer, before and after
    // that.
    KxGeImpCurve3d* offset = nullptr;

    KxGeImpLinearEnt3d* straightOffset() const {
        const bool isStraight = offset && KxGeImpLinearEnt3d::cast(*offset);
        return isStraight ? static_cast<KxGeImpLinearEnt3d*>(offset) : nullptr;
    }
};

/// The unit tangents before and after a corner, and the unit directions of the offsets there.
struct Corner {
    KxGePoint3d point;
    KxGeVector3d tangentIn;
    KxGeVector3d tangentOut;
    KxGeVector3d sideIn;
    KxGeVector3d sideOut;
};

struct BackwardRange {
    std::size_t piece;
    double start;
    double end;
};

// Both tests are needed: a curve that degenerates to something other than a point still has a side
// to be offset to.
bool isPoint(const KxGeImpCurve3d& curve, const KxGeTol& tol) {
    KxGe::EntityId kind = KxGe::kEntity3d;
    return curve.isDegenerate(kind, tol) && KxGe::kindIn3d(kind) == KxGe::kPosition3d;
}

class OffsetChain {
public:
    // The sign of the distance goes into m_up, and the corners are worked out with the positive
    // m_radius. With distance -2 and normal (0, 0, 5), m_up is (0, 0, -1) and the radius is 2, so
    // a tangent along +X has its side at (0, -1, 0).
    OffsetChain(const KxGeImpCurve3d& source, double distance, const KxGeVector3d& normal,
                KxGe::OffsetCrvExtType extType, const KxGeTol& tol)
        : m_source(source),
          m_distance(distance),
          m_radius(std::abs(distance)),
          m_normal(normal),
          m_up(normal.normal() * (distance < 0 ? -1 : 1)),
          m_extType(extType),
          m_tol(tol) {}

    /// False when the component has no offset.
    bool add(const KxGeImpCurve3d& component, bool listsRanges) {
        KxGeDoubleArray starts;
        KxGeDoubleArray ends;
        std::unique_ptr<KxGeImpEntity3d> offset(
            component.exactOffset(m_distance, m_normal, listsRanges ? &starts : nullptr,
                                  listsRanges ? &ends : nullptr, m_extType, m_tol));
        if (!offset) return false;
        Stage stage{&component};
        // A result that is not a curve is deleted by the unique_ptr. The stage then keeps a null
        // offset, but its source still shapes the corners before and after it.
        if (offset->isKindOf(KxGe::kCurve3d, KxGe::kOwnView))
            stage.offset = static_cast<KxGeImpCurve3d*>(offset.release());
        // The join goes in ahead of this offset, because m_pieces is kept in chain order. The
        // first stage is remembered for the seam.
        if (m_last.source) {
            extendOffset(m_last, stage);
        } else {
            m_first = stage;
        }
        m_last = stage;
        if (!stage.offset) return true;
        // The size of m_pieces is the index of this offset only here, after the join has added its
        // pieces and before the offset itself is stored.
        for (int i = 0; i < starts.length(); ++i)
            m_backward.push_back({m_pieces.size(), starts[i], ends[i]});
        m_pieces.emplace_back(stage.offset);
        return true;
    }

    /// Null when nothing is left of the chain.
    KxGeImpCompositeCurve3d* finish() {
        // The seam comes before newChain, since it can add pieces at the end and move the ends of
        // the first and last lines.
        if (m_last.source && needsSeam()) extendOffset(m_last, m_first);
        if (m_pieces.empty()) return nullptr;
        KxGeImpCompositeCurve3d* chain = KxGeImpCompositeCurve3d::newChain(m_pieces, m_source);
        chain->createLink(m_source, KxGeLinkName::kExactOffset);
        for (const KxGeImpCurve3d* arc : m_invalidArcs)
            chain->createLink(*arc, KxGeLinkName::kCompositeInvalidArc);
        return chain;
    }

    /// Ranges that meet at a joint become one.
    void getBackwardRanges(const KxGeImpCompositeCurve3d& chain, KxGeDoubleArray& starts,
                           KxGeDoubleArray& ends) const {
        // Merging drops the end written last and appends the new one. If piece 0 spans 0 to 5 of
        // the chain and piece 1 spans 5 to 8, ranges 2 to 5 and 5 to 8 come out as 2 to 8. A join
        // between two offsets takes an index of its own and so keeps their ranges apart.
        const BackwardRange* previous = nullptr;
        for (const BackwardRange& range : m_backward) {
            const KxGeImpCurve3d& piece = *m_pieces[range.piece];
            const bool continues = previous && previous->piece + 1 == range.piece &&
                                   m_pieces[previous->piece]
                                       ->evalPoint(previous->end)
                                       .isEqualTo(piece.evalPoint(range.start), m_tol);
            if (continues) {
                ends.removeLast();
            } else {
                starts.append(chain.globalParamOf(piece, range.start));
            }
            ends.append(chain.globalParamOf(piece, range.end));
            previous = &range;
        }
    }

private:
    // The ends compared are those of the sources, since an offset may be null. A source without a
    // start or end point gives no seam.
    bool needsSeam() const {
        // The offset of a closed component comes closed already.
        if (m_first.source == m_last.source) return false;
        KxGePoint3d start;
        KxGePoint3d end;
        return m_first.source->hasStartPoint(start) && m_last.source->hasEndPoint(end) &&
               start == end;
    }

    // Joins two neighbouring offsets. It looks at the sources alone to classify the corner, so it
    // also works where an offset has collapsed.
    void extendOffset(const Stage& previous, const Stage& next) {
        const KxGeImpPointOnCurve3d end(*previous.source, previous.source->interval().upperBound());
        const KxGeImpPointOnCurve3d start(*next.source, next.source->interval().lowerBound());
        Corner corner{end.point(), end.deriv(1).normal(), start.deriv(1).normal(), {}, {}};
        corner.sideIn = m_up.crossProduct(corner.tangentIn).normal();
        corner.sideOut = m_up.crossProduct(corner.tangentOut).normal();
        if (beside(corner, corner.sideIn).isEqualTo(beside(corner, corner.sideOut), m_tol)) return;

        // Positive when the chain turns towards its offset side. Heading +X with the side at +Y, a
        // turn to +Y gives 1, and a turn to -Y gives -1 and leaves a gap to fill.
        double inwards = corner.sideIn.dotProduct(corner.tangentOut);
        if (corner.sideIn.isPerpendicularTo(corner.tangentOut, m_tol)) {
            // The chain turns back, and the curvatures decide.
            inwards = end.deriv(2).isZeroLength() ? corner.sideIn.dotProduct(start.deriv(2))
                                                  : corner.sideOut.dotProduct(end.deriv(2));
        }
        // Measured about -m_up. With the side at +Y, a right turn from +X to -Y moves it to +X, a
        // quarter turn, which the fillet sweeps as it is. A left turn to +Y moves it to -X, three
        // quarters this way round, so the inner arc takes the remaining quarter and starts out
        // backwards.
        const double angle = corner.sideIn.angleTo(corner.sideOut, -m_up);
        // Zero belongs here too: two straight components that double back have no curvature to
        // decide by.
        if (inwards >= 0) {
            addArc(corner, -corner.tangentIn, KxGe::kTwoPi - angle);
            m_invalidArcs.push_back(m_pieces.back().get());
        } else if (m_extType == KxGe::kOffsetCrvExtFillet) {
            addArc(corner, corner.tangentIn, angle);
        } else {
            addStraightJoin(corner, previous, next);
        }
    }

    void addStraightJoin(const Corner& corner, const Stage& previous, const Stage& next) {
        const KxGePoint3d from = beside(corner, corner.sideIn);
        const KxGePoint3d to = beside(corner, corner.sideOut);
        const KxGeImpLinearEnt3d ahead(from, corner.tangentIn, true, false);
        const KxGeImpLinearEnt3d behind(to, -corner.tangentOut, true, false);
        // For a unit offset around the origin, turning from +X to -Y, the rays start at (0, 1) and
        // (1, 0). Extended, they meet at (1, 1), and both first and second become that point.
        KxGePoint3d first = from;
        const bool meets =
            m_extType == KxGe::kOffsetCrvExtExtend && ahead.intersectWithLine(behind, first, m_tol);
        KxGePoint3d second = meets ? first : to;
        if (!meets) {
            // The chamfer touches the circle around the corner halfway between the sides. In the
            // same example it cuts the rays at about (0.414, 1) and (1, 0.414). Opposite sides add
            // up to zero, and the tangent then serves as the middle. This branch also takes
            // extended rays that do not meet.
            const KxGeVector3d sum = corner.sideIn + corner.sideOut;
            const KxGeVector3d middle = sum.isZeroLength() ? corner.tangentIn : sum.normal();
            const auto chamfer =
                KxGeImpLinearEnt3d::openLine(beside(corner, middle), middle.crossProduct(m_up));
            chamfer.intersectWithLine(ahead, first, m_tol);
            chamfer.intersectWithLine(behind, second, m_tol);
        }

        // A straight offset is lengthened in place, so no extra piece arises; a curved or
        // collapsed one needs a segment.
        if (KxGeImpLinearEnt3d* line = previous.straightOffset()) {
            line->set(line->startPoint(), first, true, true);
        } else {
            addSegment(from, first);
        }
        if (!meets) addSegment(first, second);
        if (KxGeImpLinearEnt3d* line = next.straightOffset()) {
            line->set(second, line->endPoint(), true, true);
        } else {
            addSegment(second, to);
        }
    }

    // Takes m_radius, not m_distance: the side already carries the sign.
    KxGePoint3d beside(const Corner& corner, const KxGeVector3d& side) const {
        return corner.point + side * m_radius;
    }
    void addArc(const Corner& corner, const KxGeVector3d& heading, double angle) {
        m_pieces.emplace_back(new KxGeImpEllipArc3d(corner.point, corner.sideIn, heading, m_radius,
                                                    m_radius, 0, angle));
        m_source.setEntityType(*m_pieces.back(), KxGe::kCircArc3d, KxGe::kCircArc2d);
    }
    void addSegment(const KxGePoint3d& from, const KxGePoint3d& to) {
        m_pieces.emplace_back(new KxGeImpLinearEnt3d(from, to, true, true));
        m_source.setEntityType(*m_pieces.back(), KxGe::kLineSeg3d, KxGe::kLineSeg2d);
    }

    const KxGeImpCurve3d& m_source;
    double m_distance;
    double m_radius;
    KxGeVector3d m_normal;
    /// The unit normal, seen from whose side the offset lies on the left.
    KxGeVector3d m_up;
    KxGe::OffsetCrvExtType m_extType;
    const KxGeTol& m_tol;
    Stage m_first;
    Stage m_last;
    KxGeList<KxGeCurvePtr> m_pieces;
    KxGeList<const KxGeImpCurve3d*> m_invalidArcs;
    KxGeList<BackwardRange> m_backward;
};

}  // namespace

KxGeImpEntity3d* KxGeImpCompositeCurve3d::exactOffset(double distance, const KxGeVector3d& normal,
                                                      KxGeDoubleArray* starts,
                                                      KxGeDoubleArray* ends,
                                                      KxGe::OffsetCrvExtType extType,
                                                      const KxGeTol& tol) const {
    const bool listsRanges = starts && ends;
    if (listsRanges) {
        starts->setLogicalLength(0);
        ends->setLogicalLength(0);
    }
    // Must outlive the loop, because the stages in offsets point to these copies until finish has
    // made the seam. Cutting a copy leaves the chain's own component as it is.
    KxGeList<KxGeCurvePtr> cutPieces;
    OffsetChain offsets(*this, distance, normal, extType, tol);
    for (const Piece& piece : piecesOver(m_interval, tol)) {
        const KxGeImpCurve3d* component = piece.curve;
        if (piece.isCut)
            component = cutPieces.emplace_back(&component->copy()->setInterval(piece.range)).get();
        // A point has no side to be moved to.
        if (!isPoint(*component, tol) && !offsets.add(*component, listsRanges)) return nullptr;
    }
    KxGeImpCompositeCurve3d* chain = offsets.finish();
    if (chain && listsRanges) offsets.getBackwardRanges(*chain, *starts, *ends);
    return chain;
}
