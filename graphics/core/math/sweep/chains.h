#pragma once

// The regions of the sweep and the chains of places that they wait to cut. A filled region
// between two active edges is monotone along the sweep; the part of it still uncut into
// triangles lies above a chain of places that turns away from the region, and the boundaries
// it has had so far make its piece. Where a region splits or two regions merge, the chains are
// handed over along a diagonal to the latest place of the region.

#include <vector>

#include "graphics/core/math/sweep/sweep_grid.h"

/// Which boundary of its region a place of a chain lies on.
enum class Chain_Side {
    apex,  ///< the place where the region began, on both
    left,
    right,
};

struct Chain_Point {
    Place place;
    Chain_Side side;
};

/// One monotone part of a region: its waiting chain, and its two boundaries from their lowest
/// place up, which make its piece.
struct Monotone_Part {
    std::vector<Chain_Point> chain;  ///< oldest first; all but the first on the latest's side
    std::vector<Place> left;
    std::vector<Place> right;
};

/// Where the triangles and pieces that the chains cut go.
class Chain_Output {
public:
    virtual ~Chain_Output() = default;
    /// Whether the parts keep their boundaries for `emit_piece`.
    virtual bool takes_pieces() const = 0;
    virtual void emit_triangle(Place a, Place b, Place c) = 0;
    /// A part that closes at `top`.
    virtual void emit_piece(const Monotone_Part& part, Place top) = 0;
};

/// The area between two neighbouring active edges.
struct Region {
    int winding = 0;
    bool is_filled = false;
    /// One part, or two where a merge waits for the next place of the region: the left part's
    /// latest place is the merge, on its right, and the right part's is the same place, on its
    /// left.
    std::vector<Monotone_Part> parts;
};

/// The chain operations, which cut triangles as places arrive.
class Chains {
public:
    Chains(const Sweep_Grid& grid, Chain_Output& output)
        : m_grid(grid), m_output(output), m_keeps_boundaries(output.takes_pieces()) {}

    /// A part that begins at a place.
    Monotone_Part started_at(Place place) const;

    /// A place arrives on one boundary of a filled region.
    void arrive(Region& region, Place place, Chain_Side side);
    /// The region's boundaries meet at a place: every part is cut up to it and handed out.
    void close(Region& region, Place place);
    /// A place inside the region where edges begin: the region keeps the part left of them and
    /// the one right of them goes to `right`.
    void split(Region& region, Place place, Region& right);
    /// Two regions become one where the edges between them end; `right` is left empty.
    static void merge(Region& left, Region& right);

private:
    void arrive(Monotone_Part& part, Place place, Chain_Side side);
    /// Puts a place on top of the chain, and on its boundary.
    void push_point(Monotone_Part& part, Place place, Chain_Side side) const;
    void close(Monotone_Part& part, Place place);
    /// Cuts the triangles from a place to each pair of neighbours of the chain.
    void fan(const Monotone_Part& part, Place place);
    /// Whether the chain's latest place, with the one before it, makes a triangle inside the
    /// region with a place arriving on that side.
    bool is_cut_off(const Monotone_Part& part, Place place, Chain_Side side) const;
    /// A part that begins along the diagonal from `latest`, the latest place of a region on
    /// the boundary `side`, to a place inside it.
    Monotone_Part begun_along(Place latest, Chain_Side side, Place place) const;

    const Sweep_Grid& m_grid;
    Chain_Output& m_output;
    bool m_keeps_boundaries;
};
