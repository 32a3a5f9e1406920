#pragma once

// Hands the pieces that the chains close to the caller: simple polygons without holes, each
// meeting every sweep line once.

#include <vector>

#include "graphics/core/math/sweep/chains.h"
#include "graphics/core/math/sweep/sweep_context.h"

class Piece_Emission : public Chain_Output {
public:
    Piece_Emission(const Sweep_Grid& grid, VL_Piece_Callback callback, void* user_data)
        : m_grid(grid), m_callback(callback), m_user_data(user_data) {}

    bool takes_pieces() const override { return true; }
    void emit_triangle(Place, Place, Place) override {}
    /// From the top down the left boundary, then up the right one. A place met twice in a row
    /// is taken once, and a spike out and back folds away; a piece left with fewer than three
    /// places is not handed out.
    void emit_piece(const Monotone_Part& part, Place top) override;

private:
    void append(Place place);

    const Sweep_Grid& m_grid;
    VL_Piece_Callback m_callback;
    void* m_user_data;
    std::vector<Place> m_places;
    std::vector<VL_Point> m_points;
};
