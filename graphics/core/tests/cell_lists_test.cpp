#include "graphics/core/math/sweep/cell_lists.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

std::vector<std::size_t> listed_in(const Cell_Lists& lists, std::int64_t m, std::int64_t s) {
    std::vector<std::size_t> numbers;
    lists.visit(m, s, [&](std::size_t number) { numbers.push_back(number); });
    return numbers;
}

TEST(CellLists, EachCellListsItsOwnNumbersOnly) {
    Cell_Lists cells;
    EXPECT_TRUE(listed_in(cells, 0, 0).empty());
    // More numbers than a block holds in one cell, and more cells than the first table holds,
    // along one row, below zero, and at the far ends of the numbers.
    constexpr std::size_t many = 200;
    constexpr std::int64_t far = std::int64_t(1) << 52;
    const std::int64_t rows[] = {0, -1, far, -far};
    for (std::size_t k = 0; k < many; ++k) cells.add(7, 7, k);
    for (const std::int64_t row : rows) {
        for (std::int64_t column = 0; column < std::int64_t(many); ++column) {
            cells.add(column, row, std::size_t(column) + 1000);
        }
    }
    // In the order they were listed, across blocks.
    const std::vector<std::size_t> in_one = listed_in(cells, 7, 7);
    ASSERT_EQ(in_one.size(), many);
    for (std::size_t k = 0; k < many; ++k) EXPECT_EQ(in_one[k], k);
    for (const std::int64_t row : rows) {
        for (std::int64_t column = 0; column < std::int64_t(many); ++column) {
            EXPECT_EQ(listed_in(cells, column, row), std::vector{std::size_t(column) + 1000})
                << column << " " << row;
        }
    }
    EXPECT_TRUE(listed_in(cells, 7, 8).empty());
    EXPECT_TRUE(listed_in(cells, -1, 0).empty());
    EXPECT_EQ(cells.cell_count(), 1 + std::size(rows) * many);

    // Listed twice, a number is visited twice.
    cells.add(-3, -3, 5);
    cells.add(-3, -3, 5);
    EXPECT_EQ(listed_in(cells, -3, -3), (std::vector<std::size_t>{5, 5}));
}

}  // namespace
