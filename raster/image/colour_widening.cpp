#include "raster/image/colour_widening.h"

#include <bit>
#include <cstddef>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

constexpr int32_t kStoredBytes = 3;
constexpr int32_t kPixelBytes = 4;
constexpr uint32_t kOpaqueWord = uint32_t{255} << 24;
/// Four pixels are three 32-bit words of stored bytes, taken apart as little-endian words.
static_assert(std::endian::native == std::endian::little);
constexpr int32_t kPixelsPerBlock = 4;
constexpr int32_t kWordsPerBlock = 3;

uint8_t* storedPixel(uint8_t* row, int32_t pixel) {
    return row + static_cast<ptrdiff_t>(pixel) * kStoredBytes;
}

uint8_t* widePixel(uint8_t* row, int32_t pixel) {
    return row + static_cast<ptrdiff_t>(pixel) * kPixelBytes;
}

void widenOnePixel(uint8_t* row, int32_t pixel) {
    const uint8_t* from = storedPixel(row, pixel);
    const uint32_t word = from[0] | uint32_t{from[1]} << 8 | uint32_t{from[2]} << 16 | kOpaqueWord;
    std::memcpy(widePixel(row, pixel), &word, sizeof word);
}

/// The four pixels from `first`, from the three words that hold them: R0 G0 B0 R1, G1 B1 R2 G2,
/// B2 R3 G3 B3.
void widenBlockByShifts(uint8_t* row, int32_t first) {
    uint32_t stored[kWordsPerBlock];
    std::memcpy(stored, storedPixel(row, first), sizeof stored);
    const uint32_t pixels[kPixelsPerBlock] = {
        stored[0] | kOpaqueWord,
        stored[0] >> 24 | stored[1] << 8 | kOpaqueWord,
        stored[1] >> 16 | stored[2] << 16 | kOpaqueWord,
        stored[2] >> 8 | kOpaqueWord,
    };
    std::memcpy(widePixel(row, first), pixels, sizeof pixels);
}

void widenBlocksByShifts(uint8_t* row, int32_t blocks) {
    for (int32_t block = blocks - 1; block >= 0; --block) {
        widenBlockByShifts(row, block * kPixelsPerBlock);
    }
}

#if defined(__x86_64__)
bool hasByteShuffles() {
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
}

/// One 16-byte load holds the four pixels of a block and four bytes beyond, which a single
/// shuffle drops while it spreads the pixels; the row's room for 4-byte pixels covers the load.
__attribute__((target("ssse3"))) void widenBlocksByShuffles(uint8_t* row, int32_t blocks) {
    constexpr char kDropped = -1;
    const __m128i spread =
        _mm_setr_epi8(0, 1, 2, kDropped, 3, 4, 5, kDropped, 6, 7, 8, kDropped, 9, 10, 11, kDropped);
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(kOpaqueWord));
    for (int32_t block = blocks - 1; block >= 0; --block) {
        const int32_t first = block * kPixelsPerBlock;
        const __m128i stored =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(storedPixel(row, first)));
        const __m128i pixels = _mm_or_si128(_mm_shuffle_epi8(stored, spread), opaque);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(widePixel(row, first)), pixels);
    }
}
#endif

void widenBlocks(uint8_t* row, int32_t blocks, LmWidening way) {
#if defined(__x86_64__)
    if (way == LmWidening::kFastest && hasByteShuffles()) {
        widenBlocksByShuffles(row, blocks);
        return;
    }
#endif
    widenBlocksByShifts(row, blocks);
}

}  // namespace

// From the last pixel down, so that no pixel is overwritten before it is read: the four bytes of
// pixel p start at 4p, never below the 3p where its stored bytes start, and a block's stored bytes
// are read before its pixels are written.
void lmWidenColourRow(uint8_t* row, int32_t width, LmWidening way) {
    if (width <= 0) return;
    const int32_t blocks = width / kPixelsPerBlock;
    for (int32_t pixel = width - 1; pixel >= blocks * kPixelsPerBlock; --pixel) {
        widenOnePixel(row, pixel);
    }
    widenBlocks(row, blocks, way);
}
