#include "geometry/curves/clip_boundary.h"

#include <gtest/gtest.h>

#include <memory>

#include "geometry/foundation/constants.h"

TEST(ClipBoundary2d, ClassifiesPolygonsAgainstAWindowAndAPolygon) {
    const struct {
        KxGePoint2dArray input;
        KxGe::ClipCondition condition;
        int length;
    } cases[] = {
        {{{0.2, 0.2}, {0.8, 0.2}, {0.8, 0.8}, {0.2, 0.2}}, KxGe::kClipInputOnly, 4},
        {{{-1, -1}, {2, -1}, {2, 2}, {-1, 2}, {-1, -1}}, KxGe::kClipEnclosedOddly, 5},
        {{{2, 0}, {3, 0}, {3, 1}, {2, 0}}, KxGe::kClipNotEnclosed, 0},
        {{{0.5, 0.5}, {1.5, 0.5}, {0.5, 1.5}, {0.5, 0.5}}, KxGe::kClipInputAndBoundary, 5},
    };
    const KxGeClipBoundary2d clockwise(KxGePoint2dArray{{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}});
    for (const KxGeClipBoundary2d& boundary : {KxGeClipBoundary2d(), clockwise}) {
        for (const auto& [input, expected, length] : cases) {
            KxGePoint2dArray output;
            KxGe::ClipCondition condition;
            EXPECT_EQ(boundary.clipPolygon(input, output, condition), KxGe::kClipSucceeded);
            EXPECT_EQ(condition, expected);
            EXPECT_EQ(output.length(), length);
        }
    }
}

TEST(ClipBoundary2d, ClipsAPolylineUntilItCollapses) {
    KxGeClipBoundary2d window;
    KxGePoint2dArray output;
    KxGe::ClipCondition condition;
    window.clipPolyline({{-1, 0.5}, {2, 0.5}}, output, condition);
    EXPECT_EQ(output, (KxGePoint2dArray{{0, 0.5}, {1, 0.5}}));
    EXPECT_EQ(condition, KxGe::kClipInputAndBoundary);
    EXPECT_TRUE(window.isOn({1, 0.5}));
    EXPECT_TRUE(std::unique_ptr<KxGeEntity2d>(window.copy())->isEqualTo(window));

    window.rotateBy(KxGe::kPi / 4);
    EXPECT_EQ(window.clipPolyline({{0, 0}}, output, condition), KxGe::kClipBoundaryMissing);
}
