/*
 * Declares the public cone, whose size is given by a base circle and by the cosine and sine of the
 * half angle instead of the angle itself. Setters and both set overloads return KxGeCone&, so a
 * chain of calls keeps the cone's type.
 */
#pragma once

#include "geometry/surfaces/surface.h"

class KxGeImpCone;
class KxGeLinearEnt3d;

/// A right circular cone, within a range of angles and of heights. The sine and cosine are those
/// of its half angle.
class KxGeCone : public KxGeSurface {
public:
    using Imp = KxGeImpCone;
    using KxGeSurface::KxGeSurface;

    KxGeCone();
    // The cosine comes first, here and in getHalfAngle and set. For a half angle of 30 degrees
    // that is 0.866, 0.5; swapped, the same numbers describe 60 degrees.
    KxGeCone(double cosine, double sine, const KxGePoint3d& baseCenter, double baseRadius,
             const KxGeVector3d& axis);
    KxGeCone(double cosine, double sine, const KxGePoint3d& baseCenter, double baseRadius,
             const KxGeVector3d& axis, const KxGeVector3d& refAxis, const KxGeInterval& height,
             double startAngle, double endAngle);

    double baseRadius() const;
    KxGePoint3d baseCenter() const;
    // By geometry the apex is baseRadius * cosine / sine from the base center along the axis:
    // 1.732 for radius 1 and 30 degrees.
    KxGePoint3d apex() const;
    double halfAngle() const;
    void getHalfAngle(double& cosine, double& sine) const;
    KxGeVector3d axisOfSymmetry() const;
    void getAngles(double& start, double& end) const;
    void getHeight(KxGeInterval& height) const;
    double heightAt(double v) const;
    KxGeVector3d refAxis() const;
    bool isOuterNormal() const;
    // The default tolerance is read from KxGeContext::gTol at each call that leaves it out.
    bool isClosedInU(const KxGeTol& tol = KxGeContext::gTol) const;
    bool intersectWith(const KxGeLinearEnt3d& line, int& count, KxGePoint3d& first,
                       KxGePoint3d& second, const KxGeTol& tol = KxGeContext::gTol) const;

    KxGeCone& setBaseRadius(double radius);
    KxGeCone& setAngles(double start, double end);
    KxGeCone& setHeight(const KxGeInterval& height);
    KxGeCone& set(double cosine, double sine, const KxGePoint3d& baseCenter, double baseRadius,
                  const KxGeVector3d& axis);
    KxGeCone& set(double cosine, double sine, const KxGePoint3d& baseCenter, double baseRadius,
                  const KxGeVector3d& axis, const KxGeVector3d& refAxis, const KxGeInterval& height,
                  double startAngle, double endAngle);
};
