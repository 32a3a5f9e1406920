#pragma once

// Small routines that the curve and circle exports share.

#include "modeler/kernel/kxil.h"

namespace modeler {

inline constexpr double kFullTurn = 6.283185307179586;

/// The reference direction of the plane of a normal, by the arbitrary-axis rule. Answers -1,
/// leaving the plain cross product, when it is too short to be made a unit vector.
int modelerArbitraryAxis(const kxil::vector& normal, kxil::vector& direction);
/// The arc cosine, with arguments outside [-1, 1] clamped.
double clampedAcos(double cosine);
/// The angle modulo a full turn, in [0, 2 pi).
double normalizedAngle(double angle);

kxil::vector cross(const kxil::vector& a, const kxil::vector& b);
double dot(const kxil::vector& a, const kxil::vector& b);
double length(const kxil::vector& v);
kxil::vector unit(const kxil::vector& v);
kxil::vector difference(const kxil::position& a, const kxil::position& b);

}  // namespace modeler
