#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>

#include "geometry/foundation/constants.h"
#include "geometry/foundation/plane.h"
#include "geometry/surfaces/cone.h"
#include "geometry/surfaces/cylinder.h"
#include "geometry/surfaces/offset_surface.h"
#include "geometry/surfaces/sphere.h"
#include "geometry/surfaces/torus.h"

namespace {

using KxGe::kPi;
using Point = KxGePoint3d;
using Vector = KxGeVector3d;

constexpr double kClose = 1e-9;
constexpr double kStep = 1e-6;
constexpr double kDifferenceClose = 1e-5;

const Vector kTilted = Vector(1, 2, 3).normal();
const Vector kTiltedRef = kTilted.perpVector();

Vector unitOf(const Vector& v) {
    return v / v.length();
}

// The offset of a sphere of radius r by d is the sphere of radius r + d about the same centre.
TEST(OffsetSurfaces, OfASphereLiesAtTheSumOfTheRadii) {
    const Point center(1, -2, 3);
    const KxGeSphere sphere(2, center, kTilted, kTiltedRef, -kPi, kPi, -1.5, 1.5);
    const KxGeOffsetSurface offset(&sphere, 1, false);
    ASSERT_TRUE(offset.isSphere());
    std::mt19937 random(3);
    std::uniform_real_distribution<double> angle(-1.4, 1.4);
    for (int i = 0; i < 50; ++i) {
        const KxGePoint2d param(2 * angle(random), angle(random));
        const Point point = offset.evalPoint(param);
        EXPECT_NEAR(point.distanceTo(center), 3, kClose);
        EXPECT_LT((unitOf(point - center) - unitOf(sphere.evalPoint(param) - center)).length(),
                  kClose);
        EXPECT_TRUE(offset.isOn(point));
        EXPECT_LT(offset.paramOf(point).distanceTo(param), kClose);
        const Point outside = center + (point - center) * 1.5;
        EXPECT_LT(offset.closestPointTo(outside).distanceTo(point), kClose);
    }
    EXPECT_FALSE(offset.isOn(center + kTilted * 2));

    KxGeSurface* surface = nullptr;
    ASSERT_TRUE(offset.getSurface(surface));
    const std::unique_ptr<KxGeSurface> owned(surface);
    EXPECT_EQ(surface->type(), KxGe::kSphere);
    EXPECT_NEAR(static_cast<KxGeSphere*>(surface)->radius(), 3, kClose);
}

TEST(OffsetSurfaces, RecogniseOnlyWhatKeepsARadius) {
    const KxGeSphere sphere(2, {});
    KxGeSphere inner(2, {});
    inner.reverseNormal();
    KxGeSurface* surface = nullptr;
    ASSERT_TRUE(KxGeOffsetSurface(&inner, 1, false).getSurface(surface));
    EXPECT_NEAR(static_cast<KxGeSphere*>(surface)->radius(), 1, kClose);
    delete surface;

    const KxGeOffsetSurface gone(&sphere, -2, false);
    EXPECT_FALSE(gone.isSphere());
    EXPECT_FALSE(gone.getSurface(surface));
    EXPECT_EQ(surface, nullptr);
    EXPECT_EQ(gone.closestPointTo({5, 1, 2}), Point::kOrigin);
    EXPECT_EQ(gone.paramOf({5, 1, 2}), KxGePoint2d::kOrigin);

    const KxGeCone cone;
    KxGeCone innerCone;
    innerCone.reverseNormal();
    EXPECT_FALSE(KxGeOffsetSurface(&cone, 0, false).isCone());
    EXPECT_TRUE(KxGeOffsetSurface(&innerCone, 0, false).isCone());
    EXPECT_TRUE(KxGeOffsetSurface(&cone, 0.5, true).isCone());
    EXPECT_TRUE(KxGeOffsetSurface(&cone, 0.5, true).isOn(cone.evalPoint({0.3, 0.2})) == false);

    const KxGeOffsetSurface empty;
    EXPECT_FALSE(empty.isPlane() || empty.isBoundedPlane() || empty.isSphere() ||
                 empty.isCylinder() || empty.isCone() || empty.isTorus());
    EXPECT_EQ(empty.evalPoint({1, 2}), Point::kOrigin);
    EXPECT_EQ(empty.closestPointTo({1, 2, 3}), Point::kOrigin);
    EXPECT_EQ(empty.paramOf({1, 2, 3}), KxGePoint2d::kOrigin);
    empty.getConstructionSurface(surface);
    EXPECT_EQ(surface, nullptr);
}

// Points, first derivatives (against differences of points) and the recognised surface, for
// every kind that the offset recognises.
TEST(OffsetSurfaces, FollowTheirBaseAtTheDistance) {
    const KxGeCylinder cylinder(0.75, {4, 0, -1}, kTilted, kTiltedRef, {-3, 3}, -kPi, kPi);
    const KxGeCone cone(0.8, 0.6, {0, 1, 0}, 2.5, kTilted);
    const KxGeTorus torus(3, 0.8, {-1, 0, 2}, kTilted);
    const KxGeSphere sphere(1.5, {1, -2, 3}, kTilted, kTiltedRef, -kPi, kPi, -1.5, 1.5);
    const KxGePlane plane(Point(1, 2, 3), Vector(0.3, -1, 0.2), Vector(1, 0.4, 0.5));
    const KxGeBoundedPlane bounded(Point(1, 2, 3), Vector(2, 0, 0), Vector(0, 0, 3));
    const KxGeSurface* bases[] = {&cylinder, &cone, &torus, &sphere, &plane, &bounded};
    std::mt19937 random(5);
    std::uniform_real_distribution<double> unit(0.1, 0.9);
    for (const KxGeSurface* base : bases) {
        SCOPED_TRACE(base->type());
        for (const double distance : {0.4, -0.3}) {
            KxGeSurface& reversible = const_cast<KxGeSurface&>(*base);
            const bool flip = distance < 0 && base->type() == KxGe::kCone;
            if (flip) reversible.reverseNormal();
            const KxGeOffsetSurface offset(base, distance, false);
            for (int i = 0; i < 20; ++i) {
                // A bounded plane holds only the parameters from 0 to 1.
                const double u = base == &bounded ? unit(random) : -2 + 4 * unit(random);
                const KxGePoint2d param(u, unit(random));
                KxGeVector3dArray baseDerivatives;
                Vector baseNormal;
                const Point onBase = base->evalPoint(param, 1, baseDerivatives, baseNormal);
                KxGeVector3dArray derivatives;
                const Point point = offset.evalPoint(param, 1, derivatives);
                ASSERT_LT(point.distanceTo(onBase + baseNormal * distance), kClose);
                const Vector alongU = (offset.evalPoint({param.x + kStep, param.y}) -
                                       offset.evalPoint({param.x - kStep, param.y})) /
                                      (2 * kStep);
                const Vector alongV = (offset.evalPoint({param.x, param.y + kStep}) -
                                       offset.evalPoint({param.x, param.y - kStep})) /
                                      (2 * kStep);
                EXPECT_LT((derivatives[0] - alongU).length(), kDifferenceClose);
                EXPECT_LT((derivatives[1] - alongV).length(), kDifferenceClose);
                EXPECT_TRUE(offset.isOn(point));
                KxGePoint2d found;
                EXPECT_TRUE(offset.isOn(point, found));
                EXPECT_LT(offset.evalPoint(found).distanceTo(point), kClose);
                EXPECT_LT(offset.evalPoint(offset.paramOf(point)).distanceTo(point), kClose);
            }
            if (flip) reversible.reverseNormal();
        }
    }
}

// The surface that the offset hands out has the offset's own parameters, whichever way the base's
// normal points and whether or not a pending matrix places the base.
TEST(OffsetSurfaces, HandOutTheirOwnPointsAtTheirOwnParameters) {
    KxGeCylinder cylinder(0.75, {4, 0, -1}, kTilted, kTiltedRef, {-3, 3}, -kPi, kPi);
    KxGeTorus torus(3, 0.8, {-1, 0, 2}, kTilted);
    KxGeSphere sphere(1.5, {1, -2, 3}, kTilted, kTiltedRef, -kPi, kPi, -1.5, 1.5);
    KxGePlane plane(Point(1, 2, 3), Vector(0.3, -1, 0.2), Vector(1, 0.4, 0.5));
    KxGeBoundedPlane bounded(Point(1, 2, 3), Vector(2, 0, 0), Vector(0, 0, 3));
    KxGeSurface* bases[] = {&cylinder, &torus, &sphere, &plane, &bounded};
    const KxGeMatrix3d turn = KxGeMatrix3d::rotation(0.8, Vector(0, 1, 1), {1, 2, 0});
    for (KxGeSurface* base : bases) {
        for (const bool reversed : {false, true}) {
            if (reversed) base->reverseNormal();
            for (const double distance : {0.3, -0.2}) {
                SCOPED_TRACE(testing::Message() << base->type() << reversed << distance);
                KxGeOffsetSurface offset(base, distance, false);
                offset.transformBy(turn);
                KxGeSurface* handedOut = nullptr;
                ASSERT_TRUE(offset.getSurface(handedOut));
                const std::unique_ptr<KxGeSurface> surface(handedOut);
                for (const KxGePoint2d param : {KxGePoint2d(0.2, 0.1), KxGePoint2d(0.7, 0.8)}) {
                    const Point point = offset.evalPoint(param);
                    EXPECT_LT(surface->evalPoint(param).distanceTo(point), kClose);
                    EXPECT_LT(offset.paramOf(point).distanceTo(param), kClose);
                }
            }
            if (reversed) base->reverseNormal();
        }
    }
}

// A rigid motion, also a mirroring one, moves the offset of a borrowed base with it.
TEST(OffsetSurfaces, FollowARigidMotionOfEveryKind) {
    const KxGeCylinder cylinder(0.75, {4, 0, -1}, kTilted, kTiltedRef, {-3, 3}, -kPi, kPi);
    const KxGeCone cone(0.8, 0.6, {0, 1, 0}, 2.5, kTilted);
    const KxGeTorus torus(3, 0.8, {-1, 0, 2}, kTilted);
    const KxGeSphere sphere(1.5, {1, -2, 3}, kTilted, kTiltedRef, -kPi, kPi, -1.5, 1.5);
    const KxGePlane plane(Point(1, 2, 3), Vector(0.3, -1, 0.2), Vector(1, 0.4, 0.5));
    const KxGeSurface* bases[] = {&cylinder, &cone, &torus, &sphere, &plane};
    const KxGeMatrix3d motion = KxGeMatrix3d::mirroring(KxGePlane(Point(1, 0, 0), kTilted)) *
                                KxGeMatrix3d::rotation(0.8, Vector(0, 1, 1), {1, 2, 0});
    const KxGePoint2d param(0.4, 0.3);
    for (const KxGeSurface* base : bases) {
        SCOPED_TRACE(base->type());
        KxGeOffsetSurface offset(base, 0.25, false);
        const Point expected = motion * offset.evalPoint(param);
        offset.transformBy(motion);
        EXPECT_LT(offset.evalPoint(param).distanceTo(expected), kClose);
        EXPECT_TRUE(offset.isOn(expected));
        EXPECT_LT(KxGeOffsetSurface(offset).evalPoint(param).distanceTo(expected), kClose);
        KxGeVector3dArray derivatives;
        offset.evalPoint(param, 1, derivatives);
        const Vector alongV = (offset.evalPoint({param.x, param.y + kStep}) -
                               offset.evalPoint({param.x, param.y - kStep})) /
                              (2 * kStep);
        EXPECT_LT((derivatives[1] - alongV).length(), kDifferenceClose);
    }
}

// Transformations gather on a borrowed base and go into an owned one; a scale enters the
// distance by its size, also when it mirrors.
TEST(OffsetSurfaces, TransformationsScaleTheDistance) {
    const KxGeSphere sphere(2, {1, 0, 0});
    KxGeOffsetSurface borrowing(&sphere, 1, false);
    const KxGePoint2d param(0.4, 0.3);
    const Point before = borrowing.evalPoint(param);
    const KxGeMatrix3d turn = KxGeMatrix3d::rotation(0.7, kTilted, {2, 1, 0});
    borrowing.transformBy(turn);
    EXPECT_EQ(sphere.center(), Point(1, 0, 0));
    EXPECT_DOUBLE_EQ(borrowing.offsetDist(), 1);
    EXPECT_LT(borrowing.evalPoint(param).distanceTo(turn * before), kClose);

    const KxGeOffsetSurface copied(borrowing);
    EXPECT_LT(copied.evalPoint(param).distanceTo(turn * before), kClose);
    EXPECT_FALSE(copied.isEqualTo(borrowing));

    const struct {
        double factor;
        double distance;
    } scales[] = {{2, 2}, {3, 3}, {-1, 1}, {-0.5, 0.5}};
    for (const auto& [factor, distance] : scales) {
        SCOPED_TRACE(factor);
        for (const bool owning : {false, true}) {
            KxGeOffsetSurface offset(&sphere, 1, owning);
            const Point point = offset.evalPoint(param);
            offset.scaleBy(factor, {0, 1, 0});
            EXPECT_DOUBLE_EQ(offset.offsetDist(), distance);
            const Point expected = KxGeMatrix3d::scaling(factor, {0, 1, 0}) * point;
            EXPECT_LT(offset.evalPoint(param).distanceTo(expected), kClose);
            EXPECT_TRUE(offset.isOn(expected));
        }
    }
}

TEST(OffsetSurfaces, EqualityAndSetFollowOwnership) {
    const KxGeSphere sphere(2, {});
    const KxGeOffsetSurface borrowing(&sphere, 1, false);
    EXPECT_FALSE(borrowing.isEqualTo(KxGeOffsetSurface(&sphere, 1, true)));
    EXPECT_TRUE(borrowing.isEqualTo(KxGeOffsetSurface(&sphere, 1 + 1e-11, false)));
    EXPECT_FALSE(borrowing.isEqualTo(KxGeOffsetSurface(&sphere, 1 + 1e-9, false)));

    KxGeOffsetSurface offset(&sphere, 1, true);
    offset.set(nullptr, 5, false);
    EXPECT_DOUBLE_EQ(offset.offsetDist(), 1);
    KxGeSurface* base = nullptr;
    offset.getConstructionSurface(base);
    ASSERT_NE(base, nullptr);
    offset.set(base, 0.5, true);
    delete base;
    EXPECT_NEAR(offset.evalPoint({0, 0}).distanceTo(Point()), 2.5, kClose);
}

TEST(OffsetSurfaces, HostileValuesReturn) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    for (const double x : {kNaN, kInf, -kInf, 1e300, 0.0}) {
        SCOPED_TRACE(x);
        const KxGeSphere sphere(x, {});
        const KxGeCone cone(x, x, {}, x, Vector::kZAxis);
        const KxGeTorus torus(2, 0.5, {}, Vector::kYAxis);
        for (const KxGeSurface* base :
             {static_cast<const KxGeSurface*>(&sphere), static_cast<const KxGeSurface*>(&cone),
              static_cast<const KxGeSurface*>(&torus)}) {
            KxGeOffsetSurface offset(base, x, true);
            KxGeVector3dArray derivatives;
            offset.evalPoint({x, 1}, 1, derivatives);
            offset.evalPoint({1, 1}, 2, derivatives);
            offset.paramOf({x, 0, 1});
            offset.closestPointTo({1, 2, 3});
            offset.isOn({1, 2, 3});
            offset.scaleBy(x, {});
            offset.evalPoint({0, 0});
        }
    }
}

}  // namespace
