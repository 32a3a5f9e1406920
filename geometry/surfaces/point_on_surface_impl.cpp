/*
 * Keeps a parameter on a linked surface and a record of the values there, filled by the surface
 * when a getter first finds a value's bit unset. Changing the parameter, the surface or the matrix
 * clears the bits, so the next getter evaluates again. The link reports the surface's deletion,
 * after which nothing more is evaluated.
 */
#include "geometry/surfaces/point_on_surface_impl.h"

#include <utility>

#include "geometry/foundation/plane_impl.h"

KxGeImpPointOnSurface::KxGeImpPointOnSurface()
    : KxGeImpPointOnSurface(KxGeImpPlanarEnt::kXYPlane) {}

KxGeImpPointOnSurface::KxGeImpPointOnSurface(const KxGeImpSurface& surface,
                                             const KxGePoint2d& param)
    : KxGeImpPointEnt3d(KxGe::kPointOnSurface) {
    linkTo(&surface);
    m_data.param = param;
}

KxGeImpPointOnSurface::KxGeImpPointOnSurface(const KxGeImpPointOnSurface& other)
    : KxGeImpPointEnt3d(other) {
    copyRecord(other);
}

KxGeImpPointOnSurface& KxGeImpPointOnSurface::operator=(const KxGeImpPointOnSurface& other) {
    if (this == &other) return *this;
    KxGeImpPointEnt3d::operator=(other);
    // Must precede copyRecord, which overwrites the pointer to this point's evaluator data.
    deleteEvalData();
    copyRecord(other);
    notifyModified();
    return *this;
}

KxGeImpPointOnSurface::~KxGeImpPointOnSurface() {
    deleteEvalData();
}

void KxGeImpPointOnSurface::linkTo(const KxGeImpSurface* surface) {
    if (surface == m_surface) return;
    // The new link comes first: dropping the old one may delete a surface that holds the new.
    if (surface) createLink(*surface, KxGeLinkName::kPointOnSurface);
    const KxGeImpSurface* old = std::exchange(m_surface, surface);
    if (old) removeLink(*old, KxGeLinkName::kPointOnSurface);
}

// The computed values and their bits come along, so the copy need not evaluate again. Both
// pointers in the record still refer to the other point: its evaluator data is let go, to avoid a
// double delete, and the matrix pointer is turned to this point's own matrix.
void KxGeImpPointOnSurface::copyRecord(const KxGeImpPointOnSurface& other) {
    linkTo(other.m_surface);
    m_transform = other.m_transform;
    m_data = other.m_data;
    m_data.evaluatorData = nullptr;
    if (m_data.transform) m_data.transform = &m_transform;
}

// With the surface null and the bits cleared, getters return what the record last held.
void KxGeImpPointOnSurface::eventDeleted(const KxGeLink&) {
    m_surface = nullptr;
    resetComputedData();
}

bool KxGeImpPointOnSurface::isEqualTo(const KxGeImpEntity3d& entity, const KxGeTol& tol) const {
    if (entity.type() != type()) return false;
    const auto& other = static_cast<const KxGeImpPointOnSurface&>(entity);
    const bool sameSurface =
        m_surface == other.m_surface ||
        (m_surface && other.m_surface && m_surface->isEqualTo(*other.m_surface, tol));
    // Each record points to its own holder's matrix, so the pointers differ even for equal
    // matrices; they are compared only when at least one is null.
    const bool sameTransform = m_data.transform && other.m_data.transform
                                   ? m_transform == other.m_transform
                                   : m_data.transform == other.m_data.transform;
    // Positions count, not parameters: u = 0 and u = 2 pi on a full cylinder can be equal.
    return sameSurface && sameTransform && point().isEqualTo(other.point(), tol);
}

KxGeImpEntity3d& KxGeImpPointOnSurface::transformBy(const KxGeMatrix3d& matrix) {
    // The record's pointer tells whether m_transform is in use. While it is null the stored matrix
    // may be stale, so it is replaced instead of multiplied.
    m_transform = m_data.transform ? matrix * m_transform : matrix;
    m_data.transform = &m_transform;
    deleteEvalData();
    notifyTransformed(matrix);
    return *this;
}

KxGeImpPointOnSurface& KxGeImpPointOnSurface::setSurface(const KxGeImpSurface& surface) {
    // Evaluator data was made by the old surface and cannot serve the new one.
    deleteEvalData();
    deleteTransform();
    linkTo(&surface);
    notifyModified();
    return *this;
}

KxGeImpPointOnSurface& KxGeImpPointOnSurface::setParameter(const KxGePoint2d& param) {
    m_data.param = param;
    // The surface stays the same, so its evaluator data is kept and merely marked as out of date.
    resetComputedData();
    notifyModified();
    return *this;
}

KxGeImpPointOnSurface& KxGeImpPointOnSurface::setPoint(const KxGePoint2d& param,
                                                       const KxGePoint3d& point) {
    // Comes first, because it clears the bit that is set below.
    setParameter(param);
    // The surface's own data has not seen this parameter, so only the record is marked.
    m_data.m_point = point;
    m_data.computed |= KxGePointOnSurfaceData::kPoint;
    return *this;
}

// `isComputed` is the caller's test for the one value it wants. With no surface the record is
// returned as it stands.
const KxGePointOnSurfaceData& KxGeImpPointOnSurface::evaluated(bool isComputed, int order) const {
    if (!isComputed && m_surface) m_surface->evaluate(order, m_data, false);
    return m_data;
}

KxGePoint3d KxGeImpPointOnSurface::point() const {
    return evaluated(m_data.pointIsComputed(), 0).point();
}

KxGeVector3d KxGeImpPointOnSurface::normal() const {
    if (!m_data.normalIsComputed() && m_surface) m_surface->evalNormal(m_data);
    return m_data.normal();
}

KxGeVector3d KxGeImpPointOnSurface::uDeriv(int order) const {
    return evaluated(m_data.uDerivIsComputed(order), order).uDeriv(order);
}

KxGeVector3d KxGeImpPointOnSurface::vDeriv(int order) const {
    return evaluated(m_data.vDerivIsComputed(order), order).vDeriv(order);
}

KxGeVector3d KxGeImpPointOnSurface::mixedPartial() const {
    return evaluated(m_data.mixedPartialIsComputed(), 2).mixedPartial();
}

KxGeVector3d KxGeImpPointOnSurface::tangentVector(const KxGeVector2d& direction) const {
    return uDeriv(1) * direction.x + vDeriv(1) * direction.y;
}

// Least-squares solution of a du + b dv = tangent by Cramer's rule; du and dv must not be
// parallel. With du = (2,0,0), dv = (0,1,0) and tangent (4,3,5), `scaled` is (8,12), the
// determinant 4 and the result (2,3). The part off the tangent plane, 5, drops out.
KxGeVector2d KxGeImpPointOnSurface::inverseTangentVector(const KxGeVector3d& tangent) const {
    const KxGeVector3d du = uDeriv(1);
    const KxGeVector3d dv = vDeriv(1);
    const double skew = du.dotProduct(dv);
    const double alongU = du.dotProduct(tangent);
    const double alongV = dv.dotProduct(tangent);
    const KxGeVector2d scaled(dv.lengthSqrd() * alongU - skew * alongV,
                              du.lengthSqrd() * alongV - skew * alongU);
    return scaled / (du.lengthSqrd() * dv.lengthSqrd() - skew * skew);
}

void KxGeImpPointOnSurface::deleteTransform() {
    // Only values computed under a matrix become wrong when it goes, so without one nothing is
    // thrown away.
    if (std::exchange(m_data.transform, nullptr)) deleteEvalData();
}

void KxGeImpPointOnSurface::deleteEvalData() {
    delete std::exchange(m_data.evaluatorData, nullptr);
    m_data.computed = 0;
}

// Both sets of bits are cleared together, as storing a value marks both.
void KxGeImpPointOnSurface::resetComputedData() {
    m_data.computed = 0;
    if (m_data.evaluatorData) m_data.evaluatorData->computed = 0;
}
