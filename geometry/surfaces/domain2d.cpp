/*
 * Wraps the parameter domain in a public object that works with public 2d curves, while its
 * implementation stores pointers to curve implementations. impCurves translates on the way in and
 * getContours on the way out. Constructors and assignment attach an implementation through adopt,
 * and release lets it go. The forwarding methods use m_imp without a null check, so release must
 * be followed by adopt or by the end of the object.
 */
#include "geometry/surfaces/domain2d.h"

#include "geometry/curves/curve.h"
#include "geometry/curves/curve_impl.h"
#include "geometry/surfaces/domain/domain2d_impl.h"

namespace {

// A null entry stays null, so positions and the count match those of the given list.
KxGeImpCurve3dPtrList impCurves(const KxGeCurve2dPtrList& curves) {
    KxGeImpCurve3dPtrList result;
    for (const KxGeCurve2d* curve : curves.entries())
        result.append(curve ? &impOf(*curve) : nullptr);
    result.setLocationToFirst();
    return result;
}

}  // namespace

KxGeDomain2d::KxGeDomain2d() {
    adopt(new KxGeImpDomain2d);
}

KxGeDomain2d::KxGeDomain2d(const KxGeInterval& uRange, const KxGeInterval& vRange) {
    adopt(new KxGeImpDomain2d(uRange, vRange));
}

KxGeDomain2d::KxGeDomain2d(const KxGeCurve2dPtrList& contours, bool reversed, bool ownsCurves) {
    adopt(new KxGeImpDomain2d(impCurves(contours), reversed, ownsCurves));
}

// The new domain borrows the curves, even when the other one owns them.
KxGeDomain2d::KxGeDomain2d(const KxGeDomain2d& other) : KxGeAllocated() {
    adopt(new KxGeImpDomain2d(*other.m_imp));
}

KxGeDomain2d& KxGeDomain2d::operator=(const KxGeDomain2d& other) {
    if (this == &other) return *this;
    // The copy is made before release, so an exception while copying leaves this domain as it was.
    KxGeImpDomain2d* copied = new KxGeImpDomain2d(*other.m_imp);
    release();
    adopt(copied);
    return *this;
}

KxGeDomain2d::~KxGeDomain2d() {
    release();
}

// A new implementation has no link back to a public object, so each one must pass through here to
// get it.
void KxGeDomain2d::adopt(KxGeImpDomain2d* imp) {
    m_imp = imp;
    m_mark = kOwns;
    m_imp->setDomain2d(this);
}

void KxGeDomain2d::release() {
    // Deleting the implementation also deletes the curves it owns.
    if (m_mark > 0) delete m_imp;
    m_mark = 0;
    m_imp = nullptr;
}

bool KxGeDomain2d::isEqualTo(const KxGeDomain2d& other, const KxGeTol& tol) const {
    return m_imp->isEqualTo(*other.m_imp, tol);
}

bool KxGeDomain2d::contains(const KxGePoint2d& point, KxGe::PointContainment& containment,
                            const KxGeTol& tol) const {
    return m_imp->contains(point, containment, tol);
}

bool KxGeDomain2d::contains(const KxGePoint2d& point, const void* surface, SamePoint samePoint,
                            KxGe::PointContainment& containment, const KxGeTol& tol) const {
    return m_imp->contains(point, surface, samePoint, containment, tol);
}

void KxGeDomain2d::getEnvelope(KxGeInterval& uRange, KxGeInterval& vRange) const {
    m_imp->getEnvelope(uRange, vRange);
}

void KxGeDomain2d::getContours(KxGeCurve2dPtrList& contours) const {
    // Replaces what the list held, whereas the implementation's getContours appends.
    contours.removeAll();
    KxGeImpCurve3dPtrList curves;
    m_imp->getContours(curves);
    for (const KxGeImpCurve3d* curve : curves.entries()) {
        contours.append(curve ? static_cast<const KxGeCurve2d*>(curve->entity2d(true)) : nullptr);
    }
}

// Owned curves are deleted here; call setCurveOwnership(false) first to keep them alive.
KxGeDomain2d& KxGeDomain2d::removeContours() {
    m_imp->removeContours();
    return *this;
}

bool KxGeDomain2d::isOwnerOfCurves() const {
    return m_imp->isOwnerOfCurves();
}

KxGeDomain2d& KxGeDomain2d::setCurveOwnership(bool ownsCurves) {
    m_imp->setCurveOwnership(ownsCurves);
    return *this;
}

int KxGeDomain2d::numOfContours() const {
    return m_imp->numOfContours();
}

bool KxGeDomain2d::isOrientationReversed() const {
    return m_imp->isOrientationReversed();
}

KxGeDomain2d& KxGeDomain2d::set(const KxGeInterval& uRange, const KxGeInterval& vRange) {
    m_imp->set(uRange, vRange);
    return *this;
}

// With ownsCurves true, the curves must be heap objects that nothing else deletes. The u and v
// ranges do not change.
KxGeDomain2d& KxGeDomain2d::set(const KxGeCurve2dPtrList& contours, bool reversed,
                                bool ownsCurves) {
    m_imp->set(impCurves(contours), reversed, ownsCurves);
    return *this;
}
