/*
 * Checks planes and bounded patches against results worked out by hand: axes, projections, closest
 * points, intersections, derivatives, and the surface points and plane fits built on them. Points
 * and vectors compared with EXPECT_EQ go through the library's own operator==, which allows the
 * global tolerance, so equality here means near equality, while EXPECT_NEAR states its own limit.
 * Many calls return one result and write a second into an argument, so the call has to come before
 * the check that reads that argument.
 */
#include "geometry/foundation/plane.h"

#include <memory>

#include "geometry/curves/circular_arc.h"
#include "geometry/curves/elliptic_arc_impl.h"
#include "geometry/curves/line.h"
#include "geometry/curves/line_segment.h"
#include "geometry/foundation/plane_impl.h"

#include "geometry/foundation/point_sets.h"
#include "geometry/foundation/tests/samples.h"
#include "geometry/surfaces/point_on_surface.h"

TEST(Plane, AxesFollowFromTheDefinition) {
    KxGePoint3d origin;
    KxGeVector3d uAxis;
    KxGeVector3d vAxis;
    // The u axis runs along -X because u x v has to give the +Y normal: (-1, 0, 0) x (0, 0, 1) =
    // (0, 1, 0).
    KxGePlane::kZXPlane.get(origin, uAxis, vAxis);
    EXPECT_EQ(uAxis, KxGeVector3d(-1, 0, 0));
    EXPECT_EQ(vAxis, KxGeVector3d(0, 0, 1));
    // The coefficients need not be normalised: 2z - 4 = 0 is the plane z = 2, so z = 3 lies 1
    // away, not 2 * 3 - 4 = 2.
    EXPECT_DOUBLE_EQ(KxGePlane(0, 0, 2, -4).signedDistanceTo({5, 5, 3}), 1);

    // The middle point is the origin, so the axes are (2, 0, 0) and (1, 0, 3). Their cross product
    // (0, -6, 0) points the normal along -Y until it is reversed. The v axis read back below is a
    // unit vector square to u, not the (1, 0, 3) implied here.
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
        // The random axes are neither unit nor square to each other, so parameters are not
        // distances: a plain dot product with each axis would not recover them.
        const KxGePlane plane(random.point(), random.vector(), random.vector());
        const KxGePoint2d param(random.number(), random.number());
        const KxGePoint3d foot(plane, param);
        const KxGePoint3d above = foot + plane.normal();
        EXPECT_EQ(plane.paramOf(foot), param);
        EXPECT_EQ(above.convert2d(plane), param);
        EXPECT_EQ(plane.closestPointTo(above), foot);
        EXPECT_EQ(KxGeMatrix3d::mirroring(plane) * above, foot - plane.normal());
        EXPECT_NEAR((KxGeMatrix3d::worldToPlane(plane) * above).z, 1, 1e-12);

        // Each random component is at most 0.5 in size, so the added vector is no longer than
        // 0.87. The slant therefore keeps at least 0.13 along the normal and cannot run parallel
        // to the plane, where the projection would be undefined.
        const KxGeVector3d slant = plane.normal() + random.vector(0.5);
        EXPECT_EQ(KxGeMatrix3d::projection(plane, slant) * (foot + slant), foot);
        KxGePlane mirrored = plane;
        mirrored.mirror(KxGePlane::kYZPlane);
        // Reflection in x = 0 flips the sign of the normal's x and nothing else; the normal is not
        // turned round to make up for the change of handedness.
        EXPECT_EQ(mirrored.normal(), plane.normal().mirror(KxGeVector3d::kXAxis));

        const KxGePlane other(random.point(), random.vector());
        KxGePoint3d onOther;
        // Planes that are not parallel share a line, so the distance is zero and the returned
        // point has to lie on both.
        const KxGePoint3d common = plane.closestPointToPlanarEnt(other, onOther);
        EXPECT_TRUE(plane.isOn(common) && other.isOn(common));
    }
}

TEST(Plane, APatchHoldsOnlyItsParallelogramButIsCoplanarBeyond) {
    const KxGeBoundedPlane patch(KxGePoint3d(), KxGeVector3d(2, 0, 0), KxGeVector3d(0, 3, 0));
    EXPECT_TRUE(patch.isOn({1, 1.5, 0}));
    EXPECT_FALSE(patch.isOn({2.5, 1, 0}));
    // Coplanarity ignores the patch's border and the sense of the normal: (9, 9, 0) is far outside
    // the 2 by 3 patch and the normal points down.
    EXPECT_TRUE(patch.isCoplanarTo(KxGePlane({9, 9, 0}, {0, 0, -1})));
    EXPECT_FALSE(patch.isCoplanarTo(KxGePlane({9, 9, 1}, {0, 0, -1})));
}

TEST(Plane, EvaluatesAllOrdersAtOnce) {
    KxGeVector3dArray derivatives;
    EXPECT_EQ(KxGePlane::kYZPlane.evalPoint({2, 3}, 2, derivatives), KxGePoint3d(0, 2, 3));
    // Order 2 means two first and three second derivatives, five in all. The v derivative stands
    // at index 2, after a zero second derivative, so the array is not grouped by order.
    EXPECT_EQ(derivatives, KxGeVector3dArray({{0, 1, 0}, {}, {0, 0, 1}, {}, {}}));
}

TEST(Plane, ClosestPointsOfPatchesSegmentsAndParallelPlanes) {
    const KxGeBoundedPlane patch(KxGePoint3d(), KxGeVector3d(2, 0, 0), KxGeVector3d(0, 3, 0));
    const KxGePlane plane(KxGePoint3d(), KxGeVector3d(2, 0, 0), KxGeVector3d(0, 3, 0));
    // The patch clamps each parameter to its border, giving (2, 3, 0), whereas the unbounded plane
    // just drops the height.
    EXPECT_EQ(patch.closestPointTo({5, 5, 3}), KxGePoint3d(2, 3, 0));
    EXPECT_EQ(plane.closestPointTo({5, 5, 3}), KxGePoint3d(5, 5, 0));

    const struct {
        KxGePoint3d start;
        KxGePoint3d end;
        KxGePoint3d onPlane;
        KxGePoint3d onSegment;
    } segments[] = {
        {{0, 0, 1}, {0, 0, 3}, {0, 0, 0}, {0, 0, 1}},
        {{1, 1, -1}, {1, 1, 1}, {1, 1, 0}, {1, 1, 0}},
        {{0, 0, 3}, {0, 0, 1}, {0, 0, 0}, {0, 0, 1}},
    };
    // The first and third segments are the same one run in opposite directions, so the nearest end
    // is once the start and once the end. The second crosses the plane, and both points coincide
    // at the crossing.
    for (const auto& [start, end, onPlane, onSegment] : segments) {
        KxGePoint3d pointOnLine;
        const KxGeLineSeg3d segment(start, end);
        EXPECT_EQ(KxGePlane::kXYPlane.closestPointToLinearEnt(segment, pointOnLine), onPlane);
        EXPECT_EQ(pointOnLine, onSegment);
    }

    // Two planes 2 apart: the other's origin, and its foot here.
    const KxGePlane above(KxGePoint3d(3, 4, 2), KxGeVector3d(0, 0, 1));
    KxGePoint3d onAbove;
    EXPECT_EQ(KxGePlane::kXYPlane.closestPointToPlanarEnt(above, onAbove), KxGePoint3d(3, 4, 0));
    EXPECT_EQ(onAbove, KxGePoint3d(3, 4, 2));
}

TEST(Plane, WherePlanesPatchesAndCirclesMeet) {
    KxGeLine3d line;
    ASSERT_TRUE(KxGePlane::kXYPlane.intersectWith(KxGePlane(1, 0, 0, -1), line));
    // The planes z = 0 and x = 1 share the line through (1, 0, 0) along Y; its sense is left open,
    // hence isParallelTo() below.
    EXPECT_TRUE(line.isOn({1, 0, 0}) && line.isOn({1, -7, 0}));
    EXPECT_TRUE(line.direction().isParallelTo(KxGeVector3d::kYAxis));
    EXPECT_FALSE(KxGePlane::kXYPlane.intersectWith(KxGePlane({0, 0, 2}, {0, 0, -1}), line));

    KxGeLineSeg3d cut;
    ASSERT_TRUE(KxGePlane(1, 0, 0, -0.5).intersectWith(KxGeBoundedPlane(), cut));
    // The plane x = 0.5 cuts the default patch, the unit square, from y = 0 to y = 1. Which end
    // comes first is not fixed, so both orders pass.
    const bool either =
        (cut.startPoint() == KxGePoint3d(0.5, 0, 0) && cut.endPoint() == KxGePoint3d(0.5, 1, 0)) ||
        (cut.startPoint() == KxGePoint3d(0.5, 1, 0) && cut.endPoint() == KxGePoint3d(0.5, 0, 0));
    EXPECT_TRUE(either);
    // Through a corner of the square and out across the far side.
    ASSERT_TRUE(KxGePlane({0, 0, 0}, {1, -0.5, 0}).intersectWith(KxGeBoundedPlane(), cut));
    // The plane is x = y / 2, which leaves the square at (0.5, 1).
    EXPECT_NEAR(cut.length(), std::hypot(0.5, 1), 1e-12);

    const KxGeImpPlanarEnt& xyPlane = KxGeImpPlanarEnt::kXYPlane;
    // This circle stands in the XZ plane and pierces z = 0 at (1, 0, 0) and (-1, 0, 0), in either
    // order.
    const KxGeCircArc3d upright(KxGePoint3d(), KxGeVector3d::kYAxis, 1);
    const KxGeCircArc3d flat(KxGePoint3d(), KxGeVector3d::kZAxis, 1);
    int count = 0;
    KxGePoint3d first;
    KxGePoint3d second;
    ASSERT_TRUE(xyPlane.intersectWith(impOf(upright), count, first, second));
    EXPECT_EQ(count, 2);
    EXPECT_NEAR(first.distanceTo(KxGePoint3d::kOrigin), 1, 1e-12);
    EXPECT_NEAR(first.y, 0, 1e-12);
    EXPECT_NEAR(first.distanceTo(second), 2, 1e-12);
    // A circle lying in the plane has no separate crossing points, so the call fails and resets
    // the count from 2 to 0.
    EXPECT_FALSE(xyPlane.intersectWith(impOf(flat), count, first, second));
    EXPECT_EQ(count, 0);
}

TEST(PointOnSurface, FollowsItsSurfaceAndKeepsItsOwnTransform) {
    auto plane = std::make_unique<KxGePlane>();
    KxGePointOnSurface point;
    plane->getClosestPointTo({1, 2, 9}, point);
    EXPECT_EQ(point.surface(), plane.get());
    EXPECT_EQ(point.point(), KxGePoint3d(1, 2, 0));
    // The point refers to the plane and holds no copy of it, so this move shows up in point()
    // later: (1, 2, 0) becomes (1, 2, 5).
    plane->translateBy({0, 0, 5});

    KxGePointOnSurface scaled = point;
    scaled.translateBy({1, 0, 0}).scaleBy(2);
    // The plane's origin is now (0, 0, 5); the copy's own transform shifts it to (1, 0, 5) and
    // then doubles it. Copying the copy carries that transform along.
    EXPECT_EQ(KxGePointOnSurface(scaled).point({0, 0}), KxGePoint3d(2, 0, 10));
    // The scale is undone first, (2, 4, 7) to (1, 2, 3.5), and the part off the plane is dropped.
    // The shift has no effect on a vector.
    EXPECT_EQ(scaled.inverseTangentVector({2, 4, 7}), KxGeVector2d(1, 2));
    EXPECT_EQ(point.point(), KxGePoint3d(1, 2, 5));
    // Destroying the surface clears the link, so the point reports null and not a dangling
    // address.
    plane.reset();
    EXPECT_EQ(point.surface(), nullptr);
}

TEST(PointSets, MomentsAndPlaneFit) {
    double moments[2][2];
    // The moments are sums about the centroid (4/3, 2/3), not divided by the count: 16/9 + 4/9 +
    // 4/9 = 8/3 for x, and 8/9 - 4/9 + 8/9 = 4/3 for the mixed term.
    KxGeUtil::getMomentsOfInertiaOf(KxGePoint2dArray{{0, 0}, {2, 0}, {2, 2}}, moments);
    EXPECT_NEAR(moments[0][0], 8.0 / 3, 1e-14);
    EXPECT_NEAR(moments[1][0], 4.0 / 3, 1e-14);

    KxGePoint3dArray points{{0, 0, 0}, {1, 0, 0}, {1, 1, 1e-9}, {0, 1, 0}};
    const KxGeMatrix3d tilt = KxGeMatrix3d::rotation(1, {1, 2, 3}, {5, 5, 5});
    for (KxGePoint3d& point : points) point.transformBy(tilt);
    KxGePlane plane;
    // One corner is 1e-9 out of plane. Even the best plane misses some corner by 2.5e-10, which
    // 1e-8 accepts and 1e-10 refuses.
    EXPECT_TRUE(KxGeUtil::getPlaneDefinedBy(points, plane, 1e-8));
    EXPECT_FALSE(KxGeUtil::getPlaneDefinedBy(points, plane, 1e-10));
    // Collinear points still succeed, as many planes hold them; a NaN coordinate has to fail.
    EXPECT_TRUE(KxGeUtil::getPlaneDefinedBy({{0, 0, 0}, {1, 1, 1}, {3, 3, 3}}, plane, 1e-10));
    EXPECT_FALSE(KxGeUtil::getPlaneDefinedBy({{0, 0, 0}, {1, NAN, 1}}, plane, 1e-10));
}
