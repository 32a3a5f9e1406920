#pragma once

#include "geometry/curves/arc.h"

/// A circle or a part of one; by default the unit circle. Angles count from the reference vector.
template <class Space>
class KxGeCircArcIn : public KxGeArcBase<Space, typename Space::CircArc> {
    using Base = KxGeArcBase<Space, typename Space::CircArc>;

public:
    using Point = typename Space::Point;
    using Curve = typename Space::Curve;
    using CircArc = typename Space::CircArc;
    using Base::intersectWith;

    explicit KxGeCircArcIn(KxGeBinding binding) : Base(binding) {}
    KxGeCircArcIn();
    /// Collinear points give a flat arc, which isDegenerate reports as a segment.
    KxGeCircArcIn(const Point& start, const Point& between, const Point& end);

    CircArc& set(const Point& start, const Point& between, const Point& end);
    /// The fillet between two coplanar curves. The parameters are where the search starts, and
    /// then where the arc touches.
    CircArc& set(const Curve& curve1, const Curve& curve2, double radius, double& param1,
                 double& param2, bool& success);
    /// The circle in the XY plane that touches three curves.
    CircArc& set(const Curve& curve1, const Curve& curve2, const Curve& curve3, double& param1,
                 double& param2, double& param3, bool& success);
    /// A negative radius turns the arc half way round.
    CircArc& setRadius(double radius);

    double radius() const;
    typename Space::Vector refVec() const;
    /// False for a point off the plane or on the axis.
    bool tangent(const Point& point, typename Space::Line& line,
                 const KxGeTol& tol = KxGeContext::gTol) const;
    bool intersectWith(const CircArc& other, int& count, Point& first, Point& second,
                       const KxGeTol& tol = KxGeContext::gTol) const;
};

class KxGeCircArc3d : public KxGeCircArcIn<KxGeSpace3d> {
public:
    using KxGeCircArcIn::KxGeCircArcIn;
    using KxGeCircArcIn::set;

    KxGeCircArc3d() = default;
    /// The reference vector follows from the normal by the arbitrary axis rule.
    KxGeCircArc3d(const KxGePoint3d& center, const KxGeVector3d& normal, double radius) {
        set(center, normal, radius);
    }
    KxGeCircArc3d(const KxGePoint3d& center, const KxGeVector3d& normal, const KxGeVector3d& refVec,
                  double radius, double startAngle = 0, double endAngle = KxGe::kTwoPi) {
        set(center, normal, refVec, radius, startAngle, endAngle);
    }

    KxGeCircArc3d& set(const KxGePoint3d& center, const KxGeVector3d& normal, double radius);
    KxGeCircArc3d& set(const KxGePoint3d& center, const KxGeVector3d& normal,
                       const KxGeVector3d& refVec, double radius, double startAngle,
                       double endAngle);
    KxGeCircArc3d& setAxes(const KxGeVector3d& normal, const KxGeVector3d& refVec);
};

class KxGeCircArc2d : public KxGeCircArcIn<KxGeSpace2d> {
public:
    using KxGeCircArcIn::KxGeCircArcIn;
    using KxGeCircArcIn::set;

    KxGeCircArc2d() = default;
    KxGeCircArc2d(const KxGePoint2d& center, double radius) { set(center, radius); }
    KxGeCircArc2d(const KxGePoint2d& center, double radius, double startAngle, double endAngle,
                  const KxGeVector2d& refVec = KxGeVector2d::kXAxis, bool isClockWise = false) {
        set(center, radius, startAngle, endAngle, refVec, isClockWise);
    }
    KxGeCircArc2d(const KxGePoint2d& start, const KxGePoint2d& end, double bulge, bool bulgeFlag) {
        set(start, end, bulge, bulgeFlag);
    }

    KxGeCircArc2d& set(const KxGePoint2d& center, double radius) {
        return set(center, radius, 0, KxGe::kTwoPi);
    }
    KxGeCircArc2d& set(const KxGePoint2d& center, double radius, double startAngle, double endAngle,
                       const KxGeVector2d& refVec = KxGeVector2d::kXAxis, bool isClockWise = false);
    /// With `bulgeFlag` the value is the height of the arc; without, it is a polyline's bulge
    /// factor, the height over half the chord. A positive value runs counter-clockwise.
    KxGeCircArc2d& set(const KxGePoint2d& start, const KxGePoint2d& end, double bulge,
                       bool bulgeFlag);
    KxGeCircArc2d& setRefVec(const KxGeVector2d& refVec);
    /// The rest of the circle, between the same start and end.
    KxGeCircArc2d& setToComplement();
};
