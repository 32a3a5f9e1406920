#pragma once

#include <array>
#include <cstdint>

/// The byte whose bits are those of `byte` in the opposite order.
constexpr uint8_t reverseBits(uint8_t byte) {
    uint8_t reversed = 0;
    for (int bit = 0; bit < 8; ++bit) {
        reversed = static_cast<uint8_t>(reversed << 1 | ((byte >> bit) & 1));
    }
    return reversed;
}

/// reverseBits of every byte, for loops that turn many bytes.
inline constexpr std::array<uint8_t, 256> kBitReversal = [] {
    std::array<uint8_t, 256> table{};
    for (int byte = 0; byte < 256; ++byte) table[byte] = reverseBits(static_cast<uint8_t>(byte));
    return table;
}();
