#pragma once

#include "geometry/surfaces/surface.h"

class KxGeBoundedPlane;
class KxGeImpPlanarEnt;
class KxGeLinearEnt3d;
class KxGeLineSeg3d;

/// Base of anything flat: the points origin + s u + t v. The axes u and v need be neither unit
/// nor perpendicular.
class KxGePlanarEnt : public KxGeSurface {
public:
    using Imp = KxGeImpPlanarEnt;
    using KxGeSurface::KxGeSurface;

    KxGePoint3d pointOnPlane() const;
    /// Of unit length.
    KxGeVector3d normal() const;
    /// Of a x + b y + c z + d = 0, with (a, b, c) the normal.
    void getCoefficients(double& a, double& b, double& c, double& d) const;
    /// Orthonormal axes, the first along u.
    void getCoordSystem(KxGePoint3d& origin, KxGeVector3d& axis1, KxGeVector3d& axis2) const;
    void get(KxGePoint3d& origin, KxGeVector3d& uAxis, KxGeVector3d& vAxis) const;
    void get(KxGePoint3d& uPoint, KxGePoint3d& origin, KxGePoint3d& vPoint) const;

    bool isParallelTo(const KxGeLinearEnt3d& line, const KxGeTol& tol = KxGeContext::gTol) const;
    bool isParallelTo(const KxGePlanarEnt& other, const KxGeTol& tol = KxGeContext::gTol) const;
    bool isPerpendicularTo(const KxGeLinearEnt3d& line,
                           const KxGeTol& tol = KxGeContext::gTol) const;
    bool isPerpendicularTo(const KxGePlanarEnt& other,
                           const KxGeTol& tol = KxGeContext::gTol) const;
    bool isCoplanarTo(const KxGePlanarEnt& other, const KxGeTol& tol = KxGeContext::gTol) const;

    KxGePoint3d closestPointToLinearEnt(const KxGeLinearEnt3d& line, KxGePoint3d& pointOnLine,
                                        const KxGeTol& tol = KxGeContext::gTol) const;
    KxGePoint3d closestPointToPlanarEnt(const KxGePlanarEnt& other, KxGePoint3d& pointOnOther,
                                        const KxGeTol& tol = KxGeContext::gTol) const;
    /// Unless the two are parallel, the point where their unbounded forms meet is written even
    /// when the answer is false.
    bool intersectWith(const KxGeLinearEnt3d& line, KxGePoint3d& point,
                       const KxGeTol& tol = KxGeContext::gTol) const;
};

/// An infinite plane; by default the XY plane.
class KxGePlane : public KxGePlanarEnt {
public:
    using KxGePlanarEnt::KxGePlanarEnt;

    KxGePlane();
    KxGePlane(const KxGePoint3d& origin, const KxGeVector3d& normal);
    KxGePlane(const KxGePoint3d& uPoint, const KxGePoint3d& origin, const KxGePoint3d& vPoint);
    KxGePlane(const KxGePoint3d& origin, const KxGeVector3d& uAxis, const KxGeVector3d& vAxis);
    /// The plane a x + b y + c z + d = 0.
    KxGePlane(double a, double b, double c, double d);

    static const KxGePlane& kXYPlane;
    static const KxGePlane& kYZPlane;
    static const KxGePlane& kZXPlane;

    KxGePlane& set(const KxGePoint3d& origin, const KxGeVector3d& normal);
    KxGePlane& set(const KxGePoint3d& uPoint, const KxGePoint3d& origin, const KxGePoint3d& vPoint);
    KxGePlane& set(const KxGePoint3d& origin, const KxGeVector3d& uAxis, const KxGeVector3d& vAxis);
    KxGePlane& set(double a, double b, double c, double d);

    double signedDistanceTo(const KxGePoint3d& point) const;

    using KxGePlanarEnt::intersectWith;
    bool intersectWith(const KxGePlane& other, KxGeLine3d& line,
                       const KxGeTol& tol = KxGeContext::gTol) const;
    bool intersectWith(const KxGeBoundedPlane& patch, KxGeLineSeg3d& segment,
                       const KxGeTol& tol = KxGeContext::gTol) const;
};

/// The parallelogram with s and t from 0 to 1; by default the unit square.
class KxGeBoundedPlane : public KxGePlanarEnt {
public:
    using KxGePlanarEnt::KxGePlanarEnt;

    KxGeBoundedPlane();
    KxGeBoundedPlane(const KxGePoint3d& origin, const KxGeVector3d& uAxis,
                     const KxGeVector3d& vAxis);
    KxGeBoundedPlane(const KxGePoint3d& uPoint, const KxGePoint3d& origin,
                     const KxGePoint3d& vPoint);

    KxGeBoundedPlane& set(const KxGePoint3d& origin, const KxGeVector3d& uAxis,
                          const KxGeVector3d& vAxis);
    KxGeBoundedPlane& set(const KxGePoint3d& uPoint, const KxGePoint3d& origin,
                          const KxGePoint3d& vPoint);

    using KxGePlanarEnt::intersectWith;
    bool intersectWith(const KxGePlane& plane, KxGeLineSeg3d& segment,
                       const KxGeTol& tol = KxGeContext::gTol) const;
    bool intersectWith(const KxGeBoundedPlane& other, KxGeLineSeg3d& segment,
                       const KxGeTol& tol = KxGeContext::gTol) const;
};
