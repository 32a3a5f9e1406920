/*
 * Finds the parameter pairs at which two curves meet, or one meets itself, by halving pieces,
 * dropping pairs that cannot meet and handing simple pairs to a local solver. The entry functions
 * reset the record, look for a common plane and build a Subdivision, which moves both curves into
 * its WorkingFrame. One of the three search methods then collects pairs in m_found, and enterInto,
 * called last, writes them to the record without repeats. A linear second curve is not sampled: it
 * is clipped to the other curve's block and stays whole while that curve is split.
 */
#include "geometry/curves/generic/subdivision.h"

#include "geometry/curves/generic/local_intersection.h"
#include "geometry/curves/generic/sample_data.h"
#include "geometry/curves/generic/search.h"
#include "geometry/curves/intersection_record.h"
#include "geometry/curves/linear_entity_impl.h"
#include "geometry/curves/point_on_curve_impl.h"
#include "geometry/foundation/plane_impl.h"

namespace {

using Piece = KxGeSampleNode;

// Opening angles of the tangent cones.
constexpr double kNearlyStraight = 0.1;
constexpr double kGentle = 0.2;
// A curve comes back to a point only if its tangents do not all lean to one side, so a piece whose
// cone is narrower than this has no loop.
constexpr double kMayLoop = 1.0;

// An empty cone tells nothing of the directions, so it counts as the widest, and the piece passes
// for neither straight nor gentle.
double angleOf(const Piece& piece) {
    return piece.cone.isEmpty() ? KxGe::kPi : piece.cone.angle();
}

/// The coordinates that the search works in: those of the curves' plane when they have one.
struct WorkingFrame {
    WorkingFrame(const KxGeImpPlanarEnt* plane, const KxGeVector3d& givenNormal, const KxGeTol& tol)
        : normal(givenNormal) {
        if (!plane) return;
        dimension = 2;
        const KxGePoint3d origin = plane->pointOnPlane();
        // The plane's normal is turned to the side of the given one, so that left and right in the
        // record follow the caller's normal and not the plane's own.
        const KxGeVector3d up =
            normal.dotProduct(plane->normal()) < 0 ? -plane->normal() : plane->normal();
        isWorld = up.isEqualTo(KxGeVector3d::kZAxis, tol);
        if (!isWorld)
            matrix = KxGeMatrix3d::worldToPlane(up) * KxGeMatrix3d::translation(-origin.asVector());
        // After a move into the plane this is 0 but for rounding, as the plane's origin goes to
        // the origin. In world coordinates it is the height of the plane, such as 5 for z = 5.
        zLevel = (matrix * origin).z;
        normal.transformBy(matrix);
    }

    KxGeVector3d normal;
    KxGeMatrix3d matrix;
    bool isWorld = true;
    double zLevel = 0;
    int dimension = 3;
};

/// A range searched on a curve. Where its two ends meet in one point, they are one place.
class SearchedRange {
public:
    SearchedRange() = default;
    SearchedRange(const KxGeImpCurve3d& curve, const KxGeInterval& range, const KxGeTol& tol)
        : m_low(range.lowerBound()), m_high(range.upperBound()) {
        // The test for bounds comes first, because an open range has no end points to evaluate.
        m_endsMeet =
            range.isBounded() && curve.evalPoint(m_low).isEqualTo(curve.evalPoint(m_high), tol);
    }

    bool isSamePlace(double param, double otherParam) const {
        if (isNear(param, otherParam)) return true;
        return m_endsMeet && isAtEnd(param) && isAtEnd(otherParam);
    }

private:
    static bool isNear(double param, double otherParam) {
        constexpr double kEqualParam = 1e-6;
        return std::abs(param - otherParam) < kEqualParam;
    }
    bool isAtEnd(double param) const { return isNear(param, m_low) || isNear(param, m_high); }

    double m_low = 0;
    double m_high = 0;
    bool m_endsMeet = false;
};

/// One search for the parameter pairs at which two curves meet, or one curve meets itself.
class Subdivision {
public:
    Subdivision(const KxGeImpCurve3d& curve1, const KxGeImpCurve3d& curve2,
                const WorkingFrame& frame, const KxGeTol& tol)
        : m_first(curve1), m_second(curve2), m_frame(frame), m_tol(tol), m_eps(tol.equalPoint()) {
        if (frame.isWorld) return;
        m_first.transformBy(frame.matrix);
        m_second.transformBy(frame.matrix);
    }

    void searchCurves(const KxGeInterval& range1, const KxGeInterval& range2) {
        searchOver(range1, range2);
        m_data1 = sampleData(m_first, range1);
        m_data2 = sampleData(m_second, range2);
        kxgeSubdivideCurveCurve(m_data1->root(), m_data2->root());
    }

    // The root must be prepared before its block is read, since the block decides which stretch of
    // the line is kept. When that stretch and the given range have nothing in common, m_found
    // stays empty.
    void searchCurveAndLine(const KxGeInterval& range, const KxGeInterval& lineRange) {
        searchOver(range, lineRange);
        m_data1 = sampleData(m_first, range);
        if (!m_data1->prepare(m_first, m_data1->root())) return;
        if (!lineRange.intersectWith(lineRangeBeside(m_data1->root().block), m_segment)) return;
        m_segment.setUpper(std::max(m_segment.lowerBound(), m_segment.upperBound()));
        const NmVector start =
            nmVectorOf(m_second.point(m_segment.lowerBound()), m_frame.dimension);
        const NmVector end = nmVectorOf(m_second.point(m_segment.upperBound()), m_frame.dimension);
        m_segmentBlock.setParallelepiped(start, {end - start});
        kxgeSubdivideCurveSegment(m_data1->root());
    }

    // m_data2 stays empty here, which makes prepare take both pieces from m_data1. The tolerance
    // is rescaled after sampling, as the speed comes from the samples, and before the subdivision
    // that stops at it: 0.001 at a speed of 10 becomes 0.0001.
    void searchSelf(const KxGeInterval& range) {
        searchOver(range, range);
        m_data1 = sampleData(m_first, range);
        // Pieces shrink until they are shorter than the tolerance, so that becomes a parameter's.
        if (const double speed = greatestSpeed(); speed > 0) m_eps /= speed;
        kxgeSubdivideCurveSelf(m_data1->root(), m_data1->root());
        dropSeam(range);
    }

    /// False when the search found nothing.
    bool enterInto(KxGeCurveIntData& record) {
        for (const NmVector& params : m_found) {
            const KxGePoint3d point = m_first.curve()->evalPoint(params[0]);
            if (isEntered(point, params, record)) continue;
            // Both walkers must stand at the pair before configOf compares the curves there.
            m_first.setParameter(params[0]);
            m_second.setParameter(params[1]);
            record.addIntPoint(point, params[0], params[1], configOf(m_first, m_second),
                               configOf(m_second, m_first), m_eps);
        }
        return !m_found.empty();
    }

private:
    /// No pair of real curves comes near this; it ends the search on absurd ones.
    static constexpr int kMostVisits = 250'000;

    void searchOver(const KxGeInterval& range1, const KxGeInterval& range2) {
        m_searched1 = SearchedRange(*m_first.curve(), range1, m_tol);
        m_searched2 = SearchedRange(*m_second.curve(), range2, m_tol);
    }

    /// Neighbouring pieces find one meeting twice, and so do the two ends of a closed curve.
    bool isEntered(const KxGePoint3d& point, const NmVector& params,
                   const KxGeCurveIntData& record) const {
        for (int i = 0; i < record.numIntPoints(); ++i) {
            double first = 0;
            double second = 0;
            record.getIntParams(i, first, second);
            // A point alone is not enough: a curve may pass through one point at several
            // parameters, and each such pair is a meeting of its own.
            if (m_searched1.isSamePlace(first, params[0]) &&
                m_searched2.isSamePlace(second, params[1]) &&
                record.intPnt(i).isEqualTo(point, m_tol))
                return true;
        }
        return false;
    }

    KxGeSampleDataPtr sampleData(KxGeImpPointOnCurve3d& walker, const KxGeInterval& range) const {
        return kxgeCurveSampleData(walker, range, m_frame.dimension, m_frame.matrix,
                                   m_frame.zLevel);
    }

    KxGe::KxGeXConfig configOf(const KxGeImpPointOnCurve3d& curve,
                               const KxGeImpPointOnCurve3d& relativeTo) const {
        if (m_frame.dimension == 3) return KxGe::kXConfigSideUnset;
        return kxgeIntersectionConfig(relativeTo, curve, m_frame.normal, m_tol);
    }

    /// The stretch of the line that can meet the block. A longer one would cost the solver digits.
    KxGeInterval lineRangeBeside(const NmBoundBlock& block) {
        // The block's base is projected onto the line, and the reach covers twice the sum of the
        // block's edges plus the margin. With a derivative of length 2, a base 10 ahead and a size
        // of 6, the middle is 5 and the reach 3, so the range is 2 to 8. The offset counts from
        // the walker's current parameter, so the result is a parameter of the line only while that
        // is 0.
        const NmVector along = nmVectorOf(m_second.deriv(1, 0), m_frame.dimension);
        const NmVector offset = block.base() - nmVectorOf(m_second.point(), m_frame.dimension);
        double size = KxGeImpCurve3d::kBlockMargin;
        for (const NmVector& edge : block.dirs()) size += 2 * std::sqrt(edge.dot(edge));
        const double middle = offset.dot(along) / along.dot(along);
        const double reach = size / std::sqrt(along.dot(along));
        return {middle - reach, middle + reach};
    }

    double greatestSpeed() const {
        double speed = 0;
        for (int node = 0; node < m_data1->samples().count(); ++node)
            speed = std::max(
                speed, nmToVector3d(m_data1->samples().tangent(node, m_frame.dimension)).length());
        return speed;
    }

    // Over one full period the range's two ends are the same point, which the search reports as a
    // meeting. Only the order (low, high) is looked for, because the first piece never comes after
    // the second.
    void dropSeam(const KxGeInterval& range) {
        constexpr double kAtEnd = 1e-7;
        double period = 0;
        if (!m_first.curve()->isPeriodic(period) ||
            !(std::abs(range.length() - period) < KxGe::kRoundingNoise))
            return;
        std::erase_if(m_found, [&](const NmVector& params) {
            return std::abs(params[0] - range.lowerBound()) < kAtEnd &&
                   std::abs(params[1] - range.upperBound()) < kAtEnd;
        });
    }

    bool prepare(Piece& piece) {
        // Once the visits are used up, this fails for each further piece, so the remaining
        // branches end as if empty and the pairs found so far stand. A pair of pieces costs one
        // visit.
        return ++m_visits < kMostVisits && m_data1->prepare(m_first, piece);
    }
    bool prepare(Piece& a, Piece& b) {
        return prepare(a) && (m_data2 ? m_data2 : m_data1)->prepare(m_second, b);
    }

    /// Curves that cannot run parallel cross; any others may touch.
    void solve(const KxGeInterval& range1, const KxGeInterval& range2, NmVector params,
               bool crosses) {
        const KxGeStretchPair pair{m_first, m_second, range1, range2, m_frame.dimension};
        // The parameters go in as the solver's start and are stored as its result, so they are
        // added only when it reports a meeting.
        const bool meet = crosses ? kxgeRefineIntersection(pair, params, m_eps)
                                  : kxgeRefineTangentIntersection(pair, params, m_eps);
        if (meet) m_found.push_back(params);
    }

    /// False when the pieces are not simple enough for one solve to settle them.
    bool solveFromMiddles(const Piece& a, const Piece& b) {
        if (!a.hasCone || !b.hasCone) return false;
        // Separated cones share no direction, so one solve for a crossing is enough. Otherwise the
        // pieces may touch, and both must be gentle: angles of 0.15 and 0.15 go to the tangent
        // solver, 0.15 and 0.3 are split further. True means settled, even if the solver finds no
        // meeting.
        const bool crosses = a.cone.isSeparated(b.cone, m_eps);
        if (!crosses && (angleOf(a) >= kGentle || angleOf(b) >= kGentle)) return false;
        solve(a.range, b.range, {a.middle(), b.middle()}, crosses);
        return true;
    }

    /// A straight piece without a cone runs back on itself, so it is searched from both ends.
    static NmVector startsOn(const Piece& piece) {
        return piece.hasCone ? NmVector{piece.middle()} : NmVector{piece.low(), piece.high()};
    }

    /// Splits the piece with the wider cone. False when neither is worth it or can be.
    template <class Search>
    static bool splitWider(Piece& a, Piece& b, Search search) {
        // One piece is halved at a time, the first on a tie. With angles of 0.3 and 0.5 the second
        // is halved; if it cannot be split, the first is, as 0.3 is still above nearly straight.
        const bool splitA = a.canSplit() && (angleOf(a) >= angleOf(b) ||
                                             (!b.canSplit() && angleOf(a) >= kNearlyStraight));
        const bool splitB =
            b.canSplit() && (angleOf(b) > angleOf(a) || angleOf(b) >= kNearlyStraight);
        if (splitA) {
            for (Piece* half : a.halves()) search(*half, b);
        } else if (splitB) {
            for (Piece* half : b.halves()) search(a, *half);
        }
        return splitA || splitB;
    }

    void kxgeSubdivideCurveCurve(Piece& a, Piece& b) {
        // The order matters: blocks and cones may be read only after prepare, and the cheap block
        // test spares most solves.
        if (!prepare(a, b) || a.block.isDisjoint(b.block, m_eps) || solveFromMiddles(a, b)) return;
        const bool straight = angleOf(a) < kNearlyStraight && angleOf(b) < kNearlyStraight;
        if (!straight &&
            splitWider(a, b, [this](Piece& x, Piece& y) { kxgeSubdivideCurveCurve(x, y); }))
            return;
        // Reached when a nearly straight piece has no cone or when splitting has come to its end.
        // Two pieces without cones give four solves, one from each pair of ends, whose repeats
        // enterInto drops.
        const bool crosses = a.cone.isSeparated(b.cone, m_eps);
        for (const double param2 : startsOn(b)) {
            for (const double param1 : startsOn(a))
                solve(a.range, b.range, {param1, param2}, crosses);
        }
    }

    void kxgeSubdivideCurveSegment(Piece& piece) {
        if (!prepare(piece) || piece.block.isDisjoint(m_segmentBlock, m_eps)) return;
        const bool crosses = !piece.cone.isEmpty() &&
                             !piece.cone.containsLine(m_segmentBlock.dirs().front().data(), m_eps);
        // Splitting ends early when the cone leaves out the line's direction, since the piece can
        // then cross the line only once. Otherwise it goes on until the piece is gentle or cannot
        // be split.
        if (!(piece.hasCone && crosses) && angleOf(piece) >= kGentle && piece.canSplit()) {
            for (Piece* half : piece.halves()) kxgeSubdivideCurveSegment(*half);
            return;
        }
        const double onSegment = (m_segment.lowerBound() + m_segment.upperBound()) / 2;
        for (const double param : startsOn(piece))
            solve(piece.range, m_segment, {param, onSegment}, crosses);
    }

    void searchWithin(Piece& piece) {
        const double angle = angleOf(piece);
        if ((piece.hasCone && angle < kMayLoop) || angle < kNearlyStraight || !piece.canSplit())
            return;
        // Right against left would repeat left against right with the parameters swapped, and
        // would break the rule that the first piece never comes after the second.
        const auto [left, right] = piece.halves();
        kxgeSubdivideCurveSelf(*left, *left);
        kxgeSubdivideCurveSelf(*left, *right);
        kxgeSubdivideCurveSelf(*right, *right);
    }

    /// Neighbours meet again only if the second can run back against the first.
    bool neighborsKeepApart(const Piece& a, const Piece& b) const {
        if (angleOf(a) < kNearlyStraight && angleOf(b) < kNearlyStraight) return true;
        return a.hasCone && b.hasCone && a.cone.reversed().isDisjoint(b.cone, m_eps);
    }

    // The piece `a` never comes after `b`.
    void kxgeSubdivideCurveSelf(Piece& a, Piece& b) {
        if (a.high() - a.low() < m_eps || b.high() - b.low() < m_eps || !prepare(a, b)) return;
        if (&a == &b) return searchWithin(a);
        // Neighbours share a joint, so their blocks always touch and only the cones can part them.
        // Halving 0 to 1 beside 1 to 2 leaves 0.5 to 1 as the neighbour, while 0 to 0.5 falls
        // under the block test.
        const bool neighbors = a.high() == b.low();
        if (neighbors ? neighborsKeepApart(a, b) : a.block.isDisjoint(b.block, m_eps)) return;
        // Between neighbours the solver would find their joint.
        if (!neighbors && solveFromMiddles(a, b)) return;
        splitWider(a, b, [this](Piece& x, Piece& y) { kxgeSubdivideCurveSelf(x, y); });
    }

    KxGeImpPointOnCurve3d m_first;
    KxGeImpPointOnCurve3d m_second;
    WorkingFrame m_frame;
    KxGeTol m_tol;
    double m_eps;
    SearchedRange m_searched1;
    SearchedRange m_searched2;
    KxGeSampleDataPtr m_data1;
    KxGeSampleDataPtr m_data2;
    KxGeInterval m_segment;
    NmBoundBlock m_segmentBlock;
    KxGeList<NmVector> m_found;
    int m_visits = 0;
};

}  // namespace

bool kxgeIntersectCurves(const KxGeImpCurve3d& curve1, const KxGeImpCurve3d& curve2,
                         const KxGeInterval& range1, const KxGeInterval& range2,
                         const KxGeVector3d& normal, KxGeCurveIntData& record, const KxGeTol& tol) {
    const bool secondIsLinear = KxGeImpLinearEnt3d::cast(curve2);
    // A line may have no ends, and so cannot be sampled.
    if (KxGeImpLinearEnt3d::cast(curve1) && !secondIsLinear) {
        // With the curves swapped the second one is linear, so the call goes only one level deep.
        // The second reversal puts the record back into the caller's order.
        record.reverseOrder();
        const bool found = kxgeIntersectCurves(curve2, curve1, range2, range1, normal, record, tol);
        record.reverseOrder();
        return found;
    }
    record.reset();
    KxGeImpPlanarEnt plane;
    // Without a common plane the search runs in three dimensions, and the record's configurations
    // stay unset, as there is no left or right.
    const bool coplanar = curve1.isCoplanarWith(curve2, plane, tol);
    Subdivision search(curve1, curve2, WorkingFrame(coplanar ? &plane : nullptr, normal, tol), tol);
    if (secondIsLinear) {
        search.searchCurveAndLine(range1, range2);
    } else {
        search.searchCurves(range1, range2);
    }
    return search.enterInto(record);
}

bool kxgeIntersectCurveSelf(const KxGeImpCurve3d& curve, const KxGeInterval& range,
                            const KxGeVector3d& normal, KxGeCurveIntData& record,
                            const KxGeTol& tol) {
    record.reset();
    KxGeImpPlanarEnt plane;
    const bool planar = curve.isPlanar(plane, tol);
    Subdivision search(curve, curve, WorkingFrame(planar ? &plane : nullptr, normal, tol), tol);
    search.searchSelf(range);
    return search.enterInto(record);
}
