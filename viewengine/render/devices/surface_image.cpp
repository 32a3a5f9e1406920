// The surface devices' raster images.

#include <vector>

#include "viewengine/render/devices/surface_driver.h"

using namespace tarvos::surface;

namespace {

/// Only a caller can put this in the palette: the white of the tables has a top byte.
constexpr uint32_t kPaperWhite = 0xFFFFFF;
constexpr int kRowAlignmentInBits = 32;
constexpr int kBitsPerByte = 8;

bool isSupported(int bitCount) {
    constexpr int kDepths[] = {1, 4, 8, 24, 32};
    return std::ranges::count(kDepths, bitCount) != 0;
}

// A one-bit image shows 0 in the background and 1 in the current colour. Four bits take colours 0
// to 15 and eight take 0 to 255, while 24 and 32 bits get an empty table, as their pixels hold the
// colour themselves.
std::vector<canvas::Color> coloursOf(const DevRecord* dev, int bitCount) {
    if (bitCount == 1) {
        return {colourOf(dev, dev->attributes.background), colourOf(dev, dev->attributes.colour)};
    }
    std::vector<canvas::Color> colours(bitCount <= kBitsPerByte ? 1 << bitCount : 0);
    for (size_t i = 0; i < colours.size(); ++i) colours[i] = colourOf(dev, static_cast<int>(i));
    return colours;
}

// Mode 0 covers what lies below. In other modes And with a white background leaves the pixels
// below as they were, and Or does the same with a black one.
canvas::Mix mixOf(const DevRecord* dev, const DevImage& image) {
    if (image.mode == 0) return canvas::Mix::Copy;
    const bool isOnPaper = dev->palette[paletteIndex(dev->attributes.background)] == kPaperWhite;
    return isOnPaper ? canvas::Mix::And : canvas::Mix::Or;
}

}  // namespace

void tarvos::surface::drawImage(DevRecord* dev, const DevImage* image) {
    canvas::Surface* surface = surfaceOf(dev);
    // Taken in doubles, the difference of two far corners cannot overflow.
    const int width = truncated(std::abs(double(image->x1) - image->x0));
    const int height = truncated(std::abs(double(image->y1) - image->y0));
    if (!surface || !image->bits || !isSupported(image->bitCount) || width == 0 || height == 0)
        return;

    const std::ptrdiff_t rowBits = std::ptrdiff_t{width} * image->bitCount;
    // Rows are padded to whole groups of 32 bits: five pixels of 24 bits are 120 bits, which round
    // up to four groups, or 16 bytes.
    const std::ptrdiff_t rowBytes = (rowBits + kRowAlignmentInBits - 1) / kRowAlignmentInBits *
                                    (kRowAlignmentInBits / kBitsPerByte);
    const std::vector<canvas::Color> colours = coloursOf(dev, image->bitCount);
    // The image's last row in memory is its top one, so the rows are read backwards from there.
    const canvas::PixelRows rows{
        .bitsPerPixel = image->bitCount,
        .width = width,
        .height = height,
        .topRow = static_cast<const uint8_t*>(image->bits) + rowBytes * (height - 1),
        .rowStep = -rowBytes,
        .colors = colours,
        .leavesClearPixels = image->isMasked != 0};
    surface->drawPixels(canvas::Point{image->x0, image->y0}, rows, mixOf(dev, *image));
}
