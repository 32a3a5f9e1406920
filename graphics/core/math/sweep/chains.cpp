#include "graphics/core/math/sweep/chains.h"

#include <cassert>
#include <utility>

namespace {

constexpr int turns_left = 1;
constexpr int turns_right = -1;

bool is_opposite(Chain_Side a, Chain_Side b) {
    return a != Chain_Side::apex && b != Chain_Side::apex && a != b;
}

}  // namespace

Monotone_Part Chains::started_at(Place place) const {
    Monotone_Part part;
    part.chain.push_back({place, Chain_Side::apex});
    if (m_keeps_boundaries) {
        part.left.push_back(place);
        part.right.push_back(place);
    }
    return part;
}

Monotone_Part Chains::begun_along(Place latest, Chain_Side side, Place place) const {
    const Chain_Side across = side == Chain_Side::right ? Chain_Side::left : Chain_Side::right;
    Monotone_Part part;
    part.chain = {{latest, side}, {place, across}};
    if (m_keeps_boundaries) {
        part.left = {latest};
        part.right = {latest};
        (across == Chain_Side::left ? part.left : part.right).push_back(place);
    }
    return part;
}

void Chains::fan(const Monotone_Part& part, Place place) {
    for (std::size_t i = 0; i + 1 < part.chain.size(); ++i) {
        m_output.emit_triangle(place, part.chain[i].place, part.chain[i + 1].place);
    }
}

bool Chains::is_cut_off(const Monotone_Part& part, Place place, Chain_Side side) const {
    const std::size_t size = part.chain.size();
    const Place latest = part.chain[size - 1].place;
    const Place before = part.chain[size - 2].place;
    // Along a left boundary the region lies on the right: the chain is cut where it turns that
    // way. Straight on, the triangle would have no area, and the place waits on the chain.
    const int wanted = side == Chain_Side::left ? turns_right : turns_left;
    return m_grid.turn(before, latest, place) == wanted;
}

void Chains::push_point(Monotone_Part& part, Place place, Chain_Side side) const {
    part.chain.push_back({place, side});
    if (m_keeps_boundaries) (side == Chain_Side::left ? part.left : part.right).push_back(place);
}

void Chains::arrive(Monotone_Part& part, Place place, Chain_Side side) {
    const Chain_Point latest = part.chain.back();
    if (part.chain.size() >= 2 && is_opposite(latest.side, side)) {
        // Across from the chain, the place sees all of it.
        fan(part, place);
        part.chain = {latest};
        push_point(part, place, side);
        return;
    }
    while (part.chain.size() >= 2 && is_cut_off(part, place, side)) {
        const std::size_t size = part.chain.size();
        m_output.emit_triangle(place, part.chain[size - 1].place, part.chain[size - 2].place);
        part.chain.pop_back();
    }
    push_point(part, place, side);
}

void Chains::close(Monotone_Part& part, Place place) {
    fan(part, place);
    m_output.emit_piece(part, place);
    part = {};
}

void Chains::arrive(Region& region, Place place, Chain_Side side) {
    if (region.parts.size() == 2) {
        // The diagonal from the merge to this place closes the part on the far side of it.
        const std::size_t closed = side == Chain_Side::left ? 0 : 1;
        close(region.parts[closed], place);
        region.parts.erase(region.parts.begin() + std::ptrdiff_t(closed));
    }
    assert(region.parts.size() == 1);
    arrive(region.parts.front(), place, side);
}

void Chains::close(Region& region, Place place) {
    for (Monotone_Part& part : region.parts) close(part, place);
    region.parts.clear();
}

void Chains::split(Region& region, Place place, Region& right) {
    right.parts.clear();
    if (region.parts.size() == 2) {
        // The diagonal runs to the merge: each part goes on along one side of it.
        right.parts.push_back(std::move(region.parts[1]));
        region.parts.pop_back();
        arrive(region.parts.front(), place, Chain_Side::right);
        arrive(right.parts.front(), place, Chain_Side::left);
        return;
    }
    // The diagonal runs to the latest place of the region. The part on its far side from that
    // place's boundary begins along it; the other goes on with the new place on its boundary.
    Monotone_Part& part = region.parts.front();
    const Chain_Point latest = part.chain.back();
    if (latest.side == Chain_Side::right) {
        right.parts.push_back(begun_along(latest.place, Chain_Side::right, place));
        arrive(part, place, Chain_Side::right);
        return;
    }
    right.parts.push_back(std::move(part));
    region.parts.front() = begun_along(latest.place, Chain_Side::left, place);
    arrive(right.parts.front(), place, Chain_Side::left);
}

void Chains::merge(Region& left, Region& right) {
    assert(left.parts.size() == 1 && right.parts.size() == 1);
    left.parts.push_back(std::move(right.parts.front()));
    right.parts.clear();
}
