// Points and derivatives of a B-spline.

#include <numeric>

#include "geometry/curves/generic/search.h"
#include "geometry/splines/nurb_curve_impl.h"

KxGeImpNurbCurve3d& KxGeImpNurbCurve3d::setEvalMode(bool powerBasis) {
    m_evalMode = powerBasis;
    return *this;
}

double KxGeImpNurbCurve3d::bringParamToBounds(double param) const {
    if (!m_isPeriodic) return param;
    const double start = startDomain();
    const double end = endDomain();
    const double period = end - start;
    if (!std::isfinite(param) || !(period > 0)) return param;
    const double above = param - end;
    const double below = start - param;
    if (above > std::abs(end) * KxGe::kRoundingNoise) return start + std::fmod(above, period);
    if (below > std::abs(start) * KxGe::kRoundingNoise) return end - std::fmod(below, period);
    return param;
}

double KxGeImpNurbCurve3d::intervalParam(double param) const {
    if (param < startDomain()) return startDomain();
    if (param < endDomain()) return param;
    const int span = spanOf(endDomain());
    return std::midpoint(knotAt(span), knotAt(span + 1));
}

int KxGeImpNurbCurve3d::spanOf(double param) const {
    const int first = searchOrder() - 1;
    const int last = numKnots() - searchOrder() - 1;
    KxGeInterval range;
    int span = std::clamp(m_splineKnots.getInterval(searchOrder(), param, range), first, last);
    while (span > first && knotAt(span) == knotAt(span + 1)) --span;
    while (span < last && knotAt(span) == knotAt(span + 1)) ++span;
    return span;
}

KxGeEvalDataNurbCrv& KxGeImpNurbCurve3d::currentStorage() const {
    if (!m_currentStorage)
        m_currentStorage = std::make_unique<KxGeEvalDataNurbCrv>(order(), m_isRational);
    return *m_currentStorage;
}

KxGeEvalDataNurbCrv& KxGeImpNurbCurve3d::setCurrentData(double param) const {
    return setCurrentData(param, currentStorage());
}

KxGeEvalDataNurbCrv& KxGeImpNurbCurve3d::setCurrentData(double param,
                                                        KxGeEvalDataNurbCrv& record) const {
    if (record.holds(param)) return record;
    const int span = spanOf(param);
    if (span == record.spanIndex()) return record;
    record.loadSpan(
        span, [this](int index) { return unwrappedKnot(index); },
        [this](int index) { return control(index); });
    return record;
}

const KxGeEvalDataNurbCrv& KxGeImpNurbCurve3d::powerBasisAt(double knot) const {
    KxGeEvalDataNurbCrv& record = setCurrentData(knot + m_splineKnots.tolerance());
    record.buildPowerBasis(knot);
    return record;
}

KxGePoint3d KxGeImpNurbCurve3d::evalPntDerivInPowerBasis(
    double param, KxGeEvalDataNurbCrv& record, KxGeEvalDataNurbCrv::Derivatives derivatives,
    double* weight) const {
    param = bringParamToBounds(param);
    setCurrentData(param, record);
    if (!record.powerBasisValid()) record.buildPowerBasis(intervalParam(param));
    return record.pointAndDerivatives(param, derivatives, weight);
}

KxGePoint3d KxGeImpNurbCurve3d::evalPoint(double param, double* weight) const {
    if (weight) *weight = 1;
    if (isEmpty()) return KxGePoint3d::kOrigin;
    if (m_evalMode) return evalPntDerivInPowerBasis(param, currentStorage(), {}, weight);
    param = bringParamToBounds(param);
    const KxGeWeighted value = setCurrentData(param).deBoorPoint(param);
    if (weight && m_isRational) *weight = value.weight;
    return value.point(m_isRational);
}

KxGePoint3d KxGeImpNurbCurve3d::evalPoint(double param, int count,
                                          KxGeVector3dArray& derivatives) const {
    derivatives.setLogicalLength(count).setAll(KxGeVector3d::kIdentity);
    if (isEmpty()) return KxGePoint3d::kOrigin;
    return evalPntDerivInPowerBasis(param, currentStorage(),
                                    {derivatives.begin(), derivatives.end()});
}

KxGePoint3d KxGeImpNurbCurve3d::evalCannonPoint(double param) const {
    if (isEmpty()) return KxGePoint3d::kOrigin;
    param = bringParamToBounds(param);
    return setCurrentData(param).canonicalPoint(param).point(m_isRational);
}

KxGePoint3d KxGeImpNurbCurve3d::evalPntInForwardDiffBasis(double param) const {
    if (isEmpty()) return KxGePoint3d::kOrigin;
    param = bringParamToBounds(param);
    KxGeEvalDataNurbCrv& record = setCurrentData(param);
    if (!record.powerBasisValid()) record.buildPowerBasis(intervalParam(param));
    return record.forwardDifferencePoint(param).point(m_isRational);
}

void KxGeImpNurbCurve3d::evaluate(int derivative, KxGePointOnCurve3dData& data, bool) const {
    std::array<KxGeVector3d, KxGeEvalDataNurbCrv::kMaxDerivative> all;
    const auto derivatives = std::span(all).first(std::min<std::size_t>(derivative, all.size()));
    KxGePoint3d point;
    if (!isEmpty()) {
        auto& record = data.evalDataOrNew<KxGeEvalDataNurbCrv>(order(), m_isRational);
        point = evalPntDerivInPowerBasis(data.parameter(), record, derivatives);
    }
    const KxGeMatrix3d* matrix = data.transform();
    data.setPoint(matrix ? *matrix * point : point);
    int stored = 0;
    for (const KxGeVector3d& vector : derivatives)
        data.setDeriv(++stored, matrix ? *matrix * vector : vector);
}
