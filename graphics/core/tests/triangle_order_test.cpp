// Holds the triangles of a table of contour sets, in their order, to a fingerprint taken once:
// a change to how the sweep keeps its edges or events must cut every set into the very same
// triangles, given in the same order, since the fill of a hatch is drawn from them.

#include <gmock/gmock.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>
#include <string>

#include "graphics/core/tests/contour_outputs.h"

namespace {

using test::Polygon;
using test::Polygons;

constexpr std::uint64_t fnv_offset = 14695981039346656037ull;
constexpr std::uint64_t fnv_prime = 1099511628211ull;

/// The triangles' count and an FNV-1a hash of every corner's bits, in order.
struct Fingerprint {
    std::size_t triangles = 0;
    std::uint64_t hash = fnv_offset;

    void add(float value) {
        const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
        for (int byte = 0; byte < 4; ++byte) {
            hash ^= (bits >> (8 * byte)) & 0xffu;
            hash *= fnv_prime;
        }
    }
    bool operator==(const Fingerprint&) const = default;
};

void PrintTo(const Fingerprint& print, std::ostream* out) {
    *out << "{" << print.triangles << ", 0x" << std::hex << print.hash << std::dec << "}";
}

void add_triangles(Fingerprint& print, const Polygons& contours, VL_Contour_Mode mode) {
    for (const Polygon& triangle : test::triangles_of(test::set_of(contours, mode))) {
        ++print.triangles;
        for (const VL_Point& corner : triangle) {
            print.add(corner.x);
            print.add(corner.y);
            print.add(corner.z);
        }
    }
}

/// A loop of corners at random distances about a centre, in order round it.
Polygon random_loop(std::mt19937& random, float x, float y, float radius, int corners) {
    std::uniform_real_distribution<float> reach(0.5f, 1.0f);
    Polygon loop;
    for (int i = 0; i < corners; ++i) {
        const double angle = 2 * std::numbers::pi * i / corners;
        const double distance = radius * reach(random);
        loop.push_back(
            {float(x + distance * std::cos(angle)), float(y + distance * std::sin(angle)), 0});
    }
    return loop;
}

/// Hatch boundaries as drawings have them: an outer loop with up to two islands.
std::vector<Polygons> hatch_boundaries() {
    constexpr int count = 300;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(100, 900);
    std::uniform_real_distribution<float> size(5, 100);
    std::uniform_int_distribution<int> corners(4, 24);
    std::uniform_int_distribution<int> islands(0, 2);
    std::vector<Polygons> sets;
    for (int i = 0; i < count; ++i) {
        const float x = place(random);
        const float y = place(random);
        const float radius = size(random);
        Polygons set{random_loop(random, x, y, radius, corners(random))};
        const int island_count = islands(random);
        for (int island = 0; island < island_count; ++island) {
            const float offset = radius * (island == 0 ? -0.25f : 0.25f);
            set.push_back(random_loop(random, x + offset, y, radius * 0.2f, 4));
        }
        sets.push_back(set);
    }
    return sets;
}

/// Loops whose corners lie on a small grid: they cross, touch, retrace and repeat points.
std::vector<Polygons> grid_tangles() {
    constexpr int count = 300;
    std::mt19937 random(11);
    std::uniform_int_distribution<int> coordinate(0, 6);
    std::uniform_int_distribution<int> corners(3, 9);
    std::uniform_int_distribution<int> loops(1, 3);
    std::vector<Polygons> sets;
    for (int i = 0; i < count; ++i) {
        Polygons set;
        const int loop_count = loops(random);
        for (int loop = 0; loop < loop_count; ++loop) {
            Polygon contour;
            const int corner_count = corners(random);
            for (int corner = 0; corner < corner_count; ++corner) {
                contour.push_back({float(coordinate(random)), float(coordinate(random)), 0});
            }
            set.push_back(contour);
        }
        sets.push_back(set);
    }
    return sets;
}

/// Stars of many crossing edges at float places off any grid.
std::vector<Polygons> stars() {
    std::vector<Polygons> sets;
    for (int points = 5; points <= 41; points += 4) {
        Polygon star;
        const int step = points / 2;
        for (int i = 0; i < points; ++i) {
            const double angle = 2 * std::numbers::pi * (i * step % points) / points + 0.1;
            star.push_back({float(3.3 * std::cos(angle)), float(3.3 * std::sin(angle)), 0});
        }
        sets.push_back({star});
    }
    return sets;
}

/// Hand-made loops that touch and fold: shared corners and edges, an island on the boundary,
/// a loop retraced, loops of no area, a point that is not a number, a huge and a tiny loop.
std::vector<Polygons> touching_and_degenerate() {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    return {
        {{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}},
         {{2, 2, 0}, {4, 2, 0}, {4, 4, 0}, {2, 4, 0}}},
        {{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}},
         {{2, 0, 0}, {4, 0, 0}, {4, 2, 0}, {2, 2, 0}}},
        {{{0, 0, 0}, {6, 0, 0}, {6, 6, 0}, {0, 6, 0}}, {{0, 2, 0}, {2, 3, 0}, {0, 4, 0}}},
        {{{0, 0, 0}, {6, 0, 0}, {6, 6, 0}, {0, 6, 0}},
         {{0, 0, 0}, {0, 6, 0}, {6, 6, 0}, {6, 0, 0}}},
        {{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}},
         {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}},
        {{{0, 0, 0}, {4, 4, 0}, {8, 8, 0}}, {{1, 1, 0}, {1, 1, 0}, {1, 1, 0}, {5, 1, 0}}},
        {{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {2, 2, 0}, {4, 0, 0}, {0, 4, 0}}},
        {{{0, 0, 0}, {3, 0, 0}, {3, 3, 0}, {0, 3, 0}, {0, 0, 0}, {3, 0, 0}}},
        {{{0, 0, 0}, {3, 0, 0}, {nan, 1, 0}, {0, 3, 0}}, {{5, 5, 0}, {7, 5, 0}, {6, 7, 0}}},
        {{{-3e38f, -3e38f, 0}, {3e38f, -3e38f, 0}, {0, 3e38f, 0}},
         {{1e-38f, 0, 0}, {2e-38f, 0, 0}, {1e-38f, 1e-38f, 0}}},
        {{{0, 0, 1}, {4, 0, 2}, {4, 0, 5}, {0, 0, 7}}},
        {{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}},
         {{2, 2, 0}, {5, 2, 0}, {5, 5, 0}},
         {{5, 5, 0}, {8, 5, 0}, {8, 8, 0}}},
    };
}

Fingerprint fingerprint_of(const std::vector<Polygons>& sets, VL_Contour_Mode mode) {
    Fingerprint print;
    for (const Polygons& set : sets) add_triangles(print, set, mode);
    return print;
}

struct Table_Case {
    std::string name;
    std::vector<Polygons> (*sets)();
    VL_Contour_Mode mode;
    Fingerprint expected;
};

TEST(TriangleOrder, EachTableOfSetsGivesTheSameTrianglesInTheSameOrder) {
    const std::vector<Table_Case> cases = {
        {"hatches even-odd", hatch_boundaries, Contour_Mode_Plain, {5270, 0x3feae521f0d36457}},
        {"hatches non-zero", hatch_boundaries, Contour_Mode_Unwind, {3488, 0xed2f20f0a6025c05}},
        {"grid tangles even-odd", grid_tangles, Contour_Mode_Plain, {4827, 0x6145111eaed0596b}},
        {"grid tangles non-zero", grid_tangles, Contour_Mode_Unwind, {5039, 0x61a20f8d9e2e9371}},
        {"grid tangles oriented", grid_tangles, Contour_Mode_Oriented, {4179, 0xcd366a4267bfc0e7}},
        {"stars even-odd", stars, Contour_Mode_Plain, {2960, 0x5a9cfd2e5a4db21a}},
        {"stars non-zero", stars, Contour_Mode_Unwind, {440, 0x4206ef102f6d1d3}},
        {"touching even-odd",
         touching_and_degenerate,
         Contour_Mode_Plain,
         {37, 0xeeede8219f749cff}},
        {"touching non-zero",
         touching_and_degenerate,
         Contour_Mode_Unwind,
         {25, 0x98ddec0fcdb52779}},
        {"touching oriented",
         touching_and_degenerate,
         Contour_Mode_Oriented,
         {29, 0x72b3a300f2015cf8}},
    };
    for (const Table_Case& table : cases) {
        EXPECT_EQ(fingerprint_of(table.sets(), table.mode), table.expected) << table.name;
    }
}

}  // namespace
