#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>

#include <cstdint>

#include "graphics/core/render/rendition.h"

namespace DL {

/// Rounds a place's x and y side by side to the nearest whole pixel, each as the floor of the
/// value and a half: the pixel's x and y in the low two lanes, with the very bits that a value
/// rounded alone gets.
class SideBySideRounding {
public:
    /// `reach` is at most 2^30: within it every place is rounded exactly.
    explicit SideBySideRounding(double reach) : m_reach(_mm_set1_pd(reach)) {}

    /// Whether both of the place's x and y lie within the reach.
    bool is_near(__m128d place) const {
        // Not a number is never within.
        const __m128d size = _mm_andnot_pd(m_sign_bits, place);
        return _mm_movemask_pd(_mm_cmple_pd(size, m_reach)) == both_within;
    }

    /// For a place within the reach.
    __m128i nearest(__m128d place) const {
        // The value + (bias + 0.5) is cut towards zero and the bias taken off again. Within the
        // reach that sum lies between half the bias and twice it, so taking the bias off first
        // is exact, and the floor of what is left is the same number.
        const __m128d lifted = _mm_sub_pd(_mm_add_pd(place, m_biased_half), m_biased);
        const __m128i cut = _mm_cvttpd_epi32(lifted);
        const __m128d below = _mm_cmplt_pd(lifted, _mm_cvtepi32_pd(cut));
        const __m128i one_below =
            _mm_shuffle_epi32(_mm_castpd_si128(below), _MM_SHUFFLE(3, 2, 2, 0));
        return _mm_add_epi32(cut, one_below);
    }

    /// The pixel's x and y as one number, to be compared with the pixel before.
    static std::int64_t pair_of(__m128i rounded) { return _mm_cvtsi128_si64(rounded); }

    /// Writes the pixel in place, member by member.
    static void write(VL_DCI_Point& pixel, __m128i rounded) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(&pixel.x), rounded);
        pixel.z = 0;
    }

private:
    static constexpr double bias = double(std::int64_t(1) << 31);
    static constexpr int both_within = 0b11;

    const __m128d m_sign_bits = _mm_set1_pd(-0.0);
    const __m128d m_reach;
    const __m128d m_biased_half = _mm_set1_pd(bias + 0.5);
    const __m128d m_biased = _mm_set1_pd(bias);
};

}  // namespace DL
#endif
