/*
 * Does signed integer arithmetic of fixed capacity on a sign and a magnitude of 64-bit limbs, the
 * lowest first. Each arithmetic step fills a zeroed result, sets its size to an upper bound and
 * trims it. Limbs past the size therefore stay zero, which lets addition and subtraction read
 * beyond the shorter operand. Capacity is checked only by assertions, so callers must keep their
 * values within it.
 */
#include "graphics/core/math/sweep/exact_integer.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace {

using Wide_Limb = unsigned __int128;

constexpr int limb_shift = 64;

}  // namespace

Exact_Integer::Exact_Integer(std::int64_t value) : Exact_Integer(__int128(value)) {}

Exact_Integer::Exact_Integer(__int128 value) {
    m_negative = value < 0;
    // The magnitude of the least __int128 still fits its unsigned twin.
    Wide_Limb magnitude = m_negative ? Wide_Limb(0) - Wide_Limb(value) : Wide_Limb(value);
    m_limbs[0] = std::uint64_t(magnitude);
    m_limbs[1] = std::uint64_t(magnitude >> limb_shift);
    m_size = 2;
    trim();
}

void Exact_Integer::trim() {
    while (m_size > 0 && m_limbs[m_size - 1] == 0) --m_size;
    // Zero has one form, not negative: equality and ordering look at the signs first and would
    // tell a negative zero from a plain one.
    if (m_size == 0) m_negative = false;
}

Exact_Integer Exact_Integer::shifted_left(int bits) const {
    assert(bits >= 0);
    Exact_Integer result;
    result.m_negative = m_negative;
    const int whole = bits / limb_bits;
    const int part = bits % limb_bits;
    // One limb more than the whole shift takes the bits pushed out of the highest limb; it is
    // asked for even when none are.
    assert(m_size + whole + 1 <= limb_count);
    for (int i = 0; i < m_size; ++i) {
        // A shift by 70 gives whole 1 and part 6: limb 0 lands in limb 1, and its top six bits go
        // to limb 2, where the next limb's low bits join them.
        const Wide_Limb shifted = Wide_Limb(m_limbs[i]) << part;
        result.m_limbs[i + whole] |= std::uint64_t(shifted);
        result.m_limbs[i + whole + 1] |= std::uint64_t(shifted >> limb_shift);
    }
    result.m_size = m_size == 0 ? 0 : m_size + whole + 1;
    result.trim();
    return result;
}

Exact_Integer Exact_Integer::operator-() const {
    Exact_Integer result = *this;
    if (result.m_size > 0) result.m_negative = !m_negative;
    return result;
}

int Exact_Integer::compare_magnitudes(const Exact_Integer& a, const Exact_Integer& b) {
    // More limbs mean a larger magnitude only because trimming leaves the highest limb nonzero.
    if (a.m_size != b.m_size) return a.m_size < b.m_size ? -1 : 1;
    for (int i = a.m_size - 1; i >= 0; --i) {
        if (a.m_limbs[i] != b.m_limbs[i]) return a.m_limbs[i] < b.m_limbs[i] ? -1 : 1;
    }
    return 0;
}

Exact_Integer Exact_Integer::add_magnitudes(const Exact_Integer& a, const Exact_Integer& b,
                                            bool negative) {
    Exact_Integer result;
    const int size = std::max(a.m_size, b.m_size);
    // The bound is strict because the last carry is written at index `size`.
    assert(size < limb_count);
    Wide_Limb carry = 0;
    for (int i = 0; i < size; ++i) {
        const Wide_Limb total = Wide_Limb(a.m_limbs[i]) + b.m_limbs[i] + carry;
        result.m_limbs[i] = std::uint64_t(total);
        carry = total >> limb_shift;
    }
    result.m_limbs[size] = std::uint64_t(carry);
    result.m_size = size + 1;
    result.m_negative = negative;
    result.trim();
    return result;
}

Exact_Integer Exact_Integer::subtract_magnitudes(const Exact_Integer& a, const Exact_Integer& b,
                                                 bool negative) {
    Exact_Integer result;
    std::uint64_t borrow = 0;
    for (int i = 0; i < a.m_size; ++i) {
        // Widened before the borrow is added, since a limb of all ones plus one would wrap to
        // zero.
        const Wide_Limb subtrahend = Wide_Limb(b.m_limbs[i]) + borrow;
        const Wide_Limb minuend = a.m_limbs[i];
        borrow = minuend < subtrahend ? 1 : 0;
        // For 2^64 - 1, limb 0 borrows and becomes 2^64 - 1, then limb 1 becomes 1 - 1 = 0 and is
        // trimmed away.
        const Wide_Limb difference = (Wide_Limb(borrow) << limb_shift) + minuend - subtrahend;
        result.m_limbs[i] = std::uint64_t(difference);
    }
    result.m_size = a.m_size;
    result.m_negative = negative;
    result.trim();
    return result;
}

Exact_Integer Exact_Integer::sum(const Exact_Integer& a, const Exact_Integer& b, bool subtract) {
    // Subtracting adds b with its sign turned, zero staying non-negative. For 3 - 5 the signs then
    // differ and 5 is larger, so 5 - 3 takes b's turned sign: -2.
    const bool b_negative = subtract ? !b.m_negative && b.m_size > 0 : b.m_negative;
    if (a.m_negative == b_negative) return add_magnitudes(a, b, a.m_negative);
    if (compare_magnitudes(a, b) >= 0) return subtract_magnitudes(a, b, a.m_negative);
    return subtract_magnitudes(b, a, b_negative);
}

Exact_Integer operator+(const Exact_Integer& a, const Exact_Integer& b) {
    return Exact_Integer::sum(a, b, false);
}

Exact_Integer operator-(const Exact_Integer& a, const Exact_Integer& b) {
    return Exact_Integer::sum(a, b, true);
}

Exact_Integer operator*(const Exact_Integer& a, const Exact_Integer& b) {
    Exact_Integer result;
    if (a.m_size == 0 || b.m_size == 0) return result;
    assert(a.m_size + b.m_size <= Exact_Integer::limb_count);
    for (int i = 0; i < a.m_size; ++i) {
        Wide_Limb carry = 0;
        for (int j = 0; j < b.m_size; ++j) {
            // This cannot overflow: (2^64 - 1)^2 + 2 (2^64 - 1) is 2^128 - 1, the largest wide
            // value.
            const Wide_Limb product =
                Wide_Limb(a.m_limbs[i]) * b.m_limbs[j] + result.m_limbs[i + j] + carry;
            result.m_limbs[i + j] = std::uint64_t(product);
            carry = product >> limb_shift;
        }
        // Plain assignment is enough, as no earlier row reaches this limb.
        result.m_limbs[i + b.m_size] = std::uint64_t(carry);
    }
    result.m_size = a.m_size + b.m_size;
    result.m_negative = a.m_negative != b.m_negative;
    result.trim();
    return result;
}

bool operator==(const Exact_Integer& a, const Exact_Integer& b) {
    return a.m_negative == b.m_negative && Exact_Integer::compare_magnitudes(a, b) == 0;
}

std::strong_ordering operator<=>(const Exact_Integer& a, const Exact_Integer& b) {
    if (a.m_negative != b.m_negative) {
        return a.m_negative ? std::strong_ordering::less : std::strong_ordering::greater;
    }
    const int magnitude = Exact_Integer::compare_magnitudes(a, b);
    // Between negatives the larger magnitude is the lesser value: -5 comes before -3.
    const int order = a.m_negative ? -magnitude : magnitude;
    return order < 0   ? std::strong_ordering::less
           : order > 0 ? std::strong_ordering::greater
                       : std::strong_ordering::equal;
}

void Exact_Integer::split(double& fraction, int& exponent) const {
    if (m_size == 0) {
        fraction = 0;
        exponent = 0;
        return;
    }
    // The two highest limbs carry more bits than a double keeps.
    const int top = m_size - 1;
    const double high = double(m_limbs[top]);
    const double low = top > 0 ? double(m_limbs[top - 1]) : 0;
    // With limbs 2^63 and 3, lowest first, the fraction is 3 + 0.5 and the exponent 64. Limbs
    // below these two are dropped.
    fraction = std::ldexp(high, 0) + std::ldexp(low, -limb_bits);
    exponent = top * limb_bits;
    if (m_negative) fraction = -fraction;
}

double Exact_Integer::ratio(const Exact_Integer& dividend, const Exact_Integer& divisor) {
    double dividend_fraction = 0;
    double divisor_fraction = 1;
    int dividend_exponent = 0;
    int divisor_exponent = 0;
    dividend.split(dividend_fraction, dividend_exponent);
    divisor.split(divisor_fraction, divisor_exponent);
    // The exponents are applied only after the division, because a value itself may exceed a
    // double's range: 2^1280 / 2^1216 divides 1 by 1 and scales by 2^64.
    return std::ldexp(dividend_fraction / divisor_fraction, dividend_exponent - divisor_exponent);
}
