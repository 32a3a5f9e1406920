/*
 * Declares endless planes and parallelogram patches as one class, told apart by a flag. The
 * constructors that take geometry start from the XY plane and pass through a set overload, which
 * also picks the kind. Distance, foot and projection ignore the bounds; the closest-point and
 * intersection methods build on them and bring the bounds in afterwards. Parameters count in axis
 * lengths, so a patch covers 0 to 1 both ways.
 */
#pragma once

#include <array>

#include "geometry/surfaces/surface_impl.h"

class KxGeImpEllipArc3d;
class KxGeImpLinearEnt3d;

/// The one implementation of planes and of parallelogram patches.
class KxGeImpPlanarEnt : public KxGeImpSurface {
public:
    /// The XY plane, or its unit square.
    explicit KxGeImpPlanarEnt(bool bounded = false)
        : KxGeImpSurface(kindFor(bounded)), m_bounded(bounded) {}
    // Delegating to the default constructor gives every field a value before set runs, which
    // matters because set reads the reversal flag through sensed().
    KxGeImpPlanarEnt(const KxGePoint3d& origin, const KxGeVector3d& normal) : KxGeImpPlanarEnt() {
        set(origin, normal);
    }
    KxGeImpPlanarEnt(const KxGePoint3d& uPoint, const KxGePoint3d& origin,
                     const KxGePoint3d& vPoint, bool bounded)
        : KxGeImpPlanarEnt() {
        set(uPoint, origin, vPoint, bounded);
    }
    KxGeImpPlanarEnt(const KxGePoint3d& origin, const KxGeVector3d& uAxis,
                     const KxGeVector3d& vAxis, bool bounded)
        : KxGeImpPlanarEnt() {
        set(origin, uAxis, vAxis, bounded);
    }
    KxGeImpPlanarEnt(double a, double b, double c, double d) : KxGeImpPlanarEnt() {
        set(a, b, c, d);
    }
    KxGeImpPlanarEnt(const KxGeImpPlanarEnt&) = default;
    // Written out, unlike the copy constructor, because an existing object also has to call
    // notifyModified() when its geometry is replaced.
    KxGeImpPlanarEnt& operator=(const KxGeImpPlanarEnt& other);

    static const KxGeImpPlanarEnt& kXYPlane;
    static const KxGeImpPlanarEnt& kYZPlane;
    static const KxGeImpPlanarEnt& kZXPlane;

    /// These three give the plane the normal that they state, also while it is marked reversed.
    KxGeImpPlanarEnt& set(const KxGePoint3d& origin, const KxGeVector3d& normal);
    KxGeImpPlanarEnt& set(const KxGePoint3d& uPoint, const KxGePoint3d& origin,
                          const KxGePoint3d& vPoint, bool bounded);
    KxGeImpPlanarEnt& set(double a, double b, double c, double d);
    /// Takes the axes as they are.
    KxGeImpPlanarEnt& set(const KxGePoint3d& origin, const KxGeVector3d& uAxis,
                          const KxGeVector3d& vAxis, bool bounded);
    /// Drops the bounds; the kind stays.
    KxGeImpPlanarEnt& unbound();
    // Works on a copy, so this patch keeps its bounds. The result must be returned by value, since
    // unbound() answers a reference to a temporary that ends with the statement.
    KxGeImpPlanarEnt unbounded() const { return KxGeImpPlanarEnt(*this).unbound(); }

    // The caller owns the new object.
    KxGeImpPlanarEnt* copy() const override { return new KxGeImpPlanarEnt(*this); }
    bool isEqualTo(const KxGeImpEntity3d& other,
                   const KxGeTol& tol = KxGeContext::gTol) const override;
    KxGeImpEntity3d& transformBy(const KxGeMatrix3d& matrix) override;
    KxGeImpEntity3d& translateBy(const KxGeVector3d& offset) override;

    // For a patch this is the corner from which both axes start, not the centre.
    KxGePoint3d pointOnPlane() const { return m_origin; }
    // Computed anew on each call, with unit length. The axes must not be parallel or zero, as
    // their cross product would then have no direction.
    KxGeVector3d normal() const { return sensed(m_uAxis.crossProduct(m_vAxis).normal()); }
    void getCoefficients(double& a, double& b, double& c, double& d) const;
    void getCoordSystem(KxGePoint3d& origin, KxGeVector3d& axis1, KxGeVector3d& axis2) const;
    void get(KxGePoint3d& origin, KxGeVector3d& uAxis, KxGeVector3d& vAxis) const;
    void get(KxGePoint3d& uPoint, KxGePoint3d& origin, KxGePoint3d& vPoint) const;
    // Positive on the side to which normal() points: for the plane z = 3 with normal (0,0,1), the
    // point (0,0,5) gives 2. Bounds are ignored.
    double signedDistanceTo(const KxGePoint3d& point) const {
        return normal().dotProduct(point - m_origin);
    }
    /// The point moved along the direction onto the unbounded plane.
    KxGePoint3d projected(const KxGePoint3d& point, const KxGeVector3d& direction) const {
        // The length of the direction cancels out, but a direction parallel to the plane would
        // divide by zero, so callers must exclude that first. For the plane z = 3, the point
        // (0,0,5) and the direction (1,0,-1), the factor is 2 / -1 and the result (2,0,3).
        return point - direction * (signedDistanceTo(point) / normal().dotProduct(direction));
    }
    /// The nearest point of the unbounded plane.
    KxGePoint3d footOf(const KxGePoint3d& point) const {
        // The normal enters twice, once here and once in the distance, so a reversed plane gives
        // the same foot.
        return point - normal() * signedDistanceTo(point);
    }

    bool isParallelTo(const KxGeImpLinearEnt3d& line, const KxGeTol& tol = KxGeContext::gTol) const;
    bool isParallelTo(const KxGeImpPlanarEnt& other, const KxGeTol& tol = KxGeContext::gTol) const;
    bool isPerpendicularTo(const KxGeImpLinearEnt3d& line,
                           const KxGeTol& tol = KxGeContext::gTol) const;
    bool isPerpendicularTo(const KxGeImpPlanarEnt& other,
                           const KxGeTol& tol = KxGeContext::gTol) const;
    bool isCoplanarTo(const KxGeImpPlanarEnt& other, const KxGeTol& tol = KxGeContext::gTol) const;
    /// Always true of an unbounded plane.
    bool isWithinBounds(const KxGePoint3d& point, const KxGeTol& tol = KxGeContext::gTol) const;

    /// A point off the plane is projected along the world axis that is nearest the normal.
    KxGePoint2d paramOf(const KxGePoint3d& point,
                        const KxGeTol& tol = KxGeContext::gTol) const override;
    void getEnvelope(KxGeInterval& uRange, KxGeInterval& vRange) const override;
    // The parameters are not clamped, even for a patch. There (0,0) is the origin corner, (1,1)
    // the opposite one, and values outside 0 to 1 fall beside it.
    KxGePoint3d evalPoint(double u, double v) const override {
        return m_origin + m_uAxis * u + m_vAxis * v;
    }
    void evaluate(int numDeriv, KxGePointOnSurfaceData& data, bool allOrders) const override;
    void evalNormal(KxGePointOnSurfaceData& data) const override;

    KxGePoint3d closestPointTo(const KxGeImpSurface& other, KxGePoint3d& onOther,
                               const KxGeTol& tol = KxGeContext::gTol) const override;
    KxGePoint3d closestPointTo(const KxGeImpCurve3d& curve, KxGePoint3d& onCurve,
                               const KxGeTol& tol = KxGeContext::gTol) const override;
    KxGePoint3d closestPointTo(const KxGePoint3d& point,
                               const KxGeTol& tol = KxGeContext::gTol) const override;
    // Unlike the overloads above, this one needs no check of the other surface's type.
    KxGePoint3d closestPntPlanarEnt(const KxGeImpPlanarEnt& other, KxGePoint3d& onOther,
                                    const KxGeTol& tol = KxGeContext::gTol) const;
    /// These two answer for planar surfaces, and for linear entities and arcs.
    void getClosestPointTo(const KxGeImpSurface& other, KxGeImpPointOnSurface& onOther,
                           KxGeImpPointOnSurface& onThis,
                           const KxGeTol& tol = KxGeContext::gTol) const override;
    void getClosestPointTo(const KxGeImpCurve3d& curve, KxGeImpPointOnCurve3d& onCurve,
                           KxGeImpPointOnSurface& onThis,
                           const KxGeTol& tol = KxGeContext::gTol) const override;
    void getClosestPointTo(const KxGePoint3d& point, KxGeImpPointOnSurface& onThis,
                           const KxGeTol& tol = KxGeContext::gTol) const override;

    // Answers false for a line parallel to the plane, including one that lies in it. The point may
    // have been overwritten even when the answer is false, so read it only after true.
    bool intersectWith(const KxGeImpLinearEnt3d& line, KxGePoint3d& point,
                       const KxGeTol& tol = KxGeContext::gTol) const;
    /// An arc that lies in the plane does not count.
    bool intersectWith(const KxGeImpEllipArc3d& arc, int& count, KxGePoint3d& first,
                       KxGePoint3d& second, const KxGeTol& tol = KxGeContext::gTol) const;
    /// The result is a line, or a segment when either is bounded.
    bool intersectWith(const KxGeImpPlanarEnt& other, KxGeImpLinearEnt3d& result,
                       const KxGeTol& tol = KxGeContext::gTol) const;

protected:
    using Edges = std::array<KxGeImpLinearEnt3d, 4>;

    /// Fills in the edges of a patch, counter-clockwise from the origin, and answers their number.
    int boundary(Edges& edges) const;
    // Despite the parameter's place in the name, this object must be the bounded one and the
    // argument the unbounded one. intersectWith arranges the call that way round.
    bool intersectWithBoundedPlane(const KxGeImpPlanarEnt& plane, KxGeImpLinearEnt3d& segment,
                                   const KxGeTol& tol) const;

private:
    // Static because the constructor calls it for the base class argument, before any member of
    // this object exists.
    static KxGe::EntityId kindFor(bool bounded) {
        return bounded ? KxGe::kBoundedPlane : KxGe::kPlane;
    }
    // Applied to v when a stated normal is stored and to the cross product when it is read, so the
    // two flips cancel. Leaving out either one would turn the normal of a reversed plane.
    KxGeVector3d sensed(const KxGeVector3d& v) const { return m_normalReversed ? -v : v; }

    // The two boundary searches require a bounded patch: they do not look at the edge count that
    // boundary() returns.
    KxGePoint3d closestBoundaryPointTo(const KxGePoint3d& point, const KxGeTol& tol) const;
    KxGePoint3d closestBoundaryPointToCurve(const KxGeImpCurve3d& curve, KxGePoint3d& onCurve,
                                            const KxGeTol& tol) const;
    KxGePoint3d footOrBoundary(const KxGeImpCurve3d& curve, KxGePoint3d& onCurve,
                               const KxGeTol& tol) const;
    KxGePoint3d closestPointToLinear(const KxGeImpLinearEnt3d& line, KxGePoint3d& onLine,
                                     const KxGeTol& tol) const;
    KxGePoint3d closestPointToArc(const KxGeImpCurve3d& arc, KxGePoint3d& onArc,
                                  const KxGeTol& tol) const;
    KxGePoint3d closestByEdges(const KxGeImpPlanarEnt& other, KxGePoint3d& onOther,
                               const KxGeTol& tol) const;
    // The planes must not be parallel, because the projection inside would divide by zero.
    KxGePoint3d meetingPoint(const KxGeImpPlanarEnt& other) const;

    KxGePoint3d m_origin;
    // The axes need be neither unit length nor perpendicular. For a patch they are its two sides,
    // so their lengths and the angle between them are part of the shape.
    KxGeVector3d m_uAxis = KxGeVector3d::kXAxis;
    KxGeVector3d m_vAxis = KxGeVector3d::kYAxis;
    // Has no initialiser here, so a new constructor must set it or delegate to one that does.
    bool m_bounded;
};
