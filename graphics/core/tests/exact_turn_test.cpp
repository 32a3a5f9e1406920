#include "graphics/core/math/sweep/exact_turn.h"

#include <gtest/gtest.h>

namespace {

constexpr float hair = 6.123234e-17f;

TEST(ExactTurn, TellsProductsApartThatRoundToOneDouble) {
    const struct {
        Float_Difference a, b, c, d;
        int sign;
    } cases[] = {
        // Far apart: the rounded products tell.
        {{3, 0}, {1, 0}, {1, 0}, {2, 0}, 1},
        {{1, 0}, {1, 0}, {1, 0}, {1, 0}, 0},
        // A hair near zero against corners units away: 2 + hair rounds to 2 in doubles.
        {{hair, -2}, {1, 0}, {0, -2}, {1, 0}, 1},
        {{0, -2}, {1, 0}, {hair, -2}, {1, 0}, -1},
        {{-hair, -2}, {3, 0}, {0, -2}, {3, 0}, -1},
        // Both factors hold a hair: (2 + h)(2 + h) - 4 is 4h + h * h.
        {{2, -hair}, {2, -hair}, {4, 0}, {1, 0}, 1},
        // The same products reached along different differences.
        {{2, -hair}, {3, 1}, {hair, -2}, {1, -1}, 0},
        // Only the product of the two hairs tells: (2 + h)(2 + h) - (4 + 4h) is h * h.
        {{2, -hair}, {2, -hair}, {4, -4 * hair}, {1, 0}, 1},
        // The largest floats.
        {{3e38f, -3e38f}, {3e38f, -3e38f}, {3e38f, -3e38f}, {3e38f, -3e38f}, 0},
        {{3e38f, -3e38f}, {3e38f, -3e38f}, {3e38f, -3e38f}, {3e38f, -2e38f}, 1},
    };
    for (const auto& [a, b, c, d, sign] : cases) {
        EXPECT_EQ(exact_sign_of(a, b, c, d), sign) << a.to << " " << a.from << " " << c.to;
    }
}

TEST(ExactTurn, WorksOutTheDifferenceOfProductsBeforeRounding) {
    const struct {
        Float_Difference a, b, c, d;
        double value;
    } cases[] = {
        {{3, 0}, {1, 0}, {1, 0}, {2, 0}, 1},
        // A hair near zero against corners units away, lost where the products are rounded.
        {{hair, -2}, {1, 0}, {0, -2}, {1, 0}, double(hair)},
        {{2, -hair}, {2, -hair}, {4, -4 * hair}, {1, 0}, double(hair) * hair},
        {{2, -hair}, {3, 1}, {hair, -2}, {1, -1}, 0},
    };
    for (const auto& [a, b, c, d, value] : cases) {
        EXPECT_EQ(exact_value_of(a, b, c, d), value) << a.to << " " << a.from << " " << c.to;
    }
}

}  // namespace
