/*
 * Builds a packed tree over bounds and searches it for those that meet an area. The bounds are
 * first sorted along a curve through a grid, then grouped level by level, so that a node's
 * children follow from its number and no pointers are stored. Both searches go down from the top
 * level and skip each node that misses the area; one marks its hits in a bit set, the other
 * gathers whole groups, gives up when they hold too much, and sorts what it finds. Slots count in
 * curve order, positions in the caller's order, and m_order leads from the first to the second.
 */
#include "graphics/displaylist/bounds_index.h"

#include <algorithm>
#include <bit>
#include <numeric>

namespace DL {
namespace {

constexpr int kGridBits = 8;
constexpr std::uint32_t kGridSize = 1 << kGridBits;
constexpr std::size_t kMarksInWord = 64;

/// Bounds wider or higher than this many cells are kept apart, or their groups would be as large.
constexpr std::uint32_t kLargeCells = 8;
// One more than the highest key on the curve, 65535, so that what is kept apart sorts behind all
// the rest.
constexpr std::uint32_t kLargeKey = kGridSize * kGridSize;

// Scales a value from low to high onto cells 0 to 255. The sum is done in 64 bits, since the span
// of two Scalars can exceed 32. The added 1 keeps the high end inside the grid: from 0 to 99, the
// value 50 gives 12800 / 100 = 128, and 99 gives 253, never 256. The value must lie between low
// and high.
std::uint32_t cell_of(Scalar value, Scalar low, Scalar high) {
    const std::int64_t span = std::int64_t(high) - low + 1;
    return std::uint32_t((std::int64_t(value) - low) * kGridSize / span);
}

/// The place of the bounds' cell along a Z-shaped curve through the grid.
std::uint32_t key_of(const Bounds& bounds, const Bounds& whole) {
    // Empty bounds have to leave before cell_of, as their corners may lie outside the whole.
    if (bounds.is_empty()) return kLargeKey;
    const std::uint32_t column = cell_of(bounds.x0, whole.x0, whole.x1);
    const std::uint32_t row = cell_of(bounds.y0, whole.y0, whole.y1);
    // The unsigned difference cannot wrap, because bounds that are not empty have x0 <= x1 and
    // cells never decrease as the value grows.
    if (cell_of(bounds.x1, whole.x0, whole.x1) - column > kLargeCells) return kLargeKey;
    if (cell_of(bounds.y1, whole.y0, whole.y1) - row > kLargeCells) return kLargeKey;

    std::uint32_t key = 0;
    for (int bit = 0; bit < kGridBits; ++bit) {
        // Interleaves the two numbers, column bits at even places and row bits at odd ones. Column
        // 3 and row 1 give 5 and 2, so the key is 7.
        key |= (column & (1u << bit)) << bit | (row & (1u << bit)) << (bit + 1);
    }
    return key;
}

// A counting sort by key: the scan turns the count of each key into the first place for it, and
// each placement moves that on by one. Keys 5, 2, 5 give the order 1, 0, 2; equal keys keep the
// caller's order.
std::vector<std::uint32_t> order_in_space(std::span<const Bounds> bounds) {
    Bounds whole;
    for (const Bounds& each : bounds) whole.add(each);

    std::vector<std::uint32_t> keys;
    keys.reserve(bounds.size());
    std::vector<std::uint32_t> starts(kLargeKey + 1);
    for (const Bounds& each : bounds) ++starts[keys.emplace_back(key_of(each, whole))];
    std::exclusive_scan(starts.begin(), starts.end(), starts.begin(), 0u);

    std::vector<std::uint32_t> order(bounds.size());
    for (std::uint32_t i = 0; i < keys.size(); ++i) order[starts[keys[i]]++] = i;
    return order;
}

/// Whether the two overlap, as Bounds::overlaps answers, found without a branch.
bool meets(const Bounds& one, const Bounds& other) {
    return (one.x0 <= other.x1) & (other.x0 <= one.x1) & (one.y0 <= other.y1) &
           (other.y0 <= one.y1);
}

/// Sorts by position, of which none reaches `size`: a stable sort by each group of bits of the
/// positions in turn, from the lowest up.
void sort_by_position(std::vector<BoundsIndex::Found>& found, std::size_t size) {
    constexpr int kDigitBits = 11;
    constexpr std::uint32_t kDigits = 1u << kDigitBits;
    // The width of the size bounds the passes: 5000 bounds need 13 bits, so two passes of 11,
    // while fewer than 2048 need just one.
    const int bits = std::bit_width(size);
    std::vector<BoundsIndex::Found> sorted(found.size());
    for (int shift = 0; shift < bits; shift += kDigitBits) {
        const auto digit = [shift](const BoundsIndex::Found& each) {
            return (each.position >> shift) & (kDigits - 1);
        };
        std::vector<std::uint32_t> starts(kDigits + 1);
        // Counting one place further on makes the running sum give, for each digit, how many
        // entries have a lower one.
        for (const BoundsIndex::Found& each : found) ++starts[digit(each) + 1];
        std::partial_sum(starts.begin(), starts.end(), starts.begin());
        for (const BoundsIndex::Found& each : found) sorted[starts[digit(each)]++] = each;
        found.swap(sorted);
    }
}

}  // namespace

// Notes are either absent or one for each of the bounds, since they are read by position without a
// check. The group size is raised to at least 2, as groups of one would never make a level smaller
// and the loop below would not end.
BoundsIndex::BoundsIndex(std::span<const Bounds> bounds, std::span<const std::uint8_t> notes,
                         int group_size)
    : m_group_size(std::max(group_size, 2)), m_order(order_in_space(bounds)), m_levels(1) {
    m_levels.front().reserve(bounds.size());
    for (const std::uint32_t position : m_order) m_levels.front().push_back(bounds[position]);
    if (!notes.empty()) {
        m_notes.reserve(bounds.size());
        for (const std::uint32_t position : m_order) m_notes.push_back(notes[position]);
    }

    // Node i of a level covers the nodes from i * m_group_size on in the level before, and the
    // last may cover fewer. With groups of 32, 1000 bounds give a second level of 32 nodes, and
    // the building stops there: the top is a group of nodes, not a single root.
    while (m_levels.back().size() > m_group_size) {
        const std::vector<Bounds>& members = m_levels.back();
        std::vector<Bounds> groups((members.size() + m_group_size - 1) / m_group_size);
        for (std::size_t i = 0; i < members.size(); ++i) groups[i / m_group_size].add(members[i]);
        // This may move the levels in memory, so `members` must not be used after it.
        m_levels.push_back(std::move(groups));
    }
}

std::vector<std::uint32_t> BoundsIndex::overlapping(const Bounds& area) const {
    if (m_levels.empty()) return {};
    // One bit for each position: reading the words in order gives ascending positions without a
    // sort, at the price of passing over the whole set even for few hits. Position 70 is bit 6 of
    // word 1.
    std::vector<std::uint64_t> marks(size() / kMarksInWord + 1);
    collect(m_levels.size() - 1, 0, m_group_size, area, marks);

    std::vector<std::uint32_t> positions;
    for (std::size_t word = 0; word < marks.size(); ++word) {
        for (std::uint64_t bits = marks[word]; bits != 0; bits &= bits - 1) {
            positions.push_back(std::uint32_t(word * kMarksInWord + std::countr_zero(bits)));
        }
    }
    return positions;
}

std::optional<std::vector<BoundsIndex::Found>> BoundsIndex::overlapping_few(
    const Bounds& area, std::size_t most) const {
    if (m_levels.empty()) return std::vector<Found>();
    std::vector<std::uint32_t> groups;
    std::size_t held = 0;
    // With a single level there are no nodes above the bounds, so all of them count as one group
    // that starts at slot 0.
    if (m_levels.size() == 1) {
        if (size() > most) return std::nullopt;
        groups.push_back(0);
    } else if (!gather_groups(m_levels.size() - 1, 0, m_group_size, area, most, held, groups)) {
        return std::nullopt;
    }

    // Every member of a group that meets the area is written, and kept only where it overlaps:
    // at the area's edges whether one does is a coin's throw, which a branch would often miss.
    const std::vector<Bounds>& members = m_levels.front();
    // Room for full groups, so that the write at `count` stays inside even when every member
    // overlaps; a member that misses is overwritten by the next or cut off at the end.
    std::vector<Found> found(groups.size() * m_group_size);
    std::size_t count = 0;
    for (const std::uint32_t group : groups) {
        const std::size_t end = std::min(group + m_group_size, members.size());
        for (std::size_t slot = group; slot < end; ++slot) {
            found[count] = {m_order[slot], std::uint32_t(slot)};
            count += meets(members[slot], area);
        }
    }
    found.resize(count);
    sort_by_position(found, size());
    return found;
}

// Stops at level 1, whose nodes each stand for one group of bounds, so it must be called with a
// level of at least 1. After false, `groups` and `held` are incomplete and of no use.
bool BoundsIndex::gather_groups(std::size_t level, std::size_t first, std::size_t end,
                                const Bounds& area, std::size_t most, std::size_t& held,
                                std::vector<std::uint32_t>& groups) const {
    const std::vector<Bounds>& nodes = m_levels[level];
    for (std::size_t i = first; i < std::min(end, nodes.size()); ++i) {
        if (!nodes[i].overlaps(area)) continue;
        if (level > 1) {
            const std::size_t below = i * m_group_size;
            if (!gather_groups(level - 1, below, below + m_group_size, area, most, held, groups)) {
                return false;
            }
            continue;
        }
        const std::size_t group = i * m_group_size;
        // Counts all members of the group, overlapping or not, since each will be read. The last
        // group may be short: of 1000 bounds in groups of 32, the one at slot 992 holds 8.
        held += std::min(m_group_size, size() - group);
        if (held > most) return false;
        groups.push_back(std::uint32_t(group));
    }
    return true;
}

// The top call covers a full group from node 0, which is enough because the top level never has
// more nodes than that. The end is cut to the level's size, since the last node may have fewer
// children.
void BoundsIndex::collect(std::size_t level, std::size_t first, std::size_t end, const Bounds& area,
                          std::vector<std::uint64_t>& marks) const {
    const std::vector<Bounds>& nodes = m_levels[level];
    for (std::size_t i = first; i < std::min(end, nodes.size()); ++i) {
        if (!nodes[i].overlaps(area)) continue;
        if (level > 0) {
            collect(level - 1, i * m_group_size, (i + 1) * m_group_size, area, marks);
        } else {
            marks[m_order[i] / kMarksInWord] |= std::uint64_t(1) << m_order[i] % kMarksInWord;
        }
    }
}

}  // namespace DL
