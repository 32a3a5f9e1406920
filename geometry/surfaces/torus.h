/*
 * Declares the public torus, described by two radii, a centre, an axis and an angle range in each
 * parameter direction. Queries read these values, and setters return the torus itself so that
 * calls can be chained. The implementation class is only forward-declared, so users of the header
 * do not need its definition.
 */
#pragma once

#include "geometry/surfaces/surface.h"

class KxGeImpTorus;
class KxGeLinearEnt3d;

/// A torus, within a range of angles u round its axis and v round its tube.
class KxGeTorus : public KxGeSurface {
public:
    using Imp = KxGeImpTorus;
    using KxGeSurface::KxGeSurface;

    KxGeTorus();
    KxGeTorus(double majorRadius, double minorRadius, const KxGePoint3d& center,
              const KxGeVector3d& axis);
    KxGeTorus(double majorRadius, double minorRadius, const KxGePoint3d& center,
              const KxGeVector3d& axis, const KxGeVector3d& refAxis, double startU, double endU,
              double startV, double endV);

    double majorRadius() const;
    double minorRadius() const;
    KxGeVector3d axisOfSymmetry() const;
    KxGePoint3d center() const;
    void getAnglesInU(double& start, double& end) const;
    void getAnglesInV(double& start, double& end) const;
    KxGeVector3d refAxis() const;
    bool isOuterNormal() const;
    bool isClosedInU(const KxGeTol& tol = KxGeContext::gTol) const;
    bool isClosedInV(const KxGeTol& tol = KxGeContext::gTol) const;
    // A line can cross the tube twice on either side of the axis, hence four points. With radii 2
    // and 0.5 about the y axis, the x axis meets the torus at x = ±1.5 and ±2.5.
    bool intersectWith(const KxGeLinearEnt3d& line, int& count, KxGePoint3d& first,
                       KxGePoint3d& second, KxGePoint3d& third, KxGePoint3d& fourth,
                       const KxGeTol& tol = KxGeContext::gTol) const;

    KxGeTorus& setMajorRadius(double radius);
    KxGeTorus& setMinorRadius(double radius);
    KxGeTorus& setAnglesInU(double start, double end);
    KxGeTorus& setAnglesInV(double start, double end);
    KxGeTorus& set(double majorRadius, double minorRadius, const KxGePoint3d& center,
                   const KxGeVector3d& axis);
    KxGeTorus& set(double majorRadius, double minorRadius, const KxGePoint3d& center,
                   const KxGeVector3d& axis, const KxGeVector3d& refAxis, double startU,
                   double endU, double startV, double endV);
};
