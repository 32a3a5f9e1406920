#include "platform/canvas/image.h"

#include <sys/mman.h>

#include <cstdlib>
#include <cstring>

namespace canvas {

Color PixelRows::colorAt(int x, int y) const {
    constexpr int kByteBits = 8;
    constexpr int kColorBytes = 3;
    const std::ptrdiff_t firstBit = std::ptrdiff_t(x) * bitsPerPixel;
    const std::uint8_t* pixel = topRow + y * rowStep + firstBit / kByteBits;
    if (bitsPerPixel >= kColorBytes * kByteBits) return rgb(pixel[2], pixel[1], pixel[0]);
    if (bitsPerPixel > kByteBits) return kBlack;

    const int shift = kByteBits - bitsPerPixel - int(firstBit % kByteBits);
    const std::size_t index = (*pixel >> shift) & ((1u << bitsPerPixel) - 1);
    return index < colors.size() ? colors[index] | kOpaque : kBlack;
}

bool PixelRows::isClearAt(int x, int y) const {
    constexpr int kColorBits = 32;
    if (!leavesClearPixels || bitsPerPixel != kColorBits) return false;
    const std::uint8_t* pixel = topRow + y * rowStep + std::ptrdiff_t(x) * sizeof(Color);
    Color color;
    std::memcpy(&color, pixel, sizeof(Color));
    return (color & kOpaque) == 0;
}

namespace {

/// The size of the system's large pages.
constexpr std::size_t kLargePageBytes = std::size_t(2) << 20;
/// Where the pixels of a smaller image start: on a line of the processor's cache.
constexpr std::size_t kSmallImageAlignment = 64;

/// Room for `count` pixels, or none. The pixels of a picture larger than a large page lie on
/// large pages as far as they fill them: a line drawn across the rows steps to another page at
/// every pixel, and on small pages nearly every such step misses the processor's table of the
/// pages in use.
Color* allocatePixels(std::size_t count) {
    const std::size_t bytes = count * sizeof(Color);
    const bool isLarge = bytes >= kLargePageBytes;
    void* pixels = nullptr;
    if (posix_memalign(&pixels, isLarge ? kLargePageBytes : kSmallImageAlignment, bytes) != 0) {
        return nullptr;
    }
    // Only whole large pages, so that no page holds more than the image. A system that does not
    // give large pages leaves the small ones, which hold the same pixels.
    if (isLarge) madvise(pixels, bytes - bytes % kLargePageBytes, MADV_HUGEPAGE);
    return static_cast<Color*>(pixels);
}

}  // namespace

Image::Image(int width, int height, Color fill) {
    constexpr std::size_t kMaxPixels = std::size_t(1) << 29;
    const std::size_t count = std::size_t(width) * std::size_t(height);
    if (width <= 0 || height <= 0 || count > kMaxPixels) return;
    Color* pixels = allocatePixels(count);
    if (!pixels) return;

    m_pixels = std::shared_ptr<Color[]>(pixels, [](Color* allocated) { std::free(allocated); });
    m_width = width;
    m_height = height;
    std::fill_n(pixels, count, fill | kOpaque);
}

PixelRows Image::rows() const {
    return {.width = m_width,
            .height = m_height,
            .topRow = reinterpret_cast<const std::uint8_t*>(m_pixels.get()),
            .rowStep = std::ptrdiff_t(m_width * sizeof(Color))};
}

Image Image::copy(const Rect& area) const {
    Image result(area.width(), area.height());
    const Rect shared = area.intersected(bounds());
    if (result.isEmpty() || shared.isEmpty()) return result;
    for (int y = shared.top; y < shared.bottom; ++y) {
        Color* target = result.row(y - area.top) + (shared.left - area.left);
        std::copy_n(row(y) + shared.left, shared.width(), target);
    }
    return result;
}

}  // namespace canvas
