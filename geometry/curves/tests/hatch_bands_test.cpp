// A family whose crossings are too many to hold at once is handed out band by band, exactly as
// if all had been found and sorted together.

#include <algorithm>

#include "geometry/curves/hatch/crossing_finder.h"
#include "geometry/curves/hatch_lines.h"
#include "geometry/curves/tests/curve_checks.h"
#include "geometry/splines/nurb_curve.h"

namespace {

struct Crossing {
    int line;
    KxGePoint2d point;
    int config;
    int curve;

    bool operator==(const Crossing&) const = default;
};

/// All the crossings of the family at once, sorted as the hatch sorts those of a band.
std::vector<Crossing> allAtOnce(const KxGeLineFamily& lines, const KxGeVoidPointerArray& curves) {
    KxGeList<KxGeHatchCrossing> found;
    for (int i = 0; i < curves.length(); ++i) {
        const auto& curve = impOf(*static_cast<const KxGeCurve2d*>(curves[i]));
        kxgeFindHatchCrossings(lines, curve, i, found);
    }
    std::erase_if(found, [](const auto& each) { return !std::isfinite(each.position); });
    std::ranges::stable_sort(found, {}, [](const KxGeHatchCrossing& crossing) {
        return std::pair(crossing.line, crossing.position);
    });
    std::vector<Crossing> crossings;
    for (const KxGeHatchCrossing& crossing : found) {
        const KxGePoint3d point = lines.origin + lines.direction * crossing.position +
                                  lines.offsetDirection * (crossing.line * lines.space);
        crossings.push_back(
            {crossing.line, {point.x, point.y}, crossing.config, crossing.curveIndex});
    }
    return crossings;
}

/// The crossings as the hatch hands them out, line by line.
std::vector<Crossing> handedOut(KxGeHatch& hatch, int& lineCount) {
    std::vector<Crossing> crossings;
    int line = 0;
    int last = 0;
    lineCount = 0;
    if (!hatch.getIndexRange(line, last)) return crossings;
    KxGePoint2dArray points;
    KxGeIntArray configs;
    KxGeIntArray curves;
    for (--line; line < last;) {
        hatch.getNextLine(line, points, configs, curves);
        ++lineCount;
        for (int i = 0; i < points.length(); ++i)
            crossings.push_back({line, points[i], configs[i], curves[i]});
    }
    return crossings;
}

TEST(HatchBands, ManyCrossingsAreHandedOutAsIfSortedTogether) {
    // Some 700,000 crossings: several bands, with lines that end and begin on curves.
    constexpr double kSpace = 1e-5;
    const KxGeCircArc2d circle({0, 0}, 1);
    const KxGeLineSeg2d diagonal(KxGePoint2d(-1, -1), KxGePoint2d(1, 1));
    const KxGeLineSeg2d across(KxGePoint2d(-1, 0.5), KxGePoint2d(1, -0.5));
    const KxGeNurbCurve2d arch(2, KxGeDoubleArray{0, 0, 0, 1, 1, 1},
                               KxGePoint2dArray{{-0.01, 0}, {0, 0.015}, {0.01, 0}});
    const KxGeVoidPointerArray curves{
        const_cast<KxGeCircArc2d*>(&circle), const_cast<KxGeLineSeg2d*>(&diagonal),
        const_cast<KxGeLineSeg2d*>(&across), const_cast<KxGeNurbCurve2d*>(&arch)};
    const KxGeVector2d direction = KxGeVector2d(1, 0.3).normal();
    KxGeHatch hatch({0.1, 0}, direction, kSpace, curves);
    const KxGeLineFamily lines{
        {0.1, 0, 0}, {direction.x, direction.y, 0}, {direction.y, -direction.x, 0}, kSpace};

    const std::vector<Crossing> expected = allAtOnce(lines, curves);
    ASSERT_GT(expected.size(), 600'000u);
    int lineCount = 0;
    const std::vector<Crossing> banded = handedOut(hatch, lineCount);
    ASSERT_EQ(banded.size(), expected.size());
    EXPECT_TRUE(banded == expected);
    const int first = expected.front().line;
    const int last = expected.back().line;
    int reportedFirst = 0;
    int reportedLast = 0;
    ASSERT_TRUE(hatch.getIndexRange(reportedFirst, reportedLast));
    EXPECT_EQ(reportedFirst, first);
    EXPECT_EQ(reportedLast, last);

    // A walk begins again below the first line, and point by point gives the same.
    int line = first - 1;
    KxGePoint2d point;
    KxGe::KxGeXConfig config;
    int curve = -1;
    size_t matching = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
        hatch.getNextPoint(line, point, config, curve);
        const Crossing got{line, point, config, curve};
        matching += got == expected[i];
    }
    EXPECT_EQ(matching, expected.size());
    hatch.getNextPoint(line, point, config, curve);
    EXPECT_EQ(line, last + 1);
}

TEST(HatchBands, ACurveOfPiecesGivesABandTheCrossingsThatItHasThere) {
    // Horizontal lines a tenth apart. A closed square of a degree-one spline whose bottom runs
    // along line 0, and a closed arch that starts and ends on a line, touching it.
    constexpr double kSpace = 0.1;
    const KxGeLineFamily lines{{0, 0, 0}, {1, 0, 0}, {0, -1, 0}, kSpace};
    const KxGeNurbCurve2d square(1, KxGeDoubleArray{0, 0, 1, 2, 3, 4, 4},
                                 KxGePoint2dArray{{0, 0}, {1, 0}, {1, -1}, {0, -1}, {0, 0}});
    const KxGeNurbCurve2d arch(3, KxGeDoubleArray{0, 0, 0, 0, 1, 1, 1, 1},
                               KxGePoint2dArray{{0, -0.3}, {2, 1.2}, {-2, 1.2}, {0, -0.3}});
    for (const KxGeNurbCurve2d* curve : {&square, &arch}) {
        KxGeList<KxGeHatchCrossing> whole;
        kxgeFindHatchCrossings(lines, impOf(static_cast<const KxGeCurve2d&>(*curve)), 0, whole);
        ASSERT_FALSE(whole.empty());
        const auto [least, most] = std::ranges::minmax(
            whole, {}, [](const KxGeHatchCrossing& crossing) { return crossing.line; });
        for (const int width : {1, 3}) {
            for (int low = least.line - 1; low <= most.line + 1; ++low) {
                const KxGeLineBand band{low, low + width - 1};
                KxGeList<KxGeHatchCrossing> expected;
                std::ranges::copy_if(
                    whole, std::back_inserter(expected),
                    [&](const KxGeHatchCrossing& each) { return band.holds(each.line); });
                KxGeList<KxGeHatchCrossing> banded;
                kxgeFindHatchCrossings(lines, impOf(static_cast<const KxGeCurve2d&>(*curve)), 0,
                                       banded, band);
                ASSERT_EQ(banded.size(), expected.size()) << low << " " << width;
                for (size_t i = 0; i < banded.size(); ++i) {
                    EXPECT_EQ(banded[i].line, expected[i].line);
                    EXPECT_EQ(banded[i].position, expected[i].position);
                    EXPECT_EQ(banded[i].config, expected[i].config) << low << " " << i;
                }
            }
        }
        // The span that bands are cut by holds every line with a crossing.
        const KxGeList<KxGeLineSpan> spans =
            kxgeHatchLineSpans(lines, impOf(static_cast<const KxGeCurve2d&>(*curve)));
        ASSERT_EQ(spans.size(), 1u);
        EXPECT_LE(spans[0].lines.low, least.line);
        EXPECT_GE(spans[0].lines.high, most.line);
        EXPECT_GT(spans[0].crossingsPerLine, 0);
    }
}

}  // namespace
