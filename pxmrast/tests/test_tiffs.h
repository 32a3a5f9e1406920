#pragma once

// Small TIFF files of our own for the tests: pages of a chosen size and kind, with pixels that
// depend on their place.

#include <tiffio.h>

#include <cstdint>
#include <string>
#include <vector>

namespace test {

/// RedOverBlue is colour: its upper half red, its lower half blue. Gray16 has 16 bits a sample,
/// which the raster library does not read.
enum class TiffKind { Gray, Rgb, Palette, Bitonal, RedOverBlue, Gray16 };

struct TiffPage {
    std::uint32_t width;
    std::uint32_t height;
    TiffKind kind = TiffKind::Rgb;
};

/// The colour of palette entry `index`: red rises, blue falls.
inline void paletteColour(std::uint32_t index, std::uint16_t& red, std::uint16_t& green,
                          std::uint16_t& blue) {
    red = static_cast<std::uint16_t>(index * 257);
    green = static_cast<std::uint16_t>((index / 2) * 257);
    blue = static_cast<std::uint16_t>((255 - index) * 257);
}

inline void describePage(TIFF* tiff, const TiffPage& page, std::uint16_t pageIndex,
                         std::uint16_t pageCount) {
    const bool isRgb = page.kind == TiffKind::Rgb || page.kind == TiffKind::RedOverBlue;
    const bool isBitonal = page.kind == TiffKind::Bitonal;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, page.width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, page.height);
    const int bits = isBitonal ? 1 : page.kind == TiffKind::Gray16 ? 16 : 8;
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, bits);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, isRgb ? 3 : 1);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 8);
    if (pageCount > 1) {
        TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
        TIFFSetField(tiff, TIFFTAG_PAGENUMBER, pageIndex, pageCount);
    }
    if (page.kind == TiffKind::Palette) {
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_PALETTE);
        std::vector<std::uint16_t> red(256), green(256), blue(256);
        for (std::uint32_t i = 0; i < 256; ++i) paletteColour(i, red[i], green[i], blue[i]);
        TIFFSetField(tiff, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data());
    } else {
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, isRgb ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK);
    }
}

inline std::uint8_t sampleAt(const TiffPage& page, std::uint32_t x, std::uint32_t y,
                             std::size_t sample) {
    if (page.kind != TiffKind::RedOverBlue) return static_cast<std::uint8_t>(x * 5 + y * 3);
    constexpr std::uint8_t kRed[] = {255, 0, 0};
    constexpr std::uint8_t kBlue[] = {0, 0, 255};
    return (y < page.height / 2 ? kRed : kBlue)[sample];
}

inline void writePixels(TIFF* tiff, const TiffPage& page) {
    const bool isColour = page.kind == TiffKind::Rgb || page.kind == TiffKind::RedOverBlue;
    const std::size_t samples = isColour ? 3 : page.kind == TiffKind::Gray16 ? 2 : 1;
    std::vector<std::uint8_t> row(page.width * samples);
    for (std::uint32_t y = 0; y < page.height; ++y) {
        for (std::uint32_t x = 0; x < page.width; ++x) {
            for (std::size_t sample = 0; sample < samples; ++sample) {
                row[x * samples + sample] = sampleAt(page, x, y, sample);
            }
        }
        TIFFWriteScanline(tiff, row.data(), y, 0);
    }
}

/// Writes the pages in order; a bitonal page's bytes are patterns of bits.
inline std::string writeTiff(const std::string& path, const std::vector<TiffPage>& pages) {
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    const auto count = static_cast<std::uint16_t>(pages.size());
    for (std::uint16_t index = 0; index < count; ++index) {
        describePage(tiff, pages[index], index, count);
        writePixels(tiff, pages[index]);
        TIFFWriteDirectory(tiff);
    }
    TIFFClose(tiff);
    return path;
}

}  // namespace test
