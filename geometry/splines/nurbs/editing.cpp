// Changes of a B-spline's knots, degree and shape.

#include <numeric>

#include "geometry/splines/nurb_curve_impl.h"

// Gives the stored knot within tolerance of the parameter with its multiplicity, or the parameter
// itself with 0. Only the two knots that bound its span can be that near, so no others are tried.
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

KxGeImpNurbCurve3d::KnotSite KxGeImpNurbCurve3d::insertionSite(double param) const {
    const double tolerance = m_splineKnots.tolerance();
    KnotSite site{bringParamToBounds(param), 0, 0};
    // The end of a period is its start.
    const double last = m_splineKnots.endParam();
    if (m_isPeriodic && (site.knot > last || std::abs(site.knot - last) < tolerance))
        site.knot = m_splineKnots.startParam();
    KxGeInterval range;
    const int found = m_splineKnots.getInterval(searchOrder(), site.knot, range);
    // Keeps the span where a full set of control points acts on it. With a searchOrder() of 4 and
    // 11 knots, it lies from 3 to 6.
    site.span = std::max(std::min(found, numKnots() - searchOrder() - 1), searchOrder() - 1);
    if (std::abs(site.knot - knotAt(site.span)) <= tolerance) {
        site.multiplicity = m_splineKnots.multiplicityAt(site.span);
    } else if (std::abs(site.knot - knotAt(site.span + 1)) <= tolerance) {
        site.multiplicity = m_splineKnots.multiplicityAt(site.span + 1);
    }
    // The multiplicity stays 0 when the place is at neither end of its span.
    return site;
}

KxGeImpNurbCurve3d& KxGeImpNurbCurve3d::insertKnot(double param, int count) {
    if (isEmpty() || count < 1) return *this;
    const KnotSite site = insertionSite(param);
    // A periodic span whose control points wrap onto themselves has no room for new ones.
    const bool hasRoom = !m_isPeriodic || numControlPoints() - 1 > m_degree;
    const bool isInside = m_isPeriodic || domain().contains(site.knot);
    if (site.multiplicity >= order() || !hasRoom || !isInside) return *this;
    // No knot goes past the order: with order 4 and two copies present, a request for 4 inserts 2.
    // Callers can thus pass order() to mean as many as fit.
    count = std::min(count, order() - site.multiplicity);
    // The last copy only repeats the curve's point.
    const bool isFull = count == order();
    if (isFull) count = m_degree;

    // The span is shaped by degree + 1 control points, and this is the first of them.
    const int first = site.span - m_degree;
    KxGeEvalDataNurbCrv& record = currentStorage();
    // The new points are worked out from the old knots and points, so this must run before the
    // arrays below grow.
    record.insertKnots(m_splineKnots.values(), m_controlPoints, m_weights, first, numKnots() - 1,
                       count, site.knot);
    // Only makes room with placeholders, which writeBack() then replaces with the computed points.
    insertControls(site.span + 1, count, {{}, 1});
    record.writeBack(m_controlPoints, m_weights, first, count);
    m_splineKnots.insertAt(site.span + 1, site.knot, count);
    if (isFull) {
        // After degree insertions the point with index span lies on the curve at the knot.
        // Doubling it, together with the knot, lets the two sides be cut apart.
        insertControls(site.span + 1, 1, control(site.span));
        m_splineKnots.insertAt(site.span + 1, site.knot, 1);
    }
    // The insertion may have changed the first point, so its copy at the end is written again.
    if (m_isPeriodic) setControl(0, control(0));
    return *this;
}

// The multiplicity is the total wanted, not the number to add: a knot with one copy and a request
// for 3 gains 2, and one that has enough is left alone.
KxGeImpNurbCurve3d& KxGeImpNurbCurve3d::addKnot(double param, int multiplicity) {
    if (isEmpty()) return *this;
    const KnotSite site = insertionSite(param);
    if (site.multiplicity < multiplicity) insertKnot(site.knot, multiplicity - site.multiplicity);
    return *this;
}

// Takes out what the shape does not need: copies beyond the order, and then one more where both
// sides meet. A knot of lower multiplicity stays as it is.
KxGeImpNurbCurve3d& KxGeImpNurbCurve3d::removeKnot(double param, const KxGeTol& tol) {
    if (isEmpty() || !m_splineKnots.isOn(param)) return *this;
    const double tolerance = m_splineKnots.tolerance();
    param = bringParamToBounds(param);
    // The end of a period is its start.
    if (m_isPeriodic && param > m_splineKnots.endParam() - tolerance)
        param = m_splineKnots.startParam();
    KxGeInterval range;
    // Searching a tolerance beyond the knot lands on the last index of its run.
    int last = m_splineKnots.getInterval(searchOrder(), param + tolerance, range);
    // The run of the knot ends at that index. Past the last knot the search finds another one,
    // and it stops short of a run that holds the last knot.
    const auto isThisKnot = [&](int index) {
        return index < numKnots() && std::abs(knotAt(index) - param) <= tolerance;
    };
    if (!isThisKnot(last) || isThisKnot(last + 1)) return *this;
    int multiplicity = m_splineKnots.multiplicityAt(last);
    // The ends of an ordinary curve hold its first and last control points: those stay.
    const bool isEnd =
        !m_isPeriodic && (last + 1 == multiplicity || param >= endDomain() - tolerance);
    // Periodic curves are exempt, since their start is a seam with curve on both sides.
    if (isEnd) return *this;

    // Copies beyond the order leave control points that no span uses.
    for (; multiplicity > order(); --multiplicity, --last) {
        m_splineKnots.removeAt(last);
        removeControls(last - order(), last - order());
    }
    if (multiplicity == order() && meetsAtKnot(param, last, tol)) {
        m_splineKnots.removeAt(last);
        // Of the two points at the knot the right one goes. For a cubic with knots 0 0 0 0 1 1 1 1
        // 2 2 2 2, last is 7, so point 4 goes and point 3 serves both sides.
        removeControls(last - m_degree, last - m_degree);
    }
    // The shape is the same: the points on the curve keep what they know.
    freeCurrentStorage();
    if (m_isPeriodic) setControl(0, control(0));
    return *this;
}

bool KxGeImpNurbCurve3d::meetsAtKnot(double knot, int last, const KxGeTol& tol) const {
    // The caller may have just removed knots and points directly, so evaluation must not go on
    // from data of the earlier arrays.
    resetCurrentStorage();
    KxGeVector3dArray none;
    const KxGePoint3d left = evalPointOnLeft(knot, 0, none);
    const KxGePoint3d right = evalPointOnRight(knot, 0, none);
    // One control point takes the place of the two there, with its weight: so must the weights.
    const double leftWeight = control(last - order()).weight;
    const double rightWeight = control(last - m_degree).weight;
    // The last condition leaves at least order() control points after the merge, the fewest that
    // make a span.
    return left.isEqualTo(right, tol) && std::abs(leftWeight - rightWeight) <= tol.equalPoint() &&
           numControlPoints() > order();
}

// Raises the knot to full multiplicity, so that a control point sits on the curve there, and drops
// what comes before. A cubic with knots 0 0 0 0 1 1 1 1 2 2 2 2 cut at 1 has span 7 and loses 4
// knots and 4 points.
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
    // Walks back to the number of points that come before the knot's run. The 12 knots 0 0 0 0 1 1
    // 1 1 2 2 2 2 cut at 1 go from 8 points to 4, and keep 4 + 4 knots.
    int count = numControlPoints();
    while (count > order() && knotAt(count - 1) > knot - m_splineKnots.tolerance()) --count;
    m_splineKnots.setLogicalLength(count + order());
    resizeControls(count);
    definitionChanged();
}

// Cuts away the knots that lie outside the domain. For degree 2, the knots 0 1 2 3 4 5 6 7 have
// the domain 2 to 5 and become 2 2 2 3 4 5 5 5. An end already at its domain limit is left alone.
void KxGeImpNurbCurve3d::clampEnds() {
    if (isEmpty() || m_isPeriodic) return;
    const double start = startDomain();
    const double end = endDomain();
    if (m_splineKnots.startParam() < start) cutBefore(start);
    if (m_splineKnots.endParam() > end) cutAfter(end);
}

// Writes the given number of periods out as an ordinary curve. Degree 3 with 7 knots has 6 spans,
// so one period takes 13 knots and 9 points before the ends are clamped.
void KxGeImpNurbCurve3d::unroll(int periods) {
    const KxGeImpNurbCurve3d round(*this);
    const int spans = periods * (numKnots() - 1);
    // Cleared before the points are written, or setControl() would wrap the indices. The copy
    // above stays periodic and supplies the wrapped values.
    m_isPeriodic = false;
    m_splineKnots.setLogicalLength(0);
    for (int i = -m_degree; i <= spans + m_degree; ++i)
        m_splineKnots.append(round.unwrappedKnot(i));
    resizeControls(spans + m_degree);
    for (int i = 0; i < numControlPoints(); ++i) setControl(i, round.control(i - m_degree));
    definitionChanged();
    clampEnds();
}

// Carries one polynomial span over to the new degree by way of its power basis, and stores the
// last count points before index end. Raising the degree only repeats knots, so the middle lies in
// the same piece of both curves.
void KxGeImpNurbCurve3d::convertSpan(const KxGeImpNurbCurve3d& old, int end, int count) {
    const double middle = std::midpoint(knotAt(end - 1), knotAt(end));
    KxGeEvalDataNurbCrv& source = old.setCurrentData(middle);
    source.buildPowerBasis(middle);
    KxGeEvalDataNurbCrv& record = setCurrentData(middle);
    record.copyPowerBasis(source);
    record.powerToBSpline(middle);
    record.copyControlColumn(count, m_controlPoints, m_weights, end - count);
}

KxGeImpNurbCurve3d& KxGeImpNurbCurve3d::elevateDegree(int by) {
    // Zero or a negative step changes nothing, which lets joinWith() call this on both curves
    // without comparing degrees.
    if (by < 1 || by > kHighestDegree - m_degree || isEmpty()) return *this;
    clampEnds();
    // Each knot gains as many copies as the degree rises: 0 0 0 1 2 2 2 raised by one is 0 0 0 0 1
    // 1 2 2 2 2, so 4 points become 6. In a periodic curve the seam is held at both ends, and the
    // extra copies at the end are dropped.
    KxGeKnotVector raised(by, m_splineKnots);
    if (m_isPeriodic) raised.setLogicalLength(raised.length() - by);
    const int newOrder = order() + by;
    const int count = m_isPeriodic ? raised.length() - 1 : raised.length() - newOrder;
    // Knots that are all one value have no span to raise.
    if (count < (m_isPeriodic ? 1 : newOrder)) return *this;
    // The spans are read from this copy, so it has to be taken before the degree, knots or points
    // change.
    const KxGeImpNurbCurve3d old(*this);
    m_degree += by;
    freeCurrentStorage();
    m_splineKnots = raised;
    // A periodic curve has room for the copy of its first point from the start.
    resizeControls(m_isPeriodic ? count + 1 : count);

    // The first span gives all its points. From there the walk goes on over the knots until
    // the points since the last converted span fill a span, or the domain ends.
    const int domainEnd = m_isPeriodic ? numKnots() - 1 : count;
    // Steps over repeated knots to the end of the first span that has a length.
    int end = searchOrder();
    while (end < domainEnd && knotAt(end) == knotAt(end - 1)) ++end;
    convertSpan(old, end, std::min(order(), count));
    int written = std::min(order(), count);
    int lastEnd = end;
    while (written < count && end < domainEnd) {
        // A knot that is not a number equals not even itself: it still counts once.
        const int run = std::max(m_splineKnots.multiplicityAt(end), 1);
        const int next = std::min(end + run, domainEnd);
        // Stepping over the next run would leave more points open than one span can give, so the
        // span that ends here is converted first.
        if (next - lastEnd > order() && end > lastEnd) {
            convertSpan(old, end, end - lastEnd);
            written += end - lastEnd;
            lastEnd = end;
            continue;
        }
        end = next;
        if (end - lastEnd >= order() || end == domainEnd) {
            // Round a period, the last span also gives again some points of the first.
            const int supplied = std::min(end - lastEnd, order());
            convertSpan(old, end, supplied);
            written += supplied;
            lastEnd = end;
        }
    }
    if (m_isPeriodic) setControl(0, control(0));
    definitionChanged();
    return *this;
}

// Scales points and weights by the same factor, which leaves the shape alone. A curve that is
// already rational keeps the ratios of its weights.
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
    // Closing may already have made the curve periodic, and its knots must not be shortened a
    // second time.
    if (m_isPeriodic) return *this;
    // Goes from the long form to one knot per stored point: a cubic with 7 points and 11 knots
    // keeps 8 knots, and the copy of the first point makes 8 points.
    m_splineKnots.setLogicalLength(numKnots() - m_degree);
    insertControls(numControlPoints(), 1, control(0));
    m_isPeriodic = true;
    definitionChanged();
    // Merges the doubled point at the seam where the ends meet. It needs the periodic flag, since
    // removeKnot() refuses the ends of an ordinary curve.
    removeKnot(startDomain());
    setNaturalInterval();
    return *this;
}

KxGeImpNurbCurve3d& KxGeImpNurbCurve3d::makeNonPeriodic() {
    if (!m_isPeriodic) return *this;
    // Where the span at the seam reaches round to itself, no knot can go in: write the period out.
    if (numControlPoints() - 1 <= m_degree) {
        unroll(1);
        return *this;
    }
    freeCurrentStorage();
    // The seam gets the multiplicity order() at the start, and then at the end.
    insertKnot(m_splineKnots.startParam(), order());
    // The end has one knot, and degree more bring it to the order. With the repeated first point
    // gone, 8 knots and 8 points of a cubic become 11 knots and 7 points.
    m_splineKnots.insertAt(numKnots(), m_splineKnots.endParam(), m_degree);
    removeControls(numControlPoints() - 1, numControlPoints() - 1);
    m_isPeriodic = false;
    definitionChanged();
    return *this;
}

KxGeImpNurbCurve3d& KxGeImpNurbCurve3d::makeClosed() {
    if (isEmpty() || isClosed()) return *this;
    hardTrim();
    // A curve with fit data is closed through that data and computed again; the others get a cubic
    // bridge below.
    if (m_fitData) {
        if (m_fitData->isClosed()) return *this;
        m_fitData->makeClosed();
        return regenerate();
    }
    KxGeVector3dArray atEnd;
    KxGeVector3dArray atStart;
    const KxGePoint3d end = evalPoint(endDomain(), 1, atEnd);
    const KxGePoint3d start = evalPoint(startDomain(), 1, atStart);
    // The bridge runs from the end back to the start, along the derivatives at both, over a
    // parameter length equal to the gap.
    return joinWith(KxGeImpNurbCurve3d(end, atEnd[0], start, atStart[0], 0, end.distanceTo(start)));
}

KxGeImpNurbCurve3d& KxGeImpNurbCurve3d::makeOpen() {
    hardTrim();
    if (!isClosed()) return *this;
    makeNonPeriodic();
    // The last inner knot of a clamped curve: for a cubic with knots 0 0 0 0 1 2 3 3 3 3 it is the
    // knot 2, so the part from 2 to 3 goes. A curve of one span has none to give up and stays as
    // it is.
    const double lastSpanStart = knotAt(numKnots() - order() - 1);
    if (!m_curveInterval.isEqualAtLower(lastSpanStart))
        hardTrimByParams(startParam(), lastSpanStart);
    return *this;
}

KxGeImpNurbCurve3d& KxGeImpNurbCurve3d::joinWith(const KxGeImpNurbCurve3d& other) {
    if (isEmpty() || other.isEmpty()) return *this;
    KxGeImpNurbCurve3d tail(other);
    // The tail is cut at its start and this curve at its end, so that the joint falls on the
    // trimmed ends; the far ends keep their domain.
    tail.makeNonPeriodic().hardTrimByParams(tail.startParam(), tail.endDomain()).clampEnds();
    makeNonPeriodic().hardTrimByParams(startDomain(), endParam()).clampEnds();

    double weight = 1;
    double tailWeight = 1;
    evalPoint(knotAt(numKnots() - m_degree - 1), &weight);
    tail.evalPoint(tail.knotAt(tail.m_degree), &tailWeight);
    if (m_isRational && tail.m_isRational) {
        // The weights must agree at the joint, or its two points could not be merged. With weights
        // 2 here and 0.5 there, the tail is scaled by 4, which does not change its shape.
        if (weight != tailWeight) tail.makeRational(weight / tailWeight);
    } else if (m_isRational) {
        tail.makeRational(weight);
    } else if (tail.m_isRational) {
        makeRational(tailWeight);
    }
    // At most one of these two calls gets a positive step, so the curve of lower degree is raised
    // to the other.
    elevateDegree(tail.m_degree - m_degree);
    tail.elevateDegree(m_degree - tail.m_degree);

    const double joint = endDomain();
    // The tail's first order() knots are left out, because this curve's end already holds the
    // joint that often. The rest are shifted so that the tail starts at the joint.
    for (int i = order(); i < tail.numKnots(); ++i)
        m_splineKnots.append(tail.knotAt(i) - tail.startDomain() + joint);
    m_controlPoints.append(tail.m_controlPoints);
    m_weights.append(tail.m_weights);
    definitionChanged();
    // Joins the two points into one where the ends meet. Across a gap both stay, and the curve
    // jumps there.
    removeKnot(joint);
    setNaturalInterval();
    return *this;
}

KxGeImpNurbCurve3d& KxGeImpNurbCurve3d::hardTrimByParams(double from, double to) {
    if (isEmpty()) return *this;
    const double tolerance = m_splineKnots.tolerance();
    from = bringParamToBounds(from);
    to = bringParamToBounds(to);
    // A range that covers the domain needs no cut, so a periodic curve stays periodic and the fit
    // data is kept.
    if (std::abs(from - startDomain()) < tolerance && std::abs(to - endDomain()) < tolerance) {
        m_curveInterval.set(from, to);
        return *this;
    }
    // The range runs over the seam. With a domain of 0 to 6, from 5 to 2 becomes 5 to 8, cut out
    // of two periods written out as 0 to 12.
    if (m_isPeriodic && to <= from) {
        to += endDomain() - startDomain();
        unroll(2);
    }
    makeNonPeriodic();
    from = std::max(from, startDomain());
    to = std::min(to, endDomain());
    // Written as a negation so that a range that is not a number is refused too.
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

// Copies just the spans that the range touches and trims those. For a cubic with spans 5 to 7 that
// is points 2 to 7 and knots 2 to 11. The unwrapped indices let the range run past a period's end.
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

std::unique_ptr<KxGeImpNurbCurve3d> KxGeImpNurbCurve3d::splitPiece(
    const KxGeKnotVector& knots, const KxGePoint3dArray& points,
    const KxGeDoubleArray& weights) const {
    std::unique_ptr<KxGeImpNurbCurve3d> piece;
    // The points of a rational piece are already multiplied by their weights. The constructor
    // would multiply them again, so the fields are set directly.
    if (m_isRational) {
        piece.reset(new KxGeImpNurbCurve3d(m_degree, true));
        piece->m_splineKnots = knots;
        piece->m_controlPoints = points;
        piece->m_weights = weights;
        piece->setNaturalInterval();
    } else {
        piece = std::make_unique<KxGeImpNurbCurve3d>(m_degree, knots, points, false);
    }
    setEntityType(*piece, KxGe::kNurbCurve3d, KxGe::kNurbCurve2d);
    return piece;
}

void KxGeImpNurbCurve3d::getSplitCurves(double param, KxGeImpCurve3d*& first,
                                        KxGeImpCurve3d*& second) const {
    // Both results stay null when the parameter is too near an end, or outside. Otherwise the
    // caller receives two new curves to own.
    first = nullptr;
    second = nullptr;
    const double tolerance = m_splineKnots.tolerance();
    param = bringParamToBounds(param);
    const bool isInside =
        !isEmpty() && param > startParam() + 2 * tolerance && param < endParam() - 2 * tolerance;
    if (!isInside) return;
    // A periodic curve is split as the ordinary curve of its period.
    if (m_isPeriodic)
        return KxGeImpNurbCurve3d(*this).makeNonPeriodic().getSplitCurves(param, first, second);

    KxGeKnotVector leftKnots(tolerance);
    KxGeKnotVector rightKnots(tolerance);
    const int span = m_splineKnots.split(param, &leftKnots, order(), &rightKnots, order());
    const int leftCount = leftKnots.length() - order();
    const int rightCount = rightKnots.length() - order();
    KxGePoint3dArray leftPoints(m_controlPoints);
    KxGeDoubleArray leftWeights(m_weights);
    leftPoints.setLogicalLength(leftCount);
    leftWeights.setLogicalLength(m_isRational ? leftCount : 0);
    KxGePoint3dArray rightPoints;
    KxGeDoubleArray rightWeights;
    rightPoints.setLogicalLength(rightCount);
    rightWeights.setLogicalLength(m_isRational ? rightCount : 0);
    // The first order() points of the right piece come from the evaluation below; the rest are the
    // old ones after the span. A cubic with knots 0 0 0 0 1 2 3 3 3 3 split at 1.5 has span 4, so
    // its right piece takes over point 5.
    for (int i = order(); i < rightCount; ++i) {
        rightPoints[i] = m_controlPoints[span + 1 + i - order()];
        if (m_isRational) rightWeights[i] = m_weights[span + 1 + i - order()];
    }

    // At a knot, the curve before it ends in the span that ends there.
    const bool isAtKnot = std::abs(param - knotAt(span)) <= tolerance;
    const int leftSpan = isAtKnot ? span - m_splineKnots.multiplicityAt(span) : span;
    KxGeEvalDataNurbCrv record(dimension(), order(), false, m_isRational);
    record.loadSpan(m_splineKnots.values(), m_controlPoints, m_weights, leftSpan - m_degree,
                    numKnots() - 1);
    record.deBoor(0, param);
    record.splitLeftPoints(leftPoints, leftWeights, leftCount - order());
    // At a knot the two pieces end in different spans, so the second one is loaded and evaluated
    // afresh. Elsewhere one evaluation serves both sides.
    if (leftSpan != span) {
        record.loadSpan(m_splineKnots.values(), m_controlPoints, m_weights, span - m_degree,
                        numKnots() - 1);
        record.deBoor(0, param);
    }
    record.splitRightPoints(rightPoints, rightWeights, 0);

    std::unique_ptr<KxGeImpNurbCurve3d> before = splitPiece(leftKnots, leftPoints, leftWeights);
    std::unique_ptr<KxGeImpNurbCurve3d> after = splitPiece(rightKnots, rightPoints, rightWeights);
    // A trimmed curve passes its limits on: a piece that reaches beyond them gets the narrower
    // interval.
    if (startParam() > before->startParam()) before->setInterval({startParam(), param});
    if (endParam() < after->endParam()) after->setInterval({param, endParam()});
    first = before.release();
    second = after.release();
}

KxGeImpCurve3d& KxGeImpNurbCurve3d::reverseParam() {
    if (m_isPeriodic) {
        makeNonPeriodic().reverseParam();
        return makePeriodic();
    }
    // The base class knows nothing of the weights, so they are turned round here to stay in step
    // with their points.
    m_weights.reverse();
    return KxGeImpSplineEnt3d::reverseParam();
}

void KxGeImpNurbCurve3d::setPublicControl(int index, const KxGeWeighted& value, bool isChange) {
    const bool isEnd = index == 0 || index == numControlPoints() - 1;
    if (m_isPeriodic && isEnd) {
        // Setting a seam point to the value it has must not cost the curve its periodic form.
        if (!isChange) return;
        makeNonPeriodic();
        // The number of points is asked for again, since makeNonPeriodic() has changed it. Only
        // one of the two ends moves, which opens the curve.
        setControl(index == 0 ? 0 : numControlPoints() - 1, value);
        return definitionChanged();
    }
    setControl(storedIndex(index), value);
    definitionChanged();
    // Moving an end onto the other closes the curve, and it then takes the periodic form.
    if (isEnd && isClosed()) makePeriodic();
}

KxGeImpNurbCurve3d& KxGeImpNurbCurve3d::setControlPoint(int index, const KxGePoint3d& point) {
    const double weight = weightAt(index);
    setPublicControl(index, {point.asVector() * weight, weight}, point != controlPointAt(index));
    return *this;
}

KxGeImpNurbCurve3d& KxGeImpNurbCurve3d::setWeightAt(int index, double weight) {
    // Gives the curve unit weights first, so that there is a weight to replace. The point itself
    // stays in place, as its stored vector is multiplied by the new weight.
    if (!m_isRational) makeRational(1);
    setPublicControl(index, {controlPointAt(index).asVector() * weight, weight},
                     weight != weightAt(index));
    return *this;
}
