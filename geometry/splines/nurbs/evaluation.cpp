// Points and derivatives of a B-spline, through its evaluation records.

#include <numeric>

#include "geometry/curves/generic/search.h"
#include "geometry/splines/nurb_curve_impl.h"

namespace {

/// How far inside the domain a parameter outside it is moved to find its span.
constexpr double kSpanInset = 1e-8;

/// The knot next to knots[index] that differs from it, searching in that direction.
double nextDifferentKnot(const KxGeKnotVector& knots, int index, int direction) {
    // Stops at either end of the list when no other value lies that way. The knot itself is then
    // returned, and a midpoint taken with it stays at the end of the domain.
    for (int i = index + direction; i >= 0 && i < knots.length(); i += direction) {
        if (knots[i] != knots[index]) return knots[i];
    }
    return knots[index];
}

}  // namespace

KxGeImpNurbCurve3d& KxGeImpNurbCurve3d::setEvalMode(bool powerBasis) {
    switchEvalMode(powerBasis);
    return *this;
}

// Const because the mode and the record are working state that queries may change, as
// getClosestPointTo does. A change of mode drops the loaded span; setting the mode that is already
// on leaves the record alone.
void KxGeImpNurbCurve3d::switchEvalMode(bool powerBasis) const {
    if (powerBasis != m_evalMode) resetCurrentStorage();
    m_evalMode = powerBasis;
}

int KxGeImpNurbCurve3d::recordOrder() const {
    // The degree of a definition that was refused may be any number.
    return isEmpty() ? 1 : order();
}

bool KxGeImpNurbCurve3d::fitsRecord(const KxGeEvalDataNurbCrv& record) const {
    return record.order() == recordOrder() && record.dimension() == dimension() &&
           record.isPeriodic() == m_isPeriodic;
}

// Destroys the record in use, so a reference got earlier from currentStorage or setCurrentData
// must not be used afterwards.
void KxGeImpNurbCurve3d::setCurrentStorage() const {
    m_currentStorage = std::make_unique<KxGeEvalDataNurbCrv>(dimension(), recordOrder(),
                                                             m_isPeriodic, m_isRational);
}

void KxGeImpNurbCurve3d::resetCurrentStorage() const {
    if (m_currentStorage && fitsRecord(*m_currentStorage)) {
        m_currentStorage->invalidateSpan();
    } else {
        setCurrentStorage();
    }
}

double KxGeImpNurbCurve3d::bringParamToBounds(double param) const {
    if (!m_isPeriodic) return param;
    const double start = startDomain();
    const double end = endDomain();
    const double period = end - start;
    // Here there is no period to take off, or nothing finite to take it from, so the parameter
    // passes through unchanged.
    if (!std::isfinite(param) || !(period > 0) || !std::isfinite(period)) return param;
    // A parameter that rounding has pushed just past an end is left there rather than thrown to
    // the other end of the period. The slack grows with the size of the end value and is nil at 0.
    const double upper = end + std::abs(end) * KxGe::kRoundingNoise;
    const double lower = start - std::abs(start) * KxGe::kRoundingNoise;
    // Whole periods are taken off by division, so that a huge parameter costs no more.
    if (param > upper) {
        // On the domain 0 to 4, 9.5 becomes 1.5. For 8 the remainder is 0, which the next line
        // raises to 4, so whole periods above the end land on the end and not on the start.
        param = start + std::fmod(param - start, period);
        if (param <= upper - period) param += period;
    } else if (param < lower) {
        // On the domain 0 to 4, -1 stays -1 here and the next line makes it 3, while -8 becomes 0
        // and stays at the start.
        param = start - std::fmod(start - param, period);
        if (param < lower) param += period;
    }
    return param;
}

// Gives a parameter for choosing a span, not for evaluating at. The end of the domain counts as
// outside, because no span of the domain begins there, and NaN fails both comparisons and so goes
// to the end as well.
double KxGeImpNurbCurve3d::intervalParam(double param) const {
    if (isEmpty()) return param;
    // A periodic curve has its whole knot list as domain. Otherwise the domain lies between the
    // inner copies of the end knots: with order 4 and 10 knots, from knot 3 to knot 6.
    const bool allKnots = m_isPeriodic || order() < 1;
    const int first = allKnots ? 0 : order() - 1;
    const int last = allKnots ? numKnots() - 1 : numKnots() - order();
    const double start = knotAt(first);
    const double end = knotAt(last);
    if (param < start) {
        const double inside = start + kSpanInset;
        // Near 1e9 neighbouring doubles are about 1e-7 apart, so adding the inset changes nothing
        // there; the middle of the first span with any length is taken instead.
        if (inside != start) return inside;
        return std::midpoint(start, nextDifferentKnot(m_splineKnots, first, 1));
    }
    if (param < end) return param;
    const double inside = end - kSpanInset;
    if (inside != end) return inside;
    return std::midpoint(end, nextDifferentKnot(m_splineKnots, last, -1));
}

int KxGeImpNurbCurve3d::spanOf(double param) const {
    const int first = searchOrder() - 1;
    const int last = numKnots() - searchOrder() - 1;
    KxGeInterval range;
    // The search may land on a span of zero length, so the loops walk down and then up to one that
    // has length. With order 4 and knots 0 0 0 0 1 1 2 2 2 2, index 4 has equal knots on both
    // sides and becomes 3.
    int span = std::clamp(m_splineKnots.getInterval(searchOrder(), param, range), first, last);
    while (span > first && knotAt(span) == knotAt(span + 1)) --span;
    while (span < last && knotAt(span) == knotAt(span + 1)) ++span;
    return span;
}

KxGeEvalDataNurbCrv& KxGeImpNurbCurve3d::currentStorage() const {
    // Whatever changed the curve's form without freeing the record, it is never misread.
    if (!m_currentStorage || !fitsRecord(*m_currentStorage)) setCurrentStorage();
    return *m_currentStorage;
}

KxGeEvalDataNurbCrv& KxGeImpNurbCurve3d::setCurrentData(double param) const {
    return setCurrentData(param, currentStorage());
}

KxGeEvalDataNurbCrv& KxGeImpNurbCurve3d::setCurrentData(double param,
                                                        KxGeEvalDataNurbCrv& record) const {
    param = bringParamToBounds(param);
    // An empty curve has nothing to load; its record keeps its zeros.
    if (record.holds(param) || isEmpty()) return record;
    KxGeInterval range;
    // The lower bound is applied last and so wins if the knots are too few for both bounds, a case
    // that std::clamp does not allow.
    const int found = m_splineKnots.getInterval(searchOrder(), param, range);
    // Only a span that has all its control points, whatever the knots at the ends are.
    const int span = std::max(std::min(found, numKnots() - searchOrder() - 1), searchOrder() - 1);
    // The first control point that acts on the span is given by its index: 2 for span 5 of a
    // cubic. On a periodic curve it may be negative and stands for a point counted back from the
    // end.
    record.loadSpan(m_splineKnots.values(), m_controlPoints, m_weights, span - m_degree,
                    numKnots() - 1);
    record.setLookupParam(param);
    return record;
}

KxGeEvalDataNurbCrv& KxGeImpNurbCurve3d::spanAt(double param) const {
    return setCurrentData(intervalParam(bringParamToBounds(param)));
}

// The span must be loaded before the validity test, since loading another one can make the
// expansion out of date.
void KxGeImpNurbCurve3d::loadPowerBasis(double param, KxGeEvalDataNurbCrv& record) const {
    const double spanParam = intervalParam(param);
    setCurrentData(spanParam, record);
    if (!record.powerBasisValid()) record.buildPowerBasis(spanParam);
}

KxGePoint3d KxGeImpNurbCurve3d::evalPntDerivInPowerBasis(double param, int count,
                                                         KxGeVector3d derivatives[],
                                                         double* weight) const {
    // Only the span is chosen with the moved parameter; the polynomial is evaluated at this one.
    // Beyond the ends of an open curve the end span is therefore extended.
    param = bringParamToBounds(param);
    KxGeEvalDataNurbCrv& record = currentStorage();
    loadPowerBasis(param, record);
    KxGePoint3d point;
    record.pointAndDerivatives(param, count, point, derivatives, weight);
    return point;
}

KxGePoint3d KxGeImpNurbCurve3d::evalPoint(double param, double* weight) const {
    if (weight) *weight = 1;
    if (isEmpty()) return KxGePoint3d::kOrigin;
    param = bringParamToBounds(param);
    const double spanParam = intervalParam(param);
    KxGeEvalDataNurbCrv& record = setCurrentData(spanParam);
    // De Boor's scheme serves parameters that lie within a span. One that had to be moved, which
    // includes the exact end of the domain, goes through the power basis, which can be evaluated
    // outside its span.
    if (m_evalMode || spanParam != param) return evalPntDerivInPowerBasis(param, 0, {}, weight);
    record.deBoor(0, param);
    KxGePoint3d point;
    record.deBoorPoint(point, weight);
    return point;
}

KxGePoint3d KxGeImpNurbCurve3d::evalPoint(double param, int count,
                                          KxGeVector3dArray& derivatives) const {
    count = std::max(count, 0);
    // Zeros stand for the orders above kMaxDerivative, which are not computed, and for the whole
    // answer of an empty curve.
    derivatives.setLogicalLength(count).setAll(KxGeVector3d::kIdentity);
    if (isEmpty()) return KxGePoint3d::kOrigin;
    std::array<KxGeVector3d, KxGeEvalDataNurbCrv::kMaxDerivative> computed;
    const int computedCount = std::min(count, KxGeEvalDataNurbCrv::kMaxDerivative);
    const KxGePoint3d point = evalPntDerivInPowerBasis(param, computedCount, computed.data());
    std::copy_n(computed.begin(), computedCount, derivatives.begin());
    return point;
}

KxGePoint3d KxGeImpNurbCurve3d::evalCannonPoint(double param) const {
    if (isEmpty()) return KxGePoint3d::kOrigin;
    param = bringParamToBounds(param);
    KxGePoint3d point;
    setCurrentData(param).canonicalPoint(param, point, nullptr);
    return point;
}

KxGePoint3d KxGeImpNurbCurve3d::evalPntInForwardDiffBasis(double param) const {
    if (isEmpty()) return KxGePoint3d::kOrigin;
    param = bringParamToBounds(param);
    const double spanParam = intervalParam(param);
    KxGeEvalDataNurbCrv& record = setCurrentData(spanParam);
    if (!record.forwardDiffValid()) record.buildForwardDifferences(spanParam);
    // The distance is split into as many steps as the degree: a cubic expanded at 2 reaches 2.6 in
    // three steps of 0.2. Degree 0 divides by 1.
    record.stepForwardDifferences((param - record.expansionParam()) / std::max(m_degree, 1));
    return record.forwardDifferencePoint();
}

void KxGeImpNurbCurve3d::evaluate(int derivative, KxGePointOnCurve3dData& data, bool) const {
    if (derivative < 0 || derivative > KxGeEvalDataNurbCrv::kMaxDerivative) return;
    KxGeVector3d value;
    if (!isEmpty()) {
        const double param = bringParamToBounds(data.parameter());
        // The record belongs to the point on the curve and not to the curve, so several walkers
        // can stand in different spans without reloading each other's. The cast relies on this
        // data having been made by a B-spline.
        auto* record = static_cast<KxGeEvalDataNurbCrv*>(data.evalData());
        // A record that was made before the curve changed its kind is made anew.
        if (record && !fitsRecord(*record)) data.deleteEvalData();
        auto& own = data.evalDataOrNew<KxGeEvalDataNurbCrv>(dimension(), order(), m_isPeriodic,
                                                            m_isRational);
        loadPowerBasis(param, own);
        value = own.pointOnCurveValue(derivative, param);
    }
    const KxGeMatrix3d* matrix = data.transform();
    if (derivative == 0) {
        // Value 0 comes back as a vector like the derivatives. It is made a point before the
        // transform, so that a translation moves it but leaves derivatives alone.
        const KxGePoint3d point = KxGePoint3d::kOrigin + value;
        data.setPoint(matrix ? *matrix * point : point);
    } else {
        data.setDeriv(derivative, matrix ? *matrix * value : value);
    }
}
