#pragma once

#include <memory>

#include "geometry/surfaces/surface_impl.h"

/// The surface at a signed distance from a base surface, along the base's normal. A borrowed base
/// stays as it is: transformations of this surface gather in a pending matrix instead. Where the
/// base is a plane, a sphere, a cylinder, a cone or a torus, the offset is a surface of the same
/// kind, with the base's parameters, and that surface answers the closest-point queries.
class KxGeImpOffsetSurface : public KxGeImpSurface {
public:
    /// Below this, the radius of a recognised offset counts as gone.
    static constexpr double kMinRadius = 1e-10;

    KxGeImpOffsetSurface();
    /// Borrows the base unless `makeCopy`; the caller keeps a borrowed base alive.
    KxGeImpOffsetSurface(const KxGeImpSurface* base, double distance, bool makeCopy);
    /// The copy owns a copy of the base, with the pending matrix applied to it.
    KxGeImpOffsetSurface(const KxGeImpOffsetSurface& other);
    KxGeImpOffsetSurface& operator=(const KxGeImpOffsetSurface& other);
    ~KxGeImpOffsetSurface() override;

    KxGeImpOffsetSurface* copy() const override { return new KxGeImpOffsetSurface(*this); }
    /// Does nothing without a base.
    KxGeImpOffsetSurface& set(const KxGeImpSurface* base, double distance, bool makeCopy);

    double offsetDist() const { return m_distance; }
    bool ownsBase() const { return m_ownedBase != nullptr; }
    const KxGeImpSurface* baseSurface() const { return m_base; }
    /// A new copy of the base as it is, without the pending matrix; null without a base.
    void getConstructionSurface(KxGeImpSurface*& surface) const;

    bool isPlane() const;
    bool isBoundedPlane() const;
    bool isSphere() const;
    bool isCylinder() const;
    bool isCone() const;
    bool isTorus() const;
    /// A new surface of the offset's own kind, or null.
    bool getSurface(KxGeImpSurface*& surface) const;

    bool isEqualTo(const KxGeImpEntity3d& other,
                   const KxGeTol& tol = KxGeContext::gTol) const override;
    /// A uniform scale carries over into the distance.
    KxGeImpEntity3d& transformBy(const KxGeMatrix3d& matrix) override;

    KxGePoint2d paramOf(const KxGePoint3d& point,
                        const KxGeTol& tol = KxGeContext::gTol) const override;
    using KxGeImpSurface::closestPointTo;
    KxGePoint3d closestPointTo(const KxGePoint3d& point,
                               const KxGeTol& tol = KxGeContext::gTol) const override;
    using KxGeImpSurface::getClosestPointTo;
    /// Only where the offset is recognised; otherwise the result stays as it is.
    void getClosestPointTo(const KxGePoint3d& point, KxGeImpPointOnSurface& onThis,
                           const KxGeTol& tol = KxGeContext::gTol) const override;

    void getEnvelope(KxGeInterval& uRange, KxGeInterval& vRange) const override;
    KxGePoint3d evalPoint(double u, double v) const override;
    /// The point always; the first derivatives for order 1 only.
    void evaluate(int numDeriv, KxGePointOnSurfaceData& data, bool allOrders) const override;
    void evalNormal(KxGePointOnSurfaceData& data) const override;

private:
    void adopt(const KxGeImpSurface* base, bool makeCopy);
    void release();
    /// Values of the base, placed by the pending matrix; a normal as a direction.
    KxGePoint3d placed(const KxGePoint3d& point) const;
    KxGeVector3d placed(const KxGeVector3d& vector) const;
    KxGeVector3d placedNormal(const KxGeImpPointOnSurface& onBase) const;
    /// The base with the pending matrix applied.
    std::unique_ptr<KxGeImpSurface> placedBase() const;
    /// The offset as a surface of the base's kind, or null when it is none.
    std::unique_ptr<KxGeImpSurface> recognised() const;
    std::unique_ptr<KxGeImpSurface> offsetPlane() const;
    std::unique_ptr<KxGeImpSurface> offsetRound() const;
    std::unique_ptr<KxGeImpSurface> offsetCone() const;

    const KxGeImpSurface* m_base = nullptr;
    std::unique_ptr<KxGeImpSurface> m_ownedBase;
    std::unique_ptr<KxGeMatrix3d> m_pendingTransform;
    double m_distance = 0;
};
