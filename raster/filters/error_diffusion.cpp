/*
 * Spreads each pixel's rounding error over neighbours not yet visited, for one-bit output and for
 * colour-cube palettes. In both classes setUp must succeed before diffuseRow is called once per
 * row, from the top down. Two error lines swap roles by row parity: one holds what the row above
 * left, the other collects for the row below. Shares come from precomputed tables; the one-bit
 * walk alternates direction from row to row, while the cube walk always runs left to right.
 */
#include "raster/filters/error_diffusion.h"

#include "raster/filters/pixel_math.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>

namespace {

constexpr int32_t levels = 256;
constexpr int32_t threshold = 128;
// One spare cell at each end lets edge pixels write their diagonal shares without a bounds test;
// shares landing there are dropped.
constexpr int32_t margin = 1;

// The Floyd-Steinberg weights 7/16, 5/16 and 3/16; the last 1/16 is taken as a remainder.
constexpr double shareRight = 0.4375;
constexpr double shareBelow = 0.3125;
constexpr double shareBelowBehind = 0.1875;

// Both lines start at zero, so the first row inherits no error. Running out of memory becomes
// false here instead of an exception.
bool allocateLines(std::vector<int32_t>* lines, int32_t width) {
    const size_t cells = static_cast<size_t>(width) + 2 * margin;
    try {
        lines[0].assign(cells, 0);
        lines[1].assign(cells, 0);
    } catch (std::bad_alloc const&) {
        return false;
    }
    return true;
}

}  // namespace

LmBitDiffuser::Shares const* LmBitDiffuser::table() {
    static const std::array<Shares, levels> shares = [] {
        std::array<Shares, levels> built{};
        for (int32_t v = 0; v < levels; ++v) {
            // The error is the value minus the level chosen, 0 or 255. For 100 the shares are 43,
            // 31 and 18, and the remainder of 8 goes below ahead, so truncation loses nothing.
            const int32_t error = v < threshold ? v : v - 255;
            Shares& s = built[static_cast<size_t>(v)];
            s.right = lm::truncate(error * shareRight);
            s.below = lm::truncate(error * shareBelow);
            s.belowBehind = lm::truncate(error * shareBelowBehind);
            s.belowAhead = error - s.right - s.below - s.belowBehind;
        }
        return built;
    }();
    return shares.data();
}

bool LmBitDiffuser::setUp(int32_t width) {
    m_width = std::max(width, 0);
    m_row = 0;
    return allocateLines(m_lines, m_width);
}

// Even rows run left to right and odd rows right to left, which keeps error from always drifting
// the same way. A set bit stands for a dark pixel.
void LmBitDiffuser::diffuseRow(uint8_t const* grays, uint8_t* bits) {
    Shares const* shares = table();
    std::vector<int32_t>& above = m_lines[m_row & 1];
    std::vector<int32_t>& next = m_lines[(m_row + 1) & 1];
    const bool forward = (m_row & 1) == 0;
    const int32_t step = forward ? 1 : -1;
    const int32_t first = forward ? 0 : m_width - 1;
    // The cells behind and below the first pixel of the walk only collect shares.
    if (m_width > 0) {
        next[static_cast<size_t>(first + margin)] = 0;
        next[static_cast<size_t>(first + margin - step)] = 0;
    }
    int32_t carry = 0;
    for (int32_t i = 0, x = first; i < m_width; ++i, x += step) {
        const int32_t cell = x + margin;
        // The clamp keeps the sum a valid index into the 256 shares; any excess beyond 0 or 255 is
        // dropped.
        const int32_t value = lm::clampByte(grays[x] + above[static_cast<size_t>(cell)] + carry);
        lm::setBit(bits, x, value < threshold);
        Shares const& s = shares[value];
        carry = s.right;
        next[static_cast<size_t>(cell - step)] += s.belowBehind;
        next[static_cast<size_t>(cell)] += s.below;
        // This assigns where the other two add: it is the first write to that cell in this row and
        // replaces what the line held two rows ago. Adding here would bring old error back.
        next[static_cast<size_t>(cell + step)] = s.belowAhead;
    }
    ++m_row;
}

// After false the tables or lines may be only partly built, so diffuseRow must not be called. A
// gray palette uses one channel whatever maxChannels allows.
bool LmCubeDiffuser::setUp(CsSpace const& palette, int32_t width, int32_t maxChannels) {
    m_width = std::max(width, 0);
    m_row = 0;
    CsSpaceRep const* rep = palette.rep();
    if (rep == nullptr || !rep->isPalette() || rep->rampCounts() == nullptr) return false;
    m_channels = std::min(rep->isGray() ? 1 : 3, std::max(maxChannels, 1));
    for (int32_t channel = 0; channel < m_channels; ++channel) {
        if (!buildChannel(palette, channel) || !allocateLines(m_lines[channel], m_width))
            return false;
    }
    return true;
}

bool LmCubeDiffuser::buildChannel(CsSpace const& palette, int32_t channel) {
    CsSpaceRep const* rep = palette.rep();
    int32_t const* counts = rep->rampCounts();
    const int32_t levelCount = counts[channel];
    if (levelCount < 1) return false;
    int32_t stride = 1;
    for (int32_t c = 0; c < channel; ++c) stride *= std::max(counts[c], 1);
    const int32_t lowest = rep->rampLevel(channel, 0);
    const int32_t highest = rep->rampLevel(channel, levelCount - 1);
    // Half the level spacing; a level is taken one lower when f lies within a quarter spacing
    // below it.
    const double halfSpacing = levelCount > 1 ? (highest - lowest) / 2.0 / (levelCount - 1) : 0.0;
    const int32_t base = channel == 0 ? rep->firstIndex() : 0;
    std::vector<Entry>& table = m_tables[channel];
    try {
        table.assign(tableSize, Entry{});
    } catch (std::bad_alloc const&) {
        return false;
    }
    for (int32_t i = 0; i < tableSize; ++i) {
        // Entry i stands for the value i - tableBias, which leaves room for sums below zero.
        // Clamping to the ramp's ends keeps unreachable error from building up.
        const int32_t f =
            std::clamp(i - tableBias, std::min(lowest, highest), std::max(lowest, highest));
        int32_t h = 0;
        while (h < levelCount - 1 && rep->rampLevel(channel, h) < f) ++h;
        // With levels 0, 51 and so on to 255 the limit is 12.75: 40 is 11 below 51 and stays
        // there, while 38 is 13 below and drops to 0, passing on an error of 38.
        if (h > 0 && (rep->rampLevel(channel, h) - f) >= 0.5 * halfSpacing) --h;
        const int32_t d = f - rep->rampLevel(channel, h);
        Entry& entry = table[static_cast<size_t>(i)];
        entry.index = h * stride + base;
        // The bias is stored in the carry, so diffuseRow can add value, line error and carry and
        // use the sum directly as a table index.
        entry.carry = lm::truncate(d * shareRight) + tableBias;
        entry.below = lm::truncate(d * shareBelow);
        entry.belowBehind = lm::truncate(d * shareBelowBehind);
        // The bias comes off again before the remainder is taken, so the four shares add up to d
        // exactly.
        entry.belowAhead = d - (entry.carry - tableBias) - entry.below - entry.belowBehind;
    }
    return true;
}

void LmCubeDiffuser::diffuseRow(uint8_t const* const* values, uint8_t* indices) {
    int32_t carries[3] = {tableBias, tableBias, tableBias};
    for (int32_t channel = 0; channel < m_channels; ++channel) {
        std::vector<int32_t>& next = m_lines[channel][(m_row + 1) & 1];
        if (m_width > 0) {
            // The left margin and the first pixel's cell are never reached by the belowAhead
            // assignment, so they are cleared by hand before shares are added.
            next[0] = 0;
            next[1] = 0;
        }
    }
    for (int32_t x = 0; x < m_width; ++x) {
        const int32_t cell = x + margin;
        int32_t index = 0;
        for (int32_t channel = 0; channel < m_channels; ++channel) {
            std::vector<int32_t>& above = m_lines[channel][m_row & 1];
            std::vector<int32_t>& next = m_lines[channel][(m_row + 1) & 1];
            // With two levels a channel the sum can run past the table: it stays at its ends.
            const int32_t at =
                std::clamp(values[channel][x] + above[static_cast<size_t>(cell)] + carries[channel],
                           0, tableSize - 1);
            Entry const& entry = m_tables[channel][static_cast<size_t>(at)];
            // Each entry is already scaled by its channel's stride, so the sum over the channels
            // is the palette index.
            index += entry.index;
            next[static_cast<size_t>(cell - 1)] += entry.belowBehind;
            next[static_cast<size_t>(cell)] += entry.below;
            next[static_cast<size_t>(cell + 1)] = entry.belowAhead;
            carries[channel] = entry.carry;
        }
        indices[x] = static_cast<uint8_t>(index);
    }
    ++m_row;
}
