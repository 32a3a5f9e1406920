#pragma once

#include <limits>
#include <numbers>

namespace KxGe {

inline constexpr double kPi = std::numbers::pi;
inline constexpr double kHalfPi = kPi / 2;
inline constexpr double kTwoPi = kPi * 2;
inline constexpr double kMachineEpsilon = std::numeric_limits<double>::epsilon();

/// The most steps that an iteration of the library takes before it gives up.
inline constexpr int kIterationLimit = 66;

}  // namespace KxGe
