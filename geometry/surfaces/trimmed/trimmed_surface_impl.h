#pragma once

#include <cstdint>

#include "geometry/surfaces/domain/domain2d_impl.h"
#include "geometry/surfaces/surface_impl.h"

/// A base surface restricted to a parameter domain. Since the domain's containment test answers
/// no, the closest point to any point is the origin.
class KxGeImpTrimmedSurface : public KxGeImpSurface {
public:
    KxGeImpTrimmedSurface();
    KxGeImpTrimmedSurface(KxGeImpSurface* base, const KxGeImpDomain2d& domain, bool ownsSurface);
    /// The copy borrows the same base.
    KxGeImpTrimmedSurface(const KxGeImpTrimmedSurface& other);
    /// This surface then borrows the other's base.
    KxGeImpTrimmedSurface& operator=(const KxGeImpTrimmedSurface& other);
    ~KxGeImpTrimmedSurface() override;

    KxGeImpTrimmedSurface* copy() const override { return new KxGeImpTrimmedSurface(*this); }

    KxGeImpSurface* surface() const { return m_base; }
    void domain(KxGeImpDomain2d& domain) const { domain = m_domain; }
    bool isOwnerOfSurface() const { return m_flags & kOwnsSurface; }
    /// A base owned before stays alive: the caller may still hold it.
    KxGeImpTrimmedSurface& setSurface(KxGeImpSurface* base, bool ownsSurface);
    KxGeImpTrimmedSurface& setDomain(const KxGeImpDomain2d& domain);
    KxGeImpTrimmedSurface& set(KxGeImpSurface* base, const KxGeImpDomain2d& domain,
                               bool ownsSurface);

    /// The same base object and equal domains.
    bool isEqualTo(const KxGeImpEntity3d& other,
                   const KxGeTol& tol = KxGeContext::gTol) const override;
    /// Changes the base in place, also for those that share it.
    KxGeImpEntity3d& transformBy(const KxGeMatrix3d& matrix) override;
    KxGeImpEntity3d& translateBy(const KxGeVector3d& offset) override;
    KxGeImpEntity3d& rotateBy(double angle, const KxGeVector3d& axis,
                              const KxGePoint3d& center) override;
    KxGeImpEntity3d& mirror(const KxGeImpPlanarEnt& plane) override;
    KxGeImpEntity3d& scaleBy(double factor, const KxGePoint3d& center) override;

    KxGePoint2d paramOf(const KxGePoint3d& point,
                        const KxGeTol& tol = KxGeContext::gTol) const override;
    using KxGeImpSurface::closestPointTo;
    /// The base's closest point where the domain holds the point's parameter, else the origin.
    KxGePoint3d closestPointTo(const KxGePoint3d& point,
                               const KxGeTol& tol = KxGeContext::gTol) const override;
    using KxGeImpSurface::distanceTo;
    double distanceTo(const KxGePoint3d& point,
                      const KxGeTol& tol = KxGeContext::gTol) const override;

    /// Nothing without a base.
    void getEnvelope(KxGeInterval& uRange, KxGeInterval& vRange) const override;
    KxGePoint3d evalPoint(double u, double v) const override;
    void evaluate(int numDeriv, KxGePointOnSurfaceData& data, bool allOrders) const override;
    /// From the derivatives: the base's own sense of the normal does not enter.
    void evalNormal(KxGePointOnSurfaceData& data) const override;

private:
    enum Flag : uint32_t { kOwnsSurface = 0x1 };

    void deleteOwnedBase();
    void setOwnership(bool ownsSurface);
    /// Tells the dependants of a change of the base, when there is one.
    KxGeImpEntity3d& moved(const KxGeMatrix3d& matrix);

    uint32_t m_flags = 0;
    KxGeImpSurface* m_base = nullptr;
    KxGeImpDomain2d m_domain;
};
