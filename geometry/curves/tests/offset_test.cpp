/*
 * Checks composite curves, curve-curve intersections, offset curves and trimmed offsets against
 * points, lengths and distances that can be worked out by hand. Small helpers build the shapes,
 * and trimmed() turns the raw pointers from getTrimmedOffset into owned curves. Offsets and
 * intersections take +Z as their normal, so a positive distance lies to the left of travel.
 */
#include "geometry/curves/composite_curve.h"
#include "geometry/curves/offset_curve.h"
#include "geometry/curves/tests/curve_checks.h"
#include "geometry/splines/nurb_curve.h"
#include "geometry/splines/polyline.h"

namespace {

const KxGeVector3d kUp = KxGeVector3d::kZAxis;

KxGePolyline3d polyline(const KxGePoint3dArray& points) {
    return KxGePolyline3d(points);
}

/// An arch and a bowl, which meet at (4, 0) in a corner.
KxGeNurbCurve3d kinkedSpline() {
    // Knot 1 is repeated as often as the degree, 2, so the curve passes through the third control
    // point, where its direction jumps from (2, -2) to (2, 1).
    return {2, KxGeDoubleArray{0, 0, 0, 1, 1, 2, 2, 2},
            KxGePoint3dArray{{0, 0, 0}, {2, 2, 0}, {4, 0, 0}, {6, 1, 0}, {8, 4, 0}}};
}

double lengthOf(const KxGeCurve3d& curve) {
    KxGeInterval range;
    curve.getInterval(range);
    return curve.length(range.lowerBound(), range.upperBound(), 1e-8);
}

std::vector<std::unique_ptr<KxGeCurve3d>> trimmed(
    const KxGeCurve3d& curve, double distance,
    KxGe::OffsetCrvExtType extType = KxGe::kOffsetCrvExtFillet) {
    KxGeVoidPointerArray found;
    curve.getTrimmedOffset(distance, kUp, found, extType);
    std::vector<std::unique_ptr<KxGeCurve3d>> curves;
    // The array holds untyped pointers to curves that the caller must free, so each goes straight
    // into a unique_ptr.
    for (void* each : found) curves.emplace_back(static_cast<KxGeCurve3d*>(each));
    return curves;
}

TEST(Composite, ItsParameterIsTheLengthAlongTheChain) {
    // The second piece repeats its first point, so one of its spans has no length. The chain is 3
    // + 0 + 2 + 5 = 10 long, and parameter 4 is 3 along the first line and then 1 up, at (3, 1,
    // 0).
    KxGeCompositeCurve3d chain(
        {new KxGeLineSeg3d(segment({0, 0, 0}, {3, 0, 0})),
         new KxGePolyline3d(polyline({{3, 0, 0}, {3, 0, 0}, {3, 2, 0}, {8, 2, 0}}))},
        {1, 1});
    EXPECT_EQ(chain.evalPoint(4), KxGePoint3d(3, 1, 0));
    EXPECT_NEAR(chain.length(1, 6), 5, 1e-12);
    EXPECT_NEAR(chain.paramAtLength(6, -4), 2, 1e-12);
    EXPECT_EQ(chain.paramAtLength(6, 40), 10);
    EXPECT_TRUE(KxGeCompositeCurve3d(chain).isEqualTo(chain));

    KxGeCurve3d* halves[2];
    chain.getSplitCurves(4, halves[0], halves[1]);
    const std::unique_ptr<KxGeCurve3d> first(halves[0]);
    const std::unique_ptr<KxGeCurve3d> second(halves[1]);
    EXPECT_EQ(first->closestPointTo({8, 3, 0}), KxGePoint3d(3, 1, 0));
    // The second half is 10 - 4 = 6 long, so after reversal its parameter 6 is the split point.
    EXPECT_EQ(second->reverseParam().evalPoint(6), KxGePoint3d(3, 1, 0));
    EXPECT_EQ(chain.scaleBy(2).type(), KxGe::kCompositeCurve3d);
    EXPECT_NEAR(lengthOf(chain), 20, 1e-12);
}

TEST(Composite, AJointIsOnePointAndKnowsItsSides) {
    const KxGePolyline3d roof = polyline({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
    // Both lines meet the roof at its apex, where two spans join, yet one point is expected. The
    // roof passes from left to right of the upward line, and stays below, thus right of, the line
    // along +X.
    const std::pair<KxGeLineSeg3d, KxGe::KxGeXConfig> cases[] = {
        {segment({1, -5, 0}, {1, 5, 0}), KxGe::kXConfigCrossLeftToRight},
        {segment({-5, 1, 0}, {5, 1, 0}), KxGe::kXConfigTouchOnRight}};
    for (const auto& [line, expected] : cases) {
        const KxGeCurveCurveInt3d found(roof, line, kUp);
        ASSERT_EQ(found.numIntPoints(), 1);
        KxGe::KxGeXConfig configs[2];
        found.getIntConfigs(0, configs[0], configs[1]);
        EXPECT_EQ(configs[0], expected);
    }
    const KxGePolyline3d bow = polyline({{0, 0, 0}, {2, 2, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 0}});
    const KxGeCurveCurveInt3d self(bow, bow, kUp);
    ASSERT_EQ(self.numIntPoints(), 1);
    EXPECT_EQ(self.intPoint(0), KxGePoint3d(1, 1, 0));
    // The arch peaks at y = 1 and crosses y = 0.5 twice; the bowl climbs from 0 to 4 and crosses
    // it once.
    EXPECT_EQ(
        KxGeCurveCurveInt3d(kinkedSpline(), segment({-1, 0.5, 0}, {9, 0.5, 0}), kUp).numIntPoints(),
        3);
}

TEST(OffsetCurve, DerivativesFollowThePointsUnderReversalAndMirroring) {
    const KxGeEllipArc3d base = ellipse(2, 1, 0, 3);
    KxGeOffsetCurve3d offset(base, kUp, 0.25);
    EXPECT_EQ(offset.evalPoint(0), KxGePoint3d(1.75, 0, 0));
    // Reversal sends parameter t to 3 - t and the mirror negates x, so the old start (1.75, 0, 0)
    // is now at parameter 3 as (-1.75, 0, 0).
    offset.reverseParam().mirror(KxGePlane::kYZPlane);
    EXPECT_EQ(offset.evalPoint(3), KxGePoint3d(-1.75, 0, 0));
    const KxGeOffsetCurve3d outer(offset, kUp, 0.1);

    constexpr double kStep = 1e-4;
    KxGeVector3dArray derivs;
    const KxGePoint3d point = offset.evalPoint(1, 2, derivs);
    const KxGeVector3d ahead = offset.evalPoint(1 + kStep) - point;
    const KxGeVector3d behind = offset.evalPoint(1 - kStep) - point;
    EXPECT_LT(((ahead - behind) / (2 * kStep) - derivs[0]).length(), 1e-6);
    EXPECT_LT(((ahead + behind) / (kStep * kStep) - derivs[1]).length(), 1e-5);
    EXPECT_EQ(outer.evalPoint(1), point + kUp.crossProduct(derivs[0]).normal() * 0.1);
}

TEST(TrimmedOffset, LengthsOfPolygonsAndArcs) {
    // The corner turns left, so distance 1 shortens both legs to 3. Distance -1 opens a gap, which
    // a fillet closes with a quarter circle, an extension with 1 + 1, and a chamfer with pieces
    // that touch the fillet circle, 4 * tan(pi / 8) in all.
    const KxGePolyline3d corner = polyline({{-4, 0, 0}, {0, 0, 0}, {0, 4, 0}});
    const KxGePolyline3d square = polyline({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {0, 0, 0}});
    // The first leg is shorter than the distance. Offset points nearer than 1 to the curve are
    // dropped, so what is left runs up x = -1 from y = sqrt(1 - 0.5 * 0.5) to 4.
    const KxGePolyline3d stub = polyline({{-0.5, 0, 0}, {0, 0, 0}, {0, 4, 0}});
    const KxGeCircArc3d circle;
    const KxGeLineSeg3d line = segment({0, 0, 0}, {3, 4, 0});
    const struct {
        const KxGeCurve3d& curve;
        double distance;
        KxGe::OffsetCrvExtType extType;
        double length;
    } cases[] = {
        {corner, 1, KxGe::kOffsetCrvExtFillet, 6},
        {corner, -1, KxGe::kOffsetCrvExtFillet, 8 + kHalfPi},
        {corner, -1, KxGe::kOffsetCrvExtExtend, 10},
        {corner, -1, KxGe::kOffsetCrvExtChamfer, 8 + 4 * std::tan(kPi / 8)},
        {square, 1, KxGe::kOffsetCrvExtFillet, 8},
        {square, -1, KxGe::kOffsetCrvExtFillet, 16 + kTwoPi},
        {square, -1, KxGe::kOffsetCrvExtExtend, 24},
        {square, 3, KxGe::kOffsetCrvExtFillet, 0},
        {stub, 1, KxGe::kOffsetCrvExtFillet, 4 - std::sqrt(0.75)},
        {circle, -1, KxGe::kOffsetCrvExtFillet, 2 * kTwoPi},
        {circle, 2, KxGe::kOffsetCrvExtFillet, 0},
        {line, 2, KxGe::kOffsetCrvExtFillet, 5},
    };
    for (const auto& [curve, distance, extType, length] : cases) {
        const auto curves = trimmed(curve, distance, extType);
        EXPECT_EQ(curves.size(), length > 0 ? 1u : 0u) << length;
        if (curves.empty()) continue;
        EXPECT_NEAR(lengthOf(*curves[0]), length, 1e-8);
    }
    EXPECT_EQ(trimmed(line, 2).at(0)->type(), KxGe::kLineSeg3d);
    EXPECT_EQ(trimmed(stub, 1).at(0)->closestPointTo({0, 9, 0}), KxGePoint3d(-1, 4, 0));
}

TEST(TrimmedOffset, FreeFormCurvesKeepTheirDistance) {
    // The tightest radius of curvature is 1 * 1 / 2 = 0.5, at the ends of the major axis, so the
    // offset by 0.3 stays smooth while 0.8 folds there and has to be trimmed.
    const KxGeEllipArc3d whole = ellipse(2, 1);
    const KxGeEllipArc3d part = ellipse(2, 1, -2, 2);
    const KxGeNurbCurve3d spline = kinkedSpline();
    const std::pair<const KxGeCurve3d&, double> cases[] = {
        {whole, -1}, {whole, 0.3}, {whole, 0.8},  {part, 0.3},
        {part, 0.8}, {part, -1},   {spline, 0.4}, {spline, -0.4}};
    for (const auto& [curve, distance] : cases) {
        // Adding 100 tells the other curves from the whole ellipse: 0.3 on the part shows as
        // 100.3.
        SCOPED_TRACE(&curve == &whole ? distance : distance + 100);
        const auto curves = trimmed(curve, distance);
        EXPECT_EQ(curves.size(), 1u);
        if (curves.empty()) continue;
        EXPECT_EQ(curves[0]->isClosed(), curve.isClosed());
        double worst = 0;
        for (const KxGePoint3d& point : densePoints(*curves[0], 40)) {
            const auto gap = [&](const KxGePoint3d& on) { return on.distanceTo(point); };
            worst = std::max(worst, std::abs(leastOver(curve, gap) - std::abs(distance)));
        }
        EXPECT_LT(worst, 1e-3);
    }
}

}  // namespace
