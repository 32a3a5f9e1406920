#pragma once

#include "geometry/curves/curve_types.h"
#include "geometry/foundation/interval.h"
#include "geometry/foundation/point2d.h"
#include "geometry/surfaces/domain/curve_ptr_list.h"

class KxGeImpDomain2d;
class KxGeSurface;

/// The part of a surface's parameter plane that a trimmed surface keeps: a range in u and in v
/// and the trim loops. There is no containment test against the loops: `contains` answers no.
class KxGeDomain2d : public KxGeAllocated {
public:
    /// Whether the points of the surface at two parameters are the same, within the tolerance.
    using SamePoint = bool (*)(const void* surface, const KxGePoint2d& first,
                               const KxGePoint2d& second, const KxGeTol& tol);

    KxGeDomain2d();
    KxGeDomain2d(const KxGeInterval& uRange, const KxGeInterval& vRange);
    KxGeDomain2d(const KxGeCurve2dPtrList& contours, bool reversed, bool ownsCurves);
    KxGeDomain2d(const KxGeDomain2d& other);
    KxGeDomain2d& operator=(const KxGeDomain2d& other);
    ~KxGeDomain2d();

    bool isEqualTo(const KxGeDomain2d& other, const KxGeTol& tol = KxGeContext::gTol) const;
    bool contains(const KxGePoint2d& point, KxGe::PointContainment& containment,
                  const KxGeTol& tol = KxGeContext::gTol) const;
    bool contains(const KxGePoint2d& point, const void* surface, SamePoint samePoint,
                  KxGe::PointContainment& containment,
                  const KxGeTol& tol = KxGeContext::gTol) const;
    void getEnvelope(KxGeInterval& uRange, KxGeInterval& vRange) const;
    /// Replaces what the list held.
    void getContours(KxGeCurve2dPtrList& contours) const;
    KxGeDomain2d& removeContours();
    bool isOwnerOfCurves() const;
    KxGeDomain2d& setCurveOwnership(bool ownsCurves);
    int numOfContours() const;
    bool isOrientationReversed() const;
    KxGeDomain2d& set(const KxGeInterval& uRange, const KxGeInterval& vRange);
    KxGeDomain2d& set(const KxGeCurve2dPtrList& contours, bool reversed, bool ownsCurves);

private:
    friend class KxGeImpDomain2d;

    static constexpr int kOwns = 37;

    void adopt(KxGeImpDomain2d* imp);
    void release();

    KxGeImpDomain2d* m_imp = nullptr;
    int m_mark = 0;
};
