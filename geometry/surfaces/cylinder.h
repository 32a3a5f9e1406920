/*
 * Declares the public cylinder, given by a radius, an origin and an axis, with an optional
 * reference axis, height interval and pair of angles. The implementation type is only forward
 * declared, so code that includes this header does not need its definition.
 */
#pragma once

#include "geometry/surfaces/surface.h"

class KxGeImpCylinder;
class KxGeLinearEnt3d;

/// A right circular cylinder, within a range of angles and of heights.
class KxGeCylinder : public KxGeSurface {
public:
    using Imp = KxGeImpCylinder;
    using KxGeSurface::KxGeSurface;

    KxGeCylinder();
    KxGeCylinder(double radius, const KxGePoint3d& origin, const KxGeVector3d& axis);
    // The height interval stands between the reference axis and the two angles, the same order as
    // in set.
    KxGeCylinder(double radius, const KxGePoint3d& origin, const KxGeVector3d& axis,
                 const KxGeVector3d& refAxis, const KxGeInterval& height, double startAngle,
                 double endAngle);

    double radius() const;
    KxGePoint3d origin() const;
    KxGeVector3d axisOfSymmetry() const;
    void getAngles(double& start, double& end) const;
    void getHeight(KxGeInterval& height) const;
    double heightAt(double v) const;
    KxGeVector3d refAxis() const;
    bool isOuterNormal() const;
    bool isClosedInU(const KxGeTol& tol = KxGeContext::gTol) const;
    // By geometry, a cylinder of radius 5 around the z axis and the line x = 3, z = 0 meet at y =
    // 4 and y = -4, so two points suffice.
    bool intersectWith(const KxGeLinearEnt3d& line, int& count, KxGePoint3d& first,
                       KxGePoint3d& second, const KxGeTol& tol = KxGeContext::gTol) const;

    KxGeCylinder& setRadius(double radius);
    KxGeCylinder& setAngles(double start, double end);
    KxGeCylinder& setHeight(const KxGeInterval& height);
    KxGeCylinder& set(double radius, const KxGePoint3d& origin, const KxGeVector3d& axis);
    KxGeCylinder& set(double radius, const KxGePoint3d& origin, const KxGeVector3d& axis,
                      const KxGeVector3d& refAxis, const KxGeInterval& height, double startAngle,
                      double endAngle);
};
