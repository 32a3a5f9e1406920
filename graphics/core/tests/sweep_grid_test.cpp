/*
 * Checks the integer arithmetic and the geometric predicates of a sweep over points projected on
 * the x and y axes. Segments and places are named by indices into the point list, and a computed
 * crossing can be passed back to the same predicates. Results are compared for equality, without
 * tolerance.
 */
#include "graphics/core/math/sweep/sweep_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "graphics/core/math/sweep/exact_integer.h"

namespace {

constexpr int x_axis = 0;
constexpr int y_axis = 1;

Exact_Integer power_of_two(int exponent) {
    return Exact_Integer(std::int64_t(1)).shifted_left(exponent);
}

TEST(ExactInteger, KeepsProductsPastAnyMachineWord) {
    const Exact_Integer one(std::int64_t(1));
    const Exact_Integer big = power_of_two(200);
    const Exact_Integer product = (big + one) * (big - one);
    EXPECT_EQ(product, power_of_two(400) - one);
    EXPECT_EQ((-big * big).sign(), -1);
    EXPECT_EQ((big - big).sign(), 0);
    EXPECT_LT(-big, one);
    EXPECT_LT(product, power_of_two(400));
    EXPECT_GT(product, power_of_two(399));
    // Opposite values wider than 64 bits must cancel to a zero equal to a plainly built one.
    EXPECT_EQ(Exact_Integer(__int128(-5) << 100) + Exact_Integer(__int128(5) << 100),
              Exact_Integer(std::int64_t(0)));
    const Exact_Integer three(std::int64_t(3));
    EXPECT_EQ(Exact_Integer::ratio(three * power_of_two(300), power_of_two(300)), 3.0);
    EXPECT_EQ(Exact_Integer::ratio(-three, power_of_two(2)), -0.75);
}

TEST(SweepGrid, TellsSidesExactlyAcrossEveryFloatExponent) {
    // A unit line and points a hair from it near zero: the grid must hold 2^-100 and 1 at once.
    const float hair = std::ldexp(1.0f, -80);
    // The sum 2^-80 + 2^-100 spans 21 bits, so a float's 24-bit significand holds it without
    // rounding.
    const float off = std::ldexp(1.0f, -100);
    const std::vector<VL_Point> points{
        {0, 0, 0}, {1, 1, 0}, {hair, hair + off, 0}, {hair, hair, 0}, {hair + off, hair, 0}};
    const Sweep_Grid grid(points, x_axis, y_axis);
    const Grid_Segment diagonal{0, 1};
    EXPECT_EQ(grid.side(diagonal, 2), 1);
    EXPECT_EQ(grid.side(diagonal, 3), 0);
    EXPECT_EQ(grid.side(diagonal, 4), -1);
    EXPECT_EQ(grid.compare(3, 2), -1);
    EXPECT_EQ(grid.compare(4, 3), 1);
    EXPECT_EQ(grid.turn(0, 3, 1), 0);
    // Going by point 2, above the diagonal, bends the path clockwise, hence -1.
    EXPECT_EQ(grid.turn(0, 2, 1), -1);
}

TEST(SweepGrid, PutsACrossingExactlyWhereItLies) {
    const std::vector<VL_Point> points{{0, 0, 0}, {4, 4, 8}, {0, 4, 0}, {4, 0, 0},
                                       {2, 2, 0}, {1, 0, 0}, {1, 3, 0}};
    Sweep_Grid grid(points, x_axis, y_axis);
    const Grid_Segment rising{0, 1};
    const Grid_Segment falling{3, 2};
    const std::optional<Place> crossing = grid.crossing(rising, falling, 0);
    ASSERT_TRUE(crossing);
    EXPECT_EQ(grid.compare(*crossing, 4), 0);
    EXPECT_EQ(grid.side(rising, *crossing), 0);
    // Segment {5, 6} runs up x = 1, so the crossing at (2, 2) is on its right.
    EXPECT_EQ(grid.side({5, 6}, *crossing), -1);
    // The dropped coordinate follows the first segment.
    EXPECT_EQ(grid.point_of(*crossing)->x, 2);
    EXPECT_EQ(grid.point_of(*crossing)->y, 2);
    // The crossing is halfway along `rising`, whose z goes from 0 to 8.
    EXPECT_EQ(grid.point_of(*crossing)->z, 4);
    // Not past a place beyond it, and none where segments only touch.
    EXPECT_FALSE(grid.crossing(rising, falling, 1));
    // Point 4 at (2, 2) lies on `rising` but is an end of the other segment.
    EXPECT_FALSE(grid.crossing(rising, {4, 3}, 0));
}

}  // namespace
