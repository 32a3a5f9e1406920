/*
 * Forwards geometry queries and motions to a base surface that is either owned or borrowed, as one
 * flag bit records. Point evaluation runs on a private copy of the base kept in each evaluation
 * record, so every change of base, domain or position must notify the dependants, or they would go
 * on using the old copy. Motions alter the shared base first and report the same motion
 * afterwards. Without a base, queries fall back to the origin or leave their output untouched.
 */
#include "geometry/surfaces/trimmed/trimmed_surface_impl.h"

#include <memory>

#include "geometry/surfaces/point_on_surface_impl.h"

namespace {

/// What a record keeps: the base, already carrying the record's transform.
struct KxGeEvaluatorDataTrimmedSurface : KxGeEvaluatorDataSurface {
    // Held by the record alone, so it can be transformed without disturbing the base or others
    // that share it.
    std::unique_ptr<KxGeImpSurface> surfaceCopy;
};

// Handed to the domain as a callback, so the untyped pointer must be a trimmed surface. It
// compares points in space, which lets two parameters on either side of a seam, such as u = -pi
// and u = pi on a full sphere, count as the same.
bool isSamePoint(const void* surface, const KxGePoint2d& first, const KxGePoint2d& second,
                 const KxGeTol& tol) {
    const auto& trimmed = *static_cast<const KxGeImpTrimmedSurface*>(surface);
    return trimmed.evalPoint(first.x, first.y)
        .isEqualTo(trimmed.evalPoint(second.x, second.y), tol);
}

}  // namespace

KxGeImpTrimmedSurface::KxGeImpTrimmedSurface() : KxGeImpSurface(KxGe::kTrimmedSurface) {}

KxGeImpTrimmedSurface::KxGeImpTrimmedSurface(KxGeImpSurface* base, const KxGeImpDomain2d& domain,
                                             bool ownsSurface)
    : KxGeImpTrimmedSurface() {
    m_base = base;
    setOwnership(ownsSurface);
    m_domain = domain;
}

// The flags keep their default of zero, so the copy does not delete the base, which has to outlive
// it.
KxGeImpTrimmedSurface::KxGeImpTrimmedSurface(const KxGeImpTrimmedSurface& other)
    : KxGeImpSurface(other), m_base(other.m_base), m_domain(other.m_domain) {}

KxGeImpTrimmedSurface& KxGeImpTrimmedSurface::operator=(const KxGeImpTrimmedSurface& other) {
    // Without this exit, self-assignment would drop the ownership flag and the base would never be
    // deleted.
    if (this == &other) return *this;
    KxGeImpSurface::operator=(other);
    KxGeImpSurface* base = other.m_base;
    if (base != m_base) deleteOwnedBase();
    m_base = base;
    setOwnership(false);
    m_domain = other.m_domain;
    notifyModified();
    return *this;
}

KxGeImpTrimmedSurface::~KxGeImpTrimmedSurface() {
    deleteOwnedBase();
}

// Clears both pointer and flag, so a second call does nothing.
void KxGeImpTrimmedSurface::deleteOwnedBase() {
    if (isOwnerOfSurface()) delete m_base;
    m_base = nullptr;
    setOwnership(false);
}

void KxGeImpTrimmedSurface::setOwnership(bool ownsSurface) {
    m_flags = ownsSurface ? m_flags | kOwnsSurface : m_flags & ~kOwnsSurface;
}

KxGeImpTrimmedSurface& KxGeImpTrimmedSurface::setSurface(KxGeImpSurface* base, bool ownsSurface) {
    m_base = base;
    setOwnership(ownsSurface);
    notifyModified();
    return *this;
}

KxGeImpTrimmedSurface& KxGeImpTrimmedSurface::setDomain(const KxGeImpDomain2d& domain) {
    m_domain = domain;
    notifyModified();
    return *this;
}

KxGeImpTrimmedSurface& KxGeImpTrimmedSurface::set(KxGeImpSurface* base,
                                                  const KxGeImpDomain2d& domain, bool ownsSurface) {
    // Setting the base that is owned now keeps it.
    if (base != m_base) deleteOwnedBase();
    m_base = base;
    setOwnership(ownsSurface);
    m_domain = domain;
    notifyModified();
    return *this;
}

// The type check comes first because the cast relies on it. Ownership is not compared, so a
// borrowing copy equals its owner.
bool KxGeImpTrimmedSurface::isEqualTo(const KxGeImpEntity3d& other, const KxGeTol& tol) const {
    if (other.type() != type()) return false;
    const auto& trimmed = static_cast<const KxGeImpTrimmedSurface&>(other);
    return trimmed.m_base == m_base && m_domain.isEqualTo(trimmed.m_domain, tol);
}

KxGeImpEntity3d& KxGeImpTrimmedSurface::transformBy(const KxGeMatrix3d& matrix) {
    if (m_base) m_base->transformBy(matrix);
    notifyTransformed(matrix);
    return *this;
}

// Only reports the motion. The caller has already moved the base, and applying the matrix here
// would move it twice.
KxGeImpEntity3d& KxGeImpTrimmedSurface::moved(const KxGeMatrix3d& matrix) {
    notifyTransformed(matrix);
    return *this;
}

// The base performs the motion with its own method, and the matrix is built just to describe it to
// the dependants. With no base, nothing is reported.
KxGeImpEntity3d& KxGeImpTrimmedSurface::translateBy(const KxGeVector3d& offset) {
    if (!m_base) return *this;
    m_base->translateBy(offset);
    return moved(KxGeMatrix3d::translation(offset));
}

KxGeImpEntity3d& KxGeImpTrimmedSurface::rotateBy(double angle, const KxGeVector3d& axis,
                                                 const KxGePoint3d& center) {
    if (!m_base) return *this;
    m_base->rotateBy(angle, axis, center);
    return moved(KxGeMatrix3d::rotation(angle, axis, center));
}

KxGeImpEntity3d& KxGeImpTrimmedSurface::mirror(const KxGeImpPlanarEnt& plane) {
    if (!m_base) return *this;
    m_base->mirror(plane);
    return moved(kxgeMirroring(plane));
}

KxGeImpEntity3d& KxGeImpTrimmedSurface::scaleBy(double factor, const KxGePoint3d& center) {
    if (!m_base) return *this;
    m_base->scaleBy(factor, center);
    return moved(KxGeMatrix3d::scaling(factor, center));
}

KxGePoint2d KxGeImpTrimmedSurface::paramOf(const KxGePoint3d& point, const KxGeTol& tol) const {
    return m_base ? m_base->paramOf(point, tol) : KxGePoint2d::kOrigin;
}

KxGePoint3d KxGeImpTrimmedSurface::closestPointTo(const KxGePoint3d& point,
                                                  const KxGeTol& tol) const {
    if (!m_base) return KxGePoint3d::kOrigin;
    const KxGePoint3d closest = m_base->closestPointTo(point, tol);
    KxGe::PointContainment containment = KxGe::kPointNotEnclosed;
    const bool isInside =
        m_domain.contains(paramOf(point, tol), this, isSamePoint, containment, tol);
    return isInside ? closest : KxGePoint3d::kOrigin;
}

// When the domain rejects the parameter, this is the distance to the origin: 5 for the point (3,
// 4, 0).
double KxGeImpTrimmedSurface::distanceTo(const KxGePoint3d& point, const KxGeTol& tol) const {
    return point.distanceTo(closestPointTo(point, tol));
}

void KxGeImpTrimmedSurface::getEnvelope(KxGeInterval& uRange, KxGeInterval& vRange) const {
    if (m_base) m_base->getEnvelope(uRange, vRange);
}

KxGePoint3d KxGeImpTrimmedSurface::evalPoint(double u, double v) const {
    if (!m_base) return KxGePoint3d::kOrigin;
    return KxGeImpPointOnSurface(*this, {u, v}).point();
}

// Order 0 fills the point, 1 the first derivatives and 2 the second ones. With allOrders the point
// and first derivatives are filled whatever the order, so order 2 then gives everything.
void KxGeImpTrimmedSurface::evaluate(int numDeriv, KxGePointOnSurfaceData& data,
                                     bool allOrders) const {
    if (!m_base) return;
    // The copy is made on the first evaluation and reused afterwards. The record's transform is
    // applied only at that moment, so it reaches every value read from the copy exactly once.
    if (!data.evaluatorData) {
        auto evaluatorData = std::make_unique<KxGeEvaluatorDataTrimmedSurface>();
        evaluatorData->surfaceCopy.reset(m_base->copy());
        if (data.transform) evaluatorData->surfaceCopy->transformBy(*data.transform);
        data.evaluatorData = evaluatorData.release();
    }
    const auto& evaluatorData = static_cast<KxGeEvaluatorDataTrimmedSurface&>(*data.evaluatorData);
    const KxGeImpPointOnSurface onCopy(*evaluatorData.surfaceCopy, data.param);
    if (numDeriv == 0 || allOrders) data.setPoint(onCopy.point());
    if (numDeriv == 1 || allOrders) {
        data.setUDeriv(1, onCopy.uDeriv(1));
        data.setVDeriv(1, onCopy.vDeriv(1));
    }
    if (numDeriv == 2) {
        data.setUDeriv(2, onCopy.uDeriv(2));
        data.setVDeriv(2, onCopy.vDeriv(2));
        data.setMixedPartial(onCopy.mixedPartial());
    }
}

void KxGeImpTrimmedSurface::evalNormal(KxGePointOnSurfaceData& data) const {
    if (!m_base) return;
    evaluate(1, data, false);
    // Derivatives (1, 0, 0) and (0, 1, 0) give the normal (0, 0, 1), or (0, 0, -1) when this
    // surface's own flag is reversed.
    KxGeVector3d normal = data.uDeriv(1).crossProduct(data.vDeriv(1)).normal();
    if (m_normalReversed) normal.negate();
    data.setNormal(normal);
}
