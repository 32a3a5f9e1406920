#pragma once

// The colours behind the colour indices, as 0xRRGGBB.

#include <array>
#include <cstdint>

#include "viewengine/include/device.h"

namespace tarvos {

inline constexpr int kSystemColourCount = 16;

/// For a device with few colours.
extern const std::array<std::uint32_t, kSystemColourCount> kSystemColours;

/// Eight primaries, two greys, 24 hues in five levels with a tint of each, and six greys.
extern const std::array<std::uint32_t, DEV_COLOUR_COUNT> kIndexColours;

/// Between 0xRRGGBB and a palette entry, which has red in its low byte. Drops the top byte.
constexpr std::uint32_t withRedAndBlueSwapped(std::uint32_t colour) {
    return (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
}

}  // namespace tarvos
