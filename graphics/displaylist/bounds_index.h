#pragma once

#include <optional>
#include <span>
#include <vector>

#include "graphics/displaylist/bounds.h"

namespace DL {

/// Finds which of many bounds overlap an area: a packed tree over them, in which neighbours in
/// space are neighbours in the tree.
class BoundsIndex {
public:
    /// One that overlaps: its position in the array that was indexed, and its slot in the index,
    /// where its bounds and its note are kept.
    struct Found {
        std::uint32_t position;
        std::uint32_t slot;
    };

    BoundsIndex() = default;
    BoundsIndex(std::span<const Bounds> bounds, int group_size)
        : BoundsIndex(bounds, {}, group_size) {}
    /// Keeps a note of the caller's for each of the bounds, which the index does not interpret;
    /// without notes, each note is 0.
    BoundsIndex(std::span<const Bounds> bounds, std::span<const std::uint8_t> notes,
                int group_size);

    std::size_t size() const { return m_order.size(); }

    /// The positions, in the array that was indexed, of those that overlap, from the lowest up.
    std::vector<std::uint32_t> overlapping(const Bounds& area) const;
    /// Those that overlap, from the lowest position up, where the groups of the tree that meet
    /// the area hold at most `most` bounds between them; nothing otherwise, when a search of all
    /// by `overlapping` costs less. Those found lie near one another in the index, so that
    /// reading their bounds and notes touches little memory.
    std::optional<std::vector<Found>> overlapping_few(const Bounds& area, std::size_t most) const;

    const Bounds& bounds_at(std::uint32_t slot) const { return m_levels.front()[slot]; }
    std::uint8_t note_at(std::uint32_t slot) const { return m_notes.empty() ? 0 : m_notes[slot]; }

private:
    void collect(std::size_t level, std::size_t first, std::size_t end, const Bounds& area,
                 std::vector<std::uint64_t>& marks) const;
    /// Adds the first slot of each group of the first level under the nodes of `level` from
    /// `first` to `end` that meets the area, with the bounds it holds to `held`, and answers false
    /// as soon as those are more than `most`.
    bool gather_groups(std::size_t level, std::size_t first, std::size_t end, const Bounds& area,
                       std::size_t most, std::size_t& held,
                       std::vector<std::uint32_t>& groups) const;

    std::size_t m_group_size = 2;
    std::vector<std::uint32_t> m_order;
    /// The first has the bounds in `m_order`; each further one has those of the groups before it.
    std::vector<std::vector<Bounds>> m_levels;
    /// In the order of the first level, or empty.
    std::vector<std::uint8_t> m_notes;
};

}  // namespace DL
