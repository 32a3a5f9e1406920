#pragma once

// Hands the triangles that the chains cut to the caller, each wound the same way in the
// projection and none without area.

#include "graphics/core/math/sweep/chains.h"
#include "graphics/core/math/sweep/sweep_context.h"

class Triangle_Emission : public Chain_Output {
public:
    Triangle_Emission(const Sweep_Grid& grid, VL_Triangle_Callback callback, void* user_data)
        : m_grid(grid), m_callback(callback), m_user_data(user_data) {}

    /// Counter-clockwise in the projection (minor axis across, sweep axis up); a triangle whose
    /// corners lie on one line is left out.
    bool takes_pieces() const override { return false; }
    void emit_triangle(Place a, Place b, Place c) override;
    void emit_piece(const Monotone_Part&, Place) override {}

private:
    const Sweep_Grid& m_grid;
    VL_Triangle_Callback m_callback;
    void* m_user_data;
};
