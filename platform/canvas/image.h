#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "platform/canvas/color.h"
#include "platform/canvas/geometry.h"

namespace canvas {

/// Rows of pixels in somebody else's memory, to be drawn from.
struct PixelRows {
    /// 1, 4 or 8: indices into `colors`, the leftmost pixel in a byte's high bits. 24: blue, green
    /// and red bytes. 32: a `Color`.
    int bitsPerPixel = 32;
    int width = 0;
    int height = 0;
    const std::uint8_t* topRow = nullptr;
    std::ptrdiff_t rowStep = 0;  ///< Bytes to the row below: negative if stored bottom-up.
    std::span<const Color> colors = {};
    /// 32 only: a pixel whose top byte is 0 is clear and leaves what lies under it; any other
    /// pixel is drawn whole.
    bool leavesClearPixels = false;

    Rect bounds() const { return {0, 0, width, height}; }

    /// An index that `colors` does not have is black.
    Color colorAt(int x, int y) const;
    /// True for a pixel that is not to be drawn.
    bool isClearAt(int x, int y) const;
};

/// True-colour pixels, top row first and with no gap between rows. Copies share the pixels.
class Image {
public:
    Image() = default;

    /// Empty if a size is not positive, or there is no memory for it.
    Image(int width, int height, Color fill = kBlack);

    bool isEmpty() const { return !m_pixels; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    Rect bounds() const { return {0, 0, m_width, m_height}; }

    Color* row(int y) const { return m_pixels.get() + std::ptrdiff_t(y) * m_width; }
    Color at(int x, int y) const { return row(y)[x]; }
    PixelRows rows() const;

    /// Pixels of its own for `area`. What lies outside this image is black.
    Image copy(const Rect& area) const;

private:
    std::shared_ptr<Color[]> m_pixels;
    int m_width = 0;
    int m_height = 0;
};

}  // namespace canvas
