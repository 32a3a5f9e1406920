/*
 * Builds a table of 256 standard colours once and finds the entry nearest to an RGB colour. Ten
 * listed colours come first, then 24 hues in ten shades each, then six greys. A lookup asks a
 * cache that its calls share, and searches the whole table only for a colour that the cache does
 * not hold.
 */
#include "dwfimport/reader/colors.h"

#include <limits>
#include <unordered_map>

namespace {

constexpr int kFirstHue = 10;
constexpr int kShadesPerHue = 10;
constexpr int kFirstGrey = 250;
constexpr int kLevels = 5;
/// Enough for the colours of any real drawing; a damaged one cannot make the cache grow further.
constexpr std::size_t kLargestCache = 4096;

constexpr std::array<StandardColor, kFirstHue> kFirstColors = {{
    {0, 0, 0},
    {255, 0, 0},
    {255, 255, 0},
    {0, 255, 0},
    {0, 255, 255},
    {0, 0, 255},
    {255, 0, 255},
    {255, 255, 255},
    {65, 65, 65},
    {128, 128, 128},
}};

// The place in this list decides the index: entry n fills the indices 10 + 10n to 19 + 10n, so the
// last one ends at 249, just before the greys.
constexpr std::array<StandardColor, 24> kHues = {{
    {255, 0, 0},   {255, 63, 0},  {255, 127, 0}, {255, 191, 0}, {255, 255, 0}, {191, 255, 0},
    {127, 255, 0}, {63, 255, 0},  {0, 255, 0},   {0, 255, 63},  {0, 255, 127}, {0, 255, 191},
    {0, 255, 255}, {0, 191, 255}, {0, 127, 255}, {0, 63, 255},  {0, 0, 255},   {63, 0, 255},
    {127, 0, 255}, {191, 0, 255}, {255, 0, 255}, {255, 0, 191}, {255, 0, 127}, {255, 0, 63},
}};

/// The values that a hue's components take at each level, for the base values 255, 191, 127, 63
/// and 0 in this order.
using LevelValues = std::array<std::array<uint8_t, 5>, kLevels>;
constexpr LevelValues kFullShades = {{
    {255, 191, 127, 63, 0},
    {189, 141, 94, 46, 0},
    {129, 96, 64, 31, 0},
    {104, 78, 52, 25, 0},
    {79, 59, 39, 19, 0},
}};
constexpr LevelValues kPaleShades = {{
    {255, 234, 212, 191, 170},
    {189, 173, 157, 141, 126},
    {129, 118, 107, 96, 86},
    {104, 95, 86, 78, 69},
    {79, 73, 66, 59, 53},
}};
constexpr std::array<uint8_t, 6> kGreys = {51, 80, 105, 130, 190, 255};

int baseColumn(uint8_t base) {
    switch (base) {
        case 255:
            return 0;
        case 191:
            return 1;
        case 127:
            return 2;
        case 63:
            return 3;
        default:
            // Only 0 is left among the components in kHues; a hue with some other value would
            // silently take this column too.
            return 4;
    }
}

// Takes indices 10 to 249 only. Even steps are full shades and odd ones pale, two to a level.
// Index 23 gives hue 1, step 3, level 1 and pale, so the base {255, 63, 0} becomes {189, 141,
// 126}.
StandardColor shade(int index) {
    const int hue = (index - kFirstHue) / kShadesPerHue;
    const int step = (index - kFirstHue) % kShadesPerHue;
    const int level = step / 2;
    const bool isPale = step % 2 == 1;
    const auto& values = (isPale ? kPaleShades : kFullShades)[level];
    const StandardColor base = kHues[hue];
    return {values[baseColumn(base.red)], values[baseColumn(base.green)],
            values[baseColumn(base.blue)]};
}

std::array<StandardColor, kStandardColorCount> makeStandardColors() {
    std::array<StandardColor, kStandardColorCount> colors{};
    for (int i = 0; i < kStandardColorCount; ++i) {
        if (i < kFirstHue) {
            colors[i] = kFirstColors[i];
        } else if (i < kFirstGrey) {
            colors[i] = shade(i);
        } else {
            const uint8_t grey = kGreys[i - kFirstGrey];
            colors[i] = {grey, grey, grey};
        }
    }
    return colors;
}

int squaredDistance(const StandardColor& color, uint8_t red, uint8_t green, uint8_t blue) {
    // The bytes are promoted to int, so a difference may be negative, and the largest sum, 195075,
    // fits.
    const int r = color.red - red;
    const int g = color.green - green;
    const int b = color.blue - blue;
    return r * r + g * g + b * b;
}

uint16_t searchNearest(uint8_t red, uint8_t green, uint8_t blue) {
    // Squared distances order the colours as the distances do.
    int best = std::numeric_limits<int>::max();
    uint16_t answer = 0;
    const auto& colors = standardColors();
    for (int i = 0; i < kStandardColorCount && best != 0; ++i) {
        const int distance = squaredDistance(colors[i], red, green, blue);
        // The strict comparison keeps the first of equal entries: pure red stands at 1 and at 10,
        // and the answer is 1. An exact match also ends the loop.
        if (distance < best) {
            best = distance;
            answer = static_cast<uint16_t>(i);
        }
    }
    return answer;
}

}  // namespace

const std::array<StandardColor, kStandardColorCount>& standardColors() {
    static const std::array<StandardColor, kStandardColorCount> colors = makeStandardColors();
    return colors;
}

uint16_t nearestStandardColor(uint8_t red, uint8_t green, uint8_t blue) {
    static std::unordered_map<uint32_t, uint16_t> known;
    const uint32_t key = uint32_t{red} << 16 | uint32_t{green} << 8 | blue;
    const auto found = known.find(key);
    if (found != known.end()) return found->second;
    const uint16_t nearest = searchNearest(red, green, blue);
    // Emptying the full cache before the insertion keeps it at 4096 entries or fewer; a dropped
    // colour is just searched again.
    if (known.size() == kLargestCache) known.clear();
    known.emplace(key, nearest);
    return nearest;
}
