/*
 * Checks the codes and summaries that clipping gives for float points, for device points and for
 * points sent through a rendition's transform. A code is a sum of bits, one for each side passed,
 * and 0 marks a point inside. The summary speaks for the points of one call together.
 */
#include "graphics/pipeline/clip.h"

#include <gtest/gtest.h>

#include "graphics/core/tests/recording_stack.h"

namespace {

using Codes = std::vector<VL_Clip_Code>;

constexpr VL_Float_Rectangle kFudge{-0.4999f, 0.4999f, -0.4999f, 0.4999f};

// The summary counts the points inside. With none inside it is 0 where the codes share a bit, as 9
// and 3 share 1, and -1 where they share none, as 1 and 4. The fudge puts the left edge at
// -0.4999, so -0.4 is in and -0.5 is out.
TEST(Clip, CodesAndSummary) {
    const struct {
        std::vector<VL_Point> points;
        Codes codes;
        int summary;
    } cases[] = {
        {{}, {}, 0},
        {{{-0.4f, 0, 0}, {-0.5f, 0, 0}, {99, 49.4f, 0}}, {0, 1, 0}, 2},
        {{{-1, -1, 0}, {-5, 60, 0}}, {9, 3}, 0},
        {{{-1, 5, 0}, {100, 5, 0}}, {1, 4}, -1},
        {{{NAN, 5, 0}, {5, INFINITY, 0}}, {32, 32}, 0},
    };
    for (const auto& [points, expected, summary] : cases) {
        Codes codes(points.size());
        EXPECT_EQ(VD_Clip({0, 99, 0, 49}, kFudge, std::ssize(points), points.data(), codes.data()),
                  summary);
        EXPECT_EQ(codes, expected);
    }
}

TEST(Clip, IntegerEdgesAreInclusive) {
    const VL_DCI_Point points[] = {{10, 11, 0}, {-1, -1, 0}, {11, 5, 0}, {10, 0, 0}};
    Codes codes(4);
    EXPECT_EQ(VD_Int_Clip({0, 10, 0, 10}, 4, points, codes.data()), 1);
    EXPECT_EQ(codes, (Codes{2, 9, 4, 0}));
}

TEST(Clip, TransformMarksPointsBehindTheEyeInEveryBatch) {
    const VL_Renderer device = test::established_device(640, 480);
    const VL_Rendition rendition(device);
    std::vector<VL_Point_D> in(100, {0, 0, 0});
    in[70] = {0, 0, -6};
    std::vector<VL_Point> out(100);
    Codes codes(100);
    EXPECT_EQ(VD_Transform_And_Clip(&rendition, kFudge, 100, in.data(), out.data(), nullptr,
                                    codes.data()),
              99);
    EXPECT_EQ(codes[70], VL_Clip_Bits::behind);

    // Asked for w alone, without a code buffer, it returns 0 instead of a count.
    std::vector<float> w(100);
    EXPECT_EQ(
        VD_Transform_And_Clip(&rendition, kFudge, 100, in.data(), out.data(), w.data(), nullptr),
        0);
    EXPECT_NEAR(w[70], -0.2, 1e-6);

    // A point whose w is the limit itself is behind the eye too.
    VL_Rendition at_limit = rendition;
    VL_Camera camera;
    camera.set_wlimit(w[70]);
    at_limit.set_camera(camera);
    EXPECT_EQ(
        VD_Transform_And_Clip(&at_limit, kFudge, 1, &in[70], out.data(), w.data(), codes.data()),
        0);
    EXPECT_EQ(codes[0], VL_Clip_Bits::behind);
}

}  // namespace
