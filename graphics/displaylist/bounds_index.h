#pragma once

#include <span>
#include <vector>

#include "graphics/displaylist/bounds.h"

namespace DL {

/// Finds which of many bounds overlap an area: a packed tree over them, in which neighbours in
/// space are neighbours in the tree.
class BoundsIndex {
public:
    BoundsIndex() = default;
    BoundsIndex(std::span<const Bounds> bounds, int group_size);

    std::size_t size() const { return m_order.size(); }

    /// The positions, in the array that was indexed, of those that overlap, from the lowest up.
    std::vector<std::uint32_t> overlapping(const Bounds& area) const;

private:
    void collect(std::size_t level, std::size_t first, std::size_t end, const Bounds& area,
                 std::vector<std::uint64_t>& marks) const;

    std::size_t m_group_size = 2;
    std::vector<std::uint32_t> m_order;
    /// The first has the bounds in `m_order`; each further one has those of the groups before it.
    std::vector<std::vector<Bounds>> m_levels;
};

}  // namespace DL
