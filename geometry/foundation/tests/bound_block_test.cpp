/*
 * Checks bounding blocks against hand-worked extents and against independent calculations on
 * random input. The random tests place blocks by centre or by edges, work out the expected answer
 * with plain vector algebra, and compare it with contains or isDisjoint. In the space tests, cases
 * too close to a boundary are skipped, because rounding could decide them either way.
 */
#include "geometry/foundation/bound_block.h"

#include <algorithm>
#include <vector>

#include "geometry/foundation/bound_block_impl.h"
#include "geometry/foundation/tests/samples.h"

namespace {

using Extents = std::pair<KxGePoint3d, KxGePoint3d>;

// Pairs compare through the points' own equality, so the expected extents are matched within the
// equal-point tolerance.
Extents extentsOf(const KxGeBoundBlock3d& block) {
    Extents extents;
    block.getMinMaxPoints(extents.first, extents.second);
    return extents;
}

}  // namespace

TEST(BoundBlock, SwellingGivesFlatBlocksAThickness) {
    KxGeBoundBlock3d flat;
    // The corners are mixed on purpose: the block spans 0 to 1 in x, 0 to 2 in y and nothing in z.
    // Swelling by 0.5 moves each side out, so z runs from -0.5 to 0.5 and the height 0.4 is
    // inside.
    flat.set({1, 0, 0}, {0, 2, 0}).swell(0.5);
    EXPECT_EQ(extentsOf(flat), Extents({-0.5, -0.5, -0.5}, {1.5, 2.5, 0.5}));
    EXPECT_TRUE(flat.contains({0, 0, 0.4}));
    // A default block is the single point at the origin, which swells to a cube of side 2.
    EXPECT_EQ(extentsOf(KxGeBoundBlock3d().swell(1)), Extents({-1, -1, -1}, {1, 1, 1}));

    // One edge has zero length. After swelling by 1 the stick reaches x = 4 and y = 1, so (3.5,
    // 0.5) is inside and (3.5, 1.5) is not.
    KxGeBoundBlock2d stick({0, 0}, {0, 0}, {3, 0});
    stick.swell(1);
    EXPECT_TRUE(stick.contains({3.5, 0.5}));
    EXPECT_FALSE(stick.contains({3.5, 1.5}));
}

TEST(BoundBlock, OnlyAxisKeepingMapsLeaveABox) {
    KxGeBoundBlock3d block;
    // Scaling by -1 moves the cube to the range -1 to 0 on each axis, still aligned with the axes.
    block.set({0, 0, 0}, {1, 1, 1}).scaleBy(-1);
    EXPECT_TRUE(block.isBox());
    block.rotateBy(KxGe::kPi / 4, KxGeVector3d::kZAxis);
    EXPECT_FALSE(block.isBox());
    const double half = std::sqrt(0.5);
    // The eighth of a turn takes the corner (-1, -1) to (0, -2 * half), and (-1, 0) and (0, -1) to
    // x = -half and x = half, which gives these limits.
    EXPECT_EQ(extentsOf(block), Extents({-half, -2 * half, -1}, {half, 0, 0}));
}

TEST(BoundBlock, HoldsEveryPointThatItWasMadeFrom) {
    RandomGeometry random;
    for (int round = 0; round < 100; ++round) {
        KxGePoint3dArray points;
        for (int i = 0; i < 8; ++i) points.append(random.point(1e4));
        // Three constructions meet the same points: an axis-aligned box, a block grown from zero
        // edges, and one fitted to the whole set. The box is tested with no tolerance, the other
        // two with a small one for rounding.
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
            // Adds up half the extent of both blocks along the normal of this side. The normal
            // needs no unit length, as the gap below is scaled by the same amount.
            double reach = 0;
            for (const KxGeVector2d& edge : edges)
                reach += std::abs(edge.dotProduct(side.perpVector())) / 2;
            separated |= std::abs(gap.dotProduct(side.perpVector())) > reach;
        }
        // A block is given by its corner, so half the edges are subtracted to put the first centre
        // at the origin and the second at gap.
        const KxGeBoundBlock2d first(KxGePoint2d() - (edges[0] + edges[1]) / 2, edges[0], edges[1]);
        const KxGeBoundBlock2d second(KxGePoint2d() + gap - (edges[2] + edges[3]) / 2, edges[2],
                                      edges[3]);
        EXPECT_EQ(first.isDisjoint(second), separated) << round;
    }
}

TEST(BoundBlock, DisjointnessInSpaceAgreesWithTheSeparatingAxisTest) {
    RandomGeometry random;
    for (int round = 0; round < 2000; ++round) {
        const KxGeVector3d gap = random.vector(1.5);
        KxGeVector3d edges[6];
        for (KxGeVector3d& edge : edges) edge = random.vector();

        // The candidate axes: the faces' normals, and the cross products of edges across.
        std::vector<KxGeVector3d> axes;
        // The 15 pairs of six edges include three within each block, which give its face normals,
        // and nine across the two blocks.
        for (int i = 0; i < 6; ++i) {
            for (int j = i + 1; j < 6; ++j) axes.push_back(edges[i].crossProduct(edges[j]));
        }
        bool separated = false;
        double nearest = INFINITY;
        for (const KxGeVector3d& axis : axes) {
            // Nearly parallel edges give no dependable direction to test.
            if (axis.length() < 1e-9) continue;
            const KxGeVector3d unit = axis.normal();
            double reach = 0;
            for (const KxGeVector3d& edge : edges) reach += std::abs(edge.dotProduct(unit)) / 2;
            const double clearance = std::abs(gap.dotProduct(unit)) - reach;
            nearest = std::min(nearest, std::abs(clearance));
            separated |= clearance > 0;
        }
        // When some axis shows the blocks almost touching, rounding may tip either calculation, so
        // the round is not judged.
        if (nearest < 1e-6) continue;

        const KxGeBoundBlock3d first(KxGePoint3d() - (edges[0] + edges[1] + edges[2]) / 2, edges[0],
                                     edges[1], edges[2]);
        const KxGeBoundBlock3d second(KxGePoint3d() + gap - (edges[3] + edges[4] + edges[5]) / 2,
                                      edges[3], edges[4], edges[5]);
        EXPECT_EQ(first.isDisjoint(second), separated) << round;
    }
}

TEST(BoundBlock, HoldsExactlyThePointsWhoseEdgeCoordinatesLieInTheUnitCube) {
    RandomGeometry random;
    for (int round = 0; round < 2000; ++round) {
        const KxGePoint3d base = random.point();
        const KxGeVector3d edges[3] = {random.vector(), random.vector(), random.vector()};
        const KxGePoint3d point = random.point(1.5);
        // The frame maps the unit cube onto the block, so its inverse turns a point into
        // coordinates along the edges.
        const KxGeMatrix3d frame =
            KxGeMatrix3d().setCoordSystem(base, edges[0], edges[1], edges[2]);
        // A nearly flat block makes the inverse magnify rounding errors.
        if (std::abs(frame.det()) < 1e-3) continue;
        const KxGePoint3d coordinates = frame.inverse() * point;
        bool inside = true;
        double nearest = INFINITY;
        for (unsigned axis = 0; axis < 3; ++axis) {
            inside &= coordinates[axis] >= 0 && coordinates[axis] <= 1;
            // Keeps the smallest distance of a coordinate from 0 or 1, so that points close to a
            // face plane can be left out below.
            nearest =
                std::min({nearest, std::abs(coordinates[axis]), std::abs(coordinates[axis] - 1)});
        }
        if (nearest < 1e-6) continue;
        EXPECT_EQ(KxGeBoundBlock3d(base, edges[0], edges[1], edges[2]).contains(point), inside)
            << round;
    }
}
