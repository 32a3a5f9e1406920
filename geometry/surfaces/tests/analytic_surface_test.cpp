/*
 * Checks cones, cylinders, spheres and tori against themselves and against positions that can be
 * worked out by hand. One typed test runs for all four kinds and compares derivatives with small
 * finite steps after a transform. The rest cover limited ranges, line and plane intersections, and
 * the parameter chosen on a seam.
 */
#include <gtest/gtest.h>

#include "geometry/curves/line.h"
#include "geometry/foundation/plane.h"
#include "geometry/foundation/plane_impl.h"
#include "geometry/surfaces/analytic/ruled_impl.h"
#include "geometry/surfaces/cone.h"
#include "geometry/surfaces/cylinder.h"
#include "geometry/surfaces/sphere.h"
#include "geometry/surfaces/torus.h"

namespace {

using KxGe::kHalfPi;
using KxGe::kPi;
using Point = KxGePoint3d;
using Vector = KxGeVector3d;

template <class Surface>
class AnalyticSurface : public testing::Test {};

using Surfaces = testing::Types<KxGeCone, KxGeCylinder, KxGeSphere, KxGeTorus>;
TYPED_TEST_SUITE(AnalyticSurface, Surfaces);

TYPED_TEST(AnalyticSurface, AgreesWithItselfAfterAMirroringAndAScaling) {
    constexpr double kStep = 1e-6;
    const KxGePoint2d param(0.7, 0.4);
    // The right factor acts first, so the surface is scaled by 3 and then mirrored. Mirroring
    // changes handedness, which could turn the normal inward; the outer normal check below guards
    // against that.
    const KxGeMatrix3d matrix =
        KxGeMatrix3d::mirroring(KxGePlane(Point(1, 0, 0), Vector(1, 2, 3))) *
        KxGeMatrix3d::scaling(3);
    TypeParam surface;
    const Point expected = matrix * surface.evalPoint(param);
    surface.transformBy(matrix);
    EXPECT_TRUE(surface.isOuterNormal());
    EXPECT_TRUE(surface.isClosedInU());
    EXPECT_FALSE(surface.isEqualTo(TypeParam()));

    KxGeVector3dArray at;
    KxGeVector3dArray beside;
    Vector normal;
    EXPECT_EQ(surface.evalPoint(param, 2, at, normal), expected);
    // A forward step in v approximates the v derivatives. With a step of 1e-6 the error is of
    // about that size, well under the 1e-4 allowed.
    const Vector alongV = surface.evalPoint({param.x, param.y + kStep}, 2, beside) - expected;
    // The array holds Du, Duu, Dv, Dvv, Duv, so 2, 3 and 4 are Dv, Dvv and Duv.
    EXPECT_LT((alongV / kStep - at[2]).length(), 1e-4);
    EXPECT_LT(((beside[2] - at[2]) / kStep - at[3]).length(), 1e-4);
    EXPECT_LT(((beside[0] - at[0]) / kStep - at[4]).length(), 1e-4);
    EXPECT_EQ(surface.paramOf(expected), param);
    // Moving off along the normal must not move the closest point.
    EXPECT_EQ(surface.closestPointTo(expected + normal * 0.3), expected);
}

TEST(AnalyticSurfaces, LimitsSendTheClosestPointToAnEdge) {
    // The upper half about the y axis. The point lies below the rim, so v stops at 0.
    const KxGeSphere dome(1, {}, Vector::kYAxis, Vector::kXAxis, -kPi, kPi, 0, kHalfPi);
    EXPECT_EQ(dome.closestPointTo({2, -1, 0}), Point(1, 0, 0));
    // The angle of (3, -1) is below 0 and the height 5 is above 2, so both stop at their limits
    // and give (1, 0, 2).
    const KxGeCylinder quarter(1, {}, Vector::kZAxis, Vector::kXAxis, {0, 2}, 0, kHalfPi);
    EXPECT_EQ(quarter.closestPointTo({3, -1, 5}), Point(1, 0, 2));
    // The default cone narrows from radius 2 at y = 0 to its apex at y = 2, the nearest place to a
    // point further up the axis.
    EXPECT_EQ(KxGeCone().closestPointTo({0, 9, 0}), Point(0, 2, 0));
}

TEST(AnalyticSurfaces, MeetLines) {
    const KxGeLine3d level(Point(-9, 0.3, 0), Vector::kXAxis);
    int count = 0;
    Point p[4];
    // The intersection runs while the arguments are evaluated, so count and p are already filled
    // when the body reads them by reference. The order of the two points is left open.
    const auto expectPair = [&](bool found, double halfWidth) {
        EXPECT_TRUE(found);
        EXPECT_EQ(count, 2);
        EXPECT_NEAR(std::abs(p[0].x - p[1].x), 2 * halfWidth, 1e-9);
    };
    // At height 0.3 the cone's radius is 2 - 0.3 = 1.7.
    expectPair(KxGeCone().intersectWith(level, count, p[0], p[1]), 1.7);
    expectPair(KxGeCylinder().intersectWith(level, count, p[0], p[1]), 2);
    expectPair(KxGeSphere().intersectWith(level, count, p[0], p[1]), std::sqrt(0.91));

    // The default torus has a ring of radius 2 about the y axis and a tube of radius 0.5. At y =
    // 0.3 the tube is 0.4 wide to each side, so the first line crosses at x = -2.4, -1.6, 1.6 and
    // 2.4.
    const std::pair<KxGeLine3d, int> cases[] = {{level, 4},
                                                {{Point(2, 0, 0), Vector::kYAxis}, 2},
                                                {{Point(0, 0, 0.1), Vector(1, 0.1, 0)}, 4},
                                                {{Point(0, 3, 0), Vector::kXAxis}, 0}};
    for (const auto& [line, expected] : cases) {
        KxGeTorus().intersectWith(line, count, p[0], p[1], p[2], p[3]);
        EXPECT_EQ(count, expected);
    }
}

TEST(AnalyticSurfaces, SeamsAndASelfCrossingTorusAreInverted) {
    // On a seam both -pi and pi describe the point; the start of the range is expected.
    EXPECT_EQ(KxGeTorus().paramOf({1.5, 0, 0}), KxGePoint2d(0, -kPi));
    EXPECT_EQ(KxGeSphere().paramOf({-1, 0, 0}), KxGePoint2d(-kPi, 0));
    // The tube radius 2 exceeds the ring radius 1, so the tube reaches across the axis.
    const KxGeTorus apple(1, 2, {}, Vector::kYAxis, Vector::kXAxis, 0, kHalfPi, 0, 3 * kHalfPi);
    EXPECT_EQ(apple.paramOf({1, 0, 0}), KxGePoint2d(0, kPi));
}

TEST(AnalyticSurfaces, APlaneCutsACylinderInAnEllipse) {
    KxGeImpCurve3d* first = nullptr;
    KxGeImpCurve3d* second = nullptr;
    const KxGeImpCylinder cylinder;
    // The plane is tilted by 45 degrees to the cylinder's y axis, so it cuts one closed curve and
    // second stays null.
    const KxGeImpPlanarEnt plane(Point(0, 1, 0), Vector(1, 1, 0));
    ASSERT_TRUE(cylinder.intersectWith(plane, first, second));
    EXPECT_TRUE(cylinder.isOn(first->evalPoint(1)));
    EXPECT_TRUE(plane.isOn(first->evalPoint(1)));
    EXPECT_EQ(second, nullptr);
    // The caller owns the returned curve.
    delete first;
}

}  // namespace
