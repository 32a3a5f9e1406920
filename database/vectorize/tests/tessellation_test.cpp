/*
 * Checks the triangles that kxgiTessellateFace makes from a face list, in which a count precedes
 * its vertex indices and a negative count starts a hole. The tessellate helper gathers the index
 * triples from the callback. Small convex loops are compared triple by triple, the others through
 * expectArea, which adds up signed areas, or by the number of triangles alone.
 */
#include "database/vectorize/tessellation.h"

#include <gtest/gtest.h>

#include <array>
#include <random>

#include "geometry/foundation/constants.h"

namespace {

using Points = std::vector<KxGePoint3d>;
using Triangles = std::vector<std::array<int32_t, 3>>;

Triangles tessellate(const Points& points, const std::vector<int32_t>& face) {
    Triangles triangles;
    kxgiTessellateFace(points.data(), nullptr, face, [&](int32_t a, int32_t b, int32_t c) {
        triangles.push_back({a, b, c});
    });
    return triangles;
}

/// Fails for a triangle whose area has another sign.
void expectArea(const Points& points, const Triangles& triangles, double area) {
    double sum = 0;
    for (const auto& [a, b, c] : triangles) {
        // Half the z of the cross product is the signed area, positive for a counter-clockwise
        // triangle, so the winding is checked along with the size. A sliver of area 0 passes.
        const double part = (points[b] - points[a]).crossProduct(points[c] - points[a]).z / 2;
        EXPECT_GE(part * area, 0);
        sum += part;
    }
    EXPECT_NEAR(sum, area, 1e-9);
}

TEST(Tessellation, ConvexLoopsBecomeStrips) {
    const Points points = {{0, 0, 0}, {2, 0, 0}, {3, 1, 0}, {1, 3, 0}, {-1, 1, 0}};
    EXPECT_EQ(tessellate(points, {3, 0, 1, 2}), (Triangles{{0, 1, 2}}));
    EXPECT_EQ(tessellate(points, {4, 0, 1, 2, 3}), (Triangles{{0, 1, 3}, {2, 3, 1}}));
    EXPECT_EQ(tessellate(points, {5, 0, 1, 2, 3, 4}), (Triangles{{0, 1, 4}, {2, 4, 1}, {4, 2, 3}}));
    EXPECT_EQ(tessellate(points, {2, 0, 1}), Triangles());
}

TEST(Tessellation, ARingWindsAsItsOuterLoop) {
    const Points points = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0},
                           {3, 3, 0}, {7, 3, 0},  {7, 7, 0},   {3, 7, 0}};
    // The outer square covers 100 and the hole 4 * 4 = 16, which leaves 84. Eight vertices and one
    // hole give 8 + 2 - 2 = 8 triangles.
    const Triangles ring = tessellate(points, {4, 0, 1, 2, 3, -4, 4, 5, 6, 7});
    EXPECT_EQ(ring.size(), 8u);
    expectArea(points, ring, 84);
    expectArea(points, tessellate(points, {4, 3, 2, 1, 0, -4, 4, 5, 6, 7}), -84);
    // The same hole, reached over a bridge.
    expectArea(points, tessellate(points, {10, 0, 1, 2, 3, 0, 4, 7, 6, 5, 4}), 84);
}

TEST(Tessellation, RandomLoopsKeepTheirAreaAndTangledOnesEnd) {
    std::mt19937 random(7);
    for (int count = 4; count < 120; ++count) {
        Points points;
        Points tangled;
        std::vector<int32_t> face = {count};
        for (int i = 0; i < count; ++i) {
            const double angle = KxGe::kTwoPi * i / count;
            // The angle only grows while the radius varies from 1 to 9, so this loop does not
            // cross itself and has a well-defined area.
            points.push_back(KxGePoint3d(std::cos(angle), std::sin(angle), 0) * (1 + random() % 9));
            // The grid has 25 places, so a loop of more than 25 points must repeat some of them.
            tangled.emplace_back(random() % 5, random() % 5, 0);
            face.push_back(i);
        }
        double area = 0;
        for (int i = 0; i < count; ++i) {
            // Shoelace sum; the modulo closes the loop from the last point to the first.
            area += points[i].asVector().crossProduct(points[(i + 1) % count].asVector()).z / 2;
        }
        expectArea(points, tessellate(points, face), area);
        EXPECT_LE(tessellate(tangled, face).size(), 3u * count);
    }
}

}  // namespace
