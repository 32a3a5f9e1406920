/*
 * Copies a raster image into an RgbPicture through a row reader, so that tests can compare pixels
 * byte by byte; an image that gives no reader yields a picture of 0 by 0.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "raster/filters/filter.h"
#include "raster/image/image.h"
#include "rasterentity/tests/image_files.h"

/// The image's pixels as red, green and blue, read through the raster library.
inline RgbPicture pictureOf(LmImg& image) {
    const LmSize size = image->size();
    RgbPicture picture(size.width, size.height);
    const std::unique_ptr<Lmf> reader(image->newReader(size, lmOffsetOrigin, 0, -1));
    if (!reader) return RgbPicture(0, 0);
    for (int y = 0; y < size.height; ++y) {
        const auto* row = static_cast<const uint8_t*>(reader->getNextRow());
        for (int x = 0; x < size.width; ++x) {
            const uint8_t* pixel = row + 4 * x;
            // A row holds four bytes per pixel and the fourth is left out: 255, 128, 0 becomes
            // 0xFF8000.
            picture.set(x, y, (uint32_t{pixel[0]} << 16) | (uint32_t{pixel[1]} << 8) | pixel[2]);
        }
    }
    return picture;
}
