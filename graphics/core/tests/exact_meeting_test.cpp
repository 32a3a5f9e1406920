#include "graphics/core/math/sweep/exact_meeting.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float hair = 0x1.d3a842p-76f;
constexpr float speck = 0x1.82e450p-128f;
constexpr float far_out = 1e7f;

TEST(ExactMeeting, FindsTheLevelWhereLinesMeet) {
    const struct {
        Projected_Point a, b, c, d;
        double level;
    } cases[] = {
        {{0, 0}, {2, 2}, {0, 2}, {2, 0}, 1},
        {{1, 3}, {3, 7}, {0, 10}, {5, 0}, 5.5},
        {{far_out, far_out},
         {far_out + 2, far_out + 2},
         {far_out, far_out + 2},
         {far_out + 2, far_out},
         far_out + 1},
        // Lines from corners a hair away through zero meet there, not a rounding of the hair off.
        {{-hair, -hair}, {hair, hair}, {-speck, -hair}, {speck, hair}, 0},
        {{-hair, -2 * hair}, {hair, 2 * hair}, {hair, -hair}, {-hair, hair}, 0},
    };
    for (const auto& [a, b, c, d, level] : cases) {
        EXPECT_EQ(exact_meeting_level(a, b, c, d), level) << level;
    }
    EXPECT_TRUE(std::isnan(exact_meeting_level({0, 0}, {1, 1}, {0, 1}, {1, 2})));
}

TEST(ExactMeeting, FindsWhereAcrossTheSweepLinesMeet) {
    const struct {
        Projected_Point a, b, c, d;
        double minor;
    } cases[] = {
        {{0, 0}, {2, 2}, {0, 2}, {2, 0}, 1},
        {{1, 3}, {3, 7}, {0, 10}, {5, 0}, 2.25},
        {{-hair, -hair}, {hair, hair}, {-speck, -hair}, {speck, hair}, 0},
        // A nearly level line and a diagonal from corners a few hundredths across meet a hair
        // from zero: worked out in doubles from those corners, the place lands a rounding of
        // their size off.
        {{-0x1.b14f38p-55f, -0x1.dcfb3cp-64f},
         {0x1.99999ap-6f, 0x1.abac42p-60f},
         {0x1.99999ap-6f, -0x1.99999ap-6f},
         {-0x1.99999ap-5f, 0x1.99999ap-5f},
         0x1.dcfb3bfffff0dp-64},
    };
    for (const auto& [a, b, c, d, minor] : cases) {
        EXPECT_DOUBLE_EQ(exact_meeting_minor(a, b, c, d), minor) << minor;
    }
    EXPECT_TRUE(std::isnan(exact_meeting_minor({0, 0}, {1, 1}, {0, 1}, {1, 2})));
}

TEST(ExactMeeting, FindsWhereALinePassesALevel) {
    const struct {
        Projected_Point from, to;
        double level;
        double minor;
    } cases[] = {
        {{1, 0}, {3, 4}, 1, 1.5},
        {{-1, -1}, {3, 1}, 0, 1},
        {{-hair, -hair}, {hair, hair}, 0, 0},
        // A line from corners units away passes a hair from zero at zero.
        {{-1, -1}, {1 + 0x1p-23f, 1}, 0, 0x1p-24},
    };
    for (const auto& [from, to, level, minor] : cases) {
        EXPECT_EQ(exact_minor_at(from, to, level), minor) << minor;
    }
    EXPECT_TRUE(std::isnan(exact_minor_at({0, 1}, {2, 1}, 1)));
}

TEST(ExactMeeting, TellsWhetherThreeLinesMeetAtOnePlace) {
    const struct {
        Projected_Point a, b, c, d, e, f;
        bool meet;
    } cases[] = {
        {{0, 0}, {2, 2}, {0, 2}, {2, 0}, {0, 1}, {2, 1}, true},
        {{0, 0}, {2, 2}, {0, 2}, {2, 0}, {0, 1}, {2, 1 + 0x1p-23f}, false},
        // Lines from corners units away through zero, and a line a hair beside zero.
        {{-2, -2}, {1, 1}, {0, -1}, {0, 1}, {-1, 0}, {1, 0}, true},
        {{-2, -2}, {1, 1}, {0, -1}, {0, 1}, {-1, hair}, {1, hair}, false},
        {{-2, -2}, {1, 1}, {-speck, -1}, {speck, 1}, {-far_out, 0}, {far_out, 0}, true},
        // Parallel lines meet nowhere, which counts as one place.
        {{0, 0}, {1, 1}, {0, 1}, {1, 2}, {0, 2}, {1, 3}, true},
    };
    for (const auto& [a, b, c, d, e, f, meet] : cases) {
        EXPECT_EQ(exact_lines_meet_at_one_place(a, b, c, d, e, f), meet)
            << e.level << " " << f.level;
    }
}

}  // namespace
