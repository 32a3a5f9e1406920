/*
 * Checks closed and half-unbounded intervals: comparison within a tolerance, set operations, and
 * shifting a value by whole periods. Operations that yield intervals write them through reference
 * arguments and return a flag or a count, so the tests look at both, in one case even after a
 * refusal.
 */
#include "geometry/foundation/interval.h"

#include "geometry/foundation/tests/samples.h"

namespace {

KxGeInterval upTo(double bound) {
    return {KxGeInterval::Bounded::kAbove, bound};
}

KxGeInterval from(double bound) {
    return {KxGeInterval::Bounded::kBelow, bound};
}

}  // namespace

TEST(Interval, ComparesWithinItsTolerance) {
    const KxGeInterval unit(0, 1);
    EXPECT_TRUE(unit.contains(1 + 1e-13));
    EXPECT_FALSE(unit.contains(1 + 1e-11));
    // The limit for a single point lies above 5e-13 and not above 1e-12.
    EXPECT_TRUE(KxGeInterval(0, 5e-13).isSingleton());
    EXPECT_FALSE(KxGeInterval(0, 1e-12).isSingleton());
    EXPECT_TRUE(KxGeInterval(1e6, 1e6).isSingleton());
    EXPECT_FALSE(unit < KxGeInterval(1, 2));
    EXPECT_TRUE(unit <= KxGeInterval(1, 2));
    EXPECT_TRUE(-1 < unit && 1 >= unit);
    EXPECT_TRUE(upTo(5).contains(upTo(4)));
    EXPECT_FALSE(upTo(5).contains(from(4)));
    // A length of -1 stands for an interval that is unbounded.
    EXPECT_EQ(upTo(5).length(), -1);
}

TEST(Interval, SubtractionLeavesUpToTwoParts) {
    const struct {
        KxGeInterval whole;
        KxGeInterval cut;
        std::vector<KxGeInterval> rest;
    } cases[] = {
        {{0, 5}, {2, 3}, {{0, 2}, {3, 5}}},
        {{0, 5}, {-1, 2}, {{2, 5}}},
        {{0, 5}, {0, 5}, {}},
        {{0, 5}, {5, 7}, {{0, 5}}},
        {{0, 5}, {-1, 6}, {}},
        {upTo(5), {2, 3}, {upTo(2), {3, 5}}},
    };
    for (const auto& [whole, cut, rest] : cases) {
        std::vector<KxGeInterval> parts(2);
        // subtract() needs two places to write to and returns how many it filled; the resize drops
        // the rest. Parts of no length are not reported, so [0, 5] without [5, 7] is still one
        // part.
        parts.resize(whole.subtract(cut, parts[0], parts[1]));
        EXPECT_EQ(parts, rest);
    }
}

TEST(Interval, IntersectionMergeAndOverlap) {
    KxGeInterval result;
    EXPECT_FALSE(KxGeInterval(0, 1).intersectWith({2, 3}, result));
    // The result is written even when nothing is shared: the greater lower end, 2, and the lesser
    // upper end, 1, make a reversed interval.
    EXPECT_EQ(result, KxGeInterval(2, 1));
    EXPECT_TRUE(upTo(4).intersectWith(from(1), result));
    EXPECT_EQ(result, KxGeInterval(1, 4));
    EXPECT_EQ(KxGeInterval(0, 1).merge(from(3)), from(0));
    EXPECT_FALSE(KxGeInterval(0, 5).isOverlapAtUpper({2, 4}, result));
    EXPECT_TRUE(KxGeInterval(0, 5).isOverlapAtUpper({2, 7}, result));
    EXPECT_EQ(result, KxGeInterval(2, 5));
}

TEST(Interval, PeriodicPositionEndsForAnyValue) {
    const struct {
        double period, value, moved;
        bool isOn;
    } cases[] = {
        {2, -1.5, 0.5, true}, {10, 5, -5, false}, {1, 3, 1, true},
        {1, -3, 0, true},     {0, 5, 5, false},   {2, INFINITY, INFINITY, false},
    };
    // The bindings are copies, because the call moves value. It may move it without success: with
    // period 10, 5 goes to -5, which is not on [0, 1] either.
    for (auto [period, value, moved, isOn] : cases) {
        EXPECT_EQ(KxGeInterval(0, 1).isPeriodicallyOn(period, value), isOn);
        EXPECT_EQ(value, moved);
    }
    double huge = -1e300;
    // The interval is as long as the period, so some shift of any finite value has to land on it.
    EXPECT_TRUE(KxGeInterval(0, 7).isPeriodicallyOn(7, huge));

    // Ends so far from the value that their distance overflows: nothing can be moved.
    double far = -1e308;
    // From -1e308 up to 1e308 is 2e308, beyond the largest double of about 1.8e308.
    EXPECT_FALSE(KxGeInterval(1e308, 1.5e308).isPeriodicallyOn(1, far));
    EXPECT_EQ(far, -1e308);
    double value = 2;
    // A NaN as the third number makes the answer no, although 2 lies between 0 and 7.
    EXPECT_FALSE(KxGeInterval(0, 7, NAN).isPeriodicallyOn(7, value));
    EXPECT_EQ(value, 2);
}
