#pragma once

// The drawing's 256 standard colours, and the nearest of them to any RGB colour.

#include <array>
#include <cstdint>

struct StandardColor {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
};

inline constexpr int kStandardColorCount = 256;

const std::array<StandardColor, kStandardColorCount>& standardColors();

/// The index of the standard colour nearest to the given one, the lower index of two as near.
uint16_t nearestStandardColor(uint8_t red, uint8_t green, uint8_t blue);
