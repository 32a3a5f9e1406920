/*
 * Passes each triangle with area to the callback, swapping two corners where it winds clockwise.
 */
#include "graphics/core/math/sweep/triangle_emission.h"

#include <utility>

void Triangle_Emission::emit_triangle(Place a, Place b, Place c) {
    const int turn = m_grid.turn(a, b, c);
    if (turn == 0) return;
    if (turn < 0) std::swap(b, c);
    m_callback(m_grid.point_of(a), m_grid.point_of(b), m_grid.point_of(c), m_user_data);
}
