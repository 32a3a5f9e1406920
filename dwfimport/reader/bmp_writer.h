#pragma once

// Windows BMP files: a 14-byte file header, a 40-byte information header, the palette, and the
// rows bottom first, each padded to a multiple of four bytes.

#include <cstdint>

struct PaletteEntry;

/// Where the bytes of a file go. Answers false when they could not be written.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual bool write(const void* bytes, std::size_t count) = 0;
};

/// Writes the image, whose rows come first row first and unpadded. The palette, when given, has an
/// entry for each colour of the bit class (2 to the bits per pixel, below 16 bits). Answers false
/// when a write failed.
bool writeBmpFile(ByteSink& file, int bitsPerPixel, int width, int height, int planes,
                  const uint8_t* data, const PaletteEntry* palette);

/// The row length of the file, unpadded and padded.
struct BmpRowLength {
    uint32_t bytes = 0;
    uint32_t padded = 0;
};
BmpRowLength bmpRowLength(int bitsPerPixel, int planes, int width);
