#include <gmock/gmock.h>

#include "graphics/driver/gdi/context_state.h"
#include "platform/canvas/image_surface.h"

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
        {{limits.left, limits.bottom, 0}, {limits.right, limits.top, 0}, {0, 0, 0}},
    };
    for (const Points& points : whole) {
        Batching_State state;
        const Waiting waiting = state.add(points);
        EXPECT_EQ(waiting.counts, std::vector<std::uint32_t>{std::uint32_t(points.size())});
        EXPECT_EQ(waiting.points, flipped_about_window(points));
    }
    // One point a step beyond each side, first, last or in the middle.
    const std::vector<Points> leaving = {
        {{limits.left - 1, 10, 0}, {20, 10, 0}},
        {{3, 3, 0}, {limits.right + 1, 10, 0}},
        {{3, 3, 0}, {10, limits.bottom - 1, 0}, {30, 30, 0}},
        {{3, 3, 0}, {20, 20, 0}, {20, limits.top + 1, 0}},
    };
    for (const Points& points : leaving) {
        Batching_State state;
        const Waiting waiting = state.add(points);
        EXPECT_NE(waiting.points, flipped_about_window(points)) << points.size() << " points";
    }
}

}  // namespace
