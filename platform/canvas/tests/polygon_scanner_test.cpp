#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/canvas/polygon_scanner.h"

namespace canvas {
namespace {

using Figure = std::vector<PointF>;

/// Whether the point of pixel (x, y) lies in the figures: the edges that cross its row at or to
/// the left of it, each counted by its direction, say so by the rule.
bool holds(const std::vector<Figure>& figures, FillRule rule, int x, int y) {
    int winding = 0;
    for (const Figure& figure : figures) {
        for (std::size_t i = 0; i < figure.size(); ++i) {
            const PointF from = figure[i];
            const PointF to = figure[(i + 1) % figure.size()];
            const PointF top = from.y < to.y ? from : to;
            const PointF bottom = from.y < to.y ? to : from;
            if (!(top.y <= y && y < bottom.y)) continue;
            const double crossing = top.x + (y - top.y) * (bottom.x - top.x) / (bottom.y - top.y);
            if (crossing <= x) winding += from.y < to.y ? 1 : -1;
        }
    }
    return rule == FillRule::Winding ? winding != 0 : winding % 2 != 0;
}

/// How often the scanner gave each pixel of the clip, row by row.
std::vector<int> timesGiven(PolygonScanner& scanner, const std::vector<Figure>& figures,
                            const Rect& clip, FillRule rule) {
    for (const Figure& figure : figures) scanner.addFigure(figure);
    std::vector<int> times(std::size_t(clip.width() * clip.height()), 0);
    scanner.scan(clip, rule, [&](int y, std::span<const PolygonScanner::Span> spans) {
        ASSERT_TRUE(y >= clip.top && y < clip.bottom && !spans.empty());
        for (std::size_t at = 0; at < spans.size(); ++at) {
            const PolygonScanner::Span span = spans[at];
            ASSERT_TRUE(span.left >= clip.left && span.left < span.right &&
                        span.right <= clip.right);
            ASSERT_TRUE(at == 0 || spans[at - 1].right <= span.left) << "runs out of order";
            for (int x = span.left; x < span.right; ++x) {
                ++times[std::size_t((y - clip.top) * clip.width() + x - clip.left)];
            }
        }
    });
    return times;
}

Figure randomFigure(std::mt19937& random, bool isWhole, double reach) {
    std::uniform_real_distribution<double> place(-reach, 40 + reach);
    std::uniform_int_distribution<int> corners(3, 12);
    Figure figure(std::size_t(corners(random)));
    for (PointF& point : figure) {
        point = {place(random), place(random)};
        if (isWhole) point = {std::round(point.x), std::round(point.y)};
    }
    return figure;
}

// Figures of whole and of fractional points, within the clip and beyond it, one or several at
// once, and either rule: each pixel comes once exactly where its point lies in the figures.
TEST(PolygonScanner, GivesEachPixelWhosePointLiesInTheFiguresOnce) {
    std::mt19937 random(7);
    PolygonScanner scanner;
    const Rect clip{3, 5, 37, 33};
    for (int trial = 0; trial < 300; ++trial) {
        const bool isWhole = trial % 2 == 0;
        const double reach = trial % 3 == 0 ? 30 : 0;
        const FillRule rule = trial % 4 < 2 ? FillRule::Alternate : FillRule::Winding;
        std::vector<Figure> figures(std::size_t(1 + trial % 3));
        for (Figure& figure : figures) figure = randomFigure(random, isWhole, reach);

        const std::vector<int> times = timesGiven(scanner, figures, clip, rule);
        for (int y = clip.top; y < clip.bottom; ++y) {
            for (int x = clip.left; x < clip.right; ++x) {
                const int given = times[std::size_t((y - clip.top) * clip.width() + x - clip.left)];
                ASSERT_EQ(given, holds(figures, rule, x, y) ? 1 : 0)
                    << "trial " << trial << " at " << x << ", " << y;
            }
        }
    }
}

// A zigzag whose edges all cross a tall clip crosses its rows more often than the scanner keeps
// at once, so that it is scanned in bands of rows: each pixel still comes once exactly where its
// point lies in the figure, also across the bands' borders (every row, and every fourth column, is
// checked).
TEST(PolygonScanner, ScansAFigureOfManyLongEdgesInBandsOfRowsAsAWhole) {
    constexpr int kCorners = 1200;
    constexpr int kRows = 1800;
    const Rect clip{0, 0, 24, kRows};
    Figure zigzag;
    for (int corner = 0; corner < kCorners; ++corner) {
        const double x = 0.37 + 22.0 * corner / kCorners;
        zigzag.push_back({x, corner % 2 == 0 ? -3.5 : kRows + 2.25});
    }
    zigzag.push_back({23.5, kRows / 2.0});
    for (const FillRule rule : {FillRule::Alternate, FillRule::Winding}) {
        PolygonScanner scanner;
        const std::vector<int> times = timesGiven(scanner, {zigzag}, clip, rule);
        for (int y = 0; y < clip.bottom; ++y) {
            for (int x = clip.left; x < clip.right; x += 4) {
                const int given = times[std::size_t(y * clip.width() + x)];
                ASSERT_EQ(given, holds({zigzag}, rule, x, y) ? 1 : 0) << "at " << x << ", " << y;
            }
        }
    }
}

// A figure that goes on below a row where it crosses nothing, and a second figure far below the
// first, are both scanned; the scanner forgets them after each scan.
TEST(PolygonScanner, ScansFiguresAcrossEmptyRowsAndForgetsThem) {
    PolygonScanner scanner;
    const Rect clip{0, 0, 10, 100};
    const std::vector<Figure> apart = {{{1, 1}, {4, 1}, {4, 3}, {1, 3}},
                                       {{2, 90}, {5, 90}, {5, 91}, {2, 91}}};
    std::vector<int> times = timesGiven(scanner, apart, clip, FillRule::Alternate);
    EXPECT_EQ(std::count(times.begin(), times.end(), 1), 3 * 2 + 3 * 1);
    times = timesGiven(scanner, {}, clip, FillRule::Alternate);
    EXPECT_EQ(std::count(times.begin(), times.end(), 0), int(times.size()));
}

/// The rows and runs that the scanner gives, in the order given.
std::vector<std::pair<int, std::vector<PolygonScanner::Span>>> runsGiven(
    PolygonScanner& scanner, const std::vector<Figure>& figures, const Rect& clip, FillRule rule) {
    for (const Figure& figure : figures) scanner.addFigure(figure);
    std::vector<std::pair<int, std::vector<PolygonScanner::Span>>> runs;
    scanner.scan(clip, rule, [&](int y, std::span<const PolygonScanner::Span> spans) {
        runs.emplace_back(y, std::vector<PolygonScanner::Span>(spans.begin(), spans.end()));
    });
    return runs;
}

// A figure of few edges, as a small polygon of a hatch's shell is, gives the rows and runs, in the
// same order, that the scan of many edges gives it: with a figure of ten edges beside it that
// lies left of the clip in the same rows, whose crossings all stand at the clip's left edge and
// so add no run and change no count of what lies right of them.
TEST(PolygonScanner, GivesAFigureOfFewEdgesTheRunsThatTheScanOfManyGivesIt) {
    std::mt19937 random(11);
    PolygonScanner scanner;
    const Rect clip{3, 5, 37, 33};
    std::uniform_int_distribution<int> corners(1, 8);
    std::uniform_real_distribution<double> place(-10, 50);
    std::uniform_real_distribution<double> small(0, 3);
    Figure beside;
    for (int corner = 0; corner < 10; ++corner) {
        beside.push_back({-20.0 + corner % 2, corner % 2 == 0 ? -4.5 : 40.25 + corner});
    }
    for (int trial = 0; trial < 2000; ++trial) {
        const FillRule rule = trial % 2 == 0 ? FillRule::Alternate : FillRule::Winding;
        Figure figure(std::size_t(corners(random)));
        const PointF at{place(random), place(random)};
        for (PointF& point : figure) {
            // Most figures a few pixels wide, as a hatch's triangles at a small scale; some larger.
            const double size = trial % 5 == 0 ? 12 : 1;
            point = {at.x + size * small(random), at.y + size * small(random)};
            if (trial % 3 == 0) point = {std::round(point.x), std::round(point.y)};
        }
        if (trial % 7 == 0) figure.front().y = figure.back().y;
        const auto few = runsGiven(scanner, {figure}, clip, rule);
        const auto many = runsGiven(scanner, {figure, beside}, clip, rule);
        ASSERT_EQ(few.size(), many.size()) << "trial " << trial;
        for (std::size_t row = 0; row < few.size(); ++row) {
            ASSERT_EQ(few[row].first, many[row].first) << "trial " << trial;
            ASSERT_EQ(few[row].second.size(), many[row].second.size()) << "trial " << trial;
            for (std::size_t run = 0; run < few[row].second.size(); ++run) {
                EXPECT_EQ(few[row].second[run].left, many[row].second[run].left) << trial;
                EXPECT_EQ(few[row].second[run].right, many[row].second[run].right) << trial;
            }
        }
    }
}

}  // namespace
}  // namespace canvas
