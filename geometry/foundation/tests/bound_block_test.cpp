#include "geometry/foundation/bound_block.h"

#include "geometry/foundation/bound_block_impl.h"
#include "geometry/foundation/tests/samples.h"

namespace {

using Extents = std::pair<KxGePoint3d, KxGePoint3d>;

Extents extentsOf(const KxGeBoundBlock3d& block) {
    Extents extents;
    block.getMinMaxPoints(extents.first, extents.second);
    return extents;
}

}  // namespace

TEST(BoundBlock, SwellingGivesFlatBlocksAThickness) {
    KxGeBoundBlock3d flat;
    flat.set({1, 0, 0}, {0, 2, 0}).swell(0.5);
    EXPECT_EQ(extentsOf(flat), Extents({-0.5, -0.5, -0.5}, {1.5, 2.5, 0.5}));
    EXPECT_TRUE(flat.contains({0, 0, 0.4}));
    EXPECT_EQ(extentsOf(KxGeBoundBlock3d().swell(1)), Extents({-1, -1, -1}, {1, 1, 1}));

    KxGeBoundBlock2d stick({0, 0}, {0, 0}, {3, 0});
    stick.swell(1);
    EXPECT_TRUE(stick.contains({3.5, 0.5}));
    EXPECT_FALSE(stick.contains({3.5, 1.5}));
}

TEST(BoundBlock, OnlyAxisKeepingMapsLeaveABox) {
    KxGeBoundBlock3d block;
    block.set({0, 0, 0}, {1, 1, 1}).scaleBy(-1);
    EXPECT_TRUE(block.isBox());
    block.rotateBy(KxGe::kPi / 4, KxGeVector3d::kZAxis);
    EXPECT_FALSE(block.isBox());
    const double half = std::sqrt(0.5);
    EXPECT_EQ(extentsOf(block), Extents({-half, -2 * half, -1}, {half, 0, 0}));
}

TEST(BoundBlock, HoldsEveryPointThatItWasMadeFrom) {
    RandomGeometry random;
    for (int round = 0; round < 100; ++round) {
        KxGePoint3dArray points;
        for (int i = 0; i < 8; ++i) points.append(random.point(1e4));
        KxGeImpBoundBlock3d box(points[0], points[0]);
        KxGeImpBoundBlock3d grown(points[0], {}, {}, {});
        const KxGeImpBoundBlock3d oriented(points, 1e-10);
        for (const KxGePoint3d& point : points) {
            box.extend(point);
            grown.extend(point);
        }
        for (const KxGePoint3d& point : points) {
            EXPECT_TRUE(box.contains(point, 0));
            EXPECT_TRUE(grown.contains(point, 1e-9));
            EXPECT_TRUE(oriented.contains(point, 1e-9));
        }
    }
}

TEST(BoundBlock, DisjointnessAgreesWithTheSeparatingAxisTest) {
    RandomGeometry random;
    for (int round = 0; round < 2000; ++round) {
        const KxGeVector2d gap = KxGe::to2d(random.vector());
        KxGeVector2d edges[4];
        for (KxGeVector2d& edge : edges) edge = KxGe::to2d(random.vector());
        bool separated = false;
        for (const KxGeVector2d& side : edges) {
            double reach = 0;
            for (const KxGeVector2d& edge : edges)
                reach += std::abs(edge.dotProduct(side.perpVector())) / 2;
            separated |= std::abs(gap.dotProduct(side.perpVector())) > reach;
        }
        const KxGeBoundBlock2d first(KxGePoint2d() - (edges[0] + edges[1]) / 2, edges[0], edges[1]);
        const KxGeBoundBlock2d second(KxGePoint2d() + gap - (edges[2] + edges[3]) / 2, edges[2],
                                      edges[3]);
        EXPECT_EQ(first.isDisjoint(second), separated) << round;
    }
}
