#include "database/entities/tests/entity_fixture.h"
#include "database/include/ellipse.h"
#include "database/include/extents.h"
#include "database/include/spline.h"
#include "database/solids/kernel/point_geometry.h"
#include "database/solids/modeler/binding.h"
#include "database/solids/modeler_curve_impl.h"
#include "database/solids/spline_impl.h"
#include "database/solids/statuses.h"

namespace {

using namespace Ozra;
using KxGe::kPi;
using Pieces = std::vector<std::unique_ptr<KxDbCurve>>;

class Curves : public EntityTest {
protected:
    void TearDown() override { EXPECT_FALSE(kxdbIsModelerStarted()); }

    static Pieces owned(const KxDbVoidPtrArray& curves) {
        Pieces pieces;
        for (void* curve : curves) pieces.emplace_back(static_cast<KxDbCurve*>(curve));
        return pieces;
    }

    static double lengthOf(const KxDbCurve& curve) {
        double value = 0;
        curve.getEndParam(value);
        curve.getDistAtParam(value, value);
        return value;
    }

    const KxGePoint3dArray points{{0, 0, 0}, {1, 2, 0}, {3, 1, 0}, {5, 4, 0}};
    const KxDbEllipse ellipse{{1, 1, 0}, KxGeVector3d::kZAxis, {2, 0, 0}, 0.5};
};

TEST_F(Curves, AnEllipseAndItsSplineMeasureAlike) {
    KxDbSpline* made = nullptr;
    ASSERT_EQ(ellipse.getSpline(made), eOk);
    const std::unique_ptr<KxDbCurve> spline(made);
    for (const KxDbCurve* curve : std::initializer_list<const KxDbCurve*>{&ellipse, made}) {
        double area = 0;
        EXPECT_EQ(curve->getArea(area), eOk);
        EXPECT_NEAR(area, 2 * kPi, 1e-5);
        EXPECT_NEAR(lengthOf(*curve), 9.688448, 1e-5);
        EXPECT_TRUE(curve->isClosed());
    }
    KxDbExtents extents;
    ASSERT_EQ(ellipse.getGeomExtents(extents), eOk);
    EXPECT_LT(extents.maxPoint().distanceTo({3, 2, 0}), 1e-7);
}

TEST_F(Curves, AnEllipseRefusesWhatIsNone) {
    KxDbEllipse arc;
    for (const double ratio : {0.0, 1.1, double(NAN)}) {
        EXPECT_EQ(arc.set({}, KxGeVector3d::kZAxis, KxGeVector3d::kXAxis, ratio),
                  eGeneralModelingFailure);
    }
    EXPECT_TRUE(arc.isNull());
    ASSERT_EQ(arc.set({}, KxGeVector3d::kZAxis, KxGeVector3d::kXAxis, 0.5, 1, 1), eOk);
    EXPECT_TRUE(arc.isClosed());
    ASSERT_EQ(arc.setRadiusRatio(2), eOk);
    EXPECT_SAME_PLACE(arc.majorAxis(), KxGeVector3d(0, 2, 0));
    EXPECT_DOUBLE_EQ(arc.radiusRatio(), 0.5);
}

TEST_F(Curves, AnEllipseOfNoSweepGoesAllRound) {
    // A sweep too small for the ellipse's own reader would not come back from a file.
    for (const double end : {1.0, 1 + 5e-8}) {
        SCOPED_TRACE(end);
        roundTrip(new KxDbEllipse({}, KxGeVector3d::kZAxis, {2, 0, 0}, 0.5, 1, end),
                  [](const KxDbEllipse& arc) {
                      EXPECT_TRUE(arc.isClosed());
                      EXPECT_NEAR(arc.endAngle() - arc.startAngle(), 2 * kPi, 1e-9);
                  });
    }
}

TEST_F(Curves, ComeBackFromFiles) {
    roundTrip(new KxDbEllipse({1, 2, 3}, KxGeVector3d::kYAxis, {2, 0, 0}, 0.5, 5, 1),
              [](const KxDbEllipse& arc) {
                  EXPECT_NEAR(arc.startAngle(), 5 - 2 * kPi * (arc.startAngle() < 0), 1e-9);
                  EXPECT_FALSE(arc.isClosed());
              });
    roundTrip(new KxDbSpline(points), [&](const KxDbSpline& spline) {
        double param = 0;
        for (const KxGePoint3d& point : points)
            EXPECT_EQ(spline.getParamAtPoint(point, param), eOk);
    });
    roundTrip(new KxDbSpline(2, true, false, false, points, {0, 0, 0, 1, 2, 2, 2}, {1, 2, 1, 1}),
              [](const KxDbSpline& spline) { EXPECT_EQ(spline.weightAt(1), 2); });
}

TEST_F(Curves, ASplineReversesItsKnotsAndChecksIndexes) {
    KxDbSpline spline(1, false, false, false, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {0, 0, 1, 3, 3},
                      {});
    ASSERT_EQ(spline.reverseCurve(), eOk);
    KxGePoint3d point;
    spline.getPointAtParam(2, point);
    EXPECT_SAME_PLACE(point, KxGePoint3d(1, 0, 0));
    EXPECT_EQ(spline.getControlPointAt(3, point), eGeneralModelingFailure);
    EXPECT_EQ(KxDbSpline(points).setFitPointAt(4, point), eGeneralModelingFailure);
    EXPECT_TRUE(KxDbSpline(3, false, false, false, points, {0, 1}, {}).isNull());
}

TEST_F(Curves, ASplineFlagsWhatItIsAndACopyAlike) {
    const struct {
        KxDbSpline spline;
        int32_t flags;
    } cases[] = {
        {KxDbSpline(points), kSplinePlanar | kSplineExactFit},
        {KxDbSpline({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 4, 0.5),
         kSplinePlanar | kSplineLinear | kSplineToleranceFit},
        {KxDbSpline(2, true, false, false, points, {0, 0, 0, 1, 2, 2, 2}, {1, 2, 1, 1}),
         kSplinePlanar | kSplineRational},
        {KxDbSpline(1, false, false, false, {{0, 0, 0}, {1, 0, 0}, {1, 1, 1}, {0, 1, 0}, {0, 0, 0}},
                    {0, 0, 1, 2, 3, 4, 4}, {}),
         kSplineClosed},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.flags);
        EXPECT_EQ(each.spline.imp<KxDbImpSpline>()->flags(), each.flags);
        const std::unique_ptr<KxDbSpline> copy(KxDbSpline::cast(each.spline.clone()));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->imp<KxDbImpSpline>()->flags(), each.flags);
    }
}

TEST_F(Curves, FindPointsOnThemAndNearTheirEnds) {
    const KxDbSpline spline(points);
    double start = 0;
    double end = 0;
    spline.getStartParam(start);
    spline.getEndParam(end);
    KxGePoint3d middle;
    spline.getPointAtParam((start + end) / 2, middle);
    KxGeVector3d side;
    spline.getFirstDeriv((start + end) / 2, side);
    side = side.perpVector().normal();

    double param = 0;
    EXPECT_EQ(spline.getParamAtPoint(middle + side * 1e-7, param), eOk);
    EXPECT_EQ(spline.getParamAtPoint(middle + side * 1e-5, param), eGeneralModelingFailure);
    EXPECT_EQ(spline.getParamAtPoint({7, 5, 0}, param), eGeneralModelingFailure);
    EXPECT_DOUBLE_EQ(param, end);

    double length = 0;
    EXPECT_EQ(spline.getDistAtParam(end + 10, length), eOk);
    EXPECT_DOUBLE_EQ(length, lengthOf(spline));
}

TEST_F(Curves, MeasureAreasOnlyInAPlane) {
    const KxDbSpline bent({{0, 0, 0}, {1, 0, 1}, {1, 1, 0}, {0, 1, 1}});
    double area = 0;
    EXPECT_EQ(bent.getArea(area), eNotPlanar);

    KxDbVoidPtrArray pieces;
    EXPECT_EQ(ellipse.explode(pieces), eNotApplicable);
    EXPECT_TRUE(pieces.isEmpty());
}

TEST_F(Curves, AnEllipseOrdersAndBoundsItsParameters) {
    KxDbEllipse arc;
    ASSERT_EQ(arc.set({}, KxGeVector3d::kZAxis, {2, 0, 0}, 1.00000005, 1, 0.5), eOk);
    EXPECT_DOUBLE_EQ(arc.radiusRatio(), 1);
    KxGePoint3d center;
    KxGeVector3d normal;
    KxGeVector3d majorAxis;
    double ratio = 0;
    double start = 0;
    double end = 0;
    ASSERT_EQ(arc.get(center, normal, majorAxis, ratio, start, end), eOk);
    EXPECT_NEAR(end - start, 0.5 + 2 * kPi - 1, 1e-9);
    EXPECT_NEAR(arc.paramAtAngle(2), 2, 1e-12);
    EXPECT_EQ(arc.setRadiusRatio(5e-8), eDegenerateGeometry);
    // Values from a file that whole turns cannot reduce.
    EXPECT_NE(arc.setStartParam(INFINITY), eOk);
    ASSERT_EQ(arc.get(center, normal, majorAxis, ratio, start, end), eOk);
    EXPECT_NEAR(end - start, 0.5 + 2 * kPi - 1, 1e-9);
    for (const double huge : {1e300, -1e300, 1e17}) {
        SCOPED_TRACE(huge);
        ASSERT_EQ(arc.setEndParam(huge), eOk);
        ASSERT_EQ(arc.get(center, normal, majorAxis, ratio, start, end), eOk);
        EXPECT_GT(end, start);
        EXPECT_LE(end, start + 2 * kPi + 1e-7);
    }
    ASSERT_EQ(arc.setEndParam(1 + 4 * kPi + 0.5), eOk);
    ASSERT_EQ(arc.get(center, normal, majorAxis, ratio, start, end), eOk);
    EXPECT_NEAR(end, 1.5, 1e-9);
}

TEST_F(Curves, ASplineFromDxfHasWeightsOfOneAndAKnownDegree) {
    const DxfGroups rational{{100, "KxDbSpline"},
                             {70, 6},
                             {71, 2},
                             {40, 0},
                             {40, 0},
                             {40, 0},
                             {40, 1},
                             {40, 1},
                             {40, 1},
                             {10, KxGePoint3d(0, 0, 0)},
                             {10, KxGePoint3d(1, 1, 0)},
                             {10, KxGePoint3d(2, 0, 0)}};
    KxDbSpline spline;
    ASSERT_EQ(readEntity(spline, rational), eOk);
    EXPECT_TRUE(spline.isRational());
    EXPECT_EQ(spline.weightAt(1), 1);

    int degree = 0;
    bool isRational = false;
    bool closed = false;
    bool periodic = false;
    KxGePoint3dArray controlPoints;
    KxGeDoubleArray knots;
    KxGeDoubleArray weights;
    double pointTolerance = 0;
    double knotTolerance = 0;
    spline.getNurbsData(degree, isRational, closed, periodic, controlPoints, knots, weights,
                        pointTolerance, knotTolerance);
    EXPECT_EQ(pointTolerance, 1e-7);
    EXPECT_EQ(knotTolerance, 1e-7);

    KxDbSpline refused;
    EXPECT_NE(readEntity(refused, {{100, "KxDbSpline"}, {71, 0}}), eOk);
}

TEST_F(Curves, SplitIntoPiecesThatAddUp) {
    const KxDbSpline open(points);
    const KxDbSpline loop({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 0}});
    for (const KxDbCurve* curve : std::initializer_list<const KxDbCurve*>{&ellipse, &open, &loop}) {
        KxDbVoidPtrArray made;
        EXPECT_EQ(curve->getSplitCurves(KxGeDoubleArray{2, 1}, made), eGeneralModelingFailure);
        ASSERT_EQ(curve->getSplitCurves(KxGeDoubleArray{1, 2, 3}, made), eOk);
        EXPECT_EQ(made.length(), curve->isClosed() ? 3 : 4);
        double total = 0;
        for (const auto& piece : owned(made)) total += lengthOf(*piece);
        EXPECT_NEAR(total, lengthOf(*curve), 1e-5);
    }
}

TEST_F(Curves, AClosedEllipseSplitsWithItsSeamPieceFirst) {
    const struct {
        KxGeDoubleArray params;
        std::vector<double> starts;
    } cases[] = {
        {{1, 2}, {1, 2}},
        {{1, 2, 3}, {3, 1, 2}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.starts.size());
        KxDbVoidPtrArray made;
        ASSERT_EQ(ellipse.getSplitCurves(each.params, made), eOk);
        const Pieces pieces = owned(made);
        ASSERT_EQ(pieces.size(), each.starts.size());
        for (size_t index = 0; index < pieces.size(); ++index) {
            double start = 0;
            pieces[index]->getStartParam(start);
            EXPECT_NEAR(normalizeAngle(start), each.starts[index], 1e-9);
        }
    }
    KxDbVoidPtrArray none;
    EXPECT_EQ(ellipse.getSplitCurves(KxGeDoubleArray{1}, none), eGeneralModelingFailure);
}

TEST_F(Curves, ADegenerateLineMeetsACurveWhereItTouchesIt) {
    const auto* curve = ellipse.imp<KxDbImpModelerCurve>();
    const KxGePoint3d onCurve(3, 1, 0);
    const struct {
        KxGePoint3d from;
        int count;
    } cases[] = {{onCurve, 1}, {{3.5, 1, 0}, 0}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.count);
        KxDbCurveIntersectionList list;
        list.append({});
        int count = -1;
        ASSERT_EQ(curve->intersectWithLine(each.from, each.from + KxGeVector3d(1e-7, 0, 0), list,
                                           count, false, false, nullptr),
                  eOk);
        EXPECT_EQ(count, each.count);
        EXPECT_EQ(list.count(), 1 + each.count);
    }
}

TEST_F(Curves, AnEllipseIsOffsetAndCrossed) {
    KxDbVoidPtrArray made;
    ASSERT_EQ(ellipse.getOffsetCurves(0.25, made), eOk);
    double total = 0;
    for (const auto& piece : owned(made)) total += lengthOf(*piece);
    EXPECT_NEAR(total, lengthOf(ellipse) + kPi / 2, 0.02);

    KxDbCurveIntersectionList list;
    int count = 0;
    ellipse.imp<KxDbImpModelerCurve>()->intersectWithLine({1, 1, 0}, {1.5, 1, 0}, list, count,
                                                          false, true, &KxGeVector3d::kZAxis);
    EXPECT_EQ(count, 2);
}

}  // namespace
