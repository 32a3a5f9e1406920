#pragma once

// A signed integer wide enough for every product that the sweep forms from the coordinates of
// its grid, so that no decision it takes depends on rounding.

#include <array>
#include <compare>
#include <cstdint>

class Exact_Integer {
public:
    /// Enough for the widest product the sweep forms, the turn at three crossings, on a grid that
    /// holds every float.
    static constexpr int capacity_bits = 2304;

    Exact_Integer() = default;
    explicit Exact_Integer(std::int64_t value);
    explicit Exact_Integer(__int128 value);

    /// The value times two to the power of `bits`, which is not negative.
    Exact_Integer shifted_left(int bits) const;

    /// -1, 0 or 1.
    int sign() const { return m_size == 0 ? 0 : m_negative ? -1 : 1; }

    Exact_Integer operator-() const;
    friend Exact_Integer operator+(const Exact_Integer& a, const Exact_Integer& b);
    friend Exact_Integer operator-(const Exact_Integer& a, const Exact_Integer& b);
    friend Exact_Integer operator*(const Exact_Integer& a, const Exact_Integer& b);
    friend bool operator==(const Exact_Integer& a, const Exact_Integer& b);
    friend std::strong_ordering operator<=>(const Exact_Integer& a, const Exact_Integer& b);

    /// The quotient of two values, rounded to a double; the divisor is not zero.
    static double ratio(const Exact_Integer& dividend, const Exact_Integer& divisor);

private:
    static constexpr int limb_bits = 64;
    static constexpr int limb_count = capacity_bits / limb_bits;
    using Limbs = std::array<std::uint64_t, limb_count>;

    /// The magnitude as a fraction and a power of two: magnitude = fraction * 2^exponent.
    void split(double& fraction, int& exponent) const;
    void trim();
    static int compare_magnitudes(const Exact_Integer& a, const Exact_Integer& b);
    /// |a| + |b|, with the sign of `negative`.
    static Exact_Integer add_magnitudes(const Exact_Integer& a, const Exact_Integer& b,
                                        bool negative);
    /// |a| - |b| where |a| >= |b|, with the sign of `negative`.
    static Exact_Integer subtract_magnitudes(const Exact_Integer& a, const Exact_Integer& b,
                                             bool negative);
    /// a + b, or a - b when `subtract`.
    static Exact_Integer sum(const Exact_Integer& a, const Exact_Integer& b, bool subtract);

    Limbs m_limbs{};
    int m_size = 0;  ///< limbs in use; the highest one is not zero
    bool m_negative = false;
};
