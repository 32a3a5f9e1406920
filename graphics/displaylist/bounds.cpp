#include "graphics/displaylist/bounds.h"

#include <algorithm>
#include <array>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace DL {

#if defined(__SSE2__)
namespace {

/// Of each lane, the lesser where `is_less`, else the other.
__m128i chosen(__m128i is_less, __m128i lesser, __m128i other) {
    return _mm_or_si128(_mm_and_si128(is_less, lesser), _mm_andnot_si128(is_less, other));
}

}  // namespace

/// The bounds widened to the points, two points at a time, each lane's least and greatest as
/// `Bounds::add` of each point gives them.
Bounds widened_by(const Bounds& bounds, std::span<const Point> points) {
    static_assert(sizeof(Point) == 2 * sizeof(Scalar));
    constexpr int kPointsAtOnce = 2;
    constexpr int kEachPointTwice = 0b01'00'01'00;
    constexpr int kHalvesSwapped = 0b01'00'11'10;
    __m128i least = _mm_set_epi32(bounds.y0, bounds.x0, bounds.y0, bounds.x0);
    __m128i greatest = _mm_set_epi32(bounds.y1, bounds.x1, bounds.y1, bounds.x1);
    const auto widen = [&](__m128i pair) {
        least = chosen(_mm_cmplt_epi32(pair, least), pair, least);
        greatest = chosen(_mm_cmpgt_epi32(pair, greatest), pair, greatest);
    };
    std::size_t at = 0;
    for (; at + kPointsAtOnce <= points.size(); at += kPointsAtOnce) {
        widen(_mm_loadu_si128(reinterpret_cast<const __m128i*>(points.data() + at)));
    }
    if (at < points.size()) {
        const __m128i last = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(points.data() + at));
        widen(_mm_shuffle_epi32(last, kEachPointTwice));
    }
    // The lanes of the second point onto those of the first.
    const __m128i other_least = _mm_shuffle_epi32(least, kHalvesSwapped);
    least = chosen(_mm_cmplt_epi32(other_least, least), other_least, least);
    const __m128i other_greatest = _mm_shuffle_epi32(greatest, kHalvesSwapped);
    greatest = chosen(_mm_cmpgt_epi32(other_greatest, greatest), other_greatest, greatest);
    alignas(16) std::array<Scalar, 4> low;
    alignas(16) std::array<Scalar, 4> high;
    _mm_store_si128(reinterpret_cast<__m128i*>(low.data()), least);
    _mm_store_si128(reinterpret_cast<__m128i*>(high.data()), greatest);
    return {low[0], low[1], high[0], high[1]};
}
#else
/// The bounds widened to the points, each side on its own, as `Bounds::add` of each point gives
/// them.
Bounds widened_by(const Bounds& bounds, std::span<const Point> points) {
    Bounds own = bounds;
    for (const Point point : points) {
        own.x0 = std::min(own.x0, point.x);
        own.y0 = std::min(own.y0, point.y);
        own.x1 = std::max(own.x1, point.x);
        own.y1 = std::max(own.y1, point.y);
    }
    return own;
}
#endif

}  // namespace DL
