/*
 * Checks a trimmed surface against the sphere it wraps, using the sphere's own answers as the
 * expected values. Most tests keep the sphere on the stack and lend it to the trimmed surface
 * without ownership, so a change made through one is visible through the other. The last test
 * works on the implementation classes instead, because who deletes the base can only be steered
 * there with raw pointers.
 */
#include <gtest/gtest.h>

#include "geometry/foundation/plane.h"
#include "geometry/surfaces/analytic/round_impl.h"
#include "geometry/surfaces/point_on_surface.h"
#include "geometry/surfaces/sphere.h"
#include "geometry/surfaces/trimmed/trimmed_surface_impl.h"
#include "geometry/surfaces/trimmed_surface.h"

namespace {

using Point = KxGePoint3d;
using Vector = KxGeVector3d;

constexpr double kClose = 1e-12;

TEST(TrimmedSurfaces, EvaluateTheBaseAndFindNoClosestPoint) {
    const KxGeSphere sphere(2, {1, 2, 3});
    const KxGeTrimmedSurface trimmed(&sphere, KxGeDomain2d(), false);
    const KxGePoint2d params[] = {{0, 0}, {0.3, -0.4}, {2, 1}};
    for (const KxGePoint2d& param : params) {
        EXPECT_LT(trimmed.evalPoint(param).distanceTo(sphere.evalPoint(param)), kClose);
        EXPECT_LT(trimmed.paramOf(sphere.evalPoint(param)).distanceTo(param), 1e-9);
        // The probe lies off the surface: for parameter (0, 0) the sphere gives (3, 2, 3) and the
        // probe is (3.1, 2.2, 3.3). The closest point is still the origin, so the distance equals
        // the probe's own length, about 5.03.
        const Point probe = sphere.evalPoint(param) + Vector(0.1, 0.2, 0.3);
        EXPECT_EQ(trimmed.closestPointTo(probe), Point::kOrigin);
        EXPECT_DOUBLE_EQ(trimmed.distanceTo(probe), probe.distanceTo(Point::kOrigin));
    }

    const KxGeTrimmedSurface empty;
    EXPECT_EQ(empty.evalPoint({1, 2}), Point::kOrigin);
    EXPECT_EQ(empty.paramOf({1, 2, 3}), KxGePoint2d::kOrigin);
    EXPECT_EQ(empty.surface(), nullptr);
}

TEST(TrimmedSurfaces, TheNormalComesFromTheDerivatives) {
    KxGeSphere sphere(2, {});
    KxGeTrimmedSurface trimmed(&sphere, KxGeDomain2d(), false);
    const KxGePoint2d param(0.3, 0.2);
    const Vector outward = KxGePointOnSurface(sphere, param).normal();
    // Reversing the base must leave the trimmed normal alone; only the trimmed surface's own flag,
    // set below, flips it.
    sphere.reverseNormal();
    EXPECT_LT((KxGePointOnSurface(trimmed, param).normal() - outward).length(), kClose);
    trimmed.reverseNormal();
    EXPECT_LT((KxGePointOnSurface(trimmed, param).normal() + outward).length(), kClose);
}

TEST(TrimmedSurfaces, TransformationsMoveTheBaseAndKeepTheKind) {
    KxGeSphere sphere(2, {});
    KxGeTrimmedSurface trimmed(&sphere, KxGeDomain2d(), false);
    trimmed.translateBy({1, 0, 0});
    trimmed.rotateBy(0.5, Vector::kZAxis, {});
    trimmed.scaleBy(2, {});
    trimmed.mirror(KxGePlane(Point(), Vector::kXAxis));
    trimmed.transformBy(KxGeMatrix3d::translation({0, 1, 0}));
    EXPECT_EQ(trimmed.type(), KxGe::kTrimmedSurface);
    // The sphere itself was scaled from 2 to 4, since the trimmed surface passes each motion on to
    // the base it borrows.
    EXPECT_DOUBLE_EQ(sphere.radius(), 4);
    EXPECT_LT(trimmed.evalPoint({0.1, 0.2}).distanceTo(sphere.evalPoint({0.1, 0.2})), kClose);
}

// A point on the surface evaluates through a copy of the base, which must not outlive a change.
TEST(TrimmedSurfaces, APointOnTheSurfaceFollowsItsChanges) {
    KxGeSphere sphere(2, {});
    KxGeSphere larger(3, {});
    KxGeTrimmedSurface trimmed(&sphere, KxGeDomain2d(), false);
    const KxGePoint2d param(0.3, 0.2);
    KxGePointOnSurface onTrimmed(trimmed, param);
    EXPECT_LT(onTrimmed.point().distanceTo(sphere.evalPoint(param)), kClose);
    trimmed.translateBy({1, 0, 0});
    EXPECT_LT(onTrimmed.point().distanceTo(sphere.evalPoint(param)), kClose);
    trimmed.setSurface(&larger, false);
    EXPECT_LT(onTrimmed.point().distanceTo(larger.evalPoint(param)), kClose);
}

TEST(TrimmedSurfaces, OwnershipAndEquality) {
    auto* owned = new KxGeImpSphere;
    owned->set(2, {});
    auto* other = new KxGeImpSphere;
    other->set(2, {});
    const KxGeImpDomain2d domain;
    KxGeImpTrimmedSurface owner(owned, domain, true);
    {
        const KxGeImpTrimmedSurface copied(owner);
        EXPECT_FALSE(copied.isOwnerOfSurface());
        EXPECT_TRUE(copied.isEqualTo(owner));
    }
    EXPECT_EQ(owner.evalPoint(0, 0), owned->evalPoint(0, 0));
    // Equal radius and centre are not enough: the base must be the same object.
    EXPECT_FALSE(owner.isEqualTo(KxGeImpTrimmedSurface(other, domain, false)));

    // This hands over ownership of the second sphere and leaves the first alive, so the next line
    // may still read it.
    owner.setSurface(other, true);
    EXPECT_EQ(owned->evalPoint(0, 0), Point(2, 0, 0));
    // This deletes the second sphere, which was owned, and takes the first back. The repeated call
    // must not delete the base it is about to keep.
    owner.set(owned, domain, true);
    owner.set(owned, domain, true);
    EXPECT_EQ(owner.surface(), owned);
    EXPECT_EQ(owner.evalPoint(0, 0), Point(2, 0, 0));
}

}  // namespace
