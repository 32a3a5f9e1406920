#include "geometry/foundation/plane.h"

#include <memory>

#include "geometry/foundation/point_sets.h"
#include "geometry/foundation/tests/samples.h"
#include "geometry/surfaces/point_on_surface.h"

TEST(Plane, AxesFollowFromTheDefinition) {
    KxGePoint3d origin;
    KxGeVector3d uAxis;
    KxGeVector3d vAxis;
    KxGePlane::kZXPlane.get(origin, uAxis, vAxis);
    EXPECT_EQ(uAxis, KxGeVector3d(-1, 0, 0));
    EXPECT_EQ(vAxis, KxGeVector3d(0, 0, 1));
    EXPECT_DOUBLE_EQ(KxGePlane(0, 0, 2, -4).signedDistanceTo({5, 5, 3}), 1);

    KxGePlane plane(KxGePoint3d(2, 0, 0), KxGePoint3d(), KxGePoint3d(1, 0, 3));
    plane.reverseNormal().translateBy({0, 1, 0});
    EXPECT_EQ(plane.normal(), KxGeVector3d(0, 1, 0));
    plane.getCoordSystem(origin, uAxis, vAxis);
    EXPECT_EQ(vAxis, KxGeVector3d(0, 0, 1));
    EXPECT_EQ(plane.set(origin, {0, 0, 2}).normal(), KxGeVector3d::kZAxis);
}

TEST(Plane, ProjectionsAndMirrorsAgreeForSkewAxes) {
    RandomGeometry random;
    for (int round = 0; round < 100; ++round) {
        const KxGePlane plane(random.point(), random.vector(), random.vector());
        const KxGePoint2d param(random.number(), random.number());
        const KxGePoint3d foot(plane, param);
        const KxGePoint3d above = foot + plane.normal();
        EXPECT_EQ(plane.paramOf(foot), param);
        EXPECT_EQ(above.convert2d(plane), param);
        EXPECT_EQ(plane.closestPointTo(above), foot);
        EXPECT_EQ(KxGeMatrix3d::mirroring(plane) * above, foot - plane.normal());
        EXPECT_NEAR((KxGeMatrix3d::worldToPlane(plane) * above).z, 1, 1e-12);

        const KxGeVector3d slant = plane.normal() + random.vector(0.5);
        EXPECT_EQ(KxGeMatrix3d::projection(plane, slant) * (foot + slant), foot);
        KxGePlane mirrored = plane;
        mirrored.mirror(KxGePlane::kYZPlane);
        EXPECT_EQ(mirrored.normal(), plane.normal().mirror(KxGeVector3d::kXAxis));

        const KxGePlane other(random.point(), random.vector());
        KxGePoint3d onOther;
        const KxGePoint3d common = plane.closestPointToPlanarEnt(other, onOther);
        EXPECT_TRUE(plane.isOn(common) && other.isOn(common));
    }
}

TEST(Plane, APatchHoldsOnlyItsParallelogramButIsCoplanarBeyond) {
    const KxGeBoundedPlane patch(KxGePoint3d(), KxGeVector3d(2, 0, 0), KxGeVector3d(0, 3, 0));
    EXPECT_TRUE(patch.isOn({1, 1.5, 0}));
    EXPECT_FALSE(patch.isOn({2.5, 1, 0}));
    EXPECT_TRUE(patch.isCoplanarTo(KxGePlane({9, 9, 0}, {0, 0, -1})));
    EXPECT_FALSE(patch.isCoplanarTo(KxGePlane({9, 9, 1}, {0, 0, -1})));
}

TEST(Plane, EvaluatesAllOrdersAtOnce) {
    KxGeVector3dArray derivatives;
    EXPECT_EQ(KxGePlane::kYZPlane.evalPoint({2, 3}, 2, derivatives), KxGePoint3d(0, 2, 3));
    EXPECT_EQ(derivatives, KxGeVector3dArray({{0, 1, 0}, {}, {0, 0, 1}, {}, {}}));
}

TEST(PointOnSurface, FollowsItsSurfaceAndKeepsItsOwnTransform) {
    auto plane = std::make_unique<KxGePlane>();
    KxGePointOnSurface point;
    plane->getClosestPointTo({1, 2, 9}, point);
    EXPECT_EQ(point.surface(), plane.get());
    EXPECT_EQ(point.point(), KxGePoint3d(1, 2, 0));
    plane->translateBy({0, 0, 5});

    KxGePointOnSurface scaled = point;
    scaled.translateBy({1, 0, 0}).scaleBy(2);
    EXPECT_EQ(KxGePointOnSurface(scaled).point({0, 0}), KxGePoint3d(2, 0, 10));
    EXPECT_EQ(scaled.inverseTangentVector({2, 4, 7}), KxGeVector2d(1, 2));
    EXPECT_EQ(point.point(), KxGePoint3d(1, 2, 5));
    plane.reset();
    EXPECT_EQ(point.surface(), nullptr);
}

TEST(PointSets, MomentsAndPlaneFit) {
    double moments[2][2];
    KxGeUtil::getMomentsOfInertiaOf(KxGePoint2dArray{{0, 0}, {2, 0}, {2, 2}}, moments);
    EXPECT_NEAR(moments[0][0], 8.0 / 3, 1e-14);
    EXPECT_NEAR(moments[1][0], 4.0 / 3, 1e-14);

    KxGePoint3dArray points{{0, 0, 0}, {1, 0, 0}, {1, 1, 1e-9}, {0, 1, 0}};
    const KxGeMatrix3d tilt = KxGeMatrix3d::rotation(1, {1, 2, 3}, {5, 5, 5});
    for (KxGePoint3d& point : points) point.transformBy(tilt);
    KxGePlane plane;
    EXPECT_TRUE(KxGeUtil::getPlaneDefinedBy(points, plane, 1e-8));
    EXPECT_FALSE(KxGeUtil::getPlaneDefinedBy(points, plane, 1e-10));
    EXPECT_TRUE(KxGeUtil::getPlaneDefinedBy({{0, 0, 0}, {1, 1, 1}, {3, 3, 3}}, plane, 1e-10));
    EXPECT_FALSE(KxGeUtil::getPlaneDefinedBy({{0, 0, 0}, {1, NAN, 1}}, plane, 1e-10));
}
