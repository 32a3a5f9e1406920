#pragma once

#include <cmath>

#include "geometry/foundation/point2d.h"

/// The bulge of an arc of that radius from `start` to `end`, of the sign that is asked for. It is
/// the smaller arc when `side` lies to the left for a positive bulge, or to the right for a negative
/// one. A radius that does not reach gives the half circle, and a chord without length 0.
inline double kxdbBulgeFromRadius(const KxGePoint2d& start, const KxGePoint2d& end, double radius,
                                  const KxGePoint2d& side, bool positive) {
    constexpr double kRelativeSlack = 0x1p-49;
    const double sign = positive ? 1 : -1;
    const KxGeVector2d chord = end - start;
    const double halfChordSquared = chord.lengthSqrd() / 4;
    if (halfChordSquared == 0) return 0;

    const double apothemSquared = radius * radius - halfChordSquared;
    if (radius * kRelativeSlack > apothemSquared || apothemSquared < 0) return sign;
    const double larger = (radius + std::sqrt(apothemSquared)) / std::sqrt(halfChordSquared);
    if (larger == 0) return 0;

    const KxGeVector2d toSide = side - start;
    const bool isSmaller = sign * (chord.x * toSide.y - chord.y * toSide.x) > 0;
    return sign * (isSmaller ? 1 / larger : larger);
}
