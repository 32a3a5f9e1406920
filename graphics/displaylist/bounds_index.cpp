#include "graphics/displaylist/bounds_index.h"

#include <bit>
#include <numeric>

namespace DL {
namespace {

constexpr int kGridBits = 8;
constexpr std::uint32_t kGridSize = 1 << kGridBits;
constexpr std::size_t kMarksInWord = 64;

/// Bounds wider or higher than this many cells are kept apart, or their groups would be as large.
constexpr std::uint32_t kLargeCells = 8;
constexpr std::uint32_t kLargeKey = kGridSize * kGridSize;

std::uint32_t cell_of(Scalar value, Scalar low, Scalar high) {
    const std::int64_t span = std::int64_t(high) - low + 1;
    return std::uint32_t((std::int64_t(value) - low) * kGridSize / span);
}

/// The place of the bounds' cell along a Z-shaped curve through the grid.
std::uint32_t key_of(const Bounds& bounds, const Bounds& whole) {
    if (bounds.is_empty()) return kLargeKey;
    const std::uint32_t column = cell_of(bounds.x0, whole.x0, whole.x1);
    const std::uint32_t row = cell_of(bounds.y0, whole.y0, whole.y1);
    if (cell_of(bounds.x1, whole.x0, whole.x1) - column > kLargeCells) return kLargeKey;
    if (cell_of(bounds.y1, whole.y0, whole.y1) - row > kLargeCells) return kLargeKey;

    std::uint32_t key = 0;
    for (int bit = 0; bit < kGridBits; ++bit) {
        key |= (column & (1u << bit)) << bit | (row & (1u << bit)) << (bit + 1);
    }
    return key;
}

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

}  // namespace

BoundsIndex::BoundsIndex(std::span<const Bounds> bounds, int group_size)
    : m_group_size(std::max(group_size, 2)), m_order(order_in_space(bounds)), m_levels(1) {
    m_levels.front().reserve(bounds.size());
    for (const std::uint32_t position : m_order) m_levels.front().push_back(bounds[position]);

    while (m_levels.back().size() > m_group_size) {
        const std::vector<Bounds>& members = m_levels.back();
        std::vector<Bounds> groups((members.size() + m_group_size - 1) / m_group_size);
        for (std::size_t i = 0; i < members.size(); ++i) groups[i / m_group_size].add(members[i]);
        m_levels.push_back(std::move(groups));
    }
}

std::vector<std::uint32_t> BoundsIndex::overlapping(const Bounds& area) const {
    if (m_levels.empty()) return {};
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
