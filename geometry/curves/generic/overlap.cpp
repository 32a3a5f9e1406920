// What two curves on one carrier have in common.

#include "geometry/curves/generic/search.h"
#include "geometry/curves/intersection_record.h"
#include "geometry/curves/point_on_curve_impl.h"

namespace {

/// The parameter that stands for an open end.
constexpr double kOpenEnd = 1e50;

// Keeps open ends as plain numbers, so that they can be compared like any other parameter. They
// are recognized again by exact equality, so -1e50 and 1e50 must be passed on unchanged.
struct Span {
    double low;
    double high;

    bool holds(double param) const { return low <= param && param <= high; }
    bool holdsStrictly(double param) const { return low < param && param < high; }
    KxGeInterval interval() const {
        KxGeInterval result;
        if (low != -kOpenEnd) result.setLower(low);
        if (high != kOpenEnd) result.setUpper(high);
        return result;
    }
};

/// One of the two curves, and the parameters on it of the other's start and end.
struct Side {
    explicit Side(const KxGeImpCurve3d& of) : curve(of) {
        KxGeInterval range;
        curve.getInterval(range, start, end);
        kxgeClosedAt(range, kOpenEnd).getBounds(span.low, span.high);
    }

    const KxGeImpCurve3d& curve;
    Span span{};
    KxGePoint3d start;
    KxGePoint3d end;
    // Both stay zero until getOverlapParams fills them, which must happen before the cases are
    // sorted out.
    double ofOtherStart = 0;
    double ofOtherEnd = 0;
};

/// Sorts out the cases by where the other curve's ends lie on ours. On a closed carrier the other
/// may leave ours at one end and come back at the other.
class OverlapCases {
public:
    OverlapCases(const Side& ours, const Side& theirs, bool same, KxGeCurveIntData& record,
                 const KxGeTol& tol)
        : m_ours(ours),
          m_theirs(theirs),
          m_same(same),
          m_record(record),
          m_tol(tol),
          m_low(ours.span.low),
          m_high(ours.span.high),
          m_ourStart(theirs.ofOtherStart),
          m_ourEnd(theirs.ofOtherEnd) {}

    // The comparisons with our bounds are exact. They rely on snapOverlapParam having set
    // parameters within tolerance of an end to that very end.
    void classify() {
        double first = m_ours.ofOtherStart;
        double second = m_ours.ofOtherEnd;
        const Span span = m_ours.span;
        // Puts an end that lies on our span first, and the smaller one if both do. On a span from
        // 0 to 10, ends at 7 and 3 become 3 and 7, and ends at 15 and 4 become 4 and 15.
        if (span.holds(second) && (!span.holds(first) || first > second)) std::swap(first, second);

        // After the sorting, this means that neither end lies on our span.
        if (!span.holds(first)) return withNoEndInside();
        if (!span.holds(second)) return withOneEndAt(first);
        if (first == m_low && second == m_high) return withCommonEnds();
        if (first == m_low) return withEndsAtOurStartAnd(second);
        if (second == m_high) return withEndsAtOurEndAnd(first);
        // If our end is not on the other curve, that curve lies wholly within ours. Otherwise it
        // runs out over our end and comes back at our start, as on a circle, and there are two
        // stretches: with ends at 3 and 7 on a span from 0 to 10, they are 0 to 3 and 7 to 10.
        if (!m_theirs.span.holds(m_ourEnd))
            return add({first, second}, m_theirs.span, theirFirst(), theirLast());
        addHead(first);
        addTail(second);
    }

private:
    // The other's ends, in the order in which our curve passes them.
    KxGePoint3d theirFirst() const { return m_same ? m_theirs.start : m_theirs.end; }
    KxGePoint3d theirLast() const { return m_same ? m_theirs.end : m_theirs.start; }
    // The other's stretches after our start and before our end.
    Span afterOurStart() const {
        // If the other runs from 0 to 8 and our start lies at 5 on it, the stretch is 5 to 8 for
        // equal directions and 0 to 5 for opposite ones.
        return m_same ? Span{m_ourStart, m_theirs.span.high} : Span{m_theirs.span.low, m_ourStart};
    }
    Span beforeOurEnd() const {
        return m_same ? Span{m_theirs.span.low, m_ourEnd} : Span{m_ourEnd, m_theirs.span.high};
    }

    // An open end has no point, so the origin is recorded in its place.
    void add(Span ours, Span theirs, const KxGePoint3d& start, const KxGePoint3d& end) {
        const KxGeInterval range = ours.interval();
        m_record.addOverlap(range, theirs.interval(),
                            range.isBoundedBelow() ? start : KxGePoint3d::kOrigin,
                            range.isBoundedAbove() ? end : KxGePoint3d::kOrigin, m_same);
    }
    void addHead(double upTo) { add({m_low, upTo}, afterOurStart(), m_ours.start, theirLast()); }
    void addTail(double from) { add({from, m_high}, beforeOurEnd(), theirFirst(), m_ours.end); }
    void addAllOfOurs(Span theirs) { add(m_ours.span, theirs, m_ours.start, m_ours.end); }

    void touch(double param, double otherParam) {
        m_record.addIntPoint(m_ours.curve.evalPoint(param), param, otherParam,
                             KxGe::kXConfigInsideCommon, KxGe::kXConfigInsideCommon,
                             m_tol.equalPoint());
    }

    void withNoEndInside() {
        // With none of the other's ends on ours, our curve lies either wholly on the other or
        // wholly off it, so testing our start is enough.
        if (m_theirs.span.holds(m_ourStart))
            addAllOfOurs(m_same ? Span{m_ourStart, m_ourEnd} : Span{m_ourEnd, m_ourStart});
    }

    // An end strictly inside ours leaves a common head or tail. An end exactly at one of our
    // bounds means that the other covers all of ours or merely touches it there.
    void withOneEndAt(double param) {
        const bool holdsOurStart = m_theirs.span.holds(m_ourStart);
        if (param == m_low)
            return m_theirs.span.holds(m_ourEnd) ? addAllOfOurs(beforeOurEnd())
                                                 : touch(m_low, m_ourStart);
        if (param == m_high)
            return holdsOurStart ? addAllOfOurs(afterOurStart()) : touch(m_high, m_ourEnd);
        return holdsOurStart ? addHead(param) : addTail(param);
    }

    void withCommonEnds() {
        const bool bounded = m_ours.span.interval().isBounded();
        // Two arcs with the same ends may be the same arc or the two halves of a circle; our
        // middle point tells which. With an open end there is no such middle to test, and the
        // whole span counts as shared.
        if (!bounded || m_theirs.curve.isOn(m_ours.curve.evalPoint((m_low + m_high) / 2), m_tol))
            return addAllOfOurs(m_theirs.span);
        touch(m_low, m_ourStart);
        touch(m_high, m_ourEnd);
    }

    void withEndsAtOurStartAnd(double param) {
        // If our end is not strictly inside the other, the other covers just the stretch from our
        // start to param. Otherwise it goes the long way round: it shares our tail from param on,
        // and comes back to touch our start.
        if (!m_theirs.span.holdsStrictly(m_ourEnd))
            return add({m_low, param}, m_theirs.span, m_ours.start, theirLast());
        addTail(param);
        if (!m_theirs.curve.isClosed(m_tol)) touch(m_low, m_ourStart);
    }

    // The mirror image of the case above, with head and tail exchanged.
    void withEndsAtOurEndAnd(double param) {
        if (!m_theirs.span.holdsStrictly(m_ourStart))
            return add({param, m_high}, m_theirs.span, theirFirst(), m_ours.end);
        addHead(param);
        if (!m_theirs.curve.isClosed(m_tol)) touch(m_high, m_ourEnd);
    }

    const Side& m_ours;
    const Side& m_theirs;
    bool m_same;
    KxGeCurveIntData& m_record;
    const KxGeTol& m_tol;
    double m_low;
    double m_high;
    // Parameters on the other curve.
    double m_ourStart;
    double m_ourEnd;
};

// Offsets of one base whose intervals are disjoint have no stretch in common, so the ends need not
// be compared. The type tests come first, because only then is the base asked for.
bool areSeparateOffsetsOfOneCurve(const KxGeImpCurve3d& first, const KxGeImpCurve3d& second) {
    const auto isOffset = [](const KxGeImpCurve3d& curve) {
        return curve.type(KxGe::kOwnView) == KxGe::kOffsetCurve3d;
    };
    return isOffset(first) && isOffset(second) &&
           &kxgeOffsetBase(first) == &kxgeOffsetBase(second) &&
           !first.interval().intersectWith(second.interval());
}

}  // namespace

bool KxGeImpCurve3d::unboundedOverlap(const KxGeImpCurve3d& other, bool& sameDirection,
                                      const KxGeTol& tol) const {
    // By default only an equal curve counts as lying on the same carrier, and then it runs the
    // same way.
    sameDirection = true;
    return isEqualTo(other, tol);
}

void KxGeImpCurve3d::snapOverlapParam(const KxGeImpCurve3d& other, double& param, double otherParam,
                                      bool atStart, const KxGeTol& tol) const {
    KxGeInterval range;
    KxGePoint3d start;
    KxGePoint3d end;
    getInterval(range, start, end);
    // Holds the place of the original parameter, so the test for the end below is not affected by
    // a change made at the start.
    const KxGeImpPointOnCurve3d onThis(*this, param);
    const bool closed = isClosed();
    if (range.isBoundedBelow() && onThis.point().isEqualTo(start, tol)) {
        // At a seam, the end counts on the side to which the other curve extends.
        const double agreement =
            onThis.deriv(1).dotProduct(KxGeImpPointOnCurve3d(other, otherParam).deriv(1));
        // On a closed curve from 0 to 2 pi, another curve running the same way and starting at the
        // seam gets 0, while one that ends there gets 2 pi.
        const bool extendsForwards = (atStart ? agreement : -agreement) > 0;
        param = !closed || extendsForwards ? range.lowerBound() : range.upperBound();
    }
    if (range.isBoundedAbove() && !closed && onThis.point().isEqualTo(end, tol))
        param = range.upperBound();
}

void KxGeImpCurve3d::getOverlapParams(const KxGeImpCurve3d& other, bool sameDirection,
                                      double& ofStart, double& ofEnd, const KxGeTol& tol) const {
    KxGeInterval range;
    KxGePoint3d start;
    KxGePoint3d end;
    other.getInterval(range, start, end);
    // An open start lies beyond our low side if the directions agree and beyond our high side if
    // not. These values stay only where the other curve is unbounded.
    ofStart = sameDirection ? -kOpenEnd : kOpenEnd;
    ofEnd = -ofStart;
    if (range.isBoundedBelow()) {
        ofStart = paramOf(start, tol);
        snapOverlapParam(other, ofStart, range.lowerBound(), true, tol);
    }
    if (range.isBoundedAbove()) {
        ofEnd = paramOf(end, tol);
        snapOverlapParam(other, ofEnd, range.upperBound(), false, tol);
    }
}

bool KxGeImpCurve3d::overlap(const KxGeImpCurve3d& other, KxGeCurveIntData& record,
                             const KxGeTol& tol) const {
    // Clearing first means that a negative answer comes with no leftovers from an earlier search.
    record.reset();
    bool same = false;
    if (!unboundedOverlap(other, same, tol) || areSeparateOffsetsOfOneCurve(*this, other))
        return false;
    Side ours(*this);
    Side theirs(other);
    getOverlapParams(other, same, ours.ofOtherStart, ours.ofOtherEnd, tol);
    // The parameters are needed both ways: theirs on ours to choose the case, and ours on theirs
    // to give the matching stretch.
    other.getOverlapParams(*this, same, theirs.ofOtherStart, theirs.ofOtherEnd, tol);
    OverlapCases(ours, theirs, same, record, tol).classify();
    // A mere touch at an end counts as well, and it is then the whole answer for curves on one
    // carrier.
    return record.numIntPoints() > 0 || record.numOverlap() > 0;
}
