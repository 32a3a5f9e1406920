#pragma once

// Integer interpolation from one value to another in a number of steps.

#include <cstdint>
#include <cstdlib>

#include "graphics/core/appearance/color.h"

/// In 16.16 fixed point. It works modulo 65536, so its ends must differ by less than 32768.
struct VL_Fixed_Ramp {
    static constexpr int fraction_bits = 16;
    static constexpr std::uint32_t one = 1u << fraction_bits;

    VL_Fixed_Ramp() = default;
    VL_Fixed_Ramp(int from, int to, int steps) { start(from, to, steps); }

    /// It starts half a unit above `from`, so that the whole part is the nearest integer.
    void start(int from, int to, int steps) {
        const auto difference = std::int16_t(std::uint32_t(to) - std::uint32_t(from));
        value = std::uint32_t(from) * one + one / 2;
        step = std::int32_t(difference * std::int64_t(one) / (steps > 1 ? steps : 1));
    }
    void advance() { value += std::uint32_t(step); }

    int whole() const { return std::int16_t(value >> fraction_bits); }
    /// For depths, which run from 0 to 65535.
    int unsigned_whole() const { return int(value >> fraction_bits); }

    std::uint32_t value = 0;
    std::int32_t step = 0;
};

/// Always the integer nearest the true value; halves go away from the start.
class VL_Exact_Ramp {
public:
    VL_Exact_Ramp(std::int64_t from, std::int64_t to, int steps)
        : m_value(from),
          m_step((to - from) / steps),
          m_carry(to < from ? -1 : 1),
          m_excess(2 * std::abs((to - from) % steps)),
          m_error(m_excess - steps),
          m_steps(steps) {}

    int value() const { return int(m_value); }
    void advance() {
        const bool carries = m_error >= 0;
        m_value += m_step + (carries ? m_carry : 0);
        m_error += m_excess - (carries ? 2 * m_steps : 0);
    }

private:
    std::int64_t m_value, m_step, m_carry, m_excess, m_error, m_steps;
};

struct VL_Color_Ramp {
    VL_Color_Ramp(VL_RGB32 from, VL_RGB32 to, int steps)
        : red(from.red, to.red, steps),
          green(from.green, to.green, steps),
          blue(from.blue, to.blue, steps) {}

    /// Opaque.
    VL_RGB32 value() const { return VL_RGB32(red.whole(), green.whole(), blue.whole()); }
    void advance() {
        red.advance();
        green.advance();
        blue.advance();
    }

    VL_Fixed_Ramp red, green, blue;
};
