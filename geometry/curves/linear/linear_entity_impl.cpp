// Construction, evaluation and the queries that involve no second curve.

#include "geometry/curves/linear_entity_impl.h"

#include "geometry/curves/point_on_curve_impl.h"
#include "geometry/foundation/plane_impl.h"

namespace {

using Bounded = KxGeInterval::Bounded;

KxGe::EntityId kindFor(bool startBounded, bool endBounded) {
    if (startBounded && endBounded) return KxGe::kLineSeg3d;
    return startBounded || endBounded ? KxGe::kRay3d : KxGe::kLine3d;
}

KxGeInterval unitInterval(bool startBounded, bool endBounded) {
    KxGeInterval interval;
    if (startBounded) interval.setLower(0);
    if (endBounded) interval.setUpper(1);
    return interval;
}

KxGeInterval naturalInterval(bool startBounded, bool endBounded) {
    if (endBounded && !startBounded) return {Bounded::kAbove, 0};
    return unitInterval(startBounded, endBounded);
}

/// The line as one point on it sees it.
struct KxGeEvalDataLinearEnt : KxGeEvaluatorDataCurve {
    KxGeEvalDataLinearEnt(const KxGeImpLinearEnt3d& line, const KxGeMatrix3d* transform)
        : point(line.pointOnLine()), direction(line.velocity()) {
        if (!transform) return;
        point.transformBy(*transform);
        direction.transformBy(*transform);
    }

    KxGePoint3d point;
    KxGeVector3d direction;
};

}  // namespace

KxGeImpLinearEnt3d::KxGeImpLinearEnt3d() : KxGeImpLinearEnt3d(false, false) {}

KxGeImpLinearEnt3d::KxGeImpLinearEnt3d(bool startBounded, bool endBounded)
    : KxGeImpCurve3d(kindFor(startBounded, endBounded)),
      m_interval(naturalInterval(startBounded, endBounded)) {}

KxGeImpLinearEnt3d::KxGeImpLinearEnt3d(const KxGePoint3d& point, const KxGeVector3d& direction,
                                       bool startBounded, bool endBounded)
    : KxGeImpCurve3d(kindFor(startBounded, endBounded)),
      m_point(point),
      m_direction(direction),
      m_interval(unitInterval(startBounded, endBounded)) {}

KxGeImpLinearEnt3d::KxGeImpLinearEnt3d(const KxGePoint3d& first, const KxGePoint3d& second,
                                       bool startBounded, bool endBounded)
    : KxGeImpLinearEnt3d(first, second - first, startBounded, endBounded) {}

KxGeImpLinearEnt3d::KxGeImpLinearEnt3d(const KxGeImpLinearEnt3d& other) = default;

KxGeImpLinearEnt3d::~KxGeImpLinearEnt3d() = default;

KxGeImpLinearEnt3d& KxGeImpLinearEnt3d::operator=(const KxGeImpLinearEnt3d& other) {
    KxGeImpCurve3d::operator=(other);
    m_point = other.m_point;
    m_direction = other.m_direction;
    m_interval = other.m_interval;
    notifyModified();
    return *this;
}

KxGeImpLinearEnt3d* KxGeImpLinearEnt3d::copy() const {
    return new KxGeImpLinearEnt3d(*this);
}

KxGeImpLinearEnt3d& KxGeImpLinearEnt3d::set(const KxGePoint3d& point, const KxGeVector3d& direction,
                                            bool startBounded, bool endBounded) {
    m_point = point;
    m_direction = direction;
    m_interval = unitInterval(startBounded, endBounded);
    const KxGe::EntityId kind = kindFor(startBounded, endBounded);
    if (KxGe::kindIn3d(type()) != kind) setKind(kind);
    notifyModified();
    return *this;
}

KxGeImpLinearEnt3d& KxGeImpLinearEnt3d::set(const KxGePoint3d& first, const KxGePoint3d& second,
                                            bool startBounded, bool endBounded) {
    return set(first, second - first, startBounded, endBounded);
}

void KxGeImpLinearEnt3d::getInterval(KxGeInterval& interval, KxGePoint3d& start,
                                     KxGePoint3d& end) const {
    interval = m_interval;
    if (m_interval.isBoundedBelow()) start = startPoint();
    if (m_interval.isBoundedAbove()) end = endPoint();
}

KxGeImpCurve3d& KxGeImpLinearEnt3d::setInterval() {
    return setInterval(naturalInterval(m_interval.isBoundedBelow(), m_interval.isBoundedAbove()));
}

KxGeImpCurve3d& KxGeImpLinearEnt3d::setInterval(const KxGeInterval& interval) {
    m_interval = interval;
    notifySetInterval();
    return *this;
}

KxGeImpCurve3d& KxGeImpLinearEnt3d::reverseParam() {
    if (m_interval.isBounded()) {
        m_point = evalPoint(m_interval.lowerBound() + m_interval.upperBound());
    } else if (m_interval.isBoundedBelow()) {
        m_interval.set(Bounded::kAbove, -m_interval.lowerBound());
    } else if (m_interval.isBoundedAbove()) {
        m_interval.set(Bounded::kBelow, -m_interval.upperBound());
    }
    m_direction.negate();
    notifyModified();
    return *this;
}

KxGeImpEntity3d& KxGeImpLinearEnt3d::transformBy(const KxGeMatrix3d& matrix) {
    m_point.transformBy(matrix);
    m_direction.transformBy(matrix);
    notifyTransformed(matrix);
    return *this;
}

KxGeImpEntity3d& KxGeImpLinearEnt3d::translateBy(const KxGeVector3d& offset) {
    m_point += offset;
    notifyTransformed(KxGeMatrix3d::translation(offset));
    return *this;
}

KxGePoint3d KxGeImpLinearEnt3d::midPoint() const {
    return evalPoint((m_interval.lowerBound() + m_interval.upperBound()) / 2);
}

KxGePoint3d KxGeImpLinearEnt3d::baryComb(double weight) const {
    return evalPoint(m_interval.upperBound() * weight + m_interval.lowerBound() * (1 - weight));
}

void KxGeImpLinearEnt3d::getPerpPlane(const KxGePoint3d& point, KxGeImpPlanarEnt& plane) const {
    plane.set(point, m_direction);
}

KxGePoint3d KxGeImpLinearEnt3d::evalPoint(double param, int count,
                                          KxGeVector3dArray& derivatives) const {
    derivatives.setLogicalLength(count).setAll(KxGeVector3d::kIdentity);
    if (count > 0) derivatives[0] = m_direction;
    return evalPoint(param);
}

void KxGeImpLinearEnt3d::evaluate(int, KxGePointOnCurve3dData& data, bool) const {
    const auto& line = data.evalDataOrNew<KxGeEvalDataLinearEnt>(*this, data.transform());
    data.setPoint(line.point + line.direction * data.parameter());
    data.setDeriv(1, line.direction);
    data.setDeriv(2, KxGeVector3d::kIdentity);
    data.setDeriv(3, KxGeVector3d::kIdentity);
}

double KxGeImpLinearEnt3d::paramOf(const KxGePoint3d& point, const KxGeTol&) const {
    return (point - m_point).dotProduct(m_direction) / m_direction.lengthSqrd();
}

// The comparisons are negated so that a segment of no length, whose parameter is NaN, gives an end.
double KxGeImpLinearEnt3d::closestParamTo(const KxGePoint3d& point, KxGePoint3d& result,
                                          const KxGeTol& tol) const {
    double param = paramOf(point, tol);
    if (m_interval.isBoundedBelow() && !(param >= m_interval.lowerBound()))
        param = m_interval.lowerBound();
    if (m_interval.isBoundedAbove() && !(param <= m_interval.upperBound()))
        param = m_interval.upperBound();
    result = evalPoint(param);
    return param;
}

KxGePoint3d KxGeImpLinearEnt3d::closestPointTo(const KxGePoint3d& point, const KxGeTol& tol) const {
    KxGePoint3d closest;
    closestParamTo(point, closest, tol);
    return closest;
}

void KxGeImpLinearEnt3d::getClosestPointTo(const KxGePoint3d& point, KxGeImpPointOnCurve3d& onThis,
                                           const KxGeTol& tol) const {
    KxGePoint3d closest;
    const double param = closestParamTo(point, closest, tol);
    onThis.setCurve(*this).setPoint(param, closest);
}

bool KxGeImpLinearEnt3d::getNormalPoint(const KxGePoint3d& point, KxGeImpPointOnCurve3d& onThis,
                                        const KxGeTol& tol) const {
    KxGePoint3d foot;
    const double param = closestParamTo(point, foot, tol);
    const KxGeVector3d away = point - foot;
    if (!away.isZeroLength(tol) && !away.isPerpendicularTo(m_direction, tol)) return false;
    onThis.setCurve(*this).setPoint(param, foot);
    return true;
}

bool KxGeImpLinearEnt3d::isOn(const KxGePoint3d& point, const KxGeTol& tol) const {
    return point.isEqualTo(closestPointTo(point, tol), tol);
}

bool KxGeImpLinearEnt3d::isOn(const KxGePoint3d& point, double& param, const KxGeTol& tol) const {
    if (!isOn(point, tol)) return false;
    param = paramOf(point, tol);
    return true;
}

bool KxGeImpLinearEnt3d::isOn(double param, const KxGeTol& tol) const {
    const bool reachesStart = !m_interval.isBoundedBelow() || param >= m_interval.lowerBound();
    const bool reachesEnd = !m_interval.isBoundedAbove() || param <= m_interval.upperBound();
    if (reachesStart && reachesEnd) return true;
    return evalPoint(param).isEqualTo(reachesStart ? endPoint() : startPoint(), tol);
}

bool KxGeImpLinearEnt3d::isWithinBounds(const KxGePoint3d& point, const KxGeTol& tol) const {
    const double param = paramOf(point, tol);
    if (m_interval.isBoundedBelow() && param < m_interval.lowerBound() &&
        !point.isEqualTo(startPoint(), tol))
        return false;
    return !m_interval.isBoundedAbove() || param <= m_interval.upperBound() ||
           point.isEqualTo(endPoint(), tol);
}

bool KxGeImpLinearEnt3d::isParallelTo(const KxGeImpLinearEnt3d& other, const KxGeTol& tol) const {
    return m_direction.isParallelTo(other.m_direction, tol);
}

bool KxGeImpLinearEnt3d::isParallelTo(const KxGeImpPlanarEnt& plane, const KxGeTol& tol) const {
    return m_direction.isPerpendicularTo(plane.normal(), tol);
}

bool KxGeImpLinearEnt3d::isPerpendicularTo(const KxGeImpLinearEnt3d& other,
                                           const KxGeTol& tol) const {
    return m_direction.isPerpendicularTo(other.m_direction, tol);
}

bool KxGeImpLinearEnt3d::isPerpendicularTo(const KxGeImpPlanarEnt& plane,
                                           const KxGeTol& tol) const {
    return m_direction.isParallelTo(plane.normal(), tol);
}

bool KxGeImpLinearEnt3d::isColinearTo(const KxGeImpLinearEnt3d& other, const KxGeTol& tol) const {
    return isParallelTo(other, tol) && openLine(m_point, m_direction).isOn(other.m_point, tol);
}

bool KxGeImpLinearEnt3d::isOn(const KxGeImpPlanarEnt& plane, const KxGeTol& tol) const {
    if (!isParallelTo(plane, tol)) return false;
    KxGePoint3d onThis;
    const KxGePoint3d onPlane = plane.unbounded().closestPointTo(*this, onThis, tol);
    return onPlane.isEqualTo(onThis, tol);
}

bool KxGeImpLinearEnt3d::isPlanar(KxGeImpPlanarEnt& plane, const KxGeTol&) const {
    plane.set(m_point, m_direction.perpVector());
    return true;
}

bool KxGeImpLinearEnt3d::isLinear(KxGeImpLinearEnt3d& line, const KxGeTol&) const {
    getLine(line);
    return true;
}

bool KxGeImpLinearEnt3d::isDegenerate(KxGe::EntityId& kind, const KxGeTol& tol) const {
    if (!m_direction.isZeroLength(tol)) return false;
    kind = is2d() ? KxGe::kPosition2d : KxGe::kPosition3d;
    return true;
}

bool KxGeImpLinearEnt3d::isDegenerate(KxGeImpEntity3d*& simpler, const KxGeTol& tol) const {
    simpler = m_direction.isZeroLength(tol) ? newPosition(m_point) : nullptr;
    return simpler != nullptr;
}

bool KxGeImpLinearEnt3d::isEqualTo(const KxGeImpEntity3d& entity, const KxGeTol& tol) const {
    if (entity.type() != type()) return false;
    const auto& other = static_cast<const KxGeImpLinearEnt3d&>(entity);
    return m_point.isEqualTo(other.m_point, tol) && m_direction.isEqualTo(other.m_direction, tol);
}

double KxGeImpLinearEnt3d::length(double from, double to, double) const {
    return std::abs(to - from) * m_direction.length();
}

double KxGeImpLinearEnt3d::paramAtLength(double datum, double length, bool forward, double) const {
    return datum + (forward ? length : -length) / m_direction.length();
}

bool KxGeImpLinearEnt3d::area(double, double, double& value, const KxGeTol&) const {
    value = 0;
    return true;
}

KxGeImpBoundBlock3d KxGeImpLinearEnt3d::boundBlock(int, const KxGeInterval& range,
                                                   bool oriented) const {
    constexpr double kOpenEnd = 1e12;
    const KxGePoint3d first = evalPoint(range.isBoundedBelow() ? range.lowerBound() : -kOpenEnd);
    const KxGePoint3d last = evalPoint(range.isBoundedAbove() ? range.upperBound() : kOpenEnd);
    KxGeImpBoundBlock3d block(first, last);
    if (oriented) block.set(first, last - first, KxGeVector3d::kIdentity, KxGeVector3d::kIdentity);
    return block.swell(kBlockMargin);
}

void KxGeImpLinearEnt3d::getSplitCurves(double param, KxGeImpCurve3d*& first,
                                        KxGeImpCurve3d*& second) const {
    first = nullptr;
    second = nullptr;
    const bool hasStart = m_interval.isBoundedBelow();
    const bool hasEnd = m_interval.isBoundedAbove();
    const KxGePoint3d cut = evalPoint(param);
    if (hasStart && (!(param >= m_interval.lowerBound()) || cut == startPoint())) return;
    if (hasEnd && (!(param <= m_interval.upperBound()) || cut == endPoint())) return;

    if (hasStart) {
        first = new KxGeImpLinearEnt3d(startPoint(), cut, true, true);
    } else {
        first = new KxGeImpLinearEnt3d(cut, -m_direction, true, false);
        first->reverseParam();
    }
    second = new KxGeImpLinearEnt3d(cut, hasEnd ? endPoint() - cut : m_direction, true, hasEnd);
    for (KxGeImpCurve3d* piece : {first, second})
        setEntityType(*piece, piece->type(), KxGe::kindIn2d(piece->type()));
}

KxGeImpEntity3d* KxGeImpLinearEnt3d::project(const KxGeImpPlanarEnt& plane,
                                             const KxGeVector3d& direction,
                                             const KxGeTol& tol) const {
    const KxGePoint3d point = plane.projected(m_point, direction);
    if (direction.isParallelTo(m_direction, tol)) return new KxGeImpPosition3d(point);
    auto* image = new KxGeImpLinearEnt3d(point, m_direction.project(plane.normal(), direction),
                                         m_interval.isBoundedBelow(), m_interval.isBoundedAbove());
    image->m_interval = m_interval;
    return image;
}

void KxGeImpLinearEnt3d::reverseProject(const KxGeImpPointOnCurve3d& onProjection,
                                        const KxGeImpPlanarEnt&, const KxGeVector3d&,
                                        KxGeImpPointOnCurve3d& onThis, const KxGeTol&) const {
    onThis.setCurve(*this).setParameter(onProjection.parameter());
}

KxGeImpEntity3d* KxGeImpLinearEnt3d::exactOffset(double distance, const KxGeVector3d& normal,
                                                 KxGeDoubleArray* starts, KxGeDoubleArray* ends,
                                                 KxGe::OffsetCrvExtType, const KxGeTol&) const {
    KxGeImpLinearEnt3d* offset = copy();
    offset->translateBy(normal.crossProduct(m_direction).normal() * distance);
    offset->createLink(*this, KxGeLinkName::kExactOffset);
    if (starts && ends) {
        starts->setLogicalLength(0);
        ends->setLogicalLength(0);
    }
    return offset;
}
