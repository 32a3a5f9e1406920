// Changes of a B-spline's knots, degree and shape.

#include "geometry/splines/nurb_curve_impl.h"

std::pair<double, int> KxGeImpNurbCurve3d::knotNear(double param) const {
    const double tolerance = m_splineKnots.tolerance();
    param = bringParamToBounds(param);
    if (m_isPeriodic && param > endDomain() - tolerance) param = startDomain();
    const int span = spanOf(param);
    for (const int index : {span, span + 1}) {
        if (std::abs(param - knotAt(index)) <= tolerance)
            return {knotAt(index), m_splineKnots.multiplicityAt(index)};
    }
    return {param, 0};
}

KxGeImpNurbCurve3d& KxGeImpNurbCurve3d::insertKnot(double param, int count) {
    if (isEmpty()) return *this;
    const auto [knot, multiplicity] = knotNear(param);
    count = std::min(count, order() - multiplicity);
    if (count <= 0 || !domain().contains(knot)) return *this;

    KxGeEvalDataNurbCrv& record = setCurrentData(knot);
    const int span = record.spanIndex();
    const KxGeList<KxGeWeighted> values = record.insertKnots(knot, count);
    insertControls(span + 1, count, {});
    m_splineKnots.insertAt(span + 1, knot, count);
    int index = span - m_degree;
    for (const KxGeWeighted& value : values) setControl(index++, value);
    definitionChanged();
    return *this;
}

KxGeImpNurbCurve3d& KxGeImpNurbCurve3d::addKnot(double param, int multiplicity) {
    return isEmpty() ? *this : insertKnot(param, multiplicity - knotNear(param).second);
}

KxGeImpNurbCurve3d& KxGeImpNurbCurve3d::removeKnot(double param, const KxGeTol& tol) {
    if (isEmpty() || !m_splineKnots.isOn(param)) return *this;
    auto [knot, multiplicity] = knotNear(param);
    int last = spanOf(knot + m_splineKnots.tolerance());
    const bool isEnd = !m_isPeriodic && (last + 1 == multiplicity || knot >= endDomain());
    if (isEnd || multiplicity < order() || last + 1 < multiplicity) return *this;

    for (; multiplicity > order(); --multiplicity, --last) {
        m_splineKnots.removeAt(last);
        removeControls(last - order(), last - order());
    }
    // At such a knot, one control point ends the curve before it and the next starts what follows.
    const KxGeWeighted left = control(last - order());
    const KxGeWeighted right = control(last - m_degree);
    const bool isRedundant = left.point(m_isRational).isEqualTo(right.point(m_isRational), tol) &&
                             std::abs(left.weight - right.weight) <= tol.equalPoint();
    if (isRedundant && numControlPoints() > order()) {
        m_splineKnots.removeAt(last);
        removeControls(last - m_degree, last - m_degree);
    }
    if (m_isPeriodic) setControl(0, control(0));
    definitionChanged();
    return *this;
}

void KxGeImpNurbCurve3d::cutBefore(double param) {
    const double knot = knotNear(param).first;
    insertKnot(knot, order());
    const int count = spanOf(knot) - m_degree;
    if (count > 0) m_splineKnots.removeSubVector(0, count - 1);
    removeControls(0, count - 1);
    definitionChanged();
}

void KxGeImpNurbCurve3d::cutAfter(double param) {
    const double knot = knotNear(param).first;
    insertKnot(knot, order());
    int count = numControlPoints();
    while (count > order() && knotAt(count - 1) > knot - m_splineKnots.tolerance()) --count;
    m_splineKnots.setLogicalLength(count + order());
    resizeControls(count);
    definitionChanged();
}

void KxGeImpNurbCurve3d::clampEnds() {
    if (isEmpty() || m_isPeriodic) return;
    const double start = startDomain();
    const double end = endDomain();
    if (m_splineKnots.startParam() < start) cutBefore(start);
    if (m_splineKnots.endParam() > end) cutAfter(end);
}

void KxGeImpNurbCurve3d::unroll(int periods) {
    const KxGeImpNurbCurve3d round(*this);
    const int spans = periods * (numKnots() - 1);
    m_isPeriodic = false;
    m_splineKnots.setLogicalLength(0);
    for (int i = -m_degree; i <= spans + m_degree; ++i)
        m_splineKnots.append(round.unwrappedKnot(i));
    resizeControls(spans + m_degree);
    for (int i = 0; i < numControlPoints(); ++i) setControl(i, round.control(i - m_degree));
    definitionChanged();
    clampEnds();
}

KxGeImpNurbCurve3d& KxGeImpNurbCurve3d::elevateDegree(int by) {
    if (by < 1 || by > kHighestDegree - m_degree || isEmpty()) return *this;
    clampEnds();
    const KxGeImpNurbCurve3d old(*this);
    m_degree += by;
    m_splineKnots = KxGeKnotVector(by, old.knots());
    if (m_isPeriodic) m_splineKnots.setLogicalLength(numKnots() - by);
    resizeControls(m_isPeriodic ? numKnots() : numKnots() - order());

    KxGeEvalDataNurbCrv record(order(), m_isRational);
    for (int span = searchOrder() - 1; span < numKnots() - searchOrder(); ++span) {
        if (knotAt(span) == knotAt(span + 1)) continue;
        const double middle = (knotAt(span) + knotAt(span + 1)) / 2;
        KxGeEvalDataNurbCrv& source = old.setCurrentData(middle);
        source.buildPowerBasis(middle);
        setCurrentData(middle, record).copyPowerBasis(source);
        record.powerToBSpline();
        for (int i = 0; i <= m_degree; ++i)
            setControl(record.spanIndex() - m_degree + i, record.control(i));
    }
    definitionChanged();
    return *this;
}

KxGeImpNurbCurve3d& KxGeImpNurbCurve3d::makeRational(double weight) {
    if (!m_isRational) m_weights.setLogicalLength(numControlPoints()).setAll(1);
    m_isRational = true;
    for (double& each : m_weights) each *= weight;
    for (KxGePoint3d& point : m_controlPoints) point *= weight;
    definitionChanged();
    return *this;
}

KxGeImpNurbCurve3d& KxGeImpNurbCurve3d::makePeriodic() {
    hardTrim();
    if (m_isPeriodic || isEmpty()) return *this;
    clampEnds();
    makeClosed();
    if (m_isPeriodic) return *this;
    m_splineKnots.setLogicalLength(numKnots() - m_degree);
    insertControls(numControlPoints(), 1, control(0));
    m_isPeriodic = true;
    definitionChanged();
    removeKnot(startDomain());
    setNaturalInterval();
    return *this;
}

KxGeImpNurbCurve3d& KxGeImpNurbCurve3d::makeNonPeriodic() {
    if (m_isPeriodic) unroll(1);
    return *this;
}

KxGeImpNurbCurve3d& KxGeImpNurbCurve3d::makeClosed() {
    if (isEmpty() || isClosed()) return *this;
    hardTrim();
    if (m_fitData) {
        if (m_fitData->isClosed()) return *this;
        m_fitData->makeClosed();
        return regenerate();
    }
    KxGeVector3dArray atEnd;
    KxGeVector3dArray atStart;
    const KxGePoint3d end = evalPoint(endDomain(), 1, atEnd);
    const KxGePoint3d start = evalPoint(startDomain(), 1, atStart);
    return joinWith(KxGeImpNurbCurve3d(end, atEnd[0], start, atStart[0], 0, end.distanceTo(start)));
}

KxGeImpNurbCurve3d& KxGeImpNurbCurve3d::makeOpen() {
    hardTrim();
    if (!isClosed()) return *this;
    makeNonPeriodic();
    const double lastSpanStart = knotAt(numKnots() - order() - 1);
    if (!m_curveInterval.isEqualAtLower(lastSpanStart))
        hardTrimByParams(startParam(), lastSpanStart);
    return *this;
}

KxGeImpNurbCurve3d& KxGeImpNurbCurve3d::joinWith(const KxGeImpNurbCurve3d& other) {
    if (isEmpty() || other.isEmpty()) return *this;
    KxGeImpNurbCurve3d tail(other);
    tail.makeNonPeriodic().hardTrimByParams(tail.startParam(), tail.endDomain()).clampEnds();
    makeNonPeriodic().hardTrimByParams(startDomain(), endParam()).clampEnds();

    const double weight = control(numControlPoints() - 1).weight;
    const double tailWeight = tail.control(0).weight;
    if (m_isRational) {
        tail.makeRational(weight / tailWeight);
    } else if (tail.m_isRational) {
        makeRational(tailWeight);
    }
    elevateDegree(tail.m_degree - m_degree);
    tail.elevateDegree(m_degree - tail.m_degree);

    const double joint = endDomain();
    for (int i = order(); i < tail.numKnots(); ++i)
        m_splineKnots.append(tail.knotAt(i) - tail.startDomain() + joint);
    m_controlPoints.append(tail.m_controlPoints);
    m_weights.append(tail.m_weights);
    definitionChanged();
    removeKnot(joint);
    setNaturalInterval();
    return *this;
}

KxGeImpNurbCurve3d& KxGeImpNurbCurve3d::hardTrimByParams(double from, double to) {
    if (isEmpty()) return *this;
    const double tolerance = m_splineKnots.tolerance();
    from = bringParamToBounds(from);
    to = bringParamToBounds(to);
    if (std::abs(from - startDomain()) < tolerance && std::abs(to - endDomain()) < tolerance) {
        m_curveInterval.set(from, to);
        return *this;
    }
    if (m_isPeriodic && to <= from) {
        to += endDomain() - startDomain();
        unroll(2);
    }
    makeNonPeriodic();
    from = std::max(from, startDomain());
    to = std::min(to, endDomain());
    if (!(to - from > 2 * tolerance)) return *this;
    cutBefore(from);
    cutAfter(to);
    m_fitData.reset();
    setNaturalInterval();
    return *this;
}

KxGeImpNurbCurve3d& KxGeImpNurbCurve3d::hardTrim() {
    return m_curveInterval == domain() ? *this : hardTrimByParams(startParam(), endParam());
}

std::unique_ptr<KxGeImpNurbCurve3d> KxGeImpNurbCurve3d::piece(double from, double to) const {
    std::unique_ptr<KxGeImpNurbCurve3d> part(new KxGeImpNurbCurve3d(m_degree, m_isRational));
    part->m_splineKnots.setTolerance(m_splineKnots.tolerance());
    const int first = spanOf(from) - m_degree;
    const int last = spanOf(to);
    for (int i = first; i <= last + order(); ++i) part->m_splineKnots.append(unwrappedKnot(i));
    for (int i = first; i <= last; ++i) part->insertControls(i - first, 1, control(i));
    part->hardTrimByParams(from, to).clampEnds();
    part->setNaturalInterval();
    setEntityType(*part, KxGe::kNurbCurve3d, KxGe::kNurbCurve2d);
    return part;
}

void KxGeImpNurbCurve3d::getSplitCurves(double param, KxGeImpCurve3d*& first,
                                        KxGeImpCurve3d*& second) const {
    const double margin = 2 * m_splineKnots.tolerance();
    param = bringParamToBounds(param);
    const bool isInside =
        !isEmpty() && param > startParam() + margin && param < endParam() - margin;
    first = isInside ? piece(startParam(), param).release() : nullptr;
    second = isInside ? piece(param, endParam()).release() : nullptr;
}

KxGeImpCurve3d& KxGeImpNurbCurve3d::reverseParam() {
    if (m_isPeriodic) {
        makeNonPeriodic().reverseParam();
        return makePeriodic();
    }
    m_weights.reverse();
    return KxGeImpSplineEnt3d::reverseParam();
}

void KxGeImpNurbCurve3d::setPublicControl(int index, const KxGeWeighted& value, bool isChange) {
    const bool isEnd = index == 0 || index == numControlPoints() - 1;
    if (m_isPeriodic && isEnd) {
        if (!isChange) return;
        makeNonPeriodic();
        setControl(index == 0 ? 0 : numControlPoints() - 1, value);
        return definitionChanged();
    }
    setControl(storedIndex(index), value);
    definitionChanged();
    if (isEnd && isClosed()) makePeriodic();
}

KxGeImpNurbCurve3d& KxGeImpNurbCurve3d::setControlPoint(int index, const KxGePoint3d& point) {
    const double weight = weightAt(index);
    setPublicControl(index, {point.asVector() * weight, weight}, point != controlPointAt(index));
    return *this;
}

KxGeImpNurbCurve3d& KxGeImpNurbCurve3d::setWeightAt(int index, double weight) {
    if (!m_isRational) makeRational(1);
    setPublicControl(index, {controlPointAt(index).asVector() * weight, weight},
                     weight != weightAt(index));
    return *this;
}
