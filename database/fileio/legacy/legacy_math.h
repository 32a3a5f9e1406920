#pragma once

// The legacy engine's own arithmetic.

#include <cmath>

/// Whether two reals agree in their first ten digits.
inline bool kxdbRealsNearlyEqual(double first, double second) {
    constexpr double kSumPerDifference = 2e10;
    return first == second || std::abs((first + second) / (first - second)) > kSumPerDifference;
}
