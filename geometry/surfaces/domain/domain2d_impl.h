#pragma once

#include <cstdint>

#include "geometry/curves/curve_types.h"
#include "geometry/foundation/interval.h"
#include "geometry/foundation/point2d.h"
#include "geometry/surfaces/domain/curve_ptr_list.h"

class KxGeDomain2d;

/// The part of a surface's parameter plane that a trimmed surface keeps: a range in u and in v
/// and the trim loops. There is no containment test against the loops: `contains` answers no.
class KxGeImpDomain2d : public KxGeAllocated {
public:
    /// Whether the points of the surface at two parameters are the same, within the tolerance.
    using SamePoint = bool (*)(const void* surface, const KxGePoint2d& first,
                               const KxGePoint2d& second, const KxGeTol& tol);

    static constexpr double kRangeTolerance = 1e-12;
    static constexpr double kDefaultHalfWidth = 0.5;

    /// [-0.5, 0.5] in u and in v.
    KxGeImpDomain2d();
    KxGeImpDomain2d(const KxGeInterval& uRange, const KxGeInterval& vRange);
    /// Unbounded in u and in v.
    KxGeImpDomain2d(const KxGeImpCurve3dPtrList& contours, bool reversed, bool ownsCurves);
    /// The copy borrows the curves.
    KxGeImpDomain2d(const KxGeImpDomain2d& other);
    KxGeImpDomain2d& operator=(const KxGeImpDomain2d& other);
    virtual ~KxGeImpDomain2d();

    /// The tolerance is not used: contours are equal when they are the same curves.
    bool isEqualTo(const KxGeImpDomain2d& other, const KxGeTol& tol = KxGeContext::gTol) const;
    /// Always false, with the containment as it was.
    bool contains(const KxGePoint2d& point, KxGe::PointContainment& containment,
                  const KxGeTol& tol = KxGeContext::gTol) const;
    bool contains(const KxGePoint2d& point, const void* surface, SamePoint samePoint,
                  KxGe::PointContainment& containment,
                  const KxGeTol& tol = KxGeContext::gTol) const;

    void getEnvelope(KxGeInterval& uRange, KxGeInterval& vRange) const;
    int numOfContours() const { return m_contours.numEntries(); }
    /// Appends to what the list holds.
    void getContours(KxGeImpCurve3dPtrList& contours) const { contours.append(m_contours); }
    KxGeImpDomain2d& removeContours();

    bool isOwnerOfCurves() const { return m_flags & kOwnsCurves; }
    KxGeImpDomain2d& setCurveOwnership(bool ownsCurves);
    bool isOrientationReversed() const { return m_flags & kReversed; }

    KxGeImpDomain2d& set(const KxGeInterval& uRange, const KxGeInterval& vRange);
    KxGeImpDomain2d& set(const KxGeImpCurve3dPtrList& contours, bool reversed, bool ownsCurves);

    KxGeDomain2d* domain2d() const { return m_envelope; }
    void setDomain2d(KxGeDomain2d* envelope) { m_envelope = envelope; }
    static KxGeImpDomain2d* impDomain2d(const KxGeDomain2d& domain);

private:
    enum Flag : uint16_t { kReversed = 0x1, kOwnsCurves = 0x2 };

    void setFlag(Flag flag, bool on);
    /// Each owned curve once, except those that `kept` holds. A curve that a public object owns
    /// goes with that object.
    void deleteOwnedCurves(const KxGeImpCurve3dPtrList& kept = KxGeImpCurve3dPtrList());

    KxGeInterval m_uRange;
    KxGeInterval m_vRange;
    uint16_t m_flags = 0;
    KxGeImpCurve3dPtrList m_contours;
    KxGeDomain2d* m_envelope = nullptr;
};
