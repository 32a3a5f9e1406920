#include <gtest/gtest.h>

#include <memory>

#include "geometry/foundation/constants.h"
#include "geometry/foundation/plane.h"
#include "geometry/surfaces/analytic/evaluator_data.h"
#include "geometry/surfaces/analytic/round_impl.h"
#include "geometry/surfaces/analytic/ruled_impl.h"
#include "geometry/surfaces/point_on_surface_impl.h"

namespace {

using KxGe::kHalfPi;
using Point = KxGePoint3d;
using Vector = KxGeVector3d;

constexpr double kClose = 1e-9;
constexpr double kScale = 3;
const KxGePoint2d kParam(0.7, 0.4);
const Vector kTilted = Vector(1, 2, 3).normal();

/// Mirrors, scales and moves: every part of a transform that the copied frame must follow.
const KxGeMatrix3d& motion() {
    static const KxGeMatrix3d matrix =
        KxGeMatrix3d::translation({1, -2, 0.5}) *
        KxGeMatrix3d::mirroring(KxGePlane(Point(1, 0, 0), Vector(1, 2, 3))) *
        KxGeMatrix3d::scaling(kScale);
    return matrix;
}

void expectNear(const Vector& actual, const Vector& expected) {
    EXPECT_LT((actual - expected).length(), kClose)
        << actual.x << " " << actual.y << " " << actual.z;
}

void expectNear(const Point& actual, const Point& expected) {
    expectNear(actual.asVector(), expected.asVector());
}

// A surface of each kind off its defaults, the class of data that it keeps, and one of its radii
// as the surface and as the data hold it.
struct ConeKind {
    using Data = KxGeEvaluatorDataCone;
    static std::unique_ptr<KxGeImpCone> make() {
        auto cone = std::make_unique<KxGeImpCone>();
        cone->set(0.8, 0.6, {1, 2, 3}, 2.5, kTilted);
        // The parameter radius stays 2.5, so that both radii show.
        cone->setRadius(1.5);
        return cone;
    }
    static double radius(const KxGeImpCone& cone) { return cone.radius(); }
    static double radius(const Data& data) { return data.baseRadius; }
};

struct CylinderKind {
    using Data = KxGeEvaluatorDataCylinder;
    static std::unique_ptr<KxGeImpCylinder> make() {
        auto cylinder = std::make_unique<KxGeImpCylinder>();
        cylinder->set(0.75, {4, 0, -1}, kTilted);
        cylinder->setRadius(1.25);
        return cylinder;
    }
    static double radius(const KxGeImpCylinder& cylinder) { return cylinder.radius(); }
    static double radius(const Data& data) { return data.radius; }
};

struct SphereKind {
    using Data = KxGeEvaluatorDataSphere;
    static std::unique_ptr<KxGeImpSphere> make() {
        auto sphere = std::make_unique<KxGeImpSphere>();
        sphere->set(1.5, {1, -2, 3}, kTilted, kTilted.perpVector(), -1, 2, -1.5, 1.5);
        return sphere;
    }
    static double radius(const KxGeImpSphere& sphere) { return sphere.minorRadius(); }
    static double radius(const Data& data) { return data.radius; }
};

struct TorusKind {
    using Data = KxGeEvaluatorDataTorus;
    static std::unique_ptr<KxGeImpTorus> make() {
        auto torus = std::make_unique<KxGeImpTorus>();
        torus->set(3, 0.8, {-1, 0, 2}, kTilted);
        return torus;
    }
    static double radius(const KxGeImpTorus& torus) { return torus.majorRadius(); }
    static double radius(const Data& data) { return data.majorRadius; }
};

/// Its tube reaches across the axis, where the points are placed back on the side of their angle.
struct SpindleTorusKind : TorusKind {
    static std::unique_ptr<KxGeImpTorus> make() {
        auto torus = std::make_unique<KxGeImpTorus>();
        torus->set(1, 2, {0.5, -1, 2}, kTilted);
        return torus;
    }
};

template <class Kind>
class EvaluatorData : public testing::Test {};

using Kinds = testing::Types<ConeKind, CylinderKind, SphereKind, TorusKind, SpindleTorusKind>;
TYPED_TEST_SUITE(EvaluatorData, Kinds);

TYPED_TEST(EvaluatorData, APendingTransformAnswersAsTheTransformedSurface) {
    const auto surface = TypeParam::make();
    const Vector normal = KxGeImpPointOnSurface(*surface, kParam).normal();
    KxGeImpPointOnSurface pending(*surface, kParam);
    pending.transformBy(motion());
    auto moved = TypeParam::make();
    moved->transformBy(motion());
    const KxGeImpPointOnSurface direct(*moved, kParam);

    expectNear(pending.point(), direct.point());
    for (const int order : {1, 2}) {
        SCOPED_TRACE(order);
        expectNear(pending.uDeriv(order), direct.uDeriv(order));
        expectNear(pending.vDeriv(order), direct.vDeriv(order));
    }
    expectNear(pending.mixedPartial(), direct.mixedPartial());
    expectNear(pending.normal(), direct.normal());
    // A mirror and a uniform scale carry the normal along with everything else.
    expectNear(pending.normal(), (motion() * normal).normal());
}

// The derivatives are held against differences of the points around them, and the points against
// the surface's own placement, with and without a pending transform. The second parameter of the
// spindle torus lies where its tube has crossed the axis; that of the cone, beyond its apex.
TYPED_TEST(EvaluatorData, DerivativesAreThoseOfThePointsAround) {
    constexpr double kStep = 1e-4;
    constexpr double kDifferenceError = 1e-6;
    const KxGePoint2d params[] = {kParam, {-2.1, 2.6}, {2.9, -1.2}};
    const KxGeMatrix3d* transforms[] = {nullptr, &motion()};
    const auto surface = TypeParam::make();
    for (const KxGeMatrix3d* transform : transforms) {
        const KxGeMatrix3d placement = transform ? *transform : KxGeMatrix3d();
        for (const KxGePoint2d& param : params) {
            SCOPED_TRACE(testing::Message() << param.x << " " << param.y << " " << !!transform);
            const auto pointAt = [&](double du, double dv) {
                KxGeImpPointOnSurface onSurface(*surface, {param.x + du, param.y + dv});
                if (transform) onSurface.transformBy(*transform);
                return onSurface.point().asVector();
            };
            KxGeImpPointOnSurface at(*surface, param);
            if (transform) at.transformBy(*transform);
            expectNear(at.point(), placement * surface->evalPoint(param.x, param.y));

            const Vector middle = pointAt(0, 0);
            const Vector uBefore = pointAt(-kStep, 0);
            const Vector uAfter = pointAt(kStep, 0);
            const Vector vBefore = pointAt(0, -kStep);
            const Vector vAfter = pointAt(0, kStep);
            const Vector across = pointAt(kStep, kStep) - pointAt(kStep, -kStep) -
                                  pointAt(-kStep, kStep) + pointAt(-kStep, -kStep);
            const auto expectDifference = [&](const Vector& actual, const Vector& expected) {
                EXPECT_LT((actual - expected).length(), kDifferenceError)
                    << actual.x << " " << actual.y << " " << actual.z;
            };
            expectDifference(at.uDeriv(1), (uAfter - uBefore) / (2 * kStep));
            expectDifference(at.vDeriv(1), (vAfter - vBefore) / (2 * kStep));
            expectDifference(at.uDeriv(2), (uAfter - middle * 2 + uBefore) / (kStep * kStep));
            expectDifference(at.vDeriv(2), (vAfter - middle * 2 + vBefore) / (kStep * kStep));
            expectDifference(at.mixedPartial(), across / (4 * kStep * kStep));

            const Vector normal = at.normal();
            EXPECT_NEAR(normal.length(), 1, kClose);
            EXPECT_NEAR(normal.dotProduct(at.uDeriv(1).normal()), 0, kClose);
            EXPECT_NEAR(normal.dotProduct(at.vDeriv(1).normal()), 0, kClose);
        }
    }
}

TYPED_TEST(EvaluatorData, TheRecordKeepsAPlacedCopyOfTheFrame) {
    const auto surface = TypeParam::make();
    KxGePointOnSurfaceData record;
    record.param = kParam;
    record.transform = &motion();
    surface->evaluate(0, record, false);
    const auto* data = dynamic_cast<const typename TypeParam::Data*>(record.evaluatorData);
    ASSERT_NE(data, nullptr);
    expectNear(data->center, motion() * surface->center());
    expectNear(data->axis, (motion() * surface->axisOfSymmetry()).normal());
    expectNear(data->refAxis, (motion() * surface->refAxis()).normal());
    EXPECT_NEAR(TypeParam::radius(*data), kScale * TypeParam::radius(*surface), kClose);
    EXPECT_EQ(data->flags, kKxGeEvalNormalReversed);
    EXPECT_EQ(data->computed, KxGePointOnSurfaceData::kPoint);

    surface->evaluate(1, record, false);
    EXPECT_EQ(record.evaluatorData, data);
    EXPECT_EQ(data->computed, KxGePointOnSurfaceData::kPoint | KxGePointOnSurfaceData::kUDeriv1 |
                                  KxGePointOnSurfaceData::kVDeriv1);
    delete record.evaluatorData;
}

TYPED_TEST(EvaluatorData, AChangedSurfaceIsEvaluatedAnew) {
    const auto surface = TypeParam::make();
    KxGeImpPointOnSurface onSurface(*surface, kParam);
    onSurface.transformBy(motion());
    const Point point = onSurface.point();
    const Vector normal = onSurface.normal();

    surface->reverseNormal();
    expectNear(onSurface.normal(), -normal);
    const Vector step(0.5, -1, 2);
    surface->translateBy(step);
    expectNear(onSurface.point(), point + motion() * step);
    // Setting the surface again drops the transform with the data.
    onSurface.setSurface(*surface);
    expectNear(onSurface.point(), surface->evalPoint(kParam.x, kParam.y));
}

// At a pole Du vanishes, so the normal there comes from the axis; a mirrored frame must not turn
// it against the normals around it.
TEST(EvaluatorDataOfASphere, TheNormalAtAPoleFacesAsItsNeighboursAfterAMirror) {
    const KxGeMatrix3d mirror = KxGeMatrix3d::mirroring(KxGePlane(Point(), Vector(1, 2, 3)));
    const KxGePoint2d poles[] = {{0.3, kHalfPi}, {0.3, -kHalfPi}};
    for (const KxGePoint2d& pole : poles) {
        SCOPED_TRACE(pole.y);
        const KxGePoint2d beside(pole.x, pole.y * (1 - 1e-4));
        KxGeImpSphere mirrored;
        mirrored.transformBy(mirror);
        const KxGeImpPointOnSurface atPole(mirrored, pole);
        EXPECT_GT(atPole.normal().dotProduct(KxGeImpPointOnSurface(mirrored, beside).normal()),
                  0.99);
        EXPECT_GT(atPole.normal().dotProduct(atPole.point() - mirrored.center()), 0.99);

        const KxGeImpSphere plain;
        KxGeImpPointOnSurface pending(plain, pole);
        pending.transformBy(mirror);
        expectNear(pending.normal(), atPole.normal());
    }
}

// A set after a mirror keeps the normals outward by turning Y over, so the frame is left-handed
// with no transform at all; reversing the normal turns the poles with the rest.
TEST(EvaluatorDataOfASphere, EveryPoleNormalFacesAsItsNeighbours) {
    const KxGeMatrix3d mirror = KxGeMatrix3d::mirroring(KxGePlane(Point(), Vector(1, 2, 3)));
    const struct {
        const char* name;
        bool mirrored;
        bool reversed;
        bool setAgain;
        double outward;
    } cases[] = {
        {"mirrored, then set", true, false, true, 1},
        {"reversed", false, true, false, -1},
        {"reversed, then set", false, true, true, -1},
        {"reversed and mirrored, then set", true, true, true, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KxGeImpSphere sphere;
        if (c.mirrored) sphere.transformBy(mirror);
        if (c.reversed) sphere.reverseNormal();
        if (c.setAgain) sphere.set(2, {1, -1, 3}, kTilted, kTilted.perpVector(), -1, 2, -1.5, 1.5);
        for (const double latitude : {kHalfPi, -kHalfPi}) {
            SCOPED_TRACE(latitude);
            const KxGeImpPointOnSurface atPole(sphere, {0.3, latitude});
            const KxGeImpPointOnSurface beside(sphere, {0.3, latitude * (1 - 1e-4)});
            const Vector out = (atPole.point() - sphere.center()).normal();
            expectNear(atPole.normal(), out * c.outward);
            EXPECT_GT(atPole.normal().dotProduct(beside.normal()), 0.99);
        }
    }
}

// Du vanishes at the apex; the normal there is that of the rest of its generator.
TEST(EvaluatorDataOfACone, TheNormalAtTheApexIsThatOfItsGenerator) {
    const auto cone = ConeKind::make();
    const double sine = 0.6;
    const double apexV = -cone->radius() / (cone->paramRadius() * sine);
    const KxGeImpPointOnSurface atApex(*cone, {kParam.x, apexV});
    expectNear(atApex.point(), cone->apex());
    expectNear(atApex.normal(), KxGeImpPointOnSurface(*cone, {kParam.x, 1}).normal());
}

}  // namespace
