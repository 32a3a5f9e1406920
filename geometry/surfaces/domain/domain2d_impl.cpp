/*
 * Holds a u range, a v range and a list of trim curves, with flags for reversed orientation and
 * curve ownership. Ownership covers the whole list, not single curves: while the flag is set, the
 * destructor, assignment, removeContours and the contour form of set delete curves through
 * deleteOwnedCurves. A copy takes the curve pointers without the ownership, so the curves must
 * outlive its use of them.
 */
#include "geometry/surfaces/domain/domain2d_impl.h"

#include <unordered_set>
#include <vector>

#include "geometry/curves/curve_impl.h"
#include "geometry/surfaces/domain2d.h"

KxGeImpDomain2d::KxGeImpDomain2d()
    : m_uRange(-kDefaultHalfWidth, kDefaultHalfWidth, kRangeTolerance),
      m_vRange(-kDefaultHalfWidth, kDefaultHalfWidth, kRangeTolerance) {}

KxGeImpDomain2d::KxGeImpDomain2d(const KxGeInterval& uRange, const KxGeInterval& vRange)
    : m_uRange(uRange), m_vRange(vRange) {}

KxGeImpDomain2d::KxGeImpDomain2d(const KxGeImpCurve3dPtrList& contours, bool reversed,
                                 bool ownsCurves)
    : m_uRange(kRangeTolerance), m_vRange(kRangeTolerance) {
    setFlag(kReversed, reversed);
    setFlag(kOwnsCurves, ownsCurves);
    m_contours = contours;
}

// Masking the flags keeps the orientation and drops ownership: 0x3 becomes 0x1. m_envelope is not
// copied and stays null until setDomain2d is called.
KxGeImpDomain2d::KxGeImpDomain2d(const KxGeImpDomain2d& other)
    : KxGeAllocated(),
      m_uRange(other.m_uRange),
      m_vRange(other.m_vRange),
      m_flags(other.m_flags & kReversed),
      m_contours(other.m_contours) {}

KxGeImpDomain2d& KxGeImpDomain2d::operator=(const KxGeImpDomain2d& other) {
    if (this == &other) return *this;
    // The other may be a copy that borrows the curves owned here: those must stay.
    deleteOwnedCurves(other.m_contours);
    m_uRange = other.m_uRange;
    m_vRange = other.m_vRange;
    setFlag(kReversed, other.isOrientationReversed());
    setFlag(kOwnsCurves, false);
    m_contours = other.m_contours;
    return *this;
}

KxGeImpDomain2d::~KxGeImpDomain2d() {
    deleteOwnedCurves();
}

// Curve ownership is not compared, so owning or borrowing makes no difference.
bool KxGeImpDomain2d::isEqualTo(const KxGeImpDomain2d& other, const KxGeTol&) const {
    return m_uRange == other.m_uRange && m_vRange == other.m_vRange &&
           isOrientationReversed() == other.isOrientationReversed() &&
           m_contours == other.m_contours;
}

bool KxGeImpDomain2d::contains(const KxGePoint2d&, KxGe::PointContainment&, const KxGeTol&) const {
    return false;
}

bool KxGeImpDomain2d::contains(const KxGePoint2d&, const void*, SamePoint, KxGe::PointContainment&,
                               const KxGeTol&) const {
    return false;
}

void KxGeImpDomain2d::getEnvelope(KxGeInterval& uRange, KxGeInterval& vRange) const {
    uRange = m_uRange;
    vRange = m_vRange;
}

KxGeImpDomain2d& KxGeImpDomain2d::removeContours() {
    deleteOwnedCurves();
    // Needed for borrowed curves, since deleteOwnedCurves leaves the list alone when the flag is
    // clear. The flag itself keeps its value.
    m_contours.removeAll();
    return *this;
}

KxGeImpDomain2d& KxGeImpDomain2d::setCurveOwnership(bool ownsCurves) {
    setFlag(kOwnsCurves, ownsCurves);
    return *this;
}

// The contours and both flags stay as they are.
KxGeImpDomain2d& KxGeImpDomain2d::set(const KxGeInterval& uRange, const KxGeInterval& vRange) {
    m_uRange = uRange;
    m_vRange = vRange;
    return *this;
}

KxGeImpDomain2d& KxGeImpDomain2d::set(const KxGeImpCurve3dPtrList& contours, bool reversed,
                                      bool ownsCurves) {
    // The new list may hold curves that are owned now: those must stay.
    const KxGeImpCurve3dPtrList incoming(contours);
    deleteOwnedCurves(incoming);
    m_contours = incoming;
    // The flags change after the deletion, which depends on the old ownership. Curves found in
    // both lists follow the new flag from here on.
    setFlag(kReversed, reversed);
    setFlag(kOwnsCurves, ownsCurves);
    return *this;
}

KxGeImpDomain2d* KxGeImpDomain2d::impDomain2d(const KxGeDomain2d& domain) {
    return domain.m_imp;
}

void KxGeImpDomain2d::setFlag(Flag flag, bool on) {
    // The bit operations promote to int, hence the cast back.
    m_flags = static_cast<uint16_t>(on ? m_flags | flag : m_flags & ~flag);
}

void KxGeImpDomain2d::deleteOwnedCurves(const KxGeImpCurve3dPtrList& kept) {
    if (!isOwnerOfCurves()) return;
    const std::vector<const KxGeImpCurve3d*> keptCurves = kept.entries();
    // Seeding the set with the kept curves makes insert fail for them as well as for repeats: with
    // A, A, B in the list and B kept, A is deleted once and B stays.
    std::unordered_set<const KxGeImpCurve3d*> handled(keptCurves.begin(), keptCurves.end());
    for (const KxGeImpCurve3d* curve : m_contours.entries()) {
        if (!curve || !handled.insert(curve).second) continue;
        KxGeEnvelope* owner = curve->owningEnvelope();
        if (owner) {
            delete owner;
        } else {
            delete curve;
        }
    }
    // Nothing may reach the deleted curves through the list.
    m_contours.removeAll();
}
