/*
 * Gives a sphere, whole or cut to a patch, the surface interface plus its own measures and line
 * intersection. The alias Imp names the implementation class that goes with it, and the surface
 * constructors are inherited.
 */
#pragma once

#include "geometry/surfaces/surface.h"

class KxGeImpSphere;
class KxGeLinearEnt3d;

/// A sphere, within a range of longitudes u and of latitudes v.
class KxGeSphere : public KxGeSurface {
public:
    using Imp = KxGeImpSphere;
    using KxGeSurface::KxGeSurface;

    KxGeSphere();
    KxGeSphere(double radius, const KxGePoint3d& center);
    // Angles are in radians. u turns about northAxis starting from refAxis, and v climbs from the
    // equator, so v = pi/2 is the north pole.
    KxGeSphere(double radius, const KxGePoint3d& center, const KxGeVector3d& northAxis,
               const KxGeVector3d& refAxis, double startU, double endU, double startV, double endV);

    double radius() const;
    KxGeVector3d northAxis() const;
    KxGePoint3d northPole() const;
    KxGePoint3d southPole() const;
    KxGePoint3d center() const;
    void getAnglesInU(double& start, double& end) const;
    void getAnglesInV(double& start, double& end) const;
    KxGeVector3d refAxis() const;
    bool isOuterNormal() const;
    bool isClosedInU(const KxGeTol& tol = KxGeContext::gTol) const;
    bool intersectWith(const KxGeLinearEnt3d& line, int& count, KxGePoint3d& first,
                       KxGePoint3d& second, const KxGeTol& tol = KxGeContext::gTol) const;

    KxGeSphere& setRadius(double radius);
    KxGeSphere& setAnglesInU(double start, double end);
    KxGeSphere& setAnglesInV(double start, double end);
    KxGeSphere& set(double radius, const KxGePoint3d& center);
    KxGeSphere& set(double radius, const KxGePoint3d& center, const KxGeVector3d& northAxis,
                    const KxGeVector3d& refAxis, double startU, double endU, double startV,
                    double endV);
};
