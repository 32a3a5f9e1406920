/*
 * Keeps a parameter on a linked curve and computes the point and derivatives there on demand. A
 * read asks `m_data` whether the value is marked as computed and calls the curve's `evaluate` only
 * if it is not. Changing the parameter, the curve or the transform clears those marks, and so does
 * word over the link that the curve changed or went away.
 */
#include "geometry/curves/point_on_curve_impl.h"

#include "geometry/curves/linear_entity_impl.h"

KxGeImpPointOnCurve3d::KxGeImpPointOnCurve3d()
    : KxGeImpPointOnCurve3d(KxGeImpLinearEnt3d::kXAxis) {}

KxGeImpPointOnCurve3d::KxGeImpPointOnCurve3d(const KxGeImpCurve3d& curve, double param)
    : KxGeImpPointEnt3d(KxGe::kPointOnCurve3d) {
    linkTo(&curve);
    m_data.setParameter(param);
}

KxGeImpPointOnCurve3d::KxGeImpPointOnCurve3d(const KxGeImpPointOnCurve3d& other)
    : KxGeImpPointEnt3d(other), m_data(other.m_data) {
    // `m_curve` is still null here, so `linkTo` finds no old link to remove.
    linkTo(other.m_curve);
}

KxGeImpPointOnCurve3d& KxGeImpPointOnCurve3d::operator=(const KxGeImpPointOnCurve3d& other) {
    if (this == &other) return *this;
    KxGeImpPointEnt3d::operator=(other);
    m_data = other.m_data;
    linkTo(other.m_curve);
    notifyModified();
    return *this;
}

KxGeImpPointOnCurve3d::~KxGeImpPointOnCurve3d() = default;

KxGeImpPointOnCurve3d* KxGeImpPointOnCurve3d::copy() const {
    return new KxGeImpPointOnCurve3d(*this);
}

// The new link comes first: the old curve may go with its last link, and take the new one along.
void KxGeImpPointOnCurve3d::linkTo(const KxGeImpCurve3d* curve) {
    const KxGeImpCurve3d* old = std::exchange(m_curve, curve);
    if (curve) createLink(*curve, KxGeLinkName::kPointOnCurve);
    if (old) removeLink(*old, KxGeLinkName::kPointOnCurve);
}

KxGeImpPointOnCurve3d& KxGeImpPointOnCurve3d::setCurve(const KxGeImpCurve3d& curve) {
    if (&curve == m_curve) return *this;
    // The evaluator data is of the class that the old curve uses, and `evalDataOrNew` casts it
    // without a check. It must be gone before another curve evaluates into this record.
    m_data.setTransform(std::nullopt);
    linkTo(&curve);
    notifyModified();
    return *this;
}

KxGeImpPointOnCurve3d& KxGeImpPointOnCurve3d::setParameter(double param) {
    m_data.setParameter(param);
    notifyModified();
    return *this;
}

KxGeImpPointOnCurve3d& KxGeImpPointOnCurve3d::setPoint(double param, const KxGePoint3d& point) {
    // The parameter goes first, since setting it clears the mask and would forget the point.
    // Afterwards the record's mask is 1, so `deriv(1)`, which tests bit 2, still evaluates.
    setParameter(param);
    m_data.setKnownPoint(point);
    return *this;
}

KxGePoint3d KxGeImpPointOnCurve3d::point() const {
    if (m_curve && !m_data.pointIsComputed()) m_curve->evaluate(0, m_data, false);
    return m_data.point();
}

KxGeVector3d KxGeImpPointOnCurve3d::deriv(int order) const {
    // The check also keeps the index inside the array of derivatives.
    if (order < 1 || order > KxGePointOnCurve3dData::kMaxOrder) return {};
    if (m_curve && !m_data.derivIsComputed(order)) m_curve->evaluate(order, m_data, false);
    return m_data.deriv(order);
}

bool KxGeImpPointOnCurve3d::curvature(double& result) const {
    if (isSingular()) return false;
    const double speed = deriv(1).length();
    // On a circle of radius 2 both derivatives have length 2, which gives 4 / 8 = 0.5.
    result = deriv(1).crossProduct(deriv(2)).length() / (speed * speed * speed);
    return true;
}

bool KxGeImpPointOnCurve3d::isEqualTo(const KxGeImpEntity3d& entity, const KxGeTol& tol) const {
    if (entity.type() != type()) return false;
    const auto& other = static_cast<const KxGeImpPointOnCurve3d&>(entity);
    if (m_curve != other.m_curve &&
        !(m_curve && other.m_curve && m_curve->isEqualTo(*other.m_curve, tol)))
        return false;
    const KxGeMatrix3d* ours = m_data.transform();
    const KxGeMatrix3d* theirs = other.m_data.transform();
    // The pointers are equal if both are null or the object is compared with itself. An identity
    // matrix therefore differs from no matrix.
    if (ours != theirs && !(ours && theirs && *ours == *theirs)) return false;
    return point().isEqualTo(other.point(), tol);
}

KxGeImpEntity3d& KxGeImpPointOnCurve3d::transformBy(const KxGeMatrix3d& matrix) {
    const KxGeMatrix3d* earlier = m_data.transform();
    // The new matrix stands on the left, so it acts after the earlier one.
    m_data.setTransform(earlier ? matrix * *earlier : matrix);
    notifyTransformed(matrix);
    return *this;
}

void KxGeImpPointOnCurve3d::eventModified(const KxGeLink&) {
    m_data.deleteEvalData();
}

void KxGeImpPointOnCurve3d::eventDeleted(const KxGeLink&) {
    // `linkTo` is not used here, as it would hand the curve being deleted to `removeLink`.
    m_curve = nullptr;
    m_data.deleteEvalData();
}
