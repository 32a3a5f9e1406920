#include "geometry/curves/curve_intersection_impl.h"

#include "geometry/curves/linear_entity_impl.h"
#include "geometry/curves/point_on_curve_impl.h"
#include "geometry/curves/temporary_interval.h"
#include "geometry/foundation/plane_impl.h"

namespace {

bool areEqual(const KxGeImpCurve3d* first, const KxGeImpCurve3d* second) {
    return first == second || (first && second && first->isEqualTo(*second));
}

}  // namespace

KxGeImpCurveCurveInt3d::KxGeImpCurveCurveInt3d()
    : KxGeImpCurveCurveInt3d(KxGeImpLinearEnt3d::kXAxis, KxGeImpLinearEnt3d::kYAxis,
                             KxGeVector3d::kIdentity) {}

KxGeImpCurveCurveInt3d::KxGeImpCurveCurveInt3d(const KxGeImpCurve3d& curve1,
                                               const KxGeImpCurve3d& curve2,
                                               const KxGeVector3d& planeNormal, const KxGeTol& tol)
    : KxGeImpCurveCurveInt3d(curve1, curve2, curve1.interval(), curve2.interval(), planeNormal,
                             tol) {}

KxGeImpCurveCurveInt3d::KxGeImpCurveCurveInt3d(const KxGeImpCurve3d& curve1,
                                               const KxGeImpCurve3d& curve2,
                                               const KxGeInterval& range1,
                                               const KxGeInterval& range2,
                                               const KxGeVector3d& planeNormal, const KxGeTol& tol)
    : KxGeImpEntity3d(KxGe::kCurveCurveInt3d) {
    set(curve1, curve2, range1, range2, planeNormal, tol);
}

KxGeImpCurveCurveInt3d::KxGeImpCurveCurveInt3d(const KxGeImpCurveCurveInt3d& other)
    : KxGeImpEntity3d(other) {
    *this = other;
}

KxGeImpCurveCurveInt3d& KxGeImpCurveCurveInt3d::operator=(const KxGeImpCurveCurveInt3d& other) {
    if (this == &other) return *this;
    KxGeImpEntity3d::operator=(other);
    m_range1 = other.m_range1;
    m_range2 = other.m_range2;
    m_tolerance = other.m_tolerance;
    setCurves(other.m_curve1, other.m_curve2, other.m_planeNormal);
    m_result = other.m_result;
    m_computed = other.m_computed;
    return *this;
}

KxGeImpCurveCurveInt3d* KxGeImpCurveCurveInt3d::copy() const {
    return new KxGeImpCurveCurveInt3d(*this);
}

KxGeImpCurveCurveInt3d& KxGeImpCurveCurveInt3d::set(const KxGeImpCurve3d& curve1,
                                                    const KxGeImpCurve3d& curve2,
                                                    const KxGeVector3d& planeNormal,
                                                    const KxGeTol& tol) {
    return set(curve1, curve2, curve1.interval(), curve2.interval(), planeNormal, tol);
}

KxGeImpCurveCurveInt3d& KxGeImpCurveCurveInt3d::set(
    const KxGeImpCurve3d& curve1, const KxGeImpCurve3d& curve2, const KxGeInterval& range1,
    const KxGeInterval& range2, const KxGeVector3d& planeNormal, const KxGeTol& tol) {
    m_range1 = range1;
    m_range2 = range2;
    m_tolerance = tol;
    setCurves(&curve1, &curve2, planeNormal);
    return *this;
}

// The new links come first: a curve may live only as long as it is linked.
void KxGeImpCurveCurveInt3d::setCurves(const KxGeImpCurve3d* curve1, const KxGeImpCurve3d* curve2,
                                       const KxGeVector3d& planeNormal) {
    constexpr std::string_view kName = KxGeLinkName::kCurveCurveInt;
    const KxGeImpCurve3d* old1 = std::exchange(m_curve1, curve1);
    const KxGeImpCurve3d* old2 = std::exchange(m_curve2, curve2);
    if (curve1) createLink(*curve1, kName);
    if (curve2 != curve1) createLink(*curve2, kName);
    if (old1) removeLink(*old1, kName);
    if (old2 != old1) removeLink(*old2, kName);
    m_busy = false;
    reset(planeNormal);
    notifyModified();
}

void KxGeImpCurveCurveInt3d::reset(const KxGeVector3d& newNormal) {
    const KxGeVector3d old = std::exchange(m_planeNormal, newNormal);
    if (m_planeNormal.isZeroLength() && planeNormal().dotProduct(old) < 0) m_planeNormal.negate();
    m_result.reset();
    m_computed = false;
}

KxGeVector3d KxGeImpCurveCurveInt3d::planeNormal() const {
    KxGeImpPlanarEnt plane;
    if (m_planeNormal.isZeroLength() && m_curve1 &&
        m_curve1->isCoplanarWith(*m_curve2, plane, m_tolerance))
        m_planeNormal = plane.normal();
    return m_planeNormal;
}

void KxGeImpCurveCurveInt3d::intRanges(KxGeInterval& range1, KxGeInterval& range2) const {
    range1 = m_range1;
    range2 = m_range2;
}

const KxGeCurveIntData& KxGeImpCurveCurveInt3d::result() const {
    if (m_computed || !m_curve1) return m_result;
    m_busy = true;
    intersectCurves();
    m_busy = false;
    m_computed = true;
    return m_result;
}

void KxGeImpCurveCurveInt3d::intersectCurves() const {
    if (m_curve1 != m_curve2) {
        const KxGeTemporaryInterval first(*m_curve1, m_range1);
        const KxGeTemporaryInterval second(*m_curve2, m_range2);
        m_curve1->intersectWith(*m_curve2, m_planeNormal, m_result, m_tolerance);
    } else if (m_range1 == m_range2) {
        const KxGeTemporaryInterval only(*m_curve1, m_range1);
        m_curve1->intersectSelf(m_result, m_planeNormal, 0, m_tolerance);
    } else {
        m_curve1->intersectWith(m_range1, m_range2, m_planeNormal, m_result, m_tolerance);
    }
}

void KxGeImpCurveCurveInt3d::getPntOnCurve1(int index, KxGeImpPointOnCurve3d& onCurve) const {
    double params[2];
    getIntParams(index, params[0], params[1]);
    onCurve.setCurve(*m_curve1).setParameter(params[0]);
}

void KxGeImpCurveCurveInt3d::getPntOnCurve2(int index, KxGeImpPointOnCurve3d& onCurve) const {
    double params[2];
    getIntParams(index, params[0], params[1]);
    onCurve.setCurve(*m_curve2).setParameter(params[1]);
}

bool KxGeImpCurveCurveInt3d::isTangential(int index) const {
    KxGe::KxGeXConfig configs[2];
    getConfig(index, configs[0], configs[1]);
    return configs[0] == KxGe::kXConfigTouchOnLeft || configs[0] == KxGe::kXConfigTouchOnRight;
}

void KxGeImpCurveCurveInt3d::changeCurveOrder() {
    m_result.exchangeCurves();
    std::swap(m_curve1, m_curve2);
    std::swap(m_range1, m_range2);
    notifyModified();
}

bool KxGeImpCurveCurveInt3d::isEqualTo(const KxGeImpEntity3d& entity, const KxGeTol&) const {
    if (entity.type() != type()) return false;
    const auto& other = static_cast<const KxGeImpCurveCurveInt3d&>(entity);
    return areEqual(m_curve1, other.m_curve1) && areEqual(m_curve2, other.m_curve2);
}

bool KxGeImpCurveCurveInt3d::isOn(const KxGePoint3d& point, const KxGeTol& tol) const {
    for (int i = 0; i < numberOfIntPnts(); ++i) {
        if (intPnt(i).isEqualTo(point, tol)) return true;
    }
    return overlapCount() > 0 && m_curve1->isOn(point, tol) && m_curve2->isOn(point, tol);
}

KxGeImpEntity3d& KxGeImpCurveCurveInt3d::transformBy(const KxGeMatrix3d& matrix) {
    result();
    m_result.transformBy(matrix);
    m_planeNormal.transformBy(matrix);
    notifyTransformed(matrix);
    return *this;
}

void KxGeImpCurveCurveInt3d::eventModified(const KxGeLink&) {
    if (!m_busy) reset(KxGeVector3d::kIdentity);
}

void KxGeImpCurveCurveInt3d::eventDeleted(const KxGeLink&) {
    setCurves(nullptr, nullptr, KxGeVector3d::kIdentity);
}

void KxGeImpCurveCurveInt3d::eventTransformed(const KxGeLink&, const KxGeMatrix3d& matrix) {
    reset(matrix * m_planeNormal);
}
