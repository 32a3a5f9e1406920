#pragma once

#include <gtest/gtest.h>

#include "graphics/core/math/value_types.h"

namespace test {

/// Whether a point or vector lies within `tolerance` of the expected coordinates.
template <class Triple>
testing::AssertionResult near(const Triple& actual, const VL_Vector_D& expected,
                              double tolerance = 1e-4) {
    const VL_Vector_D error = VL_Vector_D{actual.x, actual.y, actual.z} - expected;
    if (error.length() <= tolerance) return testing::AssertionSuccess();
    return testing::AssertionFailure() << actual.x << ", " << actual.y << ", " << actual.z;
}

}  // namespace test
