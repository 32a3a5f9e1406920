#pragma once

// The header of a device-independent bitmap as bitmaps keep it in memory: 40 bytes of header, then
// up to 256 colour-table entries. Rows are stored bottom-up and padded to 32 bits.

#include <cstdint>

struct LmBitmapInfoHeader {
    std::uint32_t biSize = 0;
    std::int32_t biWidth = 0;
    std::int32_t biHeight = 0;  ///< positive: the rows are stored bottom-up
    std::uint16_t biPlanes = 0;
    std::uint16_t biBitCount = 0;
    std::uint32_t biCompression = 0;
    std::uint32_t biSizeImage = 0;
    std::int32_t biXPelsPerMeter = 0;
    std::int32_t biYPelsPerMeter = 0;
    std::uint32_t biClrUsed = 0;
    std::uint32_t biClrImportant = 0;
};
static_assert(sizeof(LmBitmapInfoHeader) == 40);

/// A colour-table entry: blue, green, red and a reserved byte.
struct LmRgbQuad {
    std::uint8_t blue = 0;
    std::uint8_t green = 0;
    std::uint8_t red = 0;
    std::uint8_t reserved = 0;
};

inline constexpr int kLmColorTableEntries = 256;
inline constexpr int kLmColorTableBytes = kLmColorTableEntries * 4;

/// A header with its colour table. The table holds colours (`colors`) or, for a table of palette
/// indices, 16-bit indices (`indices`).
struct LmBitmapInfo {
    LmBitmapInfoHeader header;
    union {
        LmRgbQuad colors[kLmColorTableEntries];
        std::uint16_t indices[kLmColorTableEntries * 2];
    };

    LmBitmapInfo() : header(), colors() {}
};
static_assert(sizeof(LmBitmapInfo) == 40 + kLmColorTableBytes);

/// How a colour table is read: as colours, or as indices into the palette of the bitmap.
enum LmColorUsage : std::uint32_t {
    kLmRgbColors = 0,
    kLmPalColors = 1,
};
