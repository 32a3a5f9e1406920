/*
 * Fills a table of 256 colours: 10 fixed ones, 24 hues with 10 shades each, then 6 greys, so 10 +
 * 240 + 6 = 256. The counts depend on each other: a longer list would write past the array, a
 * shorter one would leave black entries at the end.
 */
#include "viewer/services/palette.h"

#include <algorithm>

namespace {

constexpr QRgb kNamedColors[] = {
    qRgb(0, 0, 0),   qRgb(255, 0, 0),   qRgb(255, 255, 0),   qRgb(0, 255, 0),  qRgb(0, 255, 255),
    qRgb(0, 0, 255), qRgb(255, 0, 255), qRgb(255, 255, 255), qRgb(65, 65, 65), qRgb(128, 128, 128),
};
constexpr int kGreys[] = {51, 80, 105, 130, 190, 255};

constexpr int kHueCount = 24;
constexpr int kTop = 4;
using Ramp = std::array<int, kTop + 1>;

/// From bright to dark, each brightness at full and then at half saturation.
constexpr Ramp kRamps[] = {
    {0, 63, 127, 191, 255},    {170, 191, 212, 234, 255}, {0, 46, 94, 141, 189},
    {126, 141, 157, 173, 189}, {0, 31, 64, 96, 129},      {86, 96, 107, 118, 129},
    {0, 25, 52, 78, 104},      {69, 78, 86, 95, 104},     {0, 19, 39, 59, 79},
    {53, 59, 66, 73, 79},
};

// Six segments of four hues make the circle; in each, one channel rises or falls while the other
// two hold. With the first ramp, hue 5 is step 1 of segment 1: falling is ramp[3] = 191, which
// gives (191, 255, 0) for entry 10 + 5 * 10 = 60.
QRgb colorOfHue(int hue, const Ramp& ramp) {
    const int low = ramp.front();
    const int high = ramp.back();
    const int rising = ramp[hue % kTop];
    const int falling = ramp[kTop - hue % kTop];
    const QRgb bySegment[] = {
        qRgb(high, rising, low),  qRgb(falling, high, low), qRgb(low, high, rising),
        qRgb(low, falling, high), qRgb(rising, low, high),  qRgb(high, low, falling),
    };
    return bySegment[hue / kTop];
}

}  // namespace

bool CQvPalette::CreateColorIndexPalette() {
    auto entry = std::ranges::copy(kNamedColors, m_entries.begin()).out;
    for (int hue = 0; hue < kHueCount; ++hue) {
        for (const Ramp& ramp : kRamps) *entry++ = colorOfHue(hue, ramp);
    }
    for (const int grey : kGreys) *entry++ = qRgb(grey, grey, grey);
    return true;
}
