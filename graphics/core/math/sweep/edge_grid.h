#pragma once

// Cells of one size over a plane, each listing the edges whose reach (a box around the edge)
// falls into it: edges whose reaches share no cell lie apart. Only cells that list an edge are
// kept. An edge's cells only ever grow, so that a reach it once had stays listed however the
// edge is cut later. An edge that would fall into very many cells is listed as wide instead,
// in larger cells of a coarser grid over the same plane, and taken to meet every edge listed in
// cells within those; one too wide for the coarser grid too is taken to meet every other. The
// edges listed in cells of their own are listed in the coarser grid's cells as well, where a
// wide edge finds them without going through its very many cells.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "graphics/core/math/sweep/cell_lists.h"

struct Grid_Box {
    double low_m, high_m, low_s, high_s;
};

/// Cells from low to high on each axis, both included.
struct Cell_Range {
    std::int64_t low_m, high_m, low_s, high_s;

    bool meets(const Cell_Range& other) const;
    bool holds(const Cell_Range& other) const;
    Cell_Range joined(const Cell_Range& other) const;
    /// The cells of a grid whose cells hold this many cells on either axis that hold these.
    Cell_Range coarser(std::int64_t factor) const;
    double cell_count() const;
};

class Edge_Grid {
public:
    /// Cells of the given sizes, counted from the origin.
    Edge_Grid(double origin_m, double origin_s, double cell_m, double cell_s);

    Cell_Range cells_of(const Grid_Box& reach) const;
    /// Lists the edge in the cells of the range as well, and answers whether that added any.
    bool add(std::size_t edge, const Cell_Range& range);
    bool is_wide(std::size_t edge) const;
    /// Whether the edge is too wide for the coarser grid as well.
    bool is_widest(std::size_t edge) const;
    /// Whether two listed edges may meet: either is wide, or their cells meet.
    bool may_meet(std::size_t a, std::size_t b) const;
    /// The cells of the edge's reaches so far, wide or not.
    const Cell_Range& cells_of_edge(std::size_t edge) const;
    /// The edges that are not wide, by the cells they are listed in.
    const Cell_Lists& edges_by_cell() const { return m_cells; }
    std::span<const std::size_t> wide_edges() const { return m_wide; }
    /// The coarser grid's cells that hold the given cells.
    Cell_Range wide_cells_of(const Cell_Range& cells) const;
    /// The wide edges, by the coarser grid's cells they are listed in.
    const Cell_Lists& wide_edges_by_cell() const { return m_wide_cells; }
    /// The edges that are not wide, by the coarser grid's cells that hold the cells they are
    /// listed in.
    const Cell_Lists& narrow_edges_by_wide_cell() const { return m_narrow_cells; }
    /// The wide edges too wide for the coarser grid as well.
    std::span<const std::size_t> widest_edges() const { return m_widest; }

private:
    std::int64_t cell_on(double value, double origin, double size) const;
    /// Lists the edge in the cells of the range that lie outside the cells it was listed in
    /// before, if it was.
    static void list_in_new_cells(Cell_Lists& cells, std::size_t edge, const Cell_Range* before,
                                  const Cell_Range& after);
    /// Lists a wide edge in the coarser grid's cells that hold its cells.
    void list_wide(std::size_t edge);

    double m_origin_m;
    double m_origin_s;
    double m_size_m;
    double m_size_s;
    Cell_Lists m_cells;
    Cell_Lists m_narrow_cells;  ///< the edges listed in cells, in the coarser grid's cells as well
    std::vector<Cell_Range> m_ranges;  ///< each edge's cells, by its number
    std::vector<bool> m_is_listed;
    std::vector<bool> m_is_wide;
    std::vector<std::size_t> m_wide;
    Cell_Lists m_wide_cells;                ///< the wide edges, in the coarser grid's cells
    std::vector<Cell_Range> m_wide_ranges;  ///< each wide edge's cells there, by its number
    std::vector<bool> m_is_widest;
    std::vector<std::size_t> m_widest;
};
