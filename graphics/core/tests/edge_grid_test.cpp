/*
 * Adds edges to a grid as ranges of cells and asks where they can be found again. A small edge is
 * listed in the grid's own cells and, separately, in the coarser cells above them. A wide one is
 * listed in the coarser cells instead, and one too wide even for those goes into a single list of
 * the widest. Adding the same number again with a larger range moves it to where it now belongs,
 * so the tests check each place before and after growth.
 */
#include "graphics/core/math/sweep/edge_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

constexpr std::int64_t coarse_factor = 16;

// Keeps the numbers just as the visit hands them over, repeats included, so a count over the
// result shows an edge listed twice in one cell.
std::vector<std::size_t> listed_in(const Cell_Lists& lists, std::int64_t m, std::int64_t s) {
    std::vector<std::size_t> numbers;
    lists.visit(m, s, [&](std::size_t number) { numbers.push_back(number); });
    return numbers;
}

bool lists(const std::vector<std::size_t>& edges, std::size_t edge) {
    return std::ranges::find(edges, edge) != edges.end();
}

TEST(EdgeGrid, CoarserCellsHoldTheCellsBelowZeroAsWell) {
    // Cell numbers are divided by 16 and rounded down, not toward zero: -1 goes to -1 and -17 to
    // -2, where plain integer division would give 0 and -1.
    const Cell_Range cells{-1, 15, -17, 16};
    const Cell_Range coarse = cells.coarser(coarse_factor);
    EXPECT_EQ(coarse.low_m, -1);
    EXPECT_EQ(coarse.high_m, 0);
    EXPECT_EQ(coarse.low_s, -2);
    EXPECT_EQ(coarse.high_s, 1);
}

TEST(EdgeGrid, WideEdgesAreFoundInTheCoarserCellsNearThem) {
    Edge_Grid grid(0, 0, 1, 1);
    constexpr std::size_t wide = 0;
    constexpr std::size_t small = 1;
    EXPECT_TRUE(grid.add(wide, {0, 299, 0, 0}));
    EXPECT_TRUE(grid.add(small, {3, 3, 0, 0}));
    ASSERT_TRUE(grid.is_wide(wide));
    EXPECT_FALSE(grid.is_wide(small));
    EXPECT_FALSE(lists(listed_in(grid.edges_by_cell(), 3, 0), wide));
    EXPECT_TRUE(lists(listed_in(grid.edges_by_cell(), 3, 0), small));

    const Cell_Range near = grid.wide_cells_of(grid.cells_of_edge(small));
    EXPECT_TRUE(lists(listed_in(grid.wide_edges_by_cell(), near.low_m, near.low_s), wide));
    // Column 1000 lies in coarser column 62, while the wide edge ends at 299, in coarser column
    // 18.
    const Cell_Range far = grid.wide_cells_of({1000, 1000, 0, 0});
    EXPECT_FALSE(lists(listed_in(grid.wide_edges_by_cell(), far.low_m, far.low_s), wide));
    EXPECT_TRUE(grid.widest_edges().empty());
}

TEST(EdgeGrid, AWideEdgeThatGrowsIsFoundWhereItReachesNow) {
    Edge_Grid grid(0, 0, 1, 1);
    constexpr std::size_t wide = 0;
    ASSERT_TRUE(grid.add(wide, {0, 299, 0, 0}));
    // Cell (100, 20) lies in coarser cell (6, 1). The edge has only row 0 so far, which is coarser
    // row 0, so it turns up here only after it grows to row 20.
    const Cell_Range above = grid.wide_cells_of({100, 100, 20, 20});
    EXPECT_FALSE(lists(listed_in(grid.wide_edges_by_cell(), above.low_m, above.low_s), wide));

    // Still listed in no cell of its own grid, but its cells follow its reach.
    EXPECT_FALSE(grid.add(wide, {0, 299, 0, 20}));
    EXPECT_EQ(grid.cells_of_edge(wide).high_s, 20);
    EXPECT_TRUE(lists(listed_in(grid.wide_edges_by_cell(), above.low_m, above.low_s), wide));
    EXPECT_FALSE(lists(listed_in(grid.edges_by_cell(), 100, 20), wide));

    // Too wide for the coarser grid as well, it is taken to meet every edge.
    EXPECT_FALSE(grid.add(wide, {0, 299, 0, 5000}));
    EXPECT_TRUE(std::ranges::find(grid.widest_edges(), wide) != grid.widest_edges().end());
}

TEST(EdgeGrid, EdgesThatAreNotWideAreListedInTheCoarserCellsAsWell) {
    Edge_Grid grid(0, 0, 1, 1);
    constexpr std::size_t small = 0;
    ASSERT_TRUE(grid.add(small, {15, 16, -1, -1}));
    ASSERT_FALSE(grid.is_wide(small));
    // Both coarser cells that hold its cells, the one below zero too, and no other.
    EXPECT_TRUE(lists(listed_in(grid.narrow_edges_by_wide_cell(), 0, -1), small));
    EXPECT_TRUE(lists(listed_in(grid.narrow_edges_by_wide_cell(), 1, -1), small));
    EXPECT_FALSE(lists(listed_in(grid.narrow_edges_by_wide_cell(), 2, -1), small));
    EXPECT_FALSE(lists(listed_in(grid.narrow_edges_by_wide_cell(), 0, 0), small));

    // Grown, it is listed where it reaches now, and once in each coarser cell.
    EXPECT_TRUE(grid.add(small, {15, 40, -1, 0}));
    EXPECT_TRUE(lists(listed_in(grid.narrow_edges_by_wide_cell(), 2, 0), small));
    // This coarser cell held the edge before it grew and still does, so adding it again must not
    // leave a second entry.
    EXPECT_EQ(std::ranges::count(listed_in(grid.narrow_edges_by_wide_cell(), 0, -1), small), 1);
    EXPECT_FALSE(grid.is_widest(small));
}

TEST(EdgeGrid, AnEdgeTooWideForTheCoarserCellsIsTheWidest) {
    Edge_Grid grid(0, 0, 1, 1);
    constexpr std::size_t wide = 0;
    constexpr std::size_t widest = 1;
    ASSERT_TRUE(grid.add(wide, {0, 299, 0, 0}));
    // This range spans coarser columns 0 to 300, against 0 to 18 for the edge above.
    ASSERT_TRUE(grid.add(widest, {0, 16 * 300, 0, 0}));
    EXPECT_TRUE(grid.is_wide(wide));
    EXPECT_FALSE(grid.is_widest(wide));
    EXPECT_TRUE(grid.is_widest(widest));
    EXPECT_FALSE(grid.is_widest(2));  // not listed at all
}

}  // namespace
