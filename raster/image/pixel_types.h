#pragma once

// The value types that every part of the raster library passes around: sizes and offsets, pixel
// types and pixel values.

#include <cstdint>

/// A width and a height in pixels. Also serves as an offset or corner (width is x, height is y)
/// and as a count of tiles across and down.
struct LmSize {
    std::int32_t width = 0;
    std::int32_t height = 0;

    constexpr LmSize() = default;
    constexpr LmSize(std::int32_t w, std::int32_t h) : width(w), height(h) {}

    constexpr std::int32_t x() const { return width; }
    constexpr std::int32_t y() const { return height; }

    friend constexpr bool operator==(const LmSize&, const LmSize&) = default;
};

/// One record of the pixel-type table. A step is in bytes; `kPackedBits` means eight pixels a byte.
struct LmPixTypes {
    static constexpr std::int32_t kPackedBits = -8;

    std::int32_t bandCount;
    std::int32_t bitsPerSample;
    std::int32_t bitsPerPixel;
    std::int32_t bandStep;
    std::int32_t pixelStep;
    const char* name;
};

/// The five pixel types: invalid, 1-bit packed, 8-bit one band, 8-bit three bands (stored in 32
/// bits, the fourth byte carrying no colour) and 8-bit four bands (alpha in the fourth byte).
inline constexpr std::int32_t kLmPixTypCount = 5;
extern const LmPixTypes* const lmPixTypes;

/// An index into `lmPixTypes`.
class LmPixTyp {
public:
    enum Index : std::int32_t { Invalid = 0, Bitonal = 1, Byte = 2, Rgb = 3, Rgba = 4 };

    constexpr LmPixTyp() = default;
    constexpr LmPixTyp(std::int32_t index) : m_index(index) {}

    constexpr std::int32_t index() const { return m_index; }
    /// The table record; an index outside the table answers the invalid type's record.
    const LmPixTypes& info() const;
    std::int32_t bandCount() const { return info().bandCount; }
    std::int32_t bitsPerSample() const { return info().bitsPerSample; }
    std::int32_t bitsPerPixel() const { return info().bitsPerPixel; }
    std::int32_t pixelStep() const { return info().pixelStep; }
    const char* name() const { return info().name; }
    bool isValid() const { return m_index > Invalid && m_index < kLmPixTypCount; }

    friend constexpr bool operator==(const LmPixTyp&, const LmPixTyp&) = default;

private:
    std::int32_t m_index = Invalid;
};

/// Bytes of one row of `width` pixels of `bitsPerPixel` bits: rows are padded to 32 bits.
constexpr std::int64_t lmRowBytes(std::int32_t bitsPerPixel, std::int64_t width) {
    return (static_cast<std::int64_t>(bitsPerPixel) * width + 31) / 32 * 4;
}

/// A pixel value with its type: the index or gray value first, or red, green, blue and alpha.
struct LmPixel {
    LmPixTyp type;
    std::int32_t value[4] = {0, 0, 0, 0};

    friend bool operator==(const LmPixel&, const LmPixel&) = default;
};

/// The offset (0, 0).
extern const LmSize lmOffsetOrigin;
/// (-1, -1): whatever size suits, such as the default tile size.
extern const LmSize lmSizeAny;
/// (0, 0): the whole image.
extern const LmSize lmSizeFull;
/// Four-band zero.
extern const LmPixel lmPixelZero;
/// No pixel: the invalid type with all values 0.
extern const LmPixel lmPixelNull;
