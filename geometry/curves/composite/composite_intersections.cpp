// A chain is intersected piece by piece; what the pieces find at a joint is then made one point.

#include "geometry/curves/composite_curve_impl.h"
#include "geometry/curves/intersection_record.h"
#include "geometry/curves/point_on_curve_impl.h"
#include "geometry/curves/temporary_interval.h"

namespace {

using namespace KxGe;

// A component, or a stretch of it, in its own parameters, with the box that encloses it; index is
// its position in the chain and serves to translate parameters back.
struct Piece {
    const KxGeImpCurve3d* curve;
    int index;
    KxGeInterval range;
    KxGePoint3d minimum;
    KxGePoint3d maximum;

    // Boxes are apart if they are apart along one axis. The strict comparison keeps boxes that
    // just touch, as those of neighbouring pieces can at a joint.
    bool isNear(const Piece& other) const {
        for (unsigned axis = 0; axis < 3; ++axis) {
            if (maximum[axis] < other.minimum[axis] || other.maximum[axis] < minimum[axis])
                return false;
        }
        return true;
    }
};

struct Place {
    const KxGeImpCurve3d* curve;
    double param;

    KxGeVector3d deriv(int order) const {
        return KxGeImpPointOnCurve3d(*curve, param).deriv(order);
    }
};

/// The pieces with which a chain arrives at a point, and leaves it.
struct Passage {
    // Both places are the same inside a piece. At a joint, low is the end of the piece that
    // arrives and high the start of the piece that leaves.
    Place low;
    Place high;

    bool isJoint() const { return low.curve != high.curve; }
    bool has(const KxGeImpCurve3d* curve) const {
        return curve == low.curve || curve == high.curve;
    }
};

/// One side of the intersection: a stretch of a composite, or any other curve as a single piece.
class Chain {
public:
    // Breaks a composite into pieces over the range, without those marked invalid; another curve
    // becomes one piece with index 0. Hits keep pointers to these pieces, so the list must not
    // change after construction. The tolerance is held by reference and has to outlive the chain.
    Chain(const KxGeImpCurve3d& curve, const KxGeInterval& range, const KxGeTol& tol)
        : m_composite(KxGeImpCompositeCurve3d::cast(curve)), m_range(range), m_tol(tol) {
        if (!m_composite) {
            addPiece(curve, 0, range);
            return;
        }
        for (const auto& piece : m_composite->piecesOver(range, tol)) {
            if (!m_composite->isInvalidArc(*piece.curve))
                addPiece(*piece.curve, piece.index, piece.range);
        }
    }

    const KxGeList<Piece>& pieces() const { return m_pieces; }
    // Compares component pointers, so two composites that share the same curves over the same
    // range count as one.
    bool isSameAs(const Chain& other) const {
        return m_range == other.m_range &&
               std::ranges::equal(m_pieces, other.m_pieces, {}, &Piece::curve, &Piece::curve);
    }
    double globalParam(const Piece& piece, double local) const {
        return m_composite ? m_composite->localToGlobalParam(local, piece.index) : local;
    }
    KxGeInterval globalRange(const Piece& piece, KxGeInterval range) const {
        if (!m_composite) return range;
        return range.set(globalParam(piece, range.lowerBound()),
                         globalParam(piece, range.upperBound()));
    }

    Passage getLowerAndUpperPoints(const Piece& piece, const KxGePoint3d& point,
                                   double param) const {
        Passage passage{{piece.curve, param}, {piece.curve, param}};
        if (!m_composite) return passage;
        KxGeInterval own;
        KxGePoint3d start;
        KxGePoint3d end;
        // Called while reporting, when the temporary intervals are gone, so this is the
        // component's own interval and not the stretch that was intersected.
        piece.curve->getInterval(own, start, end);
        const bool nearStart = param - own.lowerBound() < own.upperBound() - param;
        const KxGePoint3d& joint = nearStart ? start : end;
        if (!point.isEqualTo(joint, m_tol)) return passage;

        const int count = m_composite->numCurves();
        // The start of a piece is reached from the piece before, its end leads to the one after.
        // In a chain of three, piece 0 near its start gives index -1, which wraps to 2.
        const int index = piece.index + (nearStart ? -1 : 1);
        const KxGeImpCurve3d& neighbor = m_composite->curveAt((index + count) % count);
        const KxGeInterval range = neighbor.interval();
        const Place place{&neighbor, nearStart ? range.upperBound() : range.lowerBound()};
        // Neighbours within the list are taken as joined; the last and the first count as
        // neighbours only if the chain closes there within tolerance.
        const bool wraps = index < 0 || index == count;
        if (!wraps || neighbor.evalPoint(place.param).isEqualTo(joint, m_tol))
            (nearStart ? passage.low : passage.high) = place;
        return passage;
    }

private:
    void addPiece(const KxGeImpCurve3d& curve, int index, const KxGeInterval& range) {
        Piece piece{&curve, index, range, {}, {}};
        curve.boundBlock(3, range, true).getMinMaxPoints(piece.minimum, piece.maximum);
        m_pieces.push_back(piece);
    }

    const KxGeImpCompositeCurve3d* m_composite;
    KxGeInterval m_range;
    const KxGeTol& m_tol;
    KxGeList<Piece> m_pieces;
};

/// How the other chain lies, given how this one does, for all but a touch.
KxGeXConfig counterpartOf(KxGeXConfig config, bool sameDirection) {
    // Seen from the other chain, a crossing swaps sides whichever way it runs. At the end of a
    // common stretch the sides swap if both run the same way. If they run against each other, the
    // other chain enters where this one leaves and the side stays: out to the left becomes in from
    // the left.
    switch (config) {
        case kXConfigCrossLeftToRight:
            return kXConfigCrossRightToLeft;
        case kXConfigCrossRightToLeft:
            return kXConfigCrossLeftToRight;
        case kXConfigCommonOutLeft:
            return sameDirection ? kXConfigCommonOutRight : kXConfigLeftIntoCommon;
        case kXConfigCommonOutRight:
            return sameDirection ? kXConfigCommonOutLeft : kXConfigRightIntoCommon;
        case kXConfigLeftIntoCommon:
            return sameDirection ? kXConfigRightIntoCommon : kXConfigCommonOutLeft;
        case kXConfigRightIntoCommon:
            return sameDirection ? kXConfigLeftIntoCommon : kXConfigCommonOutRight;
        default:
            return config;
    }
}

// Collects what the pairs of pieces find, then reports it. intersectPieces() has to finish first,
// because report() merges hits with later ones and reads the overlaps to classify joints.
class ChainIntersection {
public:
    /// In self mode both chains are one, and each pair of pieces is taken once.
    ChainIntersection(const Chain& ours, const Chain& theirs, const KxGeVector3d& normal,
                      const KxGeTol& tol)
        : m_ours(ours), m_theirs(theirs), m_normal(normal), m_tol(tol) {}

    void intersectPieces() {
        const KxGeList<Piece>& ours = m_ours.pieces();
        const KxGeList<Piece>& theirs = m_theirs.pieces();
        for (std::size_t i = 0; i < ours.size(); ++i) {
            // Self mode starts at i itself, as a piece can cross itself.
            for (std::size_t j = isSelf() ? i : 0; j < theirs.size(); ++j) {
                if (ours[i].isNear(theirs[j])) collect(ours[i], theirs[j]);
            }
        }
    }

    void report(KxGeCurveIntData& record) {
        const bool sameChain = m_ours.isSameAs(m_theirs);
        for (std::size_t i = 0; i < m_hits.size(); ++i) {
            if (!m_hits[i].isMerged) reportHit(i, sameChain, record);
        }
        for (const Overlap& overlap : m_overlaps) {
            record.addOverlap(m_ours.globalRange(*overlap.a, overlap.rangeA),
                              m_theirs.globalRange(*overlap.b, overlap.rangeB), overlap.start,
                              overlap.end, overlap.sameDirection);
        }
    }

private:
    struct Hit {
        const Piece* a;
        const Piece* b;
        KxGePoint3d point;
        double paramA = 0;
        double paramB = 0;
        KxGeXConfig configA = kXConfigSideUnknown;
        KxGeXConfig configB = kXConfigSideUnknown;
        bool isMerged = false;
    };
    struct Overlap {
        const Piece* a;
        const Piece* b;
        KxGeInterval rangeA{};
        KxGeInterval rangeB{};
        KxGePoint3d start{};
        KxGePoint3d end{};
        bool sameDirection = true;

        // Either order will do, since in self mode a joint may hold the two pieces the other way
        // round.
        bool pairs(const Place& first, const Place& second) const {
            return (a->curve == first.curve && b->curve == second.curve) ||
                   (a->curve == second.curve && b->curve == first.curve);
        }
    };
    /// A point at a joint of either chain, with all that the pieces found there.
    struct Joint {
        KxGePoint3d point;
        Passage ours;
        Passage theirs;
        KxGeList<const Hit*> hits;
    };

    // Told by address: the caller passes one Chain twice. isSameAs() is wider and also accepts two
    // equal ones.
    bool isSelf() const { return &m_ours == &m_theirs; }

    KxGeCurveIntData intersect(const Piece& a, const Piece& b) const {
        KxGeCurveIntData found;
        const KxGeTemporaryInterval confinedA(*a.curve, a.range);
        if (a.curve != b.curve) {
            const KxGeTemporaryInterval confinedB(*b.curve, b.range);
            a.curve->intersectWith(*b.curve, m_normal, found, m_tol);
        } else if (isSelf()) {
            a.curve->intersectSelf(found, m_normal, 0, m_tol);
        } else {
            // One curve cannot hold two intervals at once, so both ranges are passed along.
            a.curve->intersectWith(a.range, b.range, m_normal, found, m_tol);
        }
        return found;
    }

    void collect(const Piece& a, const Piece& b) {
        const KxGeCurveIntData found = intersect(a, b);
        for (int i = 0; i < found.numIntPoints(); ++i) {
            Hit hit{&a, &b, found.intPnt(i)};
            found.getIntParams(i, hit.paramA, hit.paramB);
            found.getIntConfigs(i, hit.configA, hit.configB);
            m_hits.push_back(hit);
        }
        for (int i = 0; i < found.numOverlap(); ++i) {
            Overlap overlap{&a, &b};
            found.getOverlap(i, overlap.rangeA, overlap.rangeB, overlap.start, overlap.end,
                             overlap.sameDirection);
            m_overlaps.push_back(overlap);
        }
    }

    // A crossing at the joint of two pieces can be found twice, at the end of one and at the start
    // of the other. The first hit speaks for both: later ones are merged into it, and the
    // configuration is worked out for the whole passage. Away from joints the configurations that
    // the pieces found stand.
    void reportHit(std::size_t index, bool sameChain, KxGeCurveIntData& record) {
        const Hit& hit = m_hits[index];
        Joint joint{hit.point,
                    m_ours.getLowerAndUpperPoints(*hit.a, hit.point, hit.paramA),
                    m_theirs.getLowerAndUpperPoints(*hit.b, hit.point, hit.paramB),
                    {&hit}};
        std::pair configs(hit.configA, hit.configB);
        if (joint.ours.isJoint() || joint.theirs.isJoint()) {
            // Both sides pass the same joint: this is the chain running on from one piece to the
            // next, not a crossing.
            if (sameChain && joint.ours.low.curve == joint.theirs.low.curve &&
                joint.ours.high.curve == joint.theirs.high.curve)
                return;
            mergeHits(joint, index + 1);
            configs = configsAt(joint);
        }
        record.addIntPoint(hit.point, m_ours.globalParam(*hit.a, hit.paramA),
                           m_theirs.globalParam(*hit.b, hit.paramB), configs.first, configs.second,
                           m_tol.equalPoint());
    }

    void mergeHits(Joint& joint, std::size_t first) {
        for (std::size_t i = first; i < m_hits.size(); ++i) {
            Hit& hit = m_hits[i];
            const bool inOrder = joint.ours.has(hit.a->curve) && joint.theirs.has(hit.b->curve);
            // Self mode takes each pair of pieces once, so the same crossing can turn up with its
            // sides swapped.
            const bool exchanged =
                isSelf() && joint.ours.has(hit.b->curve) && joint.theirs.has(hit.a->curve);
            if (!(inOrder || exchanged) || !hit.point.isEqualTo(joint.point, m_tol)) continue;
            hit.isMerged = true;
            joint.hits.push_back(&hit);
        }
    }

    /// The overlap along which this chain arrives at the joint, or leaves it; null for none.
    const Overlap* overlapAt(const Joint& joint, bool arriving) const {
        const Place& ours = arriving ? joint.ours.low : joint.ours.high;
        for (const Overlap& overlap : m_overlaps) {
            // A chain running the other way leaves along the stretch on which ours arrives, hence
            // its high place.
            const Place& theirs =
                arriving == overlap.sameDirection ? joint.theirs.low : joint.theirs.high;
            if (!overlap.pairs(ours, theirs)) continue;
            const KxGeInterval& range =
                overlap.a->curve == ours.curve ? overlap.rangeA : overlap.rangeB;
            // Sharing the pieces is not enough: the overlap has to reach the joint, with its upper
            // end when arriving and its lower end when leaving.
            const double param = arriving ? range.upperBound() : range.lowerBound();
            if (ours.curve->evalPoint(param).isEqualTo(joint.point, m_tol)) return &overlap;
        }
        return nullptr;
    }

    // Overlaps decide first: with one on both sides the joint is inside a common stretch, with one
    // on a single side the stretch ends or begins here. Without any, the two sides of our chain
    // are compared: from left and to right is a crossing, the same side twice is a touch.
    std::pair<KxGeXConfig, KxGeXConfig> configsAt(const Joint& joint) const {
        const Overlap* arrival = overlapAt(joint, true);
        const Overlap* leaving = overlapAt(joint, false);
        if (arrival && leaving) return {kXConfigInsideCommon, kXConfigInsideCommon};
        const bool fromLeft = !arrival && configLeft(joint, joint.ours.low, true, joint.theirs);
        const bool toLeft = !leaving && configLeft(joint, joint.ours.high, false, joint.theirs);
        if (arrival) {
            const KxGeXConfig config = toLeft ? kXConfigCommonOutLeft : kXConfigCommonOutRight;
            return {config, counterpartOf(config, arrival->sameDirection)};
        }
        if (leaving) {
            const KxGeXConfig config = fromLeft ? kXConfigLeftIntoCommon : kXConfigRightIntoCommon;
            return {config, counterpartOf(config, leaving->sameDirection)};
        }
        if (fromLeft != toLeft) {
            const KxGeXConfig config =
                fromLeft ? kXConfigCrossLeftToRight : kXConfigCrossRightToLeft;
            return {config, counterpartOf(config, true)};
        }
        const auto touch = [](bool left) {
            return left ? kXConfigTouchOnLeft : kXConfigTouchOnRight;
        };
        // A touch on our side does not tell on which side the other chain lies, so that is
        // measured; its arriving piece is enough, as a touch does not change sides.
        return {touch(fromLeft), touch(configLeft(joint, joint.theirs.low, true, joint.ours))};
    }

    /// The piece of the other chain whose direction from the joint is nearest to that of the side.
    const Place& referenceFor(const Place& side, bool incoming, const Passage& other) const {
        // The directions all point away from the joint, so incoming tangents are negated and the
        // dot products compare angles. With away (1, 0), back (-1, 0) and ahead (0, 1) the
        // products are -1 and 0, so high is chosen.
        const KxGeVector3d away = side.deriv(1).normal() * (incoming ? -1 : 1);
        KxGeVector3d back = -other.low.deriv(1).normal();
        KxGeVector3d ahead = other.high.deriv(1).normal();
        // The other chain turns back on itself here, so tangents cannot tell its pieces apart.
        // Second derivatives are compared instead, and need no sign change, since reversing a
        // parameter leaves them as they are.
        if (back.isEqualTo(ahead, m_tol)) {
            back = other.low.deriv(2).normal();
            ahead = other.high.deriv(2).normal();
        }
        return back.dotProduct(away) > ahead.dotProduct(away) ? other.low : other.high;
    }

    /// Whether one side of a chain at the joint lies on the left of the other chain.
    bool configLeft(const Joint& joint, const Place& side, bool incoming,
                    const Passage& other) const {
        // A configuration already found by the pieces is reused, read from whichever side of the
        // hit holds this piece. The pair may have no hit, or only an unknown configuration; then
        // it is computed at the places themselves.
        const Place& reference = referenceFor(side, incoming, other);
        KxGeXConfig config = kXConfigSideUnknown;
        for (const Hit* hit : joint.hits) {
            if (config != kXConfigSideUnknown) break;
            if (hit->a->curve == side.curve && hit->b->curve == reference.curve) {
                config = hit->configA;
            } else if (hit->a->curve == reference.curve && hit->b->curve == side.curve) {
                config = hit->configB;
            }
        }
        if (config == kXConfigSideUnknown) {
            config = kxgeIntersectionConfig(
                KxGeImpPointOnCurve3d(*reference.curve, reference.param),
                KxGeImpPointOnCurve3d(*side.curve, side.param), m_normal, m_tol);
        }
        // The configuration is tested by bits, one for the arriving side and one for the leaving
        // side.
        return config & (incoming ? kArrivesFromLeft : kLeavesToLeft);
    }

    const Chain& m_ours;
    const Chain& m_theirs;
    const KxGeVector3d& m_normal;
    const KxGeTol& m_tol;
    KxGeList<Hit> m_hits;
    KxGeList<Overlap> m_overlaps;
};

}  // namespace

bool KxGeImpCompositeCurve3d::intersectWith(const KxGeImpCurve3d& other, const KxGeVector3d& normal,
                                            KxGeCurveIntData& record, const KxGeTol& tol) const {
    return intersectWith(other, m_interval, other.interval(), normal, record, tol);
}

bool KxGeImpCompositeCurve3d::intersectWith(const KxGeInterval& range1, const KxGeInterval& range2,
                                            const KxGeVector3d& normal, KxGeCurveIntData& record,
                                            const KxGeTol& tol) const {
    return intersectWith(*this, range1, range2, normal, record, tol);
}

bool KxGeImpCompositeCurve3d::intersectSelf(KxGeCurveIntData& record, const KxGeVector3d& normal,
                                            double offset, const KxGeTol& tol) const {
    if (offset != 0) return KxGeImpCurve3d::intersectSelf(record, normal, offset, tol);
    // Passing this curve as the other one, with the same interval on both sides, is what selects
    // self mode.
    return intersectWith(*this, normal, record, tol);
}

bool KxGeImpCompositeCurve3d::intersectWith(const KxGeImpCurve3d& other, const KxGeInterval& range1,
                                            const KxGeInterval& range2, const KxGeVector3d& normal,
                                            KxGeCurveIntData& record, const KxGeTol& tol) const {
    record.reset();
    const Chain ours(*this, range1, tol);
    std::optional<Chain> theirs;
    // Left empty for the same curve over the same range, so that ours stands on both sides, which
    // is how self mode is recognised. One curve with two different ranges gets two chains.
    if (&other != this || range1 != range2) theirs.emplace(other, range2, tol);
    ChainIntersection intersection(ours, theirs ? *theirs : ours, normal, tol);

    // The pieces get their intervals back at once, and nobody is to hear of it.
    const bool wasDisabled = std::exchange(disableNotifySetInterval, true);
    intersection.intersectPieces();
    // Goes back to its earlier value rather than to false, so that an enclosing call which
    // silenced it stays silent.
    disableNotifySetInterval = wasDisabled;

    intersection.report(record);
    return record.numIntPoints() > 0 || record.numOverlap() > 0;
}
