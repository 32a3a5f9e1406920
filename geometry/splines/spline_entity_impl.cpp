/*
 * Keeps a spline's knots, control points and parameter interval in step and answers geometric
 * questions from them. Edits of knots, points, direction or periodicity end in definitionChanged,
 * which drops the cached "not linear" and "not planar" answers and notifies the dependants; a new
 * interval or a transformation has a notification of its own. Evaluation is left to evalPoint and
 * KxGeImpPointOnCurve3d. Several methods compare the interval with domain(), which itself depends
 * on the periodic flag.
 */
#include "geometry/splines/spline_entity_impl.h"

#include "geometry/curves/line.h"
#include "geometry/curves/linear_entity_impl.h"
#include "geometry/curves/point_on_curve_impl.h"
#include "geometry/foundation/plane.h"
#include "geometry/foundation/plane_impl.h"
#include "geometry/foundation/point_sets.h"
#include "geometry/foundation/xy_plane.h"

KxGeImpSplineEnt3d& KxGeImpSplineEnt3d::operator=(const KxGeImpSplineEnt3d& other) {
    KxGeImpCurve3d::operator=(other);
    m_splineKnots = other.m_splineKnots;
    m_controlPoints = other.m_controlPoints;
    m_isPeriodic = other.m_isPeriodic;
    m_isRational = other.m_isRational;
    // The flags travel with the points they were derived from; the target's old ones could deny a
    // line or plane that the new points do have.
    m_isKnownNotLinear = other.m_isKnownNotLinear;
    m_isKnownNotPlanar = other.m_isKnownNotPlanar;
    return *this;
}

void KxGeImpSplineEnt3d::definitionChanged() {
    // The flags go first, so that a dependant that asks isLinear or isPlanar while being notified
    // gets a fresh answer.
    resetLinFlags();
    notifyModified();
}

void KxGeImpSplineEnt3d::resetLinFlags() {
    m_isKnownNotLinear = false;
    m_isKnownNotPlanar = false;
}

void KxGeImpSplineEnt3d::convertPntArr(const KxGePoint2dArray& points, KxGePoint3dArray& lifted) {
    lifted = KxGe::to3d(points);
}

void KxGeImpSplineEnt3d::convertVecArr(const KxGeVector2dArray& vectors,
                                       KxGeVector3dArray& lifted) {
    lifted = KxGe::to3d(vectors);
}

void KxGeImpSplineEnt3d::setKnotAt(int index, double value) {
    m_splineKnots[index] = value;
    definitionChanged();
}

int KxGeImpSplineEnt3d::continuityAtKnot(int index, const KxGeTol& tol) const {
    // A cubic has order 4: a single knot leaves 4 - 1 - 1 = 2 continuous derivatives, a triple one
    // 0, a fourfold one -1.
    return order() - m_splineKnots.multiplicityAt(index, tol.equalPoint() / order()) - 1;
}

KxGeImpSplineEnt3d& KxGeImpSplineEnt3d::setControlPointAt(int index, KxGePoint3d point) {
    m_controlPoints[index] = point;
    definitionChanged();
    return *this;
}

double KxGeImpSplineEnt3d::startDomain() const {
    // Too few knots give 0 at both ends instead of an index outside the vector. A non-periodic
    // cubic on 0, 0, 0, 0, 1, 2.5, 4, 4, 4, 4 runs from knot 3 to knot 10 - 4 = 6, that is from 0
    // to 4. A periodic spline has search order 1 and runs from its first knot to its last.
    return numKnots() < searchOrder() ? 0 : m_splineKnots[searchOrder() - 1];
}

double KxGeImpSplineEnt3d::endDomain() const {
    return numKnots() < searchOrder() ? 0 : m_splineKnots[numKnots() - searchOrder()];
}

void KxGeImpSplineEnt3d::getInterval(KxGeInterval& interval, KxGePoint3d& start,
                                     KxGePoint3d& end) const {
    start = startPoint();
    end = endPoint();
    getInterval(interval);
}

KxGeImpCurve3d& KxGeImpSplineEnt3d::setInterval(const KxGeInterval& range) {
    // The comparison must come before the switch, since makeNonPeriodic changes searchOrder and
    // with it domain().
    if (m_isPeriodic && range != domain()) makeNonPeriodic();
    m_curveInterval = range;
    notifySetInterval();
    return *this;
}

KxGeImpCurve3d& KxGeImpSplineEnt3d::reverseParam() {
    if (isEmpty()) return *this;
    // Both values are read before the knots are reversed. A partial interval is mirrored: with
    // knots from 0 to 4, [1, 3.5] becomes [0.5, 3]. A whole one is read anew from the domain, so
    // that rounding cannot make the two differ.
    const bool isWhole = m_curveInterval == domain();
    const double sum = m_splineKnots.startParam() + m_splineKnots.endParam();
    m_splineKnots.reverse();
    m_controlPoints.reverse();
    m_curveInterval = isWhole ? domain() : KxGeInterval(sum - endParam(), sum - startParam());
    definitionChanged();
    return *this;
}

KxGeImpSplineEnt3d& KxGeImpSplineEnt3d::makePeriodic() {
    m_isPeriodic = true;
    definitionChanged();
    return *this;
}

KxGeImpSplineEnt3d& KxGeImpSplineEnt3d::makeNonPeriodic() {
    m_isPeriodic = false;
    definitionChanged();
    return *this;
}

bool KxGeImpSplineEnt3d::isPeriodic(double& period) const {
    if (m_isPeriodic) period = endParam() - startParam();
    return m_isPeriodic;
}

bool KxGeImpSplineEnt3d::isClosed(const KxGeTol& tol) const {
    if (isEmpty()) return false;
    if (startPoint().isEqualTo(endPoint(), tol)) return true;
    // The evaluated ends differ, so the end control points are compared instead, but only where
    // the interval is the whole domain and the end knots have full multiplicity. For a periodic
    // spline just the first knot is tested.
    if (m_curveInterval != domain() || m_splineKnots.multiplicityAt(0) < order()) return false;
    if (!m_isPeriodic && m_splineKnots.multiplicityAt(numKnots() - 1) < order()) return false;
    return controlPointAt(0).isEqualTo(controlPointAt(numControlPoints() - 1), tol);
}

bool KxGeImpSplineEnt3d::isPlanar(KxGeImpPlanarEnt& plane, const KxGeTol& tol) const {
    if (m_isKnownNotPlanar) return false;
    // The view borrows the caller's plane, so the fit is written straight into it. A positive
    // answer is therefore not cached: the plane has to be filled on each call.
    KxGePlane view(KxGeBinding::borrowing(plane));
    m_isKnownNotPlanar = !KxGeUtil::getPlaneDefinedBy(cartesianPoints(), view, tol.equalPoint());
    return !m_isKnownNotPlanar;
}

bool KxGeImpSplineEnt3d::isLinear(KxGeImpLinearEnt3d& line, const KxGeTol& tol) const {
    if (m_isKnownNotLinear) return false;
    KxGeLine3d view(KxGeBinding::borrowing(line));
    m_isKnownNotLinear = !KxGeUtil::getLineDefinedBy(cartesianPoints(), view, tol.equalPoint());
    return !m_isKnownNotLinear;
}

bool KxGeImpSplineEnt3d::isDegenerate(KxGeImpEntity3d*& simpler, const KxGeTol& tol) const {
    constexpr double kNegligibleShare = 1e-4;
    KxGeImpPointOnCurve3d walker(*this);
    const auto isSingularAt = [&](double knot) { return walker.deriv(1, knot).isZeroLength(tol); };
    // The empty test comes first, so that the walker does not evaluate a spline without data.
    if (isEmpty() || std::ranges::any_of(m_splineKnots.values(), isSingularAt)) {
        simpler = copy();
        return true;
    }
    const double knotRange = m_splineKnots.endParam() - m_splineKnots.startParam();
    const KxGePoint3d start = evalPoint(startParam());
    // With knots from 0 to 4 the interval must be shorter than 0.0004. Coinciding ends alone would
    // not do, as a closed curve has them too.
    const bool isPoint = endParam() - startParam() < kNegligibleShare * knotRange &&
                         start.isEqualTo(evalPoint(endParam()), tol);
    simpler = isPoint ? newPosition(start) : nullptr;
    return isPoint;
}

bool KxGeImpSplineEnt3d::isDegenerate(KxGe::EntityId& kind, const KxGeTol& tol) const {
    // The other overload allocates an entity when it returns true, and this one has to delete it.
    // On false, kind is left untouched.
    KxGeImpEntity3d* simpler = nullptr;
    if (!isDegenerate(simpler, tol)) return false;
    kind = simpler->type();
    delete simpler;
    return true;
}

bool KxGeImpSplineEnt3d::isEqualTo(const KxGeImpEntity3d& other, const KxGeTol& tol) const {
    if (type() != other.type()) return false;
    const auto& spline = static_cast<const KxGeImpSplineEnt3d&>(other);
    return kxgeAllEqual(m_controlPoints, spline.m_controlPoints, tol) &&
           m_splineKnots.isEqualTo(spline.m_splineKnots);
}

void KxGeImpSplineEnt3d::transformDefinition(const KxGeMatrix3d& matrix) {
    for (KxGePoint3d& point : m_controlPoints) point.transformBy(matrix);
}

KxGeImpEntity3d& KxGeImpSplineEnt3d::transformBy(const KxGeMatrix3d& matrix) {
    transformDefinition(matrix);
    // A projection flattens what was not flat.
    resetLinFlags();
    notifyTransformed(matrix);
    return *this;
}

KxGeImpEntity3d* KxGeImpSplineEnt3d::project(const KxGeImpPlanarEnt& plane,
                                             const KxGeVector3d& direction, const KxGeTol&) const {
    const KxGePlane view(KxGeBinding::borrowing(plane));
    KxGeImpSplineEnt3d* projected = copy();
    // The work is done on a copy, which passes to the caller. setKnots follows the transformation,
    // because knots computed from the points must come from the projected ones.
    projected->transformBy(KxGeMatrix3d::projection(view, direction));
    projected->setKnots();
    return projected;
}

KxGeImpBoundBlock3d KxGeImpSplineEnt3d::controlBox() const {
    const KxGePoint3dArray points = cartesianPoints();
    if (points.isEmpty()) return {};
    KxGeImpBoundBlock3d box(points.first(), points.first());
    for (const KxGePoint3d& point : points) box.extend(point);
    return box;
}

KxGeImpBoundBlock3d KxGeImpSplineEnt3d::boundBlock(int dimension, const KxGeInterval& range,
                                                   bool oriented) const {
    if (isEmpty()) return {};
    KxGeImpBoundBlock3d block = KxGeImpCurve3d::boundBlock(dimension, range, oriented);
    if (oriented || !isInControlHull()) return block;

    KxGePoint3d low;
    KxGePoint3d high;
    block.swell(kBlockMargin).getMinMaxPoints(low, high);
    KxGePoint3d hullLow;
    KxGePoint3d hullHigh;
    controlBox().getMinMaxPoints(hullLow, hullHigh);
    // Both boxes hold the curve, so their overlap does too: -0.1 to 5 from the block and 0 to 7
    // from the control points give 0 to 5.
    for (unsigned axis = 0; axis < 3; ++axis) {
        low[axis] = std::max(low[axis], hullLow[axis]);
        high[axis] = std::min(high[axis], hullHigh[axis]);
    }
    return block.set(low, high);
}

void KxGeImpSplineEnt3d::getSamplePoints(double from, double to, double approxEps,
                                         KxGeImpPointOnCurve3d& walker, KxGePoint3dArray& points,
                                         KxGeDoubleArray& params, KxGeVector3dArray* firstDerivs,
                                         KxGeVector3dArray* secondDerivs) const {
    // Only degree 1 goes on below, since its corners describe it exactly; an empty spline goes on
    // as well, to have its outputs cleared.
    if (degree() != 1 && !isEmpty()) {
        KxGeImpCurve3d::getSamplePoints(from, to, approxEps, walker, points, params, firstDerivs,
                                        secondDerivs);
        return;
    }
    points.setLogicalLength(0);
    params.setLogicalLength(0);
    if (firstDerivs) firstDerivs->setLogicalLength(0);
    if (secondDerivs) secondDerivs->setLogicalLength(0);
    if (isEmpty()) return;

    const auto appendIfNew = [&](double param, const KxGePoint3d& point) {
        // A repeated point is dropped together with its parameter and derivatives, which keeps the
        // arrays parallel.
        if (!points.isEmpty() && point == points.last()) return;
        points.append(point);
        params.append(param);
        if (firstDerivs) firstDerivs->append(walker.deriv(1, param));
        if (secondDerivs) secondDerivs->append(walker.deriv(2, param));
    };
    // This call hands the curve to the walker; the later ones pass only a parameter.
    appendIfNew(from, walker.point(*this, from));
    // Pairs each point with its knot. Three points on 0, 0, 1, 2, 2 give (5 - 3) / 2 = 1, so they
    // sit at knots 1, 2 and 3, with values 0, 1 and 2. With as many knots as points the offset is
    // 0.
    const int offset = (numKnots() - numControlPoints()) / 2;
    for (int i = 0; i < numControlPoints() && i + offset < numKnots(); ++i) {
        const double knot = m_splineKnots[i + offset];
        if (knot > from && knot <= to) appendIfNew(knot, controlPointAt(i));
    }
    appendIfNew(to, walker.point(to));
}
