/*
 * Turns the reach of an edge into a range of cells and lists the edge there, moving it to coarser
 * cells once the range grows too large. The add method joins each new range to the edge's earlier
 * ones and lists only the cells gained. An edge goes from narrow to wide, and perhaps to widest,
 * and never back, which bounds the cells listed for it in each grid. Both the joining and the
 * rounding may bring edges together that lie apart, but never part those whose reaches overlap.
 */
#include "graphics/core/math/sweep/edge_grid.h"

#include <algorithm>
#include <cmath>

namespace {

/// An edge whose reach falls into more cells than this is wide.
constexpr double most_cells_per_edge = 256;
/// Cell numbers stay within this on either side of the origin, so that they convert exactly.
constexpr double farthest_cell = 0x1p52;
/// A cell of the coarser grid, for the wide edges, holds this many cells on either axis.
constexpr std::int64_t wide_cell_factor = 16;

}  // namespace

bool Cell_Range::meets(const Cell_Range& other) const {
    return low_m <= other.high_m && other.low_m <= high_m && low_s <= other.high_s &&
           other.low_s <= high_s;
}

bool Cell_Range::holds(const Cell_Range& other) const {
    return low_m <= other.low_m && other.high_m <= high_m && low_s <= other.low_s &&
           other.high_s <= high_s;
}

// The box around both ranges, with any gap between them: 0 to 1 and 5 to 6 give 0 to 6.
Cell_Range Cell_Range::joined(const Cell_Range& other) const {
    return {std::min(low_m, other.low_m), std::max(high_m, other.high_m),
            std::min(low_s, other.low_s), std::max(high_s, other.high_s)};
}

Cell_Range Cell_Range::coarser(std::int64_t factor) const {
    // Rounded down, so that ranges that meet fall into coarser cells that do.
    const auto coarse = [factor](std::int64_t cell) {
        // Division rounds toward zero, so a negative remainder takes one off: with factor 16, cell
        // -1 has quotient 0 and goes to -1, while -16 divides evenly and stays at -1.
        const std::int64_t quotient = cell / factor;
        return cell % factor < 0 ? quotient - 1 : quotient;
    };
    return {coarse(low_m), coarse(high_m), coarse(low_s), coarse(high_s)};
}

double Cell_Range::cell_count() const {
    // Worked out in doubles, because the product of two very long sides would overflow 64-bit
    // integers.
    return (double(high_m) - double(low_m) + 1) * (double(high_s) - double(low_s) + 1);
}

Edge_Grid::Edge_Grid(double origin_m, double origin_s, double cell_m, double cell_s)
    : m_origin_m(origin_m), m_origin_s(origin_s), m_size_m(cell_m), m_size_s(cell_s) {}

std::int64_t Edge_Grid::cell_on(double value, double origin, double size) const {
    // Monotone in the value, so that reaches that overlap fall into cells that do.
    const double cell = std::floor((value - origin) / size);
    // Written as negated comparisons so that a NaN is caught here too, before a conversion that
    // would be undefined for it. Values past either limit share the outermost cell, which keeps
    // the order.
    if (!(cell > -farthest_cell)) return std::int64_t(-farthest_cell);
    if (!(cell < farthest_cell)) return std::int64_t(farthest_cell);
    return std::int64_t(cell);
}

Cell_Range Edge_Grid::cells_of(const Grid_Box& reach) const {
    return {cell_on(reach.low_m, m_origin_m, m_size_m), cell_on(reach.high_m, m_origin_m, m_size_m),
            cell_on(reach.low_s, m_origin_s, m_size_s),
            cell_on(reach.high_s, m_origin_s, m_size_s)};
}

void Edge_Grid::list_in_new_cells(Cell_Lists& cells, std::size_t edge, const Cell_Range* before,
                                  const Cell_Range& after) {
    for (std::int64_t m = after.low_m; m <= after.high_m; ++m) {
        for (std::int64_t s = after.low_s; s <= after.high_s; ++s) {
            // Relies on the new range holding the old one, as joined ranges do; each cell then
            // lists the edge only once.
            const bool is_new = !before || m < before->low_m || m > before->high_m ||
                                s < before->low_s || s > before->high_s;
            if (is_new) cells.add(m, s, edge);
        }
    }
}

void Edge_Grid::list_wide(std::size_t edge) {
    if (edge >= m_wide_ranges.size()) {
        m_wide_ranges.resize(edge + 1);
        m_is_widest.resize(edge + 1, false);
    }
    // A widest edge is found through m_widest alone, so its coarse range need not grow further.
    if (m_is_widest[edge]) return;
    // Still false on the first call for an edge, because add sets the flag only afterwards. The
    // zeros in m_wide_ranges are then not mistaken for cells already listed.
    const bool was_listed = m_is_wide[edge];
    const Cell_Range before = m_wide_ranges[edge];
    const Cell_Range range = wide_cells_of(m_ranges[edge]);
    const Cell_Range after = was_listed ? before.joined(range) : range;
    m_wide_ranges[edge] = after;
    if (after.cell_count() > most_cells_per_edge) {
        m_is_widest[edge] = true;
        m_widest.push_back(edge);
        return;
    }
    list_in_new_cells(m_wide_cells, edge, was_listed ? &before : nullptr, after);
}

Cell_Range Edge_Grid::wide_cells_of(const Cell_Range& cells) const {
    return cells.coarser(wide_cell_factor);
}

bool Edge_Grid::add(std::size_t edge, const Cell_Range& range) {
    if (edge >= m_ranges.size()) {
        m_ranges.resize(edge + 1);
        m_is_listed.resize(edge + 1, false);
        m_is_wide.resize(edge + 1, false);
    }
    // A wide edge answers false here even when its range grows; may_meet already answers true for
    // it against any other.
    if (m_is_wide[edge]) {
        // Listed in the coarser grid only, where its cells grow as well.
        if (m_ranges[edge].holds(range)) return false;
        m_ranges[edge] = m_ranges[edge].joined(range);
        list_wide(edge);
        return false;
    }
    const bool was_listed = m_is_listed[edge];
    // A copy, not a reference, since the entry is overwritten below while the old range is still
    // needed to tell which cells are new.
    const Cell_Range before = m_ranges[edge];
    if (was_listed && before.holds(range)) return false;
    const Cell_Range after = was_listed ? before.joined(range) : range;
    m_ranges[edge] = after;
    m_is_listed[edge] = true;
    // A range of 16 by 16 cells makes 256 and stays narrow; 17 by 16 makes 272 and turns wide.
    // Cells that listed the edge before keep it.
    if (after.cell_count() > most_cells_per_edge) {
        list_wide(edge);
        m_is_wide[edge] = true;
        m_wide.push_back(edge);
        return true;
    }
    list_in_new_cells(m_cells, edge, was_listed ? &before : nullptr, after);
    const Cell_Range coarse_before = wide_cells_of(before);
    // Growth within the same coarse cells adds nothing here: going from cells 0 to 3 to cells 0 to
    // 9 stays in coarse cell 0.
    list_in_new_cells(m_narrow_cells, edge, was_listed ? &coarse_before : nullptr,
                      wide_cells_of(after));
    return true;
}

// The edge must have been added before, as its number is not checked against the size.
bool Edge_Grid::is_wide(std::size_t edge) const {
    return m_is_wide[edge];
}

bool Edge_Grid::is_widest(std::size_t edge) const {
    // The flags grow only when an edge turns wide, so a number past their end belongs to an edge
    // that is not widest.
    return edge < m_is_widest.size() && m_is_widest[edge];
}

bool Edge_Grid::may_meet(std::size_t a, std::size_t b) const {
    return m_is_wide[a] || m_is_wide[b] || m_ranges[a].meets(m_ranges[b]);
}

const Cell_Range& Edge_Grid::cells_of_edge(std::size_t edge) const {
    return m_ranges[edge];
}
