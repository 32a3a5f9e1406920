/*
 * Checks that an intersection record answers in terms of the first curve even when a writer
 * exchanged the order for a while. The test writes one overlap in plain order, then one point and
 * another overlap between two calls of reverseOrder, and reads everything back. At the end it
 * checks that a copy keeps its results when the source is reset.
 */
#include "geometry/curves/intersection_record.h"
#include "geometry/curves/tests/curve_checks.h"

// A writer that works with the curves the other way round reverses the order while it writes.
TEST(IntersectionRecord, ReadersSeeTheOrderOfTheFirstCurve) {
    KxGeCurveIntData record;
    record.addOverlap(KxGeInterval(0, 1), KxGeInterval(5, 6), {0, 0, 0}, {1, 0, 0}, false);
    record.reverseOrder();
    record.addIntPoint({7, 0, 0}, 2, 3, KxGe::kXConfigCrossLeftToRight,
                       KxGe::kXConfigCrossRightToLeft, 1e-10);
    // Readers get 20 to 21 as the first range and 10 to 11 as the second. Because the curves run
    // against each other, exchanging them swaps the end points too: parameter 20 of the readers'
    // first curve lies at (21, 0, 0), so that becomes the start.
    record.addOverlap(KxGeInterval(10, 11), KxGeInterval(20, 21), {20, 0, 0}, {21, 0, 0}, false);
    record.reverseOrder();

    ASSERT_EQ(record.numIntPoints(), 1);
    double params[2];
    record.getIntParams(0, params[0], params[1]);
    EXPECT_EQ(params[0], 3);
    EXPECT_EQ(params[1], 2);
    KxGe::KxGeXConfig configs[2];
    record.getIntConfigs(0, configs[0], configs[1]);
    EXPECT_EQ(configs[0], KxGe::kXConfigCrossRightToLeft);
    EXPECT_EQ(configs[1], KxGe::kXConfigCrossLeftToRight);
    EXPECT_EQ(record.intPnt(0), KxGePoint3d(7, 0, 0));

    ASSERT_EQ(record.numOverlap(), 2);
    const struct {
        KxGeInterval first;
        KxGeInterval second;
        KxGePoint3d start;
        KxGePoint3d end;
    } expected[] = {{{0, 1}, {5, 6}, {0, 0, 0}, {1, 0, 0}},
                    {{20, 21}, {10, 11}, {21, 0, 0}, {20, 0, 0}}};
    for (int k = 0; k < 2; ++k) {
        KxGeInterval ranges[2];
        KxGePoint3d ends[2];
        bool sameDirection = true;
        record.getOverlap(k, ranges[0], ranges[1], ends[0], ends[1], sameDirection);
        EXPECT_EQ(ranges[0], expected[k].first) << k;
        EXPECT_EQ(ranges[1], expected[k].second) << k;
        EXPECT_EQ(ends[0], expected[k].start) << k;
        EXPECT_EQ(ends[1], expected[k].end) << k;
        EXPECT_FALSE(sameDirection);
    }

    KxGeCurveIntData copy = record;
    record.reset();
    EXPECT_EQ(copy.numOverlap(), 2);
    copy.removeIntPoint(0);
    EXPECT_EQ(copy.numIntPoints(), 0);
    EXPECT_EQ(record.numOverlap(), 0);
}
