/*
 * Sends a page to libtiff either as scanlines or as strips that are already coded. begin opens the
 * output, and the first writeRow or writeStrip turns the page description and the chosen
 * compression into TIFF fields, which must stand before any pixels. getTag reports the same strip
 * height that goes into those fields, so strips cut to it match the file's layout. end closes the
 * file, and libtiff then writes out what it still holds.
 */
#include "raster/plugins/tiff/tiff_writer.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace lmtiff {
namespace {

/// The compressions a TIFF can be written with, in the order of kTiffCompressionNames.
constexpr uint16_t kCompressionTags[] = {
    COMPRESSION_NONE,     COMPRESSION_PACKBITS, COMPRESSION_CCITTFAX4,     COMPRESSION_CCITTFAX3,
    COMPRESSION_CCITTRLE, COMPRESSION_LZW,      COMPRESSION_ADOBE_DEFLATE, COMPRESSION_JPEG,
};

/// The rows of each strip: about this many bytes of pixels.
constexpr int64_t kStripBytes = 65536;
// Spreads an 8-bit level over the whole 16-bit range: 0 stays 0, 128 becomes 32896 and 255 becomes
// 65535.
constexpr uint16_t kSixteenOfEight = 257;

bool isOneBitCompression(uint16_t compression) {
    return compression == COMPRESSION_CCITTFAX4 || compression == COMPRESSION_CCITTFAX3 ||
           compression == COMPRESSION_CCITTRLE;
}

}  // namespace

TiffWriteChannel::TiffWriteChannel(LmFileAccess* file)
    : WriterChannel(file, kTiffCompressionNames) {}

int32_t TiffWriteChannel::begin(int32_t) {
    // libtiff keeps the address of m_error for its messages, so later failed writes find their
    // text there too.
    m_tiff = openTiff(*m_file, "w", m_error);
    return m_tiff ? 1 : fail(m_error.c_str());
}

void TiffWriteChannel::end() {
    m_tiff.reset();
}

bool TiffWriteChannel::accepts(int32_t code, int32_t value) const {
    switch (code) {
        case kLmTagBitsPerSample:
            return value == 1 || value == 4 || value == 8;
        case kLmTagSamplesPerPixel:
            return value == 1 || value == 3 || value == 4;
        // A code other than the two sample tags is judged as a photometric value.
        default:
            return value >= kLmWhiteIsZero && value <= kLmPhotometricPalette;
    }
}

// Rows of 3000 bytes give 65536 / 3000 = 21 rows to a strip; rows of 100000 bytes give 0, which is
// raised to 1. A page of 10 rows caps the result at 10. The inner maxima prevent a division by
// zero and keep the upper bound of the clamp from falling below the lower one.
int32_t TiffWriteChannel::rowsPerStrip() const {
    const int64_t rowBytes = std::max<int64_t>(lmplugin::storedRowBytes(m_page), 1);
    return static_cast<int32_t>(
        std::clamp<int64_t>(kStripBytes / rowBytes, 1, std::max(m_page.height, 1)));
}

int32_t TiffWriteChannel::getTag(int32_t code, LmTagValue& answer) {
    // The strip height is asked for under the tile length code. It must equal the ROWSPERSTRIP
    // field, since a raw strip carries no row count of its own.
    if (code == kLmTagTileLength) {
        answer.integer = rowsPerStrip();
        return 1;
    }
    return WriterChannel::getTag(code, answer);
}

bool TiffWriteChannel::writeFields() {
    // libtiff refuses to change layout fields once pixels are being written, so later calls stop
    // here.
    if (m_fieldsWritten) return true;
    TIFF* tiff = m_tiff.get();
    const uint16_t compression = kCompressionTags[m_compressionIndex];
    const bool oneBit = m_page.samples == 1 && m_page.bitsPerSample == 1;
    // The combinations are checked before any field is set, so a refused page leaves the TIFF
    // directory untouched.
    if (isOneBitCompression(compression) && !oneBit) return fail("CCITT coding needs 1-bit pixels");
    if (compression == COMPRESSION_JPEG &&
        (m_page.bitsPerSample != 8 || m_page.photometric == kLmPhotometricPalette)) {
        return fail("JPEG coding needs 8-bit gray or colour");
    }
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(m_page.width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(m_page.height));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, static_cast<uint16_t>(m_page.bitsPerSample));
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, static_cast<uint16_t>(m_page.samples));
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, static_cast<uint16_t>(m_page.photometric));
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, compression);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, static_cast<uint32_t>(rowsPerStrip()));
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    // The photometric values accepted here describe at most three colour samples, so the fourth
    // has to be declared as an extra one: alpha that is not multiplied into the colours.
    if (m_page.samples == 4) {
        const uint16_t alpha = EXTRASAMPLE_UNASSALPHA;
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, &alpha);
    }
    if (m_page.photometric == kLmPhotometricPalette && !writeColourMap()) return false;
    // Set only once the palette is in as well, so after a failure the next row or strip tries all
    // the fields again.
    m_fieldsWritten = true;
    return true;
}

bool TiffWriteChannel::writeColourMap() {
    // 4-bit pixels need 16 entries, or 48 bytes of colour map, and 8-bit pixels need 256 entries,
    // or 768 bytes. The map holds red, green and blue side by side, while libtiff wants one array
    // for each colour and copies them.
    const size_t entries = size_t{1} << m_page.bitsPerSample;
    if (m_page.colourMap.size() < entries * 3) return fail("TIFF palette missing");
    std::vector<uint16_t> red(entries);
    std::vector<uint16_t> green(entries);
    std::vector<uint16_t> blue(entries);
    for (size_t entry = 0; entry < entries; ++entry) {
        red[entry] = static_cast<uint16_t>(m_page.colourMap[entry * 3] * kSixteenOfEight);
        green[entry] = static_cast<uint16_t>(m_page.colourMap[entry * 3 + 1] * kSixteenOfEight);
        blue[entry] = static_cast<uint16_t>(m_page.colourMap[entry * 3 + 2] * kSixteenOfEight);
    }
    return TIFFSetField(m_tiff.get(), TIFFTAG_COLORMAP, red.data(), green.data(), blue.data()) ||
           fail("TIFF palette refused");
}

int32_t TiffWriteChannel::writeRow(int32_t row, const uint8_t* data, int32_t count) {
    if (!m_tiff || !writeFields()) return 0;
    // TIFFWriteScanline is given no length and reads a full row from the buffer, so a shorter one
    // is refused first.
    if (count < lmplugin::storedRowBytes(m_page)) return 0;
    // libtiff takes a writable buffer and may alter it in place while coding, so it works on a
    // copy of the caller's data.
    m_row.assign(data, data + count);
    return TIFFWriteScanline(m_tiff.get(), m_row.data(), static_cast<uint32_t>(row), 0) == 1
               ? 1
               : fail(m_error.empty() ? "TIFF row refused" : m_error.c_str());
}

int32_t TiffWriteChannel::writeStrip(int32_t strip, const uint8_t* data, int32_t count) {
    if (!m_tiff || !writeFields()) return 0;
    const uint16_t compression = kCompressionTags[m_compressionIndex];
    // Rows that the library coded itself go in as they are; libtiff codes its own.
    const bool coded = compression == COMPRESSION_NONE || compression == COMPRESSION_PACKBITS ||
                       isOneBitCompression(compression);
    // LZW, deflate and JPEG data must pass through libtiff's encoder, so such strips must not
    // reach the raw write below.
    if (!coded) return WriterChannel::writeStrip(strip, data, count);
    m_row.assign(data, data + count);
    // The raw write bypasses libtiff's encoder; anything other than the full count means failure.
    return TIFFWriteRawStrip(m_tiff.get(), static_cast<uint32_t>(strip), m_row.data(), count) ==
                   count
               ? 1
               : fail(m_error.empty() ? "TIFF strip refused" : m_error.c_str());
}

}  // namespace lmtiff
