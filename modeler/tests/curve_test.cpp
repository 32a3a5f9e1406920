/*
 * Checks the modeler's curve functions against shapes whose answers can be worked out by hand.
 * Some are called through KxModeler, others are fetched by number with kxdbModelerResolve and cast
 * to a function type declared beside the test. The cast checks nothing, so each alias has to match
 * the entry behind its number. Handles are plain pointers that the tests own and give back with
 * deleteEntity, while results come back through reference arguments.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "database/include/spline.h"
#include "database/solids/kernel/handles.h"
#include "database/solids/kernel/intersections.h"
#include "database/solids/modeler/binding.h"
#include "database/solids/modeler/entries.h"
#include "database/tables/tests/new_drawing.h"
#include "modeler/kernel/kxil.h"

namespace {

using namespace Ozra;
using KxModeler::Handle;

class Curves : public NewDrawing {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test goes on to call an
    // entry of a modeler that is not available.
    void SetUp() override { ASSERT_TRUE(kxdbIsModelerAvailable()); }
};

// The last point leaves the plane z = 0 that holds the other three, so a spline through them is
// not planar and errors in z can show.
KxGePoint3dArray fitPoints() {
    KxGePoint3dArray points;
    for (const KxGePoint3d& point :
         {KxGePoint3d(0, 0, 0), KxGePoint3d(1, 2, 0), KxGePoint3d(3, 1, 0), KxGePoint3d(4, 3, 1)})
        points.append(point);
    return points;
}

// Measures to the foot that closestPoint writes, so a test can ask whether a point lies on a curve
// without knowing its parameter. The parameter found is dropped.
double distanceToCurve(Handle curve, const KxGePoint3d& point) {
    KxGePoint3d foot;
    double param = 0;
    KxModeler::closestPoint(curve, point, foot, param, false);
    return (foot - point).length();
}

// Inserting a knot and raising the order change how a spline is written down but not its shape.
// The test samples the curve first, edits it, and then looks for the old samples on the edited
// curve.
TEST_F(Curves, AFitSplinePassesThroughItsPointsAndKeepsItsShapeThroughEdits) {
    const KxGePoint3dArray points = fitPoints();
    Handle spline = KxModeler::newFittedSpline(points, 4, 0, {}, {});
    ASSERT_NE(spline, nullptr);
    EXPECT_TRUE(KxModeler::hasFitData(spline));
    EXPECT_EQ(KxModeler::fitPointCount(spline), 4);
    for (int i = 0; i < points.length(); ++i) EXPECT_LT(distanceToCurve(spline, points[i]), 1e-9);

    double start = 0;
    double end = 0;
    KxModeler::curveParams(spline, start, end);
    std::vector<KxGePoint3d> before;
    // Nine samples at equal parameter steps, both ends included. They must be taken before the
    // first edit, or the comparison at the end would prove nothing.
    for (int i = 0; i <= 8; ++i) {
        KxGePoint3d point;
        KxModeler::evaluate(spline, start + (end - start) * i / 8, point, nullptr, nullptr);
        before.push_back(point);
    }
    const int controlPoints = KxModeler::controlPointCount(spline);
    // The knot goes in at a third of the range, which is not an end, and one new knot brings
    // exactly one new control point.
    EXPECT_EQ(KxModeler::insertKnot(spline, (start + end) / 3), 1);
    EXPECT_EQ(KxModeler::controlPointCount(spline), controlPoints + 1);
    // The order goes from 4 to 5. Asking for 3 afterwards answers -1 and asking for 30 answers
    // something below -1, and both refusals must leave the order at 5.
    EXPECT_EQ(KxModeler::elevateOrder(spline, 5), 1);
    EXPECT_EQ(KxModeler::order(spline), 5);
    EXPECT_EQ(KxModeler::elevateOrder(spline, 3), -1);
    EXPECT_LT(KxModeler::elevateOrder(spline, 30), -1);
    EXPECT_EQ(KxModeler::order(spline), 5);
    EXPECT_TRUE(KxModeler::hasFitData(spline));
    // Compares by distance to the curve rather than by parameter. The limit is wider than the 1e-9
    // used for the fit points above, leaving room for rounding in the two edits.
    for (const KxGePoint3d& point : before) EXPECT_LT(distanceToCurve(spline, point), 1e-7);
    KxModeler::deleteEntity(spline);
}

// An open curve has an area once its ends are joined by a straight line. For the unit half circle
// that is pi / 2, about 1.5708.
TEST_F(Curves, TheOpenUnitHalfCircleEnclosesHalfOfPi) {
    const double pi = std::numbers::pi;
    Handle arc = KxModeler::newEllipse({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1, 0, pi, 1);
    ASSERT_NE(arc, nullptr);
    // The area is held only to one part in a thousand, whereas the length below is held to 1e-9.
    EXPECT_NEAR(KxModeler::curveArea(arc, false), pi / 2, pi / 2 * 0.001);
    EXPECT_NEAR(KxModeler::curveLength(arc, 0, pi), pi, 1e-9);
    // A range that runs backwards, from 1 to 0, has length zero, not a negative length.
    EXPECT_EQ(KxModeler::curveLength(arc, 1, 0), 0.0);
    KxModeler::deleteEntity(arc);
}

// With a ratio of 2 the axis given as major, of length 1 along x, is the shorter one. The other
// has length 1 * 2 = 2 along y, so the two change places and the ratio becomes 1 / 2.
TEST_F(Curves, AnEllipseKeepsItsLongerAxisAsTheMajorOne) {
    Handle ellipse = KxModeler::newEllipse({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 2, 0, 7.0, 1);
    ASSERT_NE(ellipse, nullptr);
    EXPECT_NEAR(KxModeler::radiusRatio(ellipse), 0.5, 1e-12);
    KxGePoint3d centre;
    KxGeVector3d normal;
    KxGeVector3d major;
    double ratio = 0;
    double start = 0;
    double end = 0;
    KxModeler::ellipseDefinition(ellipse, centre, normal, major, ratio, start, end);
    EXPECT_NEAR(major.length(), 2, 1e-12);
    // The sign of the new major axis is left open, since either direction describes the same
    // ellipse.
    EXPECT_NEAR(std::abs(major.y), 2, 1e-12);
    // The end was given as 7.0, more than a full turn of about 6.283, and the range is cut to one
    // turn.
    EXPECT_NEAR(end - start, 2 * std::numbers::pi, 1e-12);
    // This axis leans out of the ellipse's plane by 1e-6, as its dot product with the normal
    // shows. That is already enough for a refusal, and no handle is made.
    EXPECT_EQ(KxModeler::newEllipse({0, 0, 0}, {0, 0, 1}, {1, 0, 1e-6}, 1, 0, 1, 1), nullptr);
    KxModeler::deleteEntity(ellipse);
}

// The line runs along x through the centre of the unit circle, so it meets it at x = -1 and x = 1.
TEST_F(Curves, ALineCrossingACircleTwiceGivesTwoRecords) {
    Handle circle =
        KxModeler::newEllipse({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1, 0, 2 * std::numbers::pi, 1);
    KxDbCurveIntersectionList list;
    const KxGeVector3d normal(0, 0, 1);
    EXPECT_EQ(KxModeler::intersectLine(circle, {-2, 0, 0}, {2, 0, 0}, list, &normal), 2);
    ASSERT_EQ(list.count(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(std::abs(list.at(i).point.x), 1, 1e-7);
        const KxDbCurveSides sides = list.at(i).firstSides;
        // The line passes through the circle at both points instead of touching it, so the two
        // side values of each record have to differ.
        EXPECT_NE(sides[0], sides[1]);
    }
    KxModeler::deleteEntity(circle);
}

TEST_F(Curves, ASplineFromControlPointsGivesThemBack) {
    KxGePoint3dArray points;
    for (const KxGePoint3d& point :
         {KxGePoint3d(0, 0, 0), KxGePoint3d(1, 1, 0), KxGePoint3d(2, 0, 0), KxGePoint3d(3, 1, 0)})
        points.append(point);
    KxGeDoubleArray knots;
    // A spline of degree 3 with 4 control points needs 4 + 3 + 1 = 8 knots. Four equal knots at
    // each end make the curve start and end on its outer control points.
    for (double knot : {0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 1.0}) knots.append(knot);
    Handle spline = KxModeler::newSpline(3, false, false, false, points, knots, {}, 1e-7, 1e-7);
    ASSERT_NE(spline, nullptr);
    EXPECT_EQ(KxModeler::controlPointCount(spline), 4);
    KxGePoint3d point;
    // Reading past the end is not an error: index 10 answers 4, the number of control points, and
    // gives the last one.
    EXPECT_EQ(KxModeler::controlPoint(spline, 10, point), 4);
    EXPECT_EQ(point, KxGePoint3d(3, 1, 0));
    // A weight of -1 says that the spline has no weights. Setting one gives weights to the others
    // too, and these start at 1, which leaves their influence equal.
    EXPECT_EQ(KxModeler::weight(spline, 0), -1.0);
    EXPECT_EQ(KxModeler::setWeight(spline, 0, 2), 1);
    EXPECT_EQ(KxModeler::weight(spline, 0), 2.0);
    EXPECT_EQ(KxModeler::weight(spline, 1), 1.0);
    // Writing is stricter than reading: index 4 is one past the last, 3, and is refused with -1.
    EXPECT_EQ(KxModeler::setControlPoint(spline, 4, {0, 0, 0}), -1);
    KxModeler::deleteEntity(spline);
}

}  // namespace

namespace {

// The arc is no spline, so it has no fit data. The call answers 0 and also prints a message, which
// is why standard output is captured around it.
TEST_F(Curves, ASplineWithoutFitDataSaysSoInTheWordsOfTheMessageFile) {
    Handle arc = KxModeler::newEllipse({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1, 0, 1, 1);
    double tolerance = 0;
    testing::internal::CaptureStdout();
    EXPECT_EQ(KxModeler::fitTolerance(arc, tolerance), 0);
    // The text must match to the final line break, so a change of wording in the message breaks
    // this test.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "The spline has no fit data.\n");
    KxModeler::deleteEntity(arc);
}

}  // namespace

namespace {

using AreaTransfer = void(double area, double& cx, double& cy, KxGePoint3d& low, KxGePoint3d& high,
                          double& ixx, double& iyy, double& ixy, const KxGePoint3d& origin1,
                          const KxGeVector3d& x1, const KxGeVector3d& y1,
                          const KxGePoint3d& origin2, const KxGeVector3d& x2,
                          const KxGeVector3d& y2);

// The first case keeps the axes and must change nothing. In the second, the new x axis is the old
// y and the new y is the old x reversed, so the centroid (2, 3) reads (3, -2), the two moments
// change places and the product changes sign.
TEST_F(Curves, AreaPropertiesFollowAQuarterTurnOfThePlane) {
    const auto transfer = reinterpret_cast<AreaTransfer*>(kxdbModelerResolve(51));
    ASSERT_NE(transfer, nullptr);
    const struct {
        KxGeVector3d x2;
        KxGeVector3d y2;
        double cx, cy, ixx, iyy, ixy;
    } cases[] = {
        {{1, 0, 0}, {0, 1, 0}, 2, 3, 10, 20, 4},
        {{0, 1, 0}, {-1, 0, 0}, 3, -2, 20, 10, -4},
    };
    for (const auto& [x2, y2, cx, cy, ixx, iyy, ixy] : cases) {
        // The call overwrites its arguments in place, so the inputs are set afresh in each pass.
        double gotCx = 2;
        double gotCy = 3;
        double gotIxx = 10;
        double gotIyy = 20;
        double gotIxy = 4;
        KxGePoint3d low(0, 0, 0);
        KxGePoint3d high(4, 6, 0);
        // Moments about the centroid move with it, so both systems share the centroid's origin.
        transfer(0, gotCx, gotCy, low, high, gotIxx, gotIyy, gotIxy, {0, 0, 0}, {1, 0, 0},
                 {0, 1, 0}, {0, 0, 0}, x2, y2);
        EXPECT_NEAR(gotCx, cx, 1e-12);
        EXPECT_NEAR(gotCy, cy, 1e-12);
        EXPECT_NEAR(gotIxx, ixx, 1e-12);
        EXPECT_NEAR(gotIyy, iyy, 1e-12);
        EXPECT_NEAR(gotIxy, ixy, 1e-12);
    }
}

}  // namespace

namespace {

// The axis along x has length 2, so a ratio of 3 makes the other one 6 long. That one becomes the
// major axis, along y, and the stored ratio is 2 / 6 = 1 / 3.
TEST_F(Curves, ARatioAboveOneExchangesTheAxes) {
    Handle ellipse =
        KxModeler::newEllipse({0, 0, 0}, {0, 0, 1}, {2, 0, 0}, 0.5, 0, 2 * std::numbers::pi, 1);
    KxModeler::setRadiusRatio(ellipse, 3);
    EXPECT_NEAR(KxModeler::radiusRatio(ellipse), 1.0 / 3, 1e-12);
    KxGePoint3d centre;
    KxGeVector3d normal;
    KxGeVector3d major;
    double ratio = 0;
    double start = 0;
    double end = 0;
    KxModeler::ellipseDefinition(ellipse, centre, normal, major, ratio, start, end);
    EXPECT_NEAR(major.length(), 6, 1e-12);
    EXPECT_NEAR(std::abs(major.y), 6, 1e-12);
    KxModeler::deleteEntity(ellipse);
}

}  // namespace

namespace {

using Projection = Handle(Handle, const KxGePoint3d&, const KxGeVector3d&, const KxGeVector3d*);
using EllipseThroughPoints = ErrorStatus(Handle, const KxGePoint3d&, const KxGePoint3d*, Handle&);
using CircleWire = ErrorStatus(const KxGeVector3d&, const KxGePoint3d&, double, double, double,
                               Handle&);
using EndPoints = void(Handle, KxGePoint3d&, KxGePoint3d&);

// The circle has centre (1, 2, 0) and radius 3. Seen along y it lies edge on, so on the plane y =
// 0 it shrinks to a segment from x = 1 - 3 = -2 to x = 1 + 3 = 4.
TEST_F(Curves, ACircleSeenEdgeOnProjectsToItsDiameter) {
    const auto project = reinterpret_cast<Projection*>(kxdbModelerResolve(37));
    const auto ends = reinterpret_cast<EndPoints*>(kxdbModelerResolve(36));
    Handle circle =
        KxModeler::newEllipse({1, 2, 0}, {0, 0, 1}, {3, 0, 0}, 1, 0, 2 * std::numbers::pi, 1);
    const KxGeVector3d alongY(0, 1, 0);
    Handle line = project(circle, {0, 0, 0}, {0, 1, 0}, &alongY);
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(KxModeler::isLinear(line));
    KxGePoint3d start;
    KxGePoint3d end;
    ends(line, start, end);
    // Which end comes first is not fixed, so the smaller and the larger x are compared.
    EXPECT_NEAR(std::min(start.x, end.x), -2, 1e-9);
    EXPECT_NEAR(std::max(start.x, end.x), 4, 1e-9);
    EXPECT_NEAR(start.y, 0, 1e-9);

    // The plane z = 5 is parallel to the circle, so the shape is kept and the length stays 2 * pi
    // * 3.
    Handle flat = project(circle, {0, 0, 5}, {0, 0, 1}, nullptr);
    ASSERT_NE(flat, nullptr);
    EXPECT_NEAR(KxModeler::curveLength(flat, 0, 2 * std::numbers::pi), 6 * std::numbers::pi, 1e-9);
    for (Handle handle : {circle, line, flat}) KxModeler::deleteEntity(handle);
}

// Projecting along (1, 0, 1) onto z = 0 sends a point to x - z, and along (-1, 0, 1) to x + z. On
// the unit circle both reach the square root of 2, halfway between the axes, while the ends of the
// axes reach only 1. Taking the ends of the axes as the extremes would therefore fail.
TEST_F(Curves, ACircleSeenEdgeOnReachesItsExtremesWhicheverWayItsAxesProject) {
    const auto project = reinterpret_cast<Projection*>(kxdbModelerResolve(37));
    const auto ends = reinterpret_cast<EndPoints*>(kxdbModelerResolve(36));
    // In the plane y = 0 the minor axis is -z, so that one of the two slanted directions projects
    // the two semi-axes onto opposite sides of the centre.
    Handle circle =
        KxModeler::newEllipse({0, 0, 0}, {0, 1, 0}, {1, 0, 0}, 1, 0, 2 * std::numbers::pi, 1);
    for (const KxGeVector3d& direction : {KxGeVector3d(1, 0, 1), KxGeVector3d(-1, 0, 1)}) {
        Handle line = project(circle, {0, 0, 0}, {0, 0, 1}, &direction);
        ASSERT_NE(line, nullptr) << direction.x;
        KxGePoint3d start;
        KxGePoint3d end;
        ends(line, start, end);
        EXPECT_NEAR(std::min(start.x, end.x), -std::sqrt(2.0), 1e-9) << direction.x;
        EXPECT_NEAR(std::max(start.x, end.x), std::sqrt(2.0), 1e-9) << direction.x;
        KxModeler::deleteEntity(line);
    }
    KxModeler::deleteEntity(circle);
}

TEST_F(Curves, AProjectedArcEndsWhereItsEndsProject) {
    const auto project = reinterpret_cast<Projection*>(kxdbModelerResolve(37));
    const auto projectCurve = reinterpret_cast<Projection*>(kxdbModelerResolve(48));
    const auto ends = reinterpret_cast<EndPoints*>(kxdbModelerResolve(36));
    // This is 45 degrees, a quarter of pi and not a quarter of a turn.
    const double quarter = std::numbers::pi / 4;
    Handle arc = KxModeler::newEllipse({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1, 0, quarter, 1);
    // A plane tilted by 60 degrees about y: seen along z, the circle becomes an ellipse twice as
    // long along x, on which the end of the arc lies at another angle than its parameter.
    const double tilt = std::numbers::pi / 3;
    const KxGeVector3d normal(std::sin(tilt), 0, std::cos(tilt));
    const KxGeVector3d alongZ(0, 0, 1);
    // Lifts a point along z onto the tilted plane, where z = -x * tan(60 degrees), about -1.732 x.
    // The start (1, 0) lands 2 away from the centre. The end (0.707, 0.707) lands at 1.414 and
    // 0.707 along the plane's axes, an angle of about 26.6 degrees instead of 45.
    const auto onPlane = [&](double x, double y) {
        return KxGePoint3d(x, y, -x * std::sin(tilt) / std::cos(tilt));
    };
    // Both projection entries have to give the same ends for an arc.
    for (Projection* projection : {project, projectCurve}) {
        Handle projected = projection(arc, {0, 0, 0}, normal, &alongZ);
        ASSERT_NE(projected, nullptr);
        KxGePoint3d start;
        KxGePoint3d end;
        ends(projected, start, end);
        EXPECT_LT((start - onPlane(1, 0)).length(), 1e-9);
        EXPECT_LT((end - onPlane(std::cos(quarter), std::sin(quarter))).length(), 1e-9);
        KxModeler::deleteEntity(projected);
    }
    KxModeler::deleteEntity(arc);
}

// A parallel projection maps a spline control point by control point, so the count stays the same
// and each pair can be compared by index.
TEST_F(Curves, AProjectedSplineHasItsControlPointsOnThePlaneAndKeepsItsFitData) {
    const auto projectCurve = reinterpret_cast<Projection*>(kxdbModelerResolve(48));
    Handle spline = KxModeler::newFittedSpline(fitPoints(), 4, 0, {}, {});
    ASSERT_NE(spline, nullptr);
    const KxGeVector3d slanted(1, 0, 2);
    Handle projected = projectCurve(spline, {0, 0, -1}, {0, 0, 1}, &slanted);
    ASSERT_NE(projected, nullptr);
    const int count = KxModeler::controlPointCount(spline);
    ASSERT_EQ(KxModeler::controlPointCount(projected), count);
    for (int i = 0; i < count; ++i) {
        KxGePoint3d source;
        KxGePoint3d onPlane;
        KxModeler::controlPoint(spline, i, source);
        KxModeler::controlPoint(projected, i, onPlane);
        // The number of steps of (1, 0, 2) that bring the point down to z = -1. Each step takes 2
        // from z and 1 from x, so a point at (4, 3, 1) needs (1 + 1) / 2 = 1 step and lands at (3,
        // 3, -1).
        const double along = (source.z + 1) / 2;
        EXPECT_LT((onPlane - KxGePoint3d(source.x - along, source.y, -1)).length(), 1e-9) << i;
    }
    EXPECT_TRUE(KxModeler::hasFitData(projected));
    for (Handle handle : {spline, projected}) KxModeler::deleteEntity(handle);
}

// A line along the normal of the plane projects to a single point. The result must still be a
// linear curve with a usable direction, so that callers which ask for a tangent do not get a zero
// vector.
TEST_F(Curves, ALineSeenEndOnProjectsToAPointWithADirectionInThePlane) {
    using NewLine = Handle(const KxGePoint3d&, const KxGePoint3d&, int);
    const auto newLine = reinterpret_cast<NewLine*>(kxdbModelerResolve(49));
    const auto projectCurve = reinterpret_cast<Projection*>(kxdbModelerResolve(48));
    // One normal for each axis, so that no fixed choice of direction could lie in all three
    // planes.
    const struct { KxGeVector3d normal; } cases[] = {{{0, 0, 1}}, {{1, 0, 0}}, {{0, 1, 0}}};
    for (const auto& [normal] : cases) {
        Handle line = newLine({1, 1, 1}, KxGePoint3d(1, 1, 1) + normal * 5, 1);
        Handle projected = projectCurve(line, {0, 0, 0}, normal, nullptr);
        ASSERT_NE(projected, nullptr) << normal.x << normal.y;
        EXPECT_TRUE(KxModeler::isLinear(projected));
        KxGePoint3d start;
        KxGePoint3d end;
        ASSERT_EQ(KxModeler::lineData(projected, start, end), eOk);
        // Takes away the part of (1, 1, 1) along the normal, which for the z axis leaves (1, 1,
        // 0). Both ends of the result must be this point.
        const KxGePoint3d onPlane = KxGePoint3d(1, 1, 1) - normal * normal.dotProduct({1, 1, 1});
        EXPECT_LT((start - onPlane).length(), 1e-9);
        EXPECT_LT((end - onPlane).length(), 1e-9);
        double low = 0;
        double high = 0;
        KxModeler::curveParams(projected, low, high);
        KxGePoint3d at;
        KxGeVector3d along;
        KxModeler::evaluate(projected, low, at, &along, nullptr);
        EXPECT_NEAR(along.length(), 1, 1e-9);
        // The direction has unit length and lies in the plane. Which direction it is within the
        // plane is left open.
        EXPECT_NEAR(along.dotProduct(normal), 0, 1e-9);
        for (Handle handle : {line, projected}) KxModeler::deleteEntity(handle);
    }
}

TEST_F(Curves, AnEllipseCentredAtAPointPassesThroughThreePoints) {
    const auto through = reinterpret_cast<EllipseThroughPoints*>(kxdbModelerResolve(136));
    const struct {
        KxGePoint3d points[3];
    } cases[] = {
        {{{2, 0, 0}, {0, 1, 0}, {-2, 0, 0}}},
        {{{2, 0, 0}, {1, 0.8, 0}, {0, 1, 0}}},
    };
    for (const auto& [points] : cases) {
        Handle ellipse = nullptr;
        ASSERT_EQ(through(nullptr, {0, 0, 0}, points, ellipse), eOk);
        for (const KxGePoint3d& point : points) EXPECT_LT(distanceToCurve(ellipse, point), 1e-7);
        KxModeler::deleteEntity(ellipse);
    }
}

// The same ellipse can be described with either sign of its normal, so passing through the points
// does not settle it. The test pins the sign that this order of points gives.
TEST_F(Curves, TheNormalOfAnEllipseThroughPointsFollowsTheirOrder) {
    const auto through = reinterpret_cast<EllipseThroughPoints*>(kxdbModelerResolve(136));
    // The third point is level with the second in x and with the first in y, and being the later
    // with the larger other coordinate, is the plane's reference point: the normal is -z.
    const KxGePoint3d points[3] = {{0, 1, 0}, {1, 0, 0}, {1, 1, 0}};
    Handle ellipse = nullptr;
    ASSERT_EQ(through(nullptr, {0, 0, 0}, points, ellipse), eOk);
    // The three points satisfy x * x - x * y + y * y = 1, an ellipse whose axes are turned away
    // from x and y.
    for (const KxGePoint3d& point : points) EXPECT_LT(distanceToCurve(ellipse, point), 1e-7);
    KxGePoint3d centre;
    KxGeVector3d normal;
    KxGeVector3d major;
    double ratio = 0;
    double start = 0;
    double end = 0;
    KxModeler::ellipseDefinition(ellipse, centre, normal, major, ratio, start, end);
    EXPECT_LT((normal - KxGeVector3d(0, 0, -1)).length(), 1e-12);
    KxModeler::deleteEntity(ellipse);
}

// The start follows the arbitrary axis rule of the drawing format. For a normal near z, the x axis
// is world y crossed with the normal, which gives x for +z and -x for -z. For other normals it is
// world z crossed with the normal, which gives y for the x axis. The radius of 2 scales these.
TEST_F(Curves, ACircleWireStartsOnTheArbitraryAxis) {
    const auto circle = reinterpret_cast<CircleWire*>(kxdbModelerResolve(107));
    const auto ends = reinterpret_cast<EndPoints*>(kxdbModelerResolve(36));
    const struct {
        KxGeVector3d normal;
        KxGePoint3d start;
    } cases[] = {{{0, 0, 1}, {2, 0, 0}}, {{0, 0, -1}, {-2, 0, 0}}, {{1, 0, 0}, {0, 2, 0}}};
    for (const auto& [normal, expected] : cases) {
        Handle wire = nullptr;
        // Equal start and end angles ask for the whole circle, as isCircle confirms below.
        ASSERT_EQ(circle(normal, {0, 0, 0}, 2, 0, 0, wire), eOk);
        KxGePoint3d start;
        KxGePoint3d end;
        ends(wire, start, end);
        EXPECT_LT((start - expected).length(), 1e-9);
        EXPECT_TRUE(KxModeler::isCircle(wire));
        KxModeler::deleteEntity(wire);
    }
    Handle tiny = nullptr;
    // A radius of 1e-7 is too small for a wire and is refused.
    EXPECT_EQ(circle({0, 0, 1}, {0, 0, 0}, 1e-7, 0, 1, tiny), eGeneralModelingFailure);
}

using PolylineWire = KxModeler::Status(int, const double*, const double*, Handle&);

TEST_F(Curves, AClosedPolylineWireIsMadeOrRefused) {
    const auto closed = reinterpret_cast<PolylineWire*>(kxdbModelerResolve(186));
    // Four points, the last repeating the first, which encloses a triangle. The next array stops
    // before coming back and is refused as open, and the one after it comes back but has no
    // length.
    const double square[] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0};
    const double open[] = {0, 0, 0, 1, 0, 0, 1, 1, 0};
    const double onePoint[] = {1, 1, 0, 1, 1, 0, 1, 1, 0};
    // A bulge of zero means a straight segment. Four entries are enough for the longest case.
    const double bulges[4] = {};
    const struct {
        const double* points;
        int count;
        KxModeler::Status status;
    } cases[] = {
        {square, 4, eOk},
        {open, 3, eGeneralModelingFailure},
        {onePoint, 3, eGeneralModelingFailure},
    };
    for (const auto& [points, count, status] : cases) {
        // Starts as a value that is not null, so the check below shows that a refusal writes null
        // to the result.
        Handle wire = reinterpret_cast<Handle>(1);
        EXPECT_EQ(closed(count, points, bulges, wire), status) << count;
        EXPECT_EQ(wire != nullptr, status == eOk);
        KxModeler::deleteEntity(wire);
    }
}

}  // namespace

namespace {

using SelfIntersections = int(Handle, KxDbCurveIntersectionList&);

// The spline runs right along y = 0, turns back over the top and comes down at x = 2, where it
// crosses its first stretch once.
TEST_F(Curves, ASplineThatLoopsCrossesItselfOnce) {
    const auto selfIntersections = reinterpret_cast<SelfIntersections*>(kxdbModelerResolve(153));
    KxGePoint3dArray points;
    for (const KxGePoint3d& point :
         {KxGePoint3d(0, 0, 0), KxGePoint3d(4, 0, 0), KxGePoint3d(4, 2, 0), KxGePoint3d(2, 2, 0),
          KxGePoint3d(2, -2, 0)})
        points.append(point);
    Handle spline = KxModeler::newFittedSpline(points, 4, 0, {}, {});
    KxDbCurveIntersectionList list;
    EXPECT_EQ(selfIntersections(spline, list), 1);
    // A small loop on a long spline: both passes through the crossing lie within a tenth of it.
    KxGePoint3dArray longPoints;
    for (const KxGePoint3d& point :
         {KxGePoint3d(0, 0, 0), KxGePoint3d(10, 0, 0), KxGePoint3d(20, 0, 0), KxGePoint3d(21, 1, 0),
          KxGePoint3d(20, 2, 0), KxGePoint3d(19, 1, 0), KxGePoint3d(21, -1, 0),
          KxGePoint3d(40, -1, 0), KxGePoint3d(60, -1, 0), KxGePoint3d(80, -1, 0)})
        longPoints.append(point);
    Handle longSpline = KxModeler::newFittedSpline(longPoints, 4, 0, {}, {});
    KxDbCurveIntersectionList crossing;
    ASSERT_EQ(selfIntersections(longSpline, crossing), 1);
    const KxDbCurveIntersection& record = crossing.at(0);
    // Each of the two parameters must lead to the recorded point on its own.
    for (double param : {record.firstParam, record.secondParam}) {
        KxGePoint3d at;
        KxModeler::evaluate(longSpline, param, at, nullptr, nullptr);
        EXPECT_LT((at - record.point).length(), 1e-6) << param;
    }
    // Without this check, one parameter reported twice would pass the loop above although it
    // describes no crossing.
    EXPECT_GT(std::abs(record.firstParam - record.secondParam), 1e-3);
    KxModeler::deleteEntity(longSpline);
    // The ends of a closed spline meet without crossing.
    KxGePoint3dArray ring;
    for (const KxGePoint3d& point :
         {KxGePoint3d(1, 0, 0), KxGePoint3d(0, 1, 0), KxGePoint3d(-1, 0, 0), KxGePoint3d(0, -1, 0),
          KxGePoint3d(1, 0, 0)})
        ring.append(point);
    Handle closed = KxModeler::newFittedSpline(ring, 4, 0, {}, {});
    ASSERT_NE(closed, nullptr);
    KxDbCurveIntersectionList noCrossing;
    EXPECT_EQ(selfIntersections(closed, noCrossing), 0);
    KxModeler::deleteEntity(closed);
    KxGePoint3dArray eight;
    // A figure of eight that goes through (2, 0, 0) twice, as its third and seventh points. It
    // also starts and ends at (0, 0, 0), and that meeting must not be counted, so one record is
    // expected and it lies in the middle.
    for (const KxGePoint3d& point :
         {KxGePoint3d(0, 0, 0), KxGePoint3d(1, 1, 0), KxGePoint3d(2, 0, 0), KxGePoint3d(3, -1, 0),
          KxGePoint3d(4, 0, 0), KxGePoint3d(3, 1, 0), KxGePoint3d(2, 0, 0), KxGePoint3d(1, -1, 0),
          KxGePoint3d(0, 0, 0)})
        eight.append(point);
    Handle figure = KxModeler::newFittedSpline(eight, 4, 0, {}, {});
    ASSERT_NE(figure, nullptr);
    KxDbCurveIntersectionList middle;
    ASSERT_EQ(selfIntersections(figure, middle), 1);
    EXPECT_LT((middle.at(0).point - KxGePoint3d(2, 0, 0)).length(), 1e-6);
    KxModeler::deleteEntity(figure);
    KxDbCurveIntersectionList none;
    Handle arc = KxModeler::newEllipse({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1, 0, 1, 1);
    // The arc spans one radian and cannot meet itself, and a curve that is not a spline is
    // answered with 0.
    EXPECT_EQ(selfIntersections(arc, none), 0);
    KxModeler::deleteEntity(spline);
    KxModeler::deleteEntity(arc);
}

}  // namespace

namespace {

using Line = Handle(const KxGePoint3d&, const KxGePoint3d&, int);
using Fillet = int(Handle, double, Handle, double, const KxGePoint3d&, double, Handle&, double&,
                   double&);

// The lines meet at a right angle at the origin. An arc of radius 1 between them has its centre at
// (1, 1), touches them at (1, 0) and (0, 1), and covers a quarter turn of length pi / 2.
TEST_F(Curves, AFilletOfOneJoinsTwoLinesAtAQuarterTurn) {
    const auto line = reinterpret_cast<Line*>(kxdbModelerResolve(49));
    const auto fillet = reinterpret_cast<Fillet*>(kxdbModelerResolve(159));
    Handle first = line({0, 0, 0}, {10, 0, 0}, 1);
    Handle second = line({0, 0, 0}, {0, 10, 0}, 1);
    Handle arc = nullptr;
    double firstParam = 0;
    double secondParam = 0;
    ASSERT_EQ(fillet(first, 5, second, 5, {1, 1, 0}, 1, arc, firstParam, secondParam), 1);
    EXPECT_TRUE(KxModeler::isCircularArc(arc));
    double start = 0;
    double end = 0;
    KxModeler::curveParams(arc, start, end);
    EXPECT_NEAR(KxModeler::curveLength(arc, start, end), std::numbers::pi / 2, 1e-7);
    EXPECT_NEAR(distanceToCurve(arc, {1, 0, 0}), 0, 1e-7);
    EXPECT_NEAR(distanceToCurve(arc, {0, 1, 0}), 0, 1e-7);
    for (Handle handle : {first, second, arc}) KxModeler::deleteEntity(handle);
}

}  // namespace

namespace {

using TangentCircle = ErrorStatus(Handle, double, int, Handle, double, int, Handle, double, int,
                                  double, double, double&);

// The bottom and the top are parallel and 4 apart, so a circle that touches both has radius 2. The
// left side fixes only where it lies.
TEST_F(Curves, TheCircleTouchingThreeSidesOfASquareHasHalfItsSide) {
    const auto line = reinterpret_cast<Line*>(kxdbModelerResolve(49));
    const auto touching = reinterpret_cast<TangentCircle*>(kxdbModelerResolve(160));
    Handle bottom = line({0, 0, 0}, {4, 0, 0}, 1);
    Handle left = line({0, 0, 0}, {0, 4, 0}, 1);
    Handle top = line({0, 4, 0}, {4, 4, 0}, 1);
    double radius = 0;
    ASSERT_EQ(touching(bottom, 1, 1, left, 1, 1, top, 1, 1, 1.5, 1.8, radius), eOk);
    EXPECT_NEAR(radius, 2, 1e-6);
    for (Handle handle : {bottom, left, top}) KxModeler::deleteEntity(handle);
}

}  // namespace

namespace {

using CircleTangent = ErrorStatus(const KxGePoint3d&, const KxGePoint3d&, const KxGePoint3d&,
                                  KxGeVector3d&);

// The tangent is taken at the first point and has unit length whatever the radius. It points the
// way the circle is run through the second point to the third, so moving the second point to the
// other side reverses it, as the first two cases show.
TEST_F(Curves, TheTangentOfTheCircleThroughThreePointsFollowsTheirOrder) {
    const auto circleTangent = reinterpret_cast<CircleTangent*>(kxdbModelerResolve(71));
    const struct {
        KxGePoint3d first;
        KxGePoint3d second;
        KxGePoint3d third;
        KxGeVector3d tangent;
    } cases[] = {
        {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, 1, 0}},
        {{1, 0, 0}, {0, -1, 0}, {-1, 0, 0}, {0, -1, 0}},
        {{3, 1, 5}, {1, 3, 5}, {-1, 1, 5}, {0, 1, 0}},
        {{0, 0, 1}, {0, 1, 0}, {0, 0, -1}, {0, 1, 0}},
    };
    for (const auto& [first, second, third, expected] : cases) {
        KxGeVector3d tangent;
        ASSERT_EQ(circleTangent(first, second, third, tangent), eOk);
        EXPECT_LT((tangent - expected).length(), 1e-9) << first.x << first.y << first.z;
    }
    KxGeVector3d unused;
    // The three points lie on one line, so no circle passes through them.
    EXPECT_EQ(circleTangent({0, 0, 0}, {1, 1, 1}, {2, 2, 2}, unused), eGeneralModelingFailure);
}

}  // namespace

namespace {

using FreeEdge = Handle(Handle);

TEST_F(Curves, AKernelSplineEdgeBecomesASplineEntityAndIsConsumedWhenAsked) {
    const auto freeEdge = reinterpret_cast<FreeEdge*>(kxdbModelerResolve(52));
    Handle spline = KxModeler::newFittedSpline(fitPoints(), 4, 0, {}, {});
    ASSERT_NE(spline, nullptr);
    for (const bool consume : {false, true}) {
        // Each pass needs an edge of its own, because the second one gives it up to the call.
        Handle edge = freeEdge(spline);
        ASSERT_TRUE(kxil::is_live_entity(edge));
        const std::unique_ptr<KxDbEntity> entity(
            modelerMakeEntityFromCurve(true, edge, consume, false, nullptr, false));
        ASSERT_NE(entity, nullptr) << consume;
        EXPECT_NE(dynamic_cast<KxDbSpline*>(entity.get()), nullptr);
        // An edge that was not consumed is still alive and belongs to the test, which deletes it.
        // Deleting it after it was consumed would free it twice.
        EXPECT_EQ(kxil::is_live_entity(edge), !consume);
        if (!consume) KxModeler::deleteEntity(edge);
    }
    KxModeler::deleteEntity(spline);
}

}  // namespace

namespace {

using TangentLine = ErrorStatus(Handle, double&, KxGePoint3d&, Handle, double&, KxGePoint3d&,
                                const KxGeVector3d&);

TEST_F(Curves, ATangentLineTouchesTwoCirclesOrACircleFromAPoint) {
    const auto tangentLine = reinterpret_cast<TangentLine*>(kxdbModelerResolve(161));
    const double half = std::numbers::pi / 2;
    Handle left = KxModeler::newEllipse({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1, 0, 4 * half, 1);
    Handle right = KxModeler::newEllipse({4, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1, 0, 4 * half, 1);
    // The guesses lie 0.2 to either side of pi / 2, near the upper outer tangent. Two separate
    // circles have four common tangents, and this one touches both at the top, at (0, 1) and (4,
    // 1).
    double leftParam = half - 0.2;
    double rightParam = half + 0.2;
    KxGePoint3d leftPoint;
    KxGePoint3d rightPoint;
    ASSERT_EQ(tangentLine(left, leftParam, leftPoint, right, rightParam, rightPoint, {0, 0, 1}),
              eOk);
    EXPECT_LT((leftPoint - KxGePoint3d(0, 1, 0)).length(), 1e-7);
    EXPECT_LT((rightPoint - KxGePoint3d(4, 1, 0)).length(), 1e-7);
    EXPECT_NEAR(leftParam, half, 1e-7);
    EXPECT_NEAR(rightParam, half, 1e-7);

    // From the point (2, 0), the tangent touches the unit circle at 60 degrees.
    double param = 1.3;
    KxGePoint3d touching;
    KxGePoint3d from(2, 0, 0);
    ASSERT_EQ(tangentLine(left, param, touching, nullptr, rightParam, from, {0, 0, 1}), eOk);
    EXPECT_NEAR(param, std::numbers::pi / 3, 1e-7);
    EXPECT_LT((touching - KxGePoint3d(0.5, std::sqrt(0.75), 0)).length(), 1e-7);

    // From above an S-shaped spline, the line touches its hump where it runs along the line.
    KxGePoint3dArray wave;
    for (const KxGePoint3d& point :
         {KxGePoint3d(0, 0, 0), KxGePoint3d(1, 1, 0), KxGePoint3d(2, 0, 0), KxGePoint3d(3, -1, 0),
          KxGePoint3d(4, 0, 0)})
        wave.append(point);
    Handle spline = KxModeler::newFittedSpline(wave, 4, 0, {}, {});
    double start = 0;
    double end = 0;
    KxModeler::curveParams(spline, start, end);
    // Begins a fifth of the way along, on the hump near (1, 1) and before the trough near (3, -1).
    double onWave = start + (end - start) * 0.2;
    KxGePoint3d above(2, 3, 0);
    ASSERT_EQ(tangentLine(spline, onWave, touching, nullptr, rightParam, above, {0, 0, 1}), eOk);
    KxGePoint3d at;
    KxGeVector3d along;
    KxModeler::evaluate(spline, onWave, at, &along, nullptr);
    EXPECT_LT((at - touching).length(), 1e-9);
    // The cross product of two unit vectors is zero when they are parallel, whether they point the
    // same way or opposite ways.
    EXPECT_NEAR((touching - above).normal().crossProduct(along.normal()).length(), 0, 1e-7);
    // Makes sure that the hump on the left was found, not a place on the far side of the middle
    // point.
    EXPECT_LT(touching.x, 2);
    KxModeler::deleteEntity(spline);

    double none = 0;
    KxGePoint3d unused;
    // With no curve on either side there is nothing to solve, and the call reports success.
    EXPECT_EQ(tangentLine(nullptr, none, unused, nullptr, none, unused, {0, 0, 1}), eOk);
    for (Handle handle : {left, right}) KxModeler::deleteEntity(handle);
}

}  // namespace
