/*
 * Sweeps the contours under the non-zero rule, collects the edge pieces with covered area on just
 * one side, and chains them end to start into closed contours. Boundary_Pieces gathers them during
 * the sweep; Boundary_Trace then walks them by place number, so it needs the same grid, crossings
 * included. When the sweep finds that every segment already bounds the area alone, the walk is
 * skipped and the lists stay empty.
 */
#include "graphics/core/math/sweep/unwinding.h"

#include <optional>
#include <unordered_map>

#include "graphics/core/math/contour_set.h"
#include "graphics/core/math/sweep/contour_sweep.h"

namespace {

struct Boundary_Piece {
    Place from;
    Place to;
};

/// Keeps the edge pieces that part a winding number of zero from another.
class Boundary_Pieces : public Boundary_Output {
public:
    void edge_piece(const Active_Edge& edge, Place end, const Region& left,
                    const Region& right) override {
        const bool is_left_covered = left.winding != 0;
        const bool is_right_covered = right.winding != 0;
        const bool is_boundary = is_left_covered != is_right_covered;
        // One piece with both sides covered or both bare, or an edge whose segment count is not 1,
        // clears the flag for good. Windings 1 and 2 both count as covered, so a piece between
        // them is dropped.
        if (!is_boundary || edge.segment_count() != 1) keeps_every_segment = false;
        if (!is_boundary) return;
        // The edge runs up from its start: the covered side is to be on the left of the piece.
        pieces.push_back(is_left_covered ? Boundary_Piece{edge.start, end}
                                         : Boundary_Piece{end, edge.start});
    }

    std::vector<Boundary_Piece> pieces;
    bool keeps_every_segment = true;
};

/// Follows the pieces from place to place, each once, into closed contours.
class Boundary_Trace {
public:
    Boundary_Trace(const Sweep_Grid& grid, const std::vector<Boundary_Piece>& pieces)
        : m_grid(grid), m_pieces(pieces), m_is_used(pieces.size(), false) {
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            m_leaving[pieces[i].from].push_back(i);
        }
    }

    /// False where a contour could not be closed.
    bool trace(Unwound_Contours& contours) {
        for (std::size_t first = 0; first < m_pieces.size(); ++first) {
            if (m_is_used[first]) continue;
            if (!trace_from(first, contours)) return false;
        }
        return true;
    }

private:
    // Pushes only the start of each piece, so the closing point is not repeated: pieces 0 to 1, 1
    // to 2 and 2 to 0 give three points and a count of 3. On failure, points already pushed stay
    // without a count.
    bool trace_from(std::size_t first, Unwound_Contours& contours) {
        const Place start = m_pieces[first].from;
        int count = 0;
        std::size_t piece = first;
        for (;;) {
            m_is_used[piece] = true;
            contours.points.push_back(*m_grid.point_of(m_pieces[piece].from));
            ++count;
            const Place reached = m_pieces[piece].to;
            // Compares place numbers, not coordinates: distinct places whose points round alike do
            // not close the contour.
            if (reached == start) break;
            const std::optional<std::size_t> next = unused_piece_from(reached);
            if (!next) return false;
            piece = *next;
        }
        contours.counts.push_back(count);
        return true;
    }

    std::optional<std::size_t> unused_piece_from(Place place) {
        const auto leaving = m_leaving.find(place);
        if (leaving == m_leaving.end()) return std::nullopt;
        // Where several pieces leave one place, the first unused one in the order the sweep
        // reported them is taken.
        for (const std::size_t piece : leaving->second) {
            if (!m_is_used[piece]) return piece;
        }
        return std::nullopt;
    }

    const Sweep_Grid& m_grid;
    const std::vector<Boundary_Piece>& m_pieces;
    std::vector<bool> m_is_used;
    std::unordered_map<Place, std::vector<std::size_t>> m_leaving;
};

}  // namespace

Unwound_Contours unwind_contours(const VL_Contour_Set_Data& set, int minor_axis, int sweep_axis) {
    const std::vector<Sweep_Contour> contours = sweep_contours(set);
    Sweep_Grid grid(all_points(set), minor_axis, sweep_axis);
    Boundary_Pieces boundaries;
    sweep_contour_set(grid, contours, Fill_Rule::non_zero, nullptr, &boundaries);

    Unwound_Contours unwound;
    unwound.keeps_every_segment = boundaries.keeps_every_segment;
    if (unwound.keeps_every_segment) {
        unwound.is_traced = true;
        return unwound;
    }
    unwound.is_traced = Boundary_Trace(grid, boundaries.pieces).trace(unwound);
    return unwound;
}
