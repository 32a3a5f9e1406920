/*
 * Supplies unit factors, compass directions and a range reduction for angles in radians.
 */
#pragma once

// What the parser and the formatter of angles share.

#include <cmath>

#include "database/include/resource_strings.h"
#include "geometry/foundation/constants.h"

namespace KxAngles {

inline constexpr double kRadiansPerDegree = KxGe::kPi / 180;
inline constexpr double kRadiansPerGrad = KxGe::kPi / 200;
inline constexpr int kMinutesPerDegree = 60;
inline constexpr int kSecondsPerMinute = 60;
inline constexpr int kSecondsPerDegree = kMinutesPerDegree * kSecondsPerMinute;

/// In quarter turns.
enum Compass { kEast, kNorth, kWest, kSouth };

inline double directionOf(Compass point) {
    return static_cast<int>(point) * KxGe::kHalfPi;
}

inline char compassLetter(Compass point) {
    constexpr int kEastText = 15001;
    // Relies on the four message texts being numbered in the order of Compass: kWest, 2, reads
    // message 15003.
    return kxdbMessageChar(kEastText + point);
}

/// Into [0, 2 pi).
inline double normalized(double angle) {
    angle = std::fmod(angle, KxGe::kTwoPi);
    if (angle < 0) angle += KxGe::kTwoPi;
    // Adding a full turn to a tiny negative remainder can round to exactly 2 pi, which must become
    // 0; the second test also turns -0 into 0.
    return angle == KxGe::kTwoPi || angle == 0 ? 0 : angle;
}

}  // namespace KxAngles
