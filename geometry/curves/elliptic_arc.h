#pragma once

#include "geometry/curves/circular_arc.h"

/// An ellipse or a part of one; by default the unit circle. Either radius may be the longer, a
/// negative one reverses its axis, and nothing checks that the axes are perpendicular.
template <class Space>
class KxGeEllipArcIn : public KxGeArcBase<Space, typename Space::EllipArc> {
    using Base = KxGeArcBase<Space, typename Space::EllipArc>;

public:
    using Point = typename Space::Point;
    using Vector = typename Space::Vector;
    using CircArc = typename Space::CircArc;
    using EllipArc = typename Space::EllipArc;

    explicit KxGeEllipArcIn(KxGeBinding binding) : Base(binding) {}
    KxGeEllipArcIn();
    /// Keeps the circle's parameters.
    KxGeEllipArcIn(const CircArc& circle);
    KxGeEllipArcIn(const Point& center, const Vector& majorAxis, const Vector& minorAxis,
                   double majorRadius, double minorRadius, double startAngle = 0,
                   double endAngle = KxGe::kTwoPi);

    /// The parameters become the circle's angles.
    EllipArc& set(const CircArc& circle);
    EllipArc& set(const Point& center, const Vector& majorAxis, const Vector& minorAxis,
                  double majorRadius, double minorRadius, double startAngle = 0,
                  double endAngle = KxGe::kTwoPi);
    EllipArc& setAxes(const Vector& majorAxis, const Vector& minorAxis);
    EllipArc& setMajorRadius(double radius);
    EllipArc& setMinorRadius(double radius);

    /// Of unit length.
    Vector majorAxis() const;
    Vector minorAxis() const;
    double majorRadius() const;
    double minorRadius() const;
    bool isCircular(const KxGeTol& tol = KxGeContext::gTol) const;
};

class KxGeEllipArc3d : public KxGeEllipArcIn<KxGeSpace3d> {
public:
    using KxGeEllipArcIn::KxGeEllipArcIn;
};

class KxGeEllipArc2d : public KxGeEllipArcIn<KxGeSpace2d> {
public:
    using KxGeEllipArcIn::KxGeEllipArcIn;
};
