#pragma once

#include <cstdint>

namespace canvas {

/// 0xAARRGGBB. A surface ignores the top byte, and its pixels hold 0xFF there.
using Color = std::uint32_t;

inline constexpr Color kOpaque = 0xFF000000;
inline constexpr Color kBlack = 0xFF000000;
inline constexpr Color kWhite = 0xFFFFFFFF;

constexpr Color rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return kOpaque | Color(red) << 16 | Color(green) << 8 | blue;
}

constexpr std::uint8_t redOf(Color color) {
    return std::uint8_t(color >> 16);
}

constexpr std::uint8_t greenOf(Color color) {
    return std::uint8_t(color >> 8);
}

constexpr std::uint8_t blueOf(Color color) {
    return std::uint8_t(color);
}

/// How the colour that is drawn meets the colour that is there, bit by bit.
enum class Mix { Copy, Or, Xor, And, NotCopy, NotOr, NotXor, NotAnd };

constexpr Color mixed(Mix mix, Color drawn, Color there) {
    switch (mix) {
        case Mix::Copy:
            return kOpaque | drawn;
        case Mix::Or:
            return kOpaque | drawn | there;
        case Mix::Xor:
            return kOpaque | (drawn ^ there);
        case Mix::And:
            return kOpaque | (drawn & there);
        case Mix::NotCopy:
            return kOpaque | ~drawn;
        case Mix::NotOr:
            return kOpaque | ~(drawn | there);
        case Mix::NotXor:
            return kOpaque | ~(drawn ^ there);
        case Mix::NotAnd:
            return kOpaque | ~(drawn & there);
    }
    return there;
}

}  // namespace canvas
