/*
 * Checks the cutting of polygon loops, with or without holes, into triangles of point indices. A
 * typical test builds points and a face list, in which a loop is its corner count followed by that
 * many indices, and sends them through triangles(), which gathers what triangulateLoops reports to
 * noteTriangle. Where the result is fixed the triangles are compared directly; elsewhere their
 * number is held against n + 2h - 2, for n corners in all loops and h holes, and expectCover
 * compares their area. The last tests call projectionKind, loopTurnTest and triangulateFace
 * directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "drawcontext/include/utilities.h"
#include "drawcontext/support/triangulation.h"

namespace {

using Triangle = std::array<int32_t, 3>;

void noteTriangle(void* user, int32_t i, int32_t j, int32_t k) {
    static_cast<std::vector<Triangle>*>(user)->push_back({i, j, k});
}

// The address of the local `found` travels as the user pointer, so triangulateLoops has to make
// its calls before it returns.
std::vector<Triangle> triangles(const std::vector<KxGePoint3d>& points,
                                const std::vector<int32_t>& faceList,
                                const KxGeVector3d& normal = KxGeVector3d::kZAxis) {
    std::vector<Triangle> found;
    triangulateLoops(points.data(), normal, faceList.data(), faceList.data() + faceList.size(),
                     noteTriangle, &found);
    return found;
}

// Takes only z of the cross product, so it measures the triangle as seen along the z axis,
// positive for counterclockwise corners: (0,0), (1,0), (0,1) give 0.5, and swapping two of them
// gives -0.5.
double signedArea(const std::vector<KxGePoint3d>& points, const Triangle& t) {
    const KxGeVector3d a = points[t[1]] - points[t[0]];
    const KxGeVector3d b = points[t[2]] - points[t[0]];
    return a.crossProduct(b).z / 2;
}

TEST(Triangulation, TrianglesPassAndShortListsGiveNothing) {
    const std::vector<KxGePoint3d> points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    EXPECT_EQ(triangles(points, {3, 0, 1, 2}), (std::vector<Triangle>{{0, 1, 2}}));
    // Two corners enclose nothing. The next list opens with a negative count, the mark of a hole,
    // and so has no outer loop to cut.
    EXPECT_TRUE(triangles(points, {2, 0, 1}).empty());
    EXPECT_TRUE(triangles(points, {-4, 0, 1, 2, 0}).empty());
}

TEST(Triangulation, ConvexLoopsZigZagFromBothEnds) {
    const std::vector<KxGePoint3d> square = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    EXPECT_EQ(triangles(square, {4, 0, 1, 2, 3}), (std::vector<Triangle>{{0, 1, 3}, {2, 3, 1}}));
    const std::vector<KxGePoint3d> hexagon = {{2, 0, 0},  {1, 2, 0},   {-1, 2, 0},
                                              {-2, 0, 0}, {-1, -2, 0}, {1, -2, 0}};
    // The diagonals 1-5, 5-2 and 2-4 swing between the front and the back of the loop, so the
    // triangles form a strip instead of a fan around one corner. The order of triangles and
    // corners is part of the expectation.
    EXPECT_EQ(triangles(hexagon, {6, 0, 1, 2, 3, 4, 5}),
              (std::vector<Triangle>{{0, 1, 5}, {2, 5, 1}, {5, 2, 4}, {3, 4, 2}}));
}

/// The triangles' total area, and that each keeps the winding of the outer loop.
void expectCover(const std::vector<KxGePoint3d>& points, const std::vector<Triangle>& found,
                 double area) {
    double total = 0;
    for (const Triangle& t : found) {
        // Tested per triangle because the sum alone would let a flipped triangle cancel against an
        // overlap. The slack of 1e-12 admits triangles of no area.
        EXPECT_GE(signedArea(points, t) * (area > 0 ? 1 : -1), -1e-12);
        total += signedArea(points, t);
    }
    EXPECT_NEAR(total, area, 1e-9);
}

TEST(Triangulation, ConcaveLoopsAreCoveredInTheirWinding) {
    // Corner 2 is reflex, so 0-2 is the only diagonal inside the dart; 1-3 would run outside it.
    // Each half has area 1.
    const std::vector<KxGePoint3d> dart = {{0, 0, 0}, {2, 3, 0}, {0, 1, 0}, {-2, 3, 0}};
    std::vector<Triangle> counterClockwise = triangles(dart, {4, 0, 1, 2, 3});
    // Sorting frees the comparison from the order in which the triangles come, but not from the
    // corner that each one starts at.
    std::ranges::sort(counterClockwise);
    EXPECT_EQ(counterClockwise, (std::vector<Triangle>{{1, 2, 0}, {3, 0, 2}}));
    expectCover(dart, counterClockwise, 2);
    std::vector<Triangle> clockwise = triangles(dart, {4, 3, 2, 1, 0});
    std::ranges::sort(clockwise);
    EXPECT_EQ(clockwise, (std::vector<Triangle>{{1, 0, 2}, {3, 2, 0}}));
    expectCover(dart, clockwise, -2);
}

TEST(Triangulation, HolesAreLeftOpenWhateverTheirDirection) {
    const std::vector<KxGePoint3d> points = {{0, 0, 0}, {10, 0, 0}, {5, 10, 0},
                                             {4, 2, 0}, {6, 2, 0},  {5, 4, 0}};
    // The first hole runs counterclockwise like the outer loop, under a negative count; the second
    // runs clockwise under a positive one. A loop after the first is a hole in both forms.
    for (const std::vector<int32_t>& hole :
         {std::vector<int32_t>{-3, 3, 4, 5}, std::vector<int32_t>{3, 5, 4, 3}}) {
        std::vector<int32_t> faceList = {3, 0, 1, 2};
        faceList.insert(faceList.end(), hole.begin(), hole.end());
        const std::vector<Triangle> found = triangles(points, faceList);
        // n + 2h - 2 triangles, covering the ring only.
        EXPECT_EQ(found.size(), 6u);
        // The outer triangle has 10 * 10 / 2 = 50 and the hole 2 * 2 / 2 = 2.
        expectCover(points, found, 50 - 2);
    }
}

TEST(Triangulation, SquareWithASquareHole) {
    const std::vector<KxGePoint3d> points = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0},
                                             {1, 1, 0}, {1, 3, 0}, {3, 3, 0}, {3, 1, 0}};
    const std::vector<Triangle> found = triangles(points, {4, 0, 1, 2, 3, -4, 4, 5, 6, 7});
    // Eight corners and one hole make 8 + 2 - 2 = 8 triangles over 16 - 4 = 12. All sides are
    // parallel to the axes, so many corners tie in x or y.
    EXPECT_EQ(found.size(), 8u);
    expectCover(points, found, 12);
}

TEST(Triangulation, CombWithTwoHolesInGeneralPosition) {
    // A comb of teeth along x, its teeth a little uneven, and two triangular holes in its back.
    constexpr int kTeeth = 40;
    std::vector<KxGePoint3d> points;
    // Holds the place of the outer count, which is known only after the teeth and the back are in.
    std::vector<int32_t> faceList = {0};
    for (int tooth = 0; tooth < kTeeth; ++tooth) {
        const double x = tooth * 2.0;
        points.push_back({x, 0.01 * tooth, 0});
        points.push_back({x + 1, 5 + 0.013 * tooth, 0});
    }
    points.push_back({2.0 * kTeeth, -3.1, 0});
    points.push_back({-0.5, -3, 0});
    const int32_t outer = static_cast<int32_t>(points.size());
    faceList[0] = outer;
    for (int32_t i = 0; i < outer; ++i) faceList.push_back(i);
    double holeArea = 0;
    for (const double x : {10.0, 50.0}) {
        const int32_t first = static_cast<int32_t>(points.size());
        points.push_back({x, -2.5, 0});
        points.push_back({x + 0.3, -1.0, 0});
        points.push_back({x + 2.1, -2.2, 0});
        faceList.insert(faceList.end(), {-3, first, first + 1, first + 2});
        // The corners of a hole run clockwise and give -1.53, hence the absolute value.
        holeArea += std::fabs(signedArea(points, {first, first + 1, first + 2}));
    }
    double outerArea = 0;
    for (int32_t i = 0; i < outer; ++i) {
        const KxGePoint3d& a = points[i];
        const KxGePoint3d& b = points[(i + 1) % outer];
        outerArea += (a.x * b.y - b.x * a.y) / 2;
    }
    const std::vector<Triangle> found = triangles(points, faceList);
    // 82 outer corners and 6 of the holes: 88 + 4 - 2 = 90 triangles.
    EXPECT_EQ(found.size(), points.size() + 2 * 2 - 2);
    // The teeth run left to right above the back, so the outer loop is clockwise and its area
    // negative; adding the hole area then brings it nearer to zero.
    expectCover(points, found, outerArea > 0 ? outerArea - holeArea : outerArea + holeArea);
}

TEST(Triangulation, CrossingLoopsEndWithoutFailing) {
    const std::vector<KxGePoint3d> bowTie = {{0, 0, 0}, {2, 2, 0}, {2, 0, 0}, {0, 2, 0}};
    // Sides 0-1 and 2-3 cross at (1,1). Nothing is asked of the triangles; returning is the test.
    triangles(bowTie, {4, 0, 1, 2, 3});
    const std::vector<KxGePoint3d> flat = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    EXPECT_TRUE(triangles(flat, {4, 0, 1, 2, 3, -4, 3, 2, 1, 0}).size() <= 6);
}

TEST(Triangulation, TangledLoopsOnAGridNeverFail) {
    // Loops on a 4 by 4 grid cross themselves and each other, share places and heights: the
    // output is not defined, but the cut must end and every triangle must name given vertices.
    constexpr int kFaces = 20000;
    constexpr int kGrid = 4;
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t below) {
        seed = seed * 1103515245u + 12345u;
        // The high bits are used because the low bits of such a generator repeat after short
        // periods. The fixed seed makes each run draw the same loops.
        return (seed >> 16) % below;
    };
    for (int face = 0; face < kFaces; ++face) {
        std::vector<KxGePoint3d> points;
        std::vector<int32_t> faceList;
        const uint32_t loops = 1 + next(3);
        for (uint32_t loop = 0; loop < loops; ++loop) {
            const int32_t count = static_cast<int32_t>(3 + next(6));
            // The first loop is never negative, as a list that opens with a hole gives no
            // triangles.
            faceList.push_back(loop > 0 && next(2) ? -count : count);
            for (int32_t i = 0; i < count; ++i) {
                faceList.push_back(static_cast<int32_t>(points.size()));
                const double z = face % 2 ? static_cast<double>(next(2)) : 0.0;
                points.push_back(
                    {static_cast<double>(next(kGrid)), static_cast<double>(next(kGrid)), z});
            }
        }
        // Odd faces also leave their plane, and are projected by their own extents.
        const KxGeVector3d normal = face % 2 ? KxGeVector3d() : KxGeVector3d::kZAxis;
        for (const Triangle& t : triangles(points, faceList, normal)) {
            for (const int32_t index : t) {
                ASSERT_GE(index, 0) << face;
                ASSERT_LT(index, static_cast<int32_t>(points.size())) << face;
            }
        }
    }
}

TEST(Triangulation, ProjectsAlongTheLargestNormalComponent) {
    const std::vector<int32_t> loop = {0, 1, 2};
    const std::vector<KxGePoint3d> inXz = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    // The result is the index of the dropped axis, 0 for x to 2 for z. With an empty normal it
    // comes from the points.
    EXPECT_EQ(projectionKind({}, inXz.data(), loop), 1);
    const std::vector<KxGePoint3d> inYz = {{0, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    EXPECT_EQ(projectionKind({}, inYz.data(), loop), 0);
    // The size of a component counts, not its sign, and a given normal overrides the points, which
    // alone would answer 0.
    EXPECT_EQ(projectionKind({0, 0, -3}, inYz.data(), loop), 2);
    EXPECT_EQ(projectionKind({1, 2, 0}, inYz.data(), loop), 1);
}

TEST(Triangulation, CollinearCornersDoNotCountAsTurns) {
    const std::vector<KxGePoint3d> points = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
    // Corner 1 lies on the side from 0 to 2 and must not pass for a change of turn; the dart's
    // reflex corner does.
    EXPECT_FALSE(loopTurnTest(points.data(), {0, 1, 2, 3, 4}));
    const std::vector<KxGePoint3d> dart = {{0, 0, 0}, {2, 3, 0}, {0, 1, 0}, {-2, 3, 0}};
    EXPECT_TRUE(loopTurnTest(dart.data(), {0, 1, 2, 3}));
}

TEST(Triangulation, TriangulateFaceHandsOverThePoints) {
    const KxGePoint3d points[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const int32_t faceList[] = {4, 0, 1, 2, 3, 0};
    std::vector<KxGePoint3d> received;
    // The length 5 leaves out the trailing 0 of the list.
    KxGixUtilities::triangulateFace(
        points, faceList, 5, KxGeVector3d::kZAxis,
        [](KxGePoint3d* triangle, int count, void* data) {
            auto* all = static_cast<std::vector<KxGePoint3d>*>(data);
            all->insert(all->end(), triangle, triangle + count);
        },
        &received);
    ASSERT_EQ(received.size(), 6u);
    // The first triangle is {0, 1, 3}, so its third corner is point 3.
    EXPECT_EQ(received[2], KxGePoint3d(0, 1, 0));
}

}  // namespace
