#pragma once

#include <cmath>

#include "geometry/foundation/constants.h"

/// The same direction within [0, 2 pi). An angle too large to have a direction gives 0.
inline double kxdbNormalizeAngle(double angle) {
    if (angle >= 0 && angle < KxGe::kTwoPi) return angle;
    if (std::isnan(angle) || angle - 1 == angle) return 0;

    const double turns = angle / KxGe::kTwoPi;
    double reduced = (turns - std::trunc(turns)) * KxGe::kTwoPi;
    if (reduced < 0) reduced += KxGe::kTwoPi;
    return reduced >= KxGe::kTwoPi ? reduced - KxGe::kTwoPi : reduced;
}
