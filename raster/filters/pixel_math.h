#pragma once

// Small pieces of pixel arithmetic that several filters share.

#include <cmath>
#include <cstdint>

namespace lm {

constexpr int32_t bytesPerWidePixel = 4;
constexpr int32_t redByte = 0;
constexpr int32_t greenByte = 1;
constexpr int32_t blueByte = 2;
constexpr int32_t alphaByte = 3;
constexpr uint8_t opaque = 255;
constexpr uint8_t white = 255;
constexpr uint8_t black = 0;

/// The gray of an 8-bit colour in fixed point: the three weights sum to 65536.
inline uint8_t grayFixed(uint32_t red, uint32_t green, uint32_t blue) {
    return static_cast<uint8_t>((red * 19595 + green * 38470 + blue * 7471 + 32768) >> 16);
}

/// The gray of a colour read from separate planes, in floating point.
inline uint8_t grayFloat(uint32_t red, uint32_t green, uint32_t blue) {
    const double gray = red * 0.299 + green * 0.587 + blue * 0.114 + 0.5;
    return static_cast<uint8_t>(static_cast<int32_t>(gray));
}

/// Keeps the reserved gray `key` for transparent pixels: a transparent pixel becomes the key, an
/// opaque one of the key's gray moves one step away from it.
inline uint8_t keyedGray(uint8_t gray, uint8_t alpha, uint8_t key) {
    if (alpha == 0) return key;
    if (gray != key) return gray;
    return key < 128 ? static_cast<uint8_t>(key + 1) : static_cast<uint8_t>(key - 1);
}

inline int32_t clampByte(int32_t value) {
    return value < 0 ? 0 : (value > 255 ? 255 : value);
}

/// Truncation towards zero of a double, as a 32-bit integer.
inline int32_t truncate(double value) {
    return static_cast<int32_t>(value);
}

/// Whether bit x of a 1-bit row is set (the first pixel in the most significant bit).
inline bool bitAt(uint8_t const* row, int32_t x) {
    return ((row[x >> 3] >> (7 - (x & 7))) & 1) != 0;
}

inline void setBit(uint8_t* row, int32_t x, bool value) {
    const uint8_t mask = static_cast<uint8_t>(0x80u >> (x & 7));
    if (value)
        row[x >> 3] = static_cast<uint8_t>(row[x >> 3] | mask);
    else
        row[x >> 3] = static_cast<uint8_t>(row[x >> 3] & ~mask);
}

}  // namespace lm
