/*
 * Turns a closed part into one outline, cleaned of repeats and spikes while it is built, and
 * passes its points to the callback.
 */
#include "graphics/core/math/sweep/piece_emission.h"

namespace {

constexpr std::size_t least_corners = 3;

}  // namespace

void Piece_Emission::append(Place place) {
    const std::size_t size = m_places.size();
    if (size >= 1 && m_places[size - 1] == place) return;
    // After A, B, a second A drops B and leaves a single A.
    if (size >= 2 && m_places[size - 2] == place) {
        m_places.pop_back();
        return;
    }
    m_places.push_back(place);
}

void Piece_Emission::emit_piece(const Monotone_Part& part, Place top) {
    m_places.clear();
    append(top);
    for (auto place = part.left.rbegin(); place != part.left.rend(); ++place) append(*place);
    for (const Place place : part.right) append(place);
    // The last places run back into the first.
    while (m_places.size() > 1 && m_places.back() == m_places.front()) m_places.pop_back();
    if (m_places.size() < least_corners) return;
    // The buffer is refilled for the next piece, so its points hold only during the callback.
    m_points.clear();
    for (const Place place : m_places) m_points.push_back(*m_grid.point_of(place));
    m_callback(int(m_points.size()), m_points.data(), m_user_data);
}
