/*
 * Builds the pixel storage of an image: it works out an aligned row size, refuses unreasonable
 * dimensions, then either owns a zeroed buffer or refers to the caller's pixels. Both constructors
 * end in attach_pixels, which needs the size, dimensions and format to be set already.
 */
#include "graphics/core/appearance/image.h"

#include <climits>
#include <cstring>

namespace {

constexpr int kDefaultAlignment = 8;
/// No real image comes near these; they keep a damaged size from exhausting memory.
constexpr std::int64_t kLargestSize = std::int64_t{1} << 34;
constexpr int kMostRows = 1 << 24;

/// 0 for a format in which no image can be made.
int bits_per_pixel(VL_Image_Format format) {
    switch (format) {
        case VL_Image_Format::bitonal:
            return 1;
        case VL_Image_Format::index8:
        case VL_Image_Format::block:
            return 8;
        case VL_Image_Format::bits16:
            return 16;
        case VL_Image_Format::rgb32:
        case VL_Image_Format::bits32:
            return 32;
        default:
            return 0;
    }
}

// Expects a value that is not negative: 13 with multiple 8 becomes 20 / 8 * 8 = 16.
std::int64_t rounded_up(std::int64_t value, int multiple) {
    return (value + multiple - 1) / multiple * multiple;
}

}  // namespace

// Asking for a reference without giving a source yields an owned, zeroed buffer.
VL_Image_Data::VL_Image_Data(int columns, int row_count, VL_Image_Format format, int alignment,
                             const void* source, bool reference)
    : format(format),
      bytes_per_pixel(static_cast<float>(bits_per_pixel(format)) / CHAR_BIT),
      referenced(source && reference) {
    if (alignment < 1) alignment = kDefaultAlignment;
    const std::int64_t row_bits = std::int64_t{columns} * bits_per_pixel(format);
    // Bits are rounded to whole bytes, then to the alignment: 10 bitonal columns need 10 bits, so
    // 2 bytes, and take 8 at alignment 8.
    const std::int64_t stride = rounded_up(rounded_up(row_bits, CHAR_BIT) / CHAR_BIT, alignment);
    if (columns < 0 || row_count < 0 || row_count > kMostRows || stride > INT_MAX) return;

    // For the block format the alignment argument serves as the size in bytes.
    const std::int64_t size = format == VL_Image_Format::block ? alignment : stride * row_count;
    if (size == 0 || size > kLargestSize) return;

    width = columns;
    height = row_count;
    row_bytes = static_cast<int>(stride);
    m_size = static_cast<std::size_t>(size);
    attach_pixels(source);
}

VL_Image_Data::VL_Image_Data(const VL_Image_Data& other)
    : VL_Copyable(other),
      width(other.width),
      height(other.height),
      row_bytes(other.row_bytes),
      format(other.format),
      bytes_per_pixel(other.bytes_per_pixel),
      referenced(other.referenced),
      m_size(other.m_size) {
    // A referencing image shares the same pixels with its copy; an owning one duplicates them. The
    // row pointers are rebuilt, since they must point into the copy's own buffer.
    if (other.pixels) attach_pixels(other.pixels);
}

void VL_Image_Data::attach_pixels(const void* source) {
    if (referenced) {
        pixels = static_cast<unsigned char*>(const_cast<void*>(source));
    } else {
        m_owned_pixels.reset(static_cast<unsigned char*>(std::calloc(m_size, 1)));
        pixels = m_owned_pixels.get();
        if (pixels && source) std::memcpy(pixels, source, m_size);
    }
    // If allocation fails the dimensions drop to zero, so no row pointers are made from null.
    if (!pixels) {
        width = 0;
        height = 0;
        row_bytes = 0;
    }
    if (format == VL_Image_Format::block) return;

    rows.reserve(static_cast<std::size_t>(height));
    // The wide index keeps i * row_bytes from overflowing an int in images over 2 GiB.
    for (std::ptrdiff_t i = 0; i < height; ++i) rows.push_back(pixels + i * row_bytes);
    rows_bottom_up.assign(rows.rbegin(), rows.rend());
}
