/*
 * Checks chosen entries of the standard colour table and the search for the nearest entry,
 * including ties and a repeated question.
 */
#include <gtest/gtest.h>

#include "dwfimport/reader/colors.h"

namespace {

TEST(StandardColors, FollowTheirRule) {
    const auto& colors = standardColors();
    const struct {
        int index;
        StandardColor color;
    } cases[] = {
        {7, {255, 255, 255}},  {8, {65, 65, 65}},     {10, {255, 0, 0}},
        {11, {255, 170, 170}}, {13, {189, 126, 126}}, {21, {255, 191, 170}},
        {249, {79, 53, 59}},   {250, {51, 51, 51}},   {255, {255, 255, 255}},
    };
    for (const auto& [index, color] : cases) {
        EXPECT_EQ(colors[index].red, color.red) << index;
        EXPECT_EQ(colors[index].green, color.green) << index;
        EXPECT_EQ(colors[index].blue, color.blue) << index;
    }
}

TEST(StandardColors, NearestTakesTheLowerOfEqualOnes) {
    // Entry 10 is the same pure red, so the lower index has to win.
    EXPECT_EQ(nearestStandardColor(255, 0, 0), 1);
    // White stands at 7 and at 255, both equally near; 7 is expected.
    EXPECT_EQ(nearestStandardColor(250, 250, 250), 7);
    EXPECT_EQ(nearestStandardColor(0, 0, 255), 5);
    EXPECT_EQ(nearestStandardColor(64, 64, 64), 8);
    // Asked again, from the cache.
    EXPECT_EQ(nearestStandardColor(250, 250, 250), 7);
}

}  // namespace
