#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <new>
#include <numeric>
#include <random>

#include "graphics/driver/gdi/context_state.h"
#include "platform/canvas/image_surface.h"
#include "tests/failing_heap/failing_heap.h"

namespace {

constexpr int window_size = 40;

/// The points and counts that wait in a state's batch.
struct Waiting {
    std::vector<std::uint32_t> counts;
    std::vector<canvas::Point> points;
    bool operator==(const Waiting&) const = default;
};

/// A state that draws on an image of its own, and keeps the polylines that it is given waiting.
class Batching_State {
public:
    Batching_State() {
        state.context = &surface;
        state.flip_base = window_size;
        rendition.set_hard_clip_unrestricted({0, window_size, 0, window_size}, true);
    }
    ~Batching_State() { state.batch.clear(); }

    Waiting add(const std::vector<VL_DCI_Point>& points) {
        state.add_2di_polyline(rendition, int(points.size()), points.data());
        return {state.batch.counts, state.batch.points};
    }

    canvas::ImageSurface surface{canvas::Image(window_size + 1, window_size + 1)};
    GDI_Context_State state;
    VL_Rendition rendition;
};

TEST(GDI_Polyline_Batch, PolylinesBeyondTheLimitsWaitInPiecesBetweenOthersAsTheyDoAlone) {
    using Points = std::vector<VL_DCI_Point>;
    constexpr std::int32_t beyond = GDI_Context_State::limits.right + 1;
    const Points within{{1, 1, 0}, {30, 5, 0}, {12, 38, 0}};
    const Points at_limits{{GDI_Context_State::limits.left, 20, 0},
                           {GDI_Context_State::limits.right, 20, 0},
                           {5, GDI_Context_State::limits.top, 0},
                           {6, GDI_Context_State::limits.bottom, 0}};
    // Each leaves the limits once: at its start, its middle and its end, on every side.
    const std::vector<Points> leaving = {
        {{-beyond, 10, 0}, {20, 10, 0}, {25, 30, 0}},
        {{3, 3, 0}, {10, beyond, 0}, {30, 30, 0}, {35, 2, 0}},
        {{3, 3, 0}, {20, 20, 0}, {20, -beyond, 0}},
        {{beyond, beyond, 0}, {-beyond, -beyond, 0}},
    };
    Batching_State limits_alone;
    const Waiting limits = limits_alone.add(at_limits);
    EXPECT_EQ(limits.counts, std::vector<std::uint32_t>{std::uint32_t(at_limits.size())});
    for (const Points& far : leaving) {
        Batching_State alone;
        const Waiting pieces = alone.add(far);
        std::uint32_t pieces_points = 0;
        for (const std::uint32_t count : pieces.counts) pieces_points += count;
        EXPECT_EQ(pieces_points, pieces.points.size()) << far.size() << " points";

        Batching_State among;
        const Waiting first = among.add(within);
        among.add(at_limits);
        among.add(far);
        const Waiting all = among.add(within);

        Waiting expected;
        for (const Waiting* part : {&first, &limits, &pieces, &first}) {
            expected.counts.insert(expected.counts.end(), part->counts.begin(), part->counts.end());
            expected.points.insert(expected.points.end(), part->points.begin(), part->points.end());
        }
        EXPECT_EQ(all, expected) << far.size() << " points";
    }
}

/// The points as the surface wants them: the same columns, the rows turned about the window.
std::vector<canvas::Point> flipped_about_window(const std::vector<VL_DCI_Point>& points) {
    std::vector<canvas::Point> flipped;
    for (const VL_DCI_Point& point : points) flipped.push_back({point.x, window_size - point.y});
    return flipped;
}

TEST(GDI_Polyline_Batch, APolylineWaitsWholeOnlyWhereEachOfItsPointsLiesWithinTheLimits) {
    using Points = std::vector<VL_DCI_Point>;
    const VL_Int_Rectangle& limits = GDI_Context_State::limits;
    const std::vector<Points> whole = {
        {{1, 1, 0}, {30, 5, 0}},
        {{limits.left, limits.bottom, 0}, {limits.right, limits.top, 0}},
        {{limits.right, limits.top, 0}, {limits.left, limits.bottom, 0}},
        {{limits.left, limits.bottom, 0}, {limits.right, limits.top, 0}, {0, 0, 0}},
    };
    for (const Points& points : whole) {
        Batching_State state;
        const Waiting waiting = state.add(points);
        EXPECT_EQ(waiting.counts, std::vector<std::uint32_t>{std::uint32_t(points.size())});
        EXPECT_EQ(waiting.points, flipped_about_window(points));
    }
    // One point a step beyond each side, first, last or in the middle; a line's either end beyond
    // any side, above or below far enough that the flip about the window leaves it beyond too.
    constexpr int beyond_the_flip = 100;
    const std::vector<Points> leaving = {
        {{limits.left - 1, 10, 0}, {20, 10, 0}},
        {{3, 3, 0}, {limits.right + 1, 10, 0}},
        {{limits.right + 1, 10, 0}, {20, 10, 0}},
        {{3, 3, 0}, {limits.left - 1, 10, 0}},
        {{3, limits.bottom - beyond_the_flip, 0}, {20, 10, 0}},
        {{3, 3, 0}, {20, limits.bottom - beyond_the_flip, 0}},
        {{3, limits.top + beyond_the_flip, 0}, {20, 10, 0}},
        {{3, 3, 0}, {20, limits.top + beyond_the_flip, 0}},
        {{3, 3, 0}, {10, limits.bottom - 1, 0}, {30, 30, 0}},
        {{3, 3, 0}, {20, 20, 0}, {20, limits.top + 1, 0}},
    };
    for (const Points& points : leaving) {
        Batching_State state;
        const Waiting waiting = state.add(points);
        EXPECT_NE(waiting.points, flipped_about_window(points)) << points.size() << " points";
    }
}

/// A state that draws on a window's image of its own.
struct Drawn_Window {
    Drawn_Window(int width, int height) : surface(canvas::Image(width + 1, height + 1)) {
        state.context = &surface;
        state.flip_base = height;
    }
    ~Drawn_Window() { state.flush(); }

    canvas::ImageSurface surface;
    GDI_Context_State state;
};

TEST(GDI_Polyline_Batch, LongLinesWaitTogetherAndLightWhatEachLineLightsAlone) {
    constexpr int width = 900;
    constexpr int height = 600;
    constexpr int short_reach = 3;
    constexpr std::size_t small_room = GDI_Polyline_Batch::count_room;
    constexpr std::size_t large_room = GDI_Polyline_Batch::long_count_room;
    enum Room { small, larger, largest, any };
    // Each round in its own colour over the others, some with a dashed or an exclusive-or pen, a
    // clip, short lines among the long, or a read of the pixels while lines wait.
    const struct {
        int lines;
        int reach;
        VL_RGB32 color;
        int pattern;
        bool is_xor;
        bool is_clipped;
        bool has_short_first;
        bool reads_midway;
        Room room;
    } rounds[] = {
        {5000, 150, {255, 0, 0}, 0, false, false, false, false, larger},
        {3000, short_reach, {0, 160, 0}, 0, false, false, false, false, small},
        {20000, 100, {0, 0, 255}, 0, false, true, false, false, largest},
        {3000, 120, {200, 200, 0}, 1, false, false, false, false, small},
        {3000, 120, {0, 200, 200}, 0, true, false, false, false, small},
        {4000, 200, {200, 0, 200}, 0, false, true, false, true, larger},
        {6000, 90, {90, 90, 90}, 0, false, false, true, false, any},
    };
    std::mt19937 random(7);
    Drawn_Window together(width, height);
    Drawn_Window alone(width, height);
    VL_Rendition rendition;
    for (std::size_t round = 0; round < std::size(rounds); ++round) {
        const auto& line = rounds[round];
        const VL_Int_Rectangle clip = line.is_clipped ? VL_Int_Rectangle{57, 811, 33, 540}
                                                      : VL_Int_Rectangle{0, width, 0, height};
        rendition.set_hard_clip_unrestricted(clip);
        rendition.set_color(line.color);
        rendition.modify_line().line_pattern = line.pattern;
        rendition.modify_misc().drawing_mode =
            line.is_xor ? VL_Drawing_Mode::exclusive_or : VL_Drawing_Mode::copy;
        std::size_t most_waiting = 0;
        for (int made = 0; made < line.lines; ++made) {
            const bool is_short = line.has_short_first && made < line.lines / 4;
            const int reach = is_short ? short_reach : line.reach;
            const auto offset = [&] { return int(random() % (2 * reach + 1)) - reach; };
            const VL_DCI_Point from{int(random() % (width + 200)) - 100,
                                    int(random() % (height + 200)) - 100, 0};
            const VL_DCI_Point points[] = {from, {from.x + offset(), from.y + offset(), 0}};
            together.state.add_2di_polyline(rendition, 2, points);
            most_waiting = std::max(most_waiting, together.state.batch.counts.size());
            alone.state.add_2di_polyline(rendition, 2, points);
            alone.state.flush();
            if (line.reads_midway && made == line.lines / 2) {
                const canvas::Image read = together.surface.readPixels(together.surface.bounds());
                EXPECT_TRUE(together.state.batch.counts.empty()) << "round " << round;
                ASSERT_TRUE(
                    std::equal(read.row(0), read.row(height + 1), alone.surface.image().row(0)))
                    << "round " << round;
            }
        }
        together.state.flush();
        if (line.room == small) {
            EXPECT_LE(most_waiting, small_room) << "round " << round;
        }
        if (line.room == larger) {
            EXPECT_GT(most_waiting, small_room) << "round " << round;
            EXPECT_LT(most_waiting, large_room) << "round " << round;
        }
        if (line.room == largest) {
            EXPECT_EQ(most_waiting, large_room) << "round " << round;
        }
        ASSERT_TRUE(std::equal(together.surface.image().row(0),
                               together.surface.image().row(height + 1),
                               alone.surface.image().row(0)))
            << "round " << round;
    }
}

// Memory that runs out as a full batch of long lines is given the larger room leaves the batch with
// the room it had: a polyline that joins it later cannot be left half appended, its points waiting
// without their count, by a growth that fails in its turn.
TEST(GDI_Polyline_Batch, MemoryThatRunsOutAsABatchOfLongLinesGrowsLeavesItsRoomAsItWas) {
    constexpr int width = 300;
    constexpr int height = 200;
    Drawn_Window together(width, height);
    Drawn_Window alone(width, height);
    VL_Rendition rendition;
    rendition.set_hard_clip_unrestricted({0, width, 0, height});
    rendition.set_color({255, 0, 0});
    std::mt19937 random(5);
    // Long lines, each in its own place, so that a line drawn in another's place shows.
    const auto long_line = [&] {
        const int x = int(random() % width);
        const int y = int(random() % (height / 2));
        return std::array<VL_DCI_Point, 2>{{{x, y, 0}, {int(random() % width), y + height / 2, 0}}};
    };
    const auto add_alone = [&](const std::array<VL_DCI_Point, 2>& points) {
        alone.state.add_2di_polyline(rendition, 2, points.data());
        alone.state.flush();
    };
    for (std::size_t made = 0; made < GDI_Polyline_Batch::count_room; ++made) {
        const auto points = long_line();
        together.state.add_2di_polyline(rendition, 2, points.data());
        add_alone(points);
    }
    // The batch is full: the next line grows its room, and that growth fails. So does the
    // first allocation that the line after it meets.
    for (int failed = 0; failed < 2; ++failed) {
        const auto points = long_line();
        heapFailAt(0);
        EXPECT_THROW(together.state.add_2di_polyline(rendition, 2, points.data()), std::bad_alloc);
        heapFailNothing();
        ASSERT_TRUE(heapHasFailed());
    }
    const GDI_Polyline_Batch& batch = together.state.batch;
    EXPECT_EQ(std::accumulate(batch.counts.begin(), batch.counts.end(), std::size_t{0}),
              batch.points.size());
    const auto last = long_line();
    together.state.add_2di_polyline(rendition, 2, last.data());
    add_alone(last);
    together.state.flush();
    EXPECT_TRUE(std::equal(together.surface.image().row(0),
                           together.surface.image().row(height + 1), alone.surface.image().row(0)));
}

}  // namespace
