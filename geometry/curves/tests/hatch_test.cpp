/*
 * Checks the raw configuration numbers that a hatch gives for simple curves, and that an
 * elliptical arc and the spline made from it give the same ones. configsOf does the walking for
 * both tests and keeps the configurations in the order in which they are handed out.
 */
#include <map>

#include "geometry/curves/hatch_lines.h"
#include "geometry/curves/tests/curve_checks.h"
#include "geometry/splines/nurb_curve.h"

namespace {

/// The configurations on each line that has any.
std::map<int, std::vector<int>> configsOf(KxGeHatch hatch) {
    std::map<int, std::vector<int>> lines;
    int line = 0;
    int last = 0;
    if (!hatch.getIndexRange(line, last)) return lines;
    KxGePoint2dArray points;
    KxGeIntArray configs;
    KxGeIntArray curves;
    for (--line; line < last;) {
        hatch.getNextLine(line, points, configs, curves);
        lines[line].assign(configs.begin(), configs.end());
    }
    return lines;
}

TEST(HatchLines, EndsAndTangentsAreToldFromCrossings) {
    using Lines = std::map<int, std::vector<int>>;
    KxGeCircArc2d circle({0, 0}, 1);
    KxGeLineSeg2d rising(KxGePoint2d(0, 0), KxGePoint2d(1, 1));
    KxGeLineSeg2d level(KxGePoint2d(0, 0), KxGePoint2d(1, 0));
    KxGeNurbCurve2d arch(2, KxGeDoubleArray{0, 0, 0, 1, 1, 1},
                         KxGePoint2dArray{{0, 0}, {1, 1.5}, {2, 0}});
    const std::pair<KxGeCurve2d*, Lines> cases[] = {
        {&circle, {{-1, {4, 8}}, {0, {4, 8}}, {1, {4, 8}}}},
        {&rising, {{-2, {128}}, {-1, {8}}, {0, {64}}}},
        {&level, {{0, {4096, 8192}}}},
        {&arch, {{-1, {8, 4}}, {0, {64, 64}}}}};
    for (const auto& [curve, expected] : cases) {
        EXPECT_EQ(configsOf({{0, 0}, {1, 0}, 0.5, {curve}}), expected);
        for (const double space : {0.0, -1.0, 1e-300, double{NAN}})
            EXPECT_TRUE(configsOf({{0, -7}, {1, 0}, space, {curve}}).empty());
    }
}

TEST(HatchLines, ArcsAgreeWithTheirSplines) {
    RandomGeometry random;
    for (int i = 0; i < 200; ++i) {
        const double start = random.number(3);
        const KxGeVector2d axis = KxGeVector2d(random.number(), random.number()).normal();
        // The second axis changes sign from round to round, so arcs running both ways are tried.
        KxGeEllipArc2d arc({random.number(), random.number()}, axis,
                           axis.perpVector() * (i % 2 ? 1 : -1), 3, 1.5, start,
                           start + 3.2 + random.number(3));
        KxGeNurbCurve2d spline(arc);
        KxGeHatch exact({0, 0}, {2, 1}, 0.4, {&arc});
        EXPECT_EQ(configsOf(exact), configsOf({{0, 0}, {2, 1}, 0.4, {&spline}})) << i;

        int line = 0;
        int last = 0;
        if (!exact.getIndexRange(line, last)) continue;
        KxGePoint2d point;
        KxGe::KxGeXConfig config;
        KxGeCurve2d* curve = nullptr;
        exact.getNextPoint(--line, point, config, curve);
        EXPECT_EQ(curve, &arc);
        EXPECT_LT(arc.distanceTo(point), 1e-9);
    }
}

}  // namespace
