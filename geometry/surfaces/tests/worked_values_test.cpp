/*
 * Pins concrete numbers for default and simply altered tori, spheres, cylinders and cones: points,
 * parameters, closest points, line intersections and boundaries. Many cases sit on an axis, a pole
 * or a seam, where several answers are geometrically valid and the tests fix which one is
 * returned. A typed test at the end then runs the same orientation checks on all four surface
 * classes.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/curves/line.h"
#include "geometry/foundation/constants.h"
#include "geometry/foundation/plane.h"
#include "geometry/surfaces/analytic/round_impl.h"
#include "geometry/surfaces/analytic/ruled_impl.h"
#include "geometry/surfaces/cone.h"
#include "geometry/surfaces/cylinder.h"
#include "geometry/surfaces/point_on_surface.h"
#include "geometry/surfaces/sphere.h"
#include "geometry/surfaces/torus.h"

namespace {

using KxGe::kHalfPi;
using KxGe::kPi;
using Point = KxGePoint3d;
using Param = KxGePoint2d;
using Vector = KxGeVector3d;

constexpr double kClose = 1e-9;

void expectNear(const Point& actual, const Point& expected) {
    EXPECT_LT(actual.distanceTo(expected), kClose)
        << actual.x << " " << actual.y << " " << actual.z;
}

// Parameters are compared as plain numbers, so angles a full turn apart, such as -pi and pi, count
// as different even where they name the same point.
void expectNear(const Param& actual, const Param& expected) {
    EXPECT_LT(actual.distanceTo(expected), kClose) << actual.x << " " << actual.y;
}

TEST(WorkedValues, DefaultTorus) {
    const KxGeTorus torus;
    // These fix the default shape: major radius 2, minor radius 0.5, axis along y. At v = 0 the
    // point is 2 + 0.5 from the axis, and at v = pi it is 2 - 0.5.
    const std::pair<Param, Point> points[] = {
        {{0, 0}, {2.5, 0, 0}}, {{0, kPi}, {1.5, 0, 0}}, {{0, kHalfPi}, {2, 0.5, 0}}};
    for (const auto& [param, point] : points) expectNear(torus.evalPoint(param), point);
    EXPECT_TRUE(torus.isClosedInU());
    EXPECT_TRUE(torus.isClosedInV());
    EXPECT_TRUE(KxGeImpTorus().boundary().empty());

    // On the axis u has no natural value and comes out as -pi. There v is measured from the tube's
    // centre at distance 2, so (0, 3, 0) gives atan2(3, -2). The inner seam may be reported as pi
    // or as -pi, and each case pins its sign.
    const std::pair<Point, Param> params[] = {{{0, 0, 0}, {-kPi, kPi}},
                                              {{0, 3, 0}, {-kPi, std::atan2(3, -2)}},
                                              {{2, 0.5, 0}, {0, kHalfPi}},
                                              {{1.5, 0, 0}, {0, -kPi}}};
    for (const auto& [point, param] : params) expectNear(torus.paramOf(point), param);

    KxGePointOnSurface closest;
    torus.getClosestPointTo(Point(4, 0, 0), closest);
    expectNear(closest.parameter(), {0, 0});
    expectNear(closest.point(), {2.5, 0, 0});

    // A quarter turn opens the torus in u but leaves v closed, so its boundary consists of the two
    // end circles.
    KxGeImpTorus quarter;
    quarter.setAnglesInU(0, kHalfPi);
    EXPECT_EQ(quarter.boundary().size(), 2U);
}

TEST(WorkedValues, DefaultSphere) {
    const KxGeSphere sphere;
    EXPECT_EQ(sphere.northPole(), Point(0, 1, 0));
    EXPECT_EQ(sphere.southPole(), Point(0, -1, 0));
    EXPECT_TRUE(KxGeImpSphere().boundary().empty());
    // At the pole and at the centre u is undetermined and is given as -pi, while the closest-point
    // query from the centre further down reports u = 0.
    expectNear(sphere.paramOf({0, 1, 0}), {-kPi, kHalfPi});
    expectNear(sphere.paramOf({0, 0, 0}), {-kPi, 0});

    KxGeSphere reversed;
    reversed.reverseNormal();
    EXPECT_EQ(KxGePointOnSurface(reversed, {0, kHalfPi}).normal(), Vector(0, -1, 0));

    int count = 0;
    Point first;
    Point second;
    EXPECT_TRUE(sphere.intersectWith(KxGeLine3d(Point(), Vector::kYAxis), count, first, second));
    EXPECT_EQ(count, 2);
    EXPECT_NEAR(std::abs(first.y) + std::abs(second.y), 2, kClose);
    EXPECT_TRUE(
        sphere.intersectWith(KxGeLine3d(Point(0, 0.5, 0), Vector::kXAxis), count, first, second));
    EXPECT_EQ(count, 2);
    // On the unit sphere the line y = 0.5 meets x = ±sqrt(1 - 0.25). The order of the two hits is
    // left open, so only magnitude and symmetry are checked.
    EXPECT_NEAR(std::abs(first.x), std::sqrt(0.75), kClose);
    EXPECT_NEAR(first.x, -second.x, kClose);
    EXPECT_FALSE(
        sphere.intersectWith(KxGeLine3d(Point(0, 1.5, 0), Vector::kXAxis), count, first, second));
    EXPECT_EQ(count, 0);

    KxGePointOnSurface closest;
    sphere.getClosestPointTo(Point(), closest);
    expectNear(closest.point(), {1, 0, 0});
    expectNear(closest.parameter(), {0, 0});
}

TEST(WorkedValues, DefaultCylinderAndCone) {
    const KxGeCylinder cylinder;
    EXPECT_TRUE(cylinder.isClosedInU());
    EXPECT_TRUE(KxGeImpCylinder().boundary().empty());
    expectNear(cylinder.closestPointTo({0, 3, 0}), {-2, 3, 0});
    // Here v is height divided by a scale of 2, so height 3 gives 1.5. Widening the radius to 3
    // below keeps that scale, and v = 1 still means height 2.
    expectNear(cylinder.paramOf({0, 3, 0}), {-kPi, 1.5});
    int count = 0;
    Point first;
    Point second;
    // The line runs along the cylinder's side at radius 2. It touches in infinitely many points,
    // which counts as no intersection.
    EXPECT_FALSE(
        cylinder.intersectWith(KxGeLine3d(Point(2, 0, 0), Vector::kYAxis), count, first, second));
    EXPECT_EQ(count, 0);
    KxGeCylinder wider;
    wider.setRadius(3);
    EXPECT_DOUBLE_EQ(wider.heightAt(1), 2);

    const KxGeCone cone;
    expectNear(cone.apex(), {0, 2, 0});
    KxGeInterval height;
    cone.getHeight(height);
    EXPECT_FALSE(height.isBoundedBelow());
    EXPECT_NEAR(height.upperBound(), 2, kClose);
    // The default cone has base radius 2 and narrows at 45 degrees, so it reaches its apex at
    // height 2. In v that is sqrt(2), as the scale is 2 * cos(45°), also sqrt(2).
    EXPECT_NEAR(cone.heightAt(std::sqrt(2)), 2, kClose);
    EXPECT_NEAR(cone.halfAngle(), -kPi / 4, kClose);
    EXPECT_TRUE(cone.isClosedInU());
    KxGeImpEllipArc3d section;
    EXPECT_FALSE(KxGeImpCone().getXSection(2, section));
    ASSERT_TRUE(KxGeImpCone().getXSection(0, section));
    EXPECT_NEAR(section.majorRadius(), 2, kClose);
    EXPECT_EQ(KxGeImpCone().boundary().size(), 0U);

    KxGeCone narrower;
    narrower.setBaseRadius(1);
    KxGeInterval narrowerHeight;
    narrower.getHeight(narrowerHeight);
    // The height range stays at 2 after the base radius changes, while the circle at v = 0 does
    // take the new radius 1.
    EXPECT_NEAR(narrowerHeight.upperBound(), 2, kClose);
    EXPECT_NEAR(narrower.evalPoint({0.3, 0}).distanceTo(Point()), 1, kClose);

    const KxGeCone upward(0.8, 0.6, {}, 1, Vector::kZAxis);
    KxGeInterval upwardHeight;
    upward.getHeight(upwardHeight);
    ASSERT_TRUE(upwardHeight.isBoundedBelow());
    // With sine 0.6 the radius is 1 + 0.6 * v, which is zero at v = -1 / 0.6. The apex therefore
    // lies below the base, and u no longer matters there.
    expectNear(upward.evalPoint({0.4, -1 / 0.6}), upward.apex());
}

// The orientation rules that every analytic surface shares.
template <class Surface>
class Orientation : public testing::Test {};

using Surfaces = testing::Types<KxGeCone, KxGeCylinder, KxGeSphere, KxGeTorus>;
TYPED_TEST_SUITE(Orientation, Surfaces);

TYPED_TEST(Orientation, SetKeepsTheSideAndAMirrorTogglesIt) {
    TypeParam surface;
    EXPECT_TRUE(surface.isOuterNormal());
    surface.reverseNormal();
    EXPECT_FALSE(surface.isOuterNormal());
    surface = TypeParam();
    surface.transformBy(KxGeMatrix3d::mirroring(KxGePlane(Point(), Vector(1, 2, 3))));
    // A mirror swaps the handedness of the derivatives, so the reversed flag has to toggle for the
    // normal to keep pointing outward.
    EXPECT_TRUE(surface.isNormalReversed());
    EXPECT_TRUE(surface.isOuterNormal());

    // The point object is made before the move and must follow the surface rather than keep its
    // earlier position.
    KxGePointOnSurface point(surface, {0.3, 0.2});
    const Point before = point.point();
    surface.transformBy(KxGeMatrix3d::translation({1, 2, 3}));
    expectNear(point.point(), before + Vector(1, 2, 3));
}

}  // namespace
