#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

/// Channels from 0 to 1.
struct VL_RGB {
    float red, green, blue;
};

struct VL_RGBA {
    float red, green, blue, alpha;
};

struct VL_Int_RGB {
    int red, green, blue;
};

/// A float channel as a byte: times 255.99, truncated, the low byte kept.
inline unsigned char VD_Channel_Byte(float channel) {
    constexpr double largest_convertible = 1e18;
    const double scaled = channel * 255.99;
    if (!(std::abs(scaled) < largest_convertible)) return 0;
    return static_cast<unsigned char>(static_cast<std::int64_t>(scaled));
}

/// A packed colour, and the pixel of 32-bit images. As a word it reads 0xAARRGGBB.
struct alignas(4) VL_RGB32 {
    VL_RGB32() = default;
    constexpr VL_RGB32(unsigned char r, unsigned char g, unsigned char b, unsigned char a = 255)
        : blue(b), green(g), red(r), alpha(a) {}
    explicit VL_RGB32(const VL_RGBA& color)
        : VL_RGB32(VD_Channel_Byte(color.red), VD_Channel_Byte(color.green),
                   VD_Channel_Byte(color.blue), VD_Channel_Byte(color.alpha)) {}
    explicit VL_RGB32(const VL_RGB& color)
        : VL_RGB32(VL_RGBA{color.red, color.green, color.blue, 1}) {}

    static constexpr VL_RGB32 from_word(std::uint32_t word) {
        return std::bit_cast<VL_RGB32>(word);
    }
    constexpr std::uint32_t word() const { return std::bit_cast<std::uint32_t>(*this); }

    constexpr explicit operator VL_RGB() const {
        constexpr float per_step = 0.003921569f;
        return {red * per_step, green * per_step, blue * per_step};
    }
    friend bool operator==(const VL_RGB32&, const VL_RGB32&) = default;

    unsigned char blue, green, red, alpha;
};

enum class VL_Color_System : int {
    mapped = 0,   ///< colours are drawn as indices into the renderer's palette
    direct = 1,   ///< colours are drawn as packed values
    bitonal = 2,  ///< the device takes 1-bit images
};
