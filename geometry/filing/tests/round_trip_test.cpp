#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <typeinfo>

#include "geometry/curves/circular_arc.h"
#include "geometry/curves/composite_curve.h"
#include "geometry/curves/curve_intersection.h"
#include "geometry/curves/elliptic_arc.h"
#include "geometry/curves/line.h"
#include "geometry/curves/line_segment.h"
#include "geometry/curves/offset_curve.h"
#include "geometry/curves/point_on_curve.h"
#include "geometry/curves/ray.h"
#include "geometry/filing/file_io.h"
#include "geometry/filing/tests/byte_filer.h"
#include "geometry/foundation/bound_block.h"
#include "geometry/foundation/interval.h"
#include "geometry/foundation/matrix2d.h"
#include "geometry/foundation/matrix3d.h"
#include "geometry/foundation/plane.h"
#include "geometry/foundation/point_entity.h"
#include "geometry/foundation/scale.h"
#include "geometry/foundation/tolerance.h"
#include "geometry/splines/cubic_spline.h"
#include "geometry/splines/knot_vector.h"
#include "geometry/splines/nurb_curve.h"
#include "geometry/splines/polyline.h"
#include "geometry/surfaces/cone.h"
#include "geometry/surfaces/cylinder.h"
#include "geometry/surfaces/offset_surface.h"
#include "geometry/surfaces/point_on_surface.h"
#include "geometry/surfaces/sphere.h"
#include "geometry/surfaces/torus.h"

namespace {

const KxGeLibVersion& kVersion = KxGeLibVersion::kReleaseSke;

template <class T>
std::vector<uint8_t> written(const T& value, const KxGeLibVersion& version = kVersion) {
    ByteFiler filer;
    EXPECT_EQ(KxGeFileIO::outFields(&filer, value, version), Ozra::eOk);
    return filer.bytes();
}

/// Writes the value, reads it into the target, and expects the target to write the same bytes
/// and to have used all of them.
template <class T>
void expectRoundTrip(const T& value, T& target) {
    SCOPED_TRACE(typeid(T).name());
    const std::vector<uint8_t> bytes = written(value);
    ASSERT_FALSE(bytes.empty());
    ByteFiler filer(bytes);
    ASSERT_EQ(KxGeFileIO::inFields(&filer, target, kVersion), Ozra::eOk);
    EXPECT_EQ(written(target), bytes);
}

template <class T>
void expectRoundTrip(const T& value) {
    T target;
    expectRoundTrip(value, target);
}

/// The same, for an entity whose setters may round a value that they derive: the entity read
/// back equals the one written, and writes as many items.
template <class T>
void expectRoundTripOfEntity(const T& value) {
    SCOPED_TRACE(typeid(T).name());
    const std::vector<uint8_t> bytes = written(value);
    T target;
    ByteFiler filer(bytes);
    ASSERT_EQ(KxGeFileIO::inFields(&filer, target, kVersion), Ozra::eOk);
    EXPECT_TRUE(target.isEqualTo(value));
    EXPECT_EQ(written(target).size(), bytes.size());
}

/// A curve read back runs through the same points at the same parameters.
template <class T>
void expectSameCurveReadBack(const T& value) {
    SCOPED_TRACE(typeid(T).name());
    T target;
    ByteFiler filer(written(value));
    ASSERT_EQ(KxGeFileIO::inFields(&filer, target, kVersion), Ozra::eOk);
    constexpr int kSamples = 16;
    for (int i = 0; i <= kSamples; ++i) {
        const double param =
            value.startParam() + (value.endParam() - value.startParam()) * i / kSamples;
        EXPECT_TRUE(target.evalPoint(param).isEqualTo(value.evalPoint(param))) << param;
    }
}

KxGePoint3dArray points3d() {
    return {{0, 0, 0}, {1, 2, 0}, {3, 1, 1}, {5, 4, 2}};
}

KxGePoint2dArray points2d() {
    return {{0, 0}, {1, 2}, {3, 1}, {5, 4}};
}

}  // namespace

TEST(FilingRoundTrip, Values) {
    expectRoundTrip(KxGePoint2d(1, -2));
    expectRoundTrip(KxGeVector2d(0.5, 7));
    expectRoundTrip(KxGePoint3d(1, 2, 3));
    expectRoundTrip(KxGeVector3d(-1, 0, 1e300));
    expectRoundTrip(KxGeMatrix2d::rotation(0.3, {1, 2}));
    expectRoundTrip(KxGeMatrix3d::rotation(0.7, {1, 1, 0}, {3, 2, 1}));
    expectRoundTrip(KxGeScale2d(2, -3));
    expectRoundTrip(KxGeScale3d(2, 3, 4));
    KxGeTol tol;
    tol.setEqualPoint(1e-6);
    tol.setEqualVector(1e-7);
    expectRoundTrip(tol);
    expectRoundTrip(KxGePoint2dArray(points2d()));
    expectRoundTrip(KxGePoint3dArray(points3d()));
    expectRoundTrip(KxGeVector2dArray{{1, 0}, {0, 1}});
    expectRoundTrip(KxGeVector3dArray{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    expectRoundTrip(KxGeDoubleArray{1, 2.5, -3});
    expectRoundTrip(KxGeIntArray{7, -8, 9});
    expectRoundTrip(KxGeDoubleArray(20, 3));
}

TEST(FilingRoundTrip, ArraysKeepTheirLengths) {
    KxGeDoubleArray array(12, 5);
    array.append(1);
    array.append(2);
    KxGeDoubleArray target{9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
    expectRoundTrip(array, target);
    EXPECT_EQ(target.logicalLength(), 2);
    EXPECT_EQ(target.physicalLength(), 12);
    EXPECT_EQ(target.growLength(), 5);
    EXPECT_EQ(target[1], 2);
}

TEST(FilingRoundTrip, IntervalsKeepTheirBoundedEnds) {
    const struct {
        KxGeInterval interval;
        bool below;
        bool above;
    } cases[] = {
        {KxGeInterval(1, 3, 1e-9), true, true},
        {KxGeInterval(KxGeInterval::Bounded::kBelow, 2), true, false},
        {KxGeInterval(KxGeInterval::Bounded::kAbove, -2), false, true},
        {KxGeInterval(1e-3), false, false},
    };
    for (const auto& [interval, below, above] : cases) {
        KxGeInterval target(5, 6);
        const std::vector<uint8_t> bytes = written(interval);
        ByteFiler filer(bytes);
        ASSERT_EQ(KxGeFileIO::inFields(&filer, target, kVersion), Ozra::eOk);
        EXPECT_EQ(target.isBoundedBelow(), below);
        EXPECT_EQ(target.isBoundedAbove(), above);
        EXPECT_EQ(target.tolerance(), interval.tolerance());
        if (below) {
            EXPECT_EQ(target.lowerBound(), interval.lowerBound());
        }
        if (above) {
            EXPECT_EQ(target.upperBound(), interval.upperBound());
        }
    }
}

TEST(FilingRoundTrip, KnotVectors) {
    const double knots[] = {0, 0, 0, 1, 2, 2, 2};
    KxGeKnotVector vector(7, knots, 1e-8);
    vector.setGrowLength(3);
    KxGeKnotVector target;
    expectRoundTrip(vector, target);
    EXPECT_TRUE(target.isEqualTo(vector));
    EXPECT_EQ(target.tolerance(), 1e-8);
    EXPECT_EQ(target.growLength(), 3);
}

TEST(FilingRoundTrip, PointsLinesAndArcs) {
    expectRoundTripOfEntity(KxGePosition2d(1, 2));
    expectRoundTripOfEntity(KxGePosition3d(1, 2, 3));
    expectRoundTripOfEntity(KxGeLine2d({1, 2}, KxGeVector2d(3, 4)));
    expectRoundTripOfEntity(KxGeRay2d({1, 2}, KxGeVector2d(-3, 4)));
    expectRoundTripOfEntity(KxGeLineSeg2d(KxGePoint2d(1, 2), KxGePoint2d(4, 6)));
    expectRoundTripOfEntity(KxGeLine3d({1, 2, 3}, KxGeVector3d(3, 4, 5)));
    expectRoundTripOfEntity(KxGeRay3d({1, 2, 3}, KxGeVector3d(0, 0, 2)));
    expectRoundTripOfEntity(KxGeLineSeg3d(KxGePoint3d(1, 2, 3), KxGePoint3d(4, 6, 3)));
    expectRoundTripOfEntity(KxGeCircArc2d({1, 2}, 3, 0.5, 2, KxGeVector2d(0, 1), true));
    expectRoundTripOfEntity(KxGeCircArc3d({1, 2, 3}, {0, 0, 1}, {1, 0, 0}, 2, 0.25, 3));
    expectRoundTripOfEntity(KxGeEllipArc2d({1, 1}, {1, 0}, {0, 1}, 3, 1, 0.5, 4));
    expectRoundTripOfEntity(KxGeEllipArc3d({1, 1, 1}, {0, 1, 0}, {0, 0, 1}, 3, 2, 0, 5));
}

TEST(FilingRoundTrip, Splines) {
    expectSameCurveReadBack(KxGeCubicSplineCurve2d(points2d()));
    expectSameCurveReadBack(KxGeCubicSplineCurve3d(points3d()));
    expectRoundTripOfEntity(KxGePolyline2d(points2d()));
    expectRoundTripOfEntity(KxGePolyline3d(points3d()));
    const KxGeVector3dArray vectors{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}};
    expectRoundTripOfEntity(KxGeAugPolyline3d(points3d(), vectors));

    const double knots[] = {0, 0, 0, 0, 1, 1, 1, 1};
    const KxGeKnotVector knotVector(8, knots);
    const KxGeDoubleArray weights{1, 0.5, 2, 1};
    expectRoundTripOfEntity(KxGeNurbCurve3d(3, knotVector, points3d()));
    expectRoundTripOfEntity(KxGeNurbCurve3d(3, knotVector, points3d(), weights));
    expectRoundTripOfEntity(KxGeNurbCurve2d(3, knotVector, points2d(), weights));
    KxGeNurbCurve2d powerBasis(3, knotVector, points2d());
    powerBasis.setEvalMode(true);
    KxGeNurbCurve2d target;
    expectRoundTrip(powerBasis, target);
    EXPECT_TRUE(target.evalMode());
    EXPECT_FALSE(target.isRational());
}

TEST(FilingRoundTrip, SplinesReadBackAsTheSameCurve) {
    // The tangents given at the ends are directions, not the curve's derivatives there.
    const KxGePoint3dArray fitPoints{{0, 0, 0}, {2, 1, 0}, {3, 3, 1}, {1, 4, 0}, {-1, 2, 0}};
    expectSameCurveReadBack(
        KxGeCubicSplineCurve3d(fitPoints, KxGeVector3d(1, 0, 0), KxGeVector3d(0, 1, 0)));

    // A periodic curve lists its points and weights in another order than it stores them.
    const double knots[] = {0, 0, 0, 0, 1, 2, 3, 4, 4, 4, 4};
    const KxGePoint3dArray points{{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 0, 0},
                                  {4, 1, 0}, {5, 0, 0}, {6, 0, 0}};
    KxGeNurbCurve3d periodic(3, KxGeKnotVector(11, knots), points);
    periodic.makePeriodic();
    expectSameCurveReadBack(periodic);

    const double arcKnots[] = {0, 0, 0, 1, 1, 1};
    const KxGeDoubleArray weights{1, std::sqrt(0.5), 1};
    KxGeNurbCurve2d rational(2, KxGeKnotVector(6, arcKnots),
                             KxGePoint2dArray{{1, 0}, {1, 1}, {0, 1}}, weights);
    rational.makePeriodic();
    expectSameCurveReadBack(rational);
}

TEST(FilingRoundTrip, CompositeCurvesGetTheCurvesOfTheRecord) {
    const KxGeLineSeg3d first(KxGePoint3d(0, 0, 0), KxGePoint3d(2, 0, 0));
    const KxGeCircArc3d second({2, 1, 0}, {0, 0, 1}, {0, -1, 0}, 1, 0, KxGe::kPi);
    KxGeVoidPointerArray curves;
    curves.append(const_cast<KxGeLineSeg3d*>(&first));
    curves.append(const_cast<KxGeCircArc3d*>(&second));
    expectRoundTripOfEntity(KxGeCompositeCurve3d(curves));

    const KxGeLineSeg2d a(KxGePoint2d(0, 0), KxGePoint2d(1, 1));
    const KxGeLineSeg2d b(KxGePoint2d(1, 1), KxGePoint2d(3, 0));
    KxGeVoidPointerArray segments;
    segments.append(const_cast<KxGeLineSeg2d*>(&a));
    segments.append(const_cast<KxGeLineSeg2d*>(&b));
    const KxGeCompositeCurve2d composite(segments);
    const std::vector<uint8_t> bytes = written(composite);
    const std::vector<uint8_t> expected = Bytes()
                                              .count(2)
                                              .count(KxGe::kLineSeg2d)
                                              .point(0, 0)
                                              .point(1, 1)
                                              .count(KxGe::kLineSeg2d)
                                              .point(1, 1)
                                              .point(2, -1)
                                              .bytes();
    EXPECT_EQ(bytes, expected);
    KxGeCompositeCurve2d target;
    ByteFiler filer(bytes);
    ASSERT_EQ(KxGeFileIO::inFields(&filer, target, kVersion), Ozra::eOk);
    KxGeVoidPointerArray read;
    target.getCurveList(read);
    ASSERT_EQ(read.length(), 2);
    EXPECT_TRUE(static_cast<KxGeCurve2d*>(read[1])->isEqualTo(b));
}

TEST(FilingRoundTrip, OffsetCurvesAndIntersections) {
    const KxGeCircArc2d circle({0, 0}, 2);
    KxGeOffsetCurve2d offset2d(circle, 0.5);
    offset2d.reverseParam();
    offset2d.transformBy(KxGeMatrix2d::rotation(0.5));
    KxGeOffsetCurve2d target2d(KxGeLine2d::kXAxis, 0);
    expectRoundTrip(offset2d, target2d);
    EXPECT_FALSE(target2d.paramDirection());
    EXPECT_TRUE(target2d.evalPoint(0.3).isEqualTo(offset2d.evalPoint(0.3)));

    const KxGeLineSeg3d base(KxGePoint3d(0, 0, 0), KxGePoint3d(4, 0, 0));
    const KxGeOffsetCurve3d offset3d(base, {0, 0, 1}, 1);
    KxGeOffsetCurve3d target3d(KxGeLine3d::kXAxis, KxGeVector3d::kZAxis, 0);
    expectRoundTrip(offset3d, target3d);
    EXPECT_TRUE(target3d.evalPoint(0.5).isEqualTo(offset3d.evalPoint(0.5)));

    const KxGeLineSeg2d across(KxGePoint2d(-3, 0), KxGePoint2d(3, 0));
    const KxGeCurveCurveInt2d crossing2d(circle, across);
    KxGeCurveCurveInt2d read2d;
    expectRoundTrip(crossing2d, read2d);
    EXPECT_EQ(read2d.numIntPoints(), 2);

    const KxGeLineSeg3d up(KxGePoint3d(1, -1, 0), KxGePoint3d(1, 1, 0));
    const KxGeCurveCurveInt3d crossing3d(base, up);
    KxGeCurveCurveInt3d read3d;
    expectRoundTrip(crossing3d, read3d);
    ASSERT_EQ(read3d.numIntPoints(), 1);
    EXPECT_TRUE(read3d.intPoint(0).isEqualTo({1, 0, 0}));
}

TEST(FilingRoundTrip, PointsOnCurvesAndSurfacesRefToTheirOwnEntities) {
    const KxGeCircArc3d arc({0, 0, 0}, {0, 0, 1}, 2);
    const KxGePointOnCurve3d onArc(arc, 0.5);
    KxGePointOnCurve3d target;
    expectRoundTrip(onArc, target);
    EXPECT_TRUE(target.point().isEqualTo(onArc.point()));

    const KxGeLine2d line({0, 1}, KxGeVector2d(1, 0));
    const KxGePointOnCurve2d onLine(line, 3);
    KxGePointOnCurve2d target2d;
    expectRoundTrip(onLine, target2d);
    EXPECT_TRUE(target2d.point().isEqualTo({3, 1}));

    // The curve is made by its kind: a composite gets the curves of its record.
    KxGeVoidPointerArray pieces;
    pieces.append(new KxGeLineSeg2d(KxGePoint2d(0, 0), KxGePoint2d(2, 0)));
    pieces.append(new KxGeLineSeg2d(KxGePoint2d(2, 0), KxGePoint2d(2, 3)));
    const KxGeCompositeCurve2d corner(pieces, KxGeIntArray{1, 1});
    const KxGePointOnCurve2d onCorner(corner, corner.paramOf({2, 1}));
    KxGePointOnCurve2d targetOnCorner;
    expectRoundTrip(onCorner, targetOnCorner);
    EXPECT_TRUE(targetOnCorner.point().isEqualTo({2, 1}));
    ASSERT_TRUE(targetOnCorner.curve());
    EXPECT_TRUE(targetOnCorner.curve()->isEqualTo(corner));

    const KxGeSphere sphere(2, {1, 1, 1});
    const KxGePointOnSurface onSphere(sphere, {0.5, 0.25});
    KxGePointOnSurface targetOnSurface;
    expectRoundTrip(onSphere, targetOnSurface);
    EXPECT_TRUE(targetOnSurface.point().isEqualTo(onSphere.point()));
}

TEST(FilingRoundTrip, SurfacesAndBoundBlocks) {
    expectRoundTripOfEntity(KxGePlane({1, 2, 3}, KxGeVector3d(1, 0, 0), KxGeVector3d(0, 1, 1)));
    expectRoundTripOfEntity(
        KxGeBoundedPlane({1, 2, 3}, KxGeVector3d(2, 0, 0), KxGeVector3d(0, 3, 0)));
    KxGeCone cone(0.8, 0.6, {0, 0, 1}, 2, {0, 0, 1});
    cone.reverseNormal();
    expectRoundTripOfEntity(cone);
    expectRoundTripOfEntity(KxGeCylinder(2, {1, 0, 0}, {0, 1, 0}));
    expectRoundTripOfEntity(KxGeTorus(3, 1, {0, 0, 0}, {0, 0, 1}));
    expectRoundTripOfEntity(KxGeSphere(2, {1, 2, 3}));
    const KxGeSphere sphere(2, {1, 2, 3});
    expectRoundTripOfEntity(KxGeOffsetSurface(&sphere, 0.5, true));

    KxGeBoundBlock2d block2d;
    block2d.set(KxGePoint2d(0, 0), KxGeVector2d(1, 1), KxGeVector2d(-1, 1));
    block2d.setToBox(false);
    KxGeBoundBlock2d target2d;
    expectRoundTrip(block2d, target2d);
    EXPECT_FALSE(target2d.isBox());
    expectRoundTrip(KxGeBoundBlock3d());
}

TEST(FilingRoundTrip, BoxesStayBoxes) {
    KxGeBoundBlock3d box3d;
    box3d.set(KxGePoint3d(3, 2, 1), KxGePoint3d(-1, 5, 4));
    KxGeBoundBlock3d target3d;
    expectRoundTrip(box3d, target3d);
    EXPECT_TRUE(target3d.isBox());
    KxGePoint3d minimum;
    KxGePoint3d maximum;
    target3d.getMinMaxPoints(minimum, maximum);
    EXPECT_EQ(minimum, KxGePoint3d(-1, 2, 1));
    EXPECT_EQ(maximum, KxGePoint3d(3, 5, 4));

    KxGeBoundBlock2d box2d;
    box2d.set(KxGePoint2d(1, 1), KxGePoint2d(0, 3));
    KxGeBoundBlock2d target2d;
    expectRoundTrip(box2d, target2d);
    EXPECT_TRUE(target2d.isBox());
}

TEST(FilingRoundTrip, ConeReadBackIsTheRecordsCone) {
    const KxGeCone cone(0.8, 0.6, {0, 0, 1}, 2, {0, 0, 1});
    KxGeCone other(0.6, 0.8, {5, 5, 5}, 7, {1, 0, 0});
    other.reverseNormal();
    ByteFiler filer(written(cone));
    ASSERT_EQ(KxGeFileIO::inFields(&filer, other, kVersion), Ozra::eOk);
    EXPECT_FALSE(other.isNormalReversed());
    EXPECT_TRUE(other.isEqualTo(cone));
}
