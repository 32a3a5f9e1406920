/*
 * Opens a TIFF through libtiff and offers each page in two ways: as raw strips or tiles for a
 * codec of the library, or as decoded rows. begin opens the handle, and describePage, run there
 * and again on each page change, fills m_page and settles the compression name, m_rawStrips and
 * the band layout. readStrip then passes on undecoded pieces, while readRow reads plain strips
 * straight from the file and takes other rows from m_cache, which holds one decoded strip or row
 * of tiles. Without an open handle selectPage, readStrip and readRow return 0.
 */
#include "raster/plugins/tiff/tiff_reader.h"

#include <algorithm>
#include <cstring>

namespace lmtiff {
namespace {

constexpr char kUncompressed[] = "UNCOMPRESSED";
constexpr char kLeastBitFirst[] = " LSB-TO-MSB";
constexpr uint32_t kTwoDimensionalT4 = 1;
// Serves readColourMap twice: as the shift that takes a 16-bit palette value to its top byte, and
// as the deepest index it accepts.
constexpr int32_t kEightBitsOfSixteen = 8;

/// The library's orientation value of each TIFF orientation 1 to 8, so that the library's table
/// turns it into the same corner and axes.
constexpr int32_t kOrientationValues[] = {0, 1, 3, 2, 4, 6, 7, 5};

/// The name of a compression that the library's own codecs decode, or null.
const char* codecName(uint16_t compression, uint32_t t4Options) {
    switch (compression) {
        case COMPRESSION_PACKBITS:
            return "MACPAINT PACKBITS";
        case COMPRESSION_CCITTRLE:
            return "CCITT G3 1D BYTE-ALIGN";
        case COMPRESSION_CCITTFAX3:
            // Two-dimensional T4 data gets no codec name, so ownName names it and it is offered as
            // rows only.
            return (t4Options & kTwoDimensionalT4) ? nullptr : "CCITT G3 1D EOL LEAD-EOL";
        case COMPRESSION_CCITTFAX4:
            return "CCITT G4 2D";
        default:
            return nullptr;
    }
}

/// The name the channel answers for a compression that it decodes itself.
std::string ownName(uint16_t compression) {
    switch (compression) {
        case COMPRESSION_NONE:
            return kUncompressed;
        case COMPRESSION_LZW:
            return "LZW";
        case COMPRESSION_ADOBE_DEFLATE:
        case COMPRESSION_DEFLATE:
            return "DEFLATE";
        case COMPRESSION_JPEG:
        case COMPRESSION_OJPEG:
            return "JPEG";
        case COMPRESSION_CCITTFAX3:
            return "CCITT G3 2D";
        default:
            // An unlisted scheme still gets a name: 34712 gives "TIFF COMPRESSION 34712". Whether
            // libtiff can decode it shows only when a band is read.
            return "TIFF COMPRESSION " + std::to_string(compression);
    }
}

}  // namespace

// A newly opened handle stands on the first directory, so describePage needs no page selection.
// Success is 1 however many pages there are; the count comes from selectPage or kLmCodeMultiPage.
int32_t TiffReadChannel::begin(int32_t) {
    m_tiff = openTiff(*m_file, "r", m_error);
    if (!m_tiff) return fail(m_error.empty() ? "not a TIFF file" : m_error.c_str());
    m_pageCount = TIFFNumberOfDirectories(m_tiff.get());
    return describePage() ? 1 : 0;
}

void TiffReadChannel::end() {
    m_tiff.reset();
}

// Pages count from 0, and success returns the number of pages.
int32_t TiffReadChannel::selectPage(int32_t page) {
    if (!m_tiff || page < 0 || page >= m_pageCount) return 0;
    if (!TIFFSetDirectory(m_tiff.get(), static_cast<tdir_t>(page))) return 0;
    return describePage() ? m_pageCount : 0;
}

bool TiffReadChannel::describePage() {
    TIFF* tiff = m_tiff.get();
    // Everything kept from the page before has to go. With the old m_cachedBand, readRow would
    // serve rows of that page as rows of this one.
    m_page = {};
    m_cache.clear();
    m_cachedBand = -1;
    // TIFFGetField leaves its target alone when a tag is absent, so a missing size stays 0.
    uint32_t width = 0;
    uint32_t height = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    uint16_t bits = 1;
    uint16_t samples = 1;
    uint16_t photometric = PHOTOMETRIC_MINISWHITE;
    uint16_t planar = PLANARCONFIG_CONTIG;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
    // Without the tag the sample count decides: three or more are taken as RGB, fewer as
    // white-is-zero.
    if (!TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric)) {
        photometric = samples >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISWHITE;
    }
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &m_compression);
    uint16_t fillOrder = FILLORDER_MSB2LSB;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_FILLORDER, &fillOrder);
    uint32_t t4Options = 0;
    TIFFGetField(tiff, TIFFTAG_GROUP3OPTIONS, &t4Options);
    // Tested while still unsigned, as the casts to int32_t below could turn a huge size negative.
    if (width > static_cast<uint32_t>(lmplugin::kMostSide) ||
        height > static_cast<uint32_t>(lmplugin::kMostSide)) {
        return fail("TIFF page too large");
    }
    // With a single sample both planar layouts are the same, so only pages of several samples are
    // refused.
    if (planar != PLANARCONFIG_CONTIG && samples > 1) return fail("TIFF planes not read");
    // Has libtiff convert to RGB while decoding, so that rows hold full RGB pixels. The
    // photometric value must change with it, or the rows would be described wrongly.
    if (m_compression == COMPRESSION_JPEG && photometric == PHOTOMETRIC_YCBCR) {
        TIFFSetField(tiff, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
        photometric = PHOTOMETRIC_RGB;
    }
    m_page.width = static_cast<int32_t>(width);
    m_page.height = static_cast<int32_t>(height);
    m_page.bitsPerSample = bits;
    m_page.samples = samples;
    m_page.photometric = photometric;
    m_tiled = TIFFIsTiled(tiff) != 0;
    describeResolution();
    describeOrientation();
    if (photometric == PHOTOMETRIC_PALETTE && !readColourMap()) return false;

    // The fax codecs are offered only for pages of one bit and one sample; PackBits is offered at
    // any depth.
    const char* codec =
        bits == 1 && samples == 1
            ? codecName(m_compression, t4Options)
            : (m_compression == COMPRESSION_PACKBITS ? codecName(m_compression, 0) : nullptr);
    // Uncompressed tiles are handed out raw as well, while uncompressed strips are left to
    // readRow.
    m_rawStrips = codec != nullptr || (m_compression == COMPRESSION_NONE && m_tiled);
    m_page.compression = codec ? codec : ownName(m_compression);
    // Raw pieces skip the bit reversal that libtiff does when decoding, so the name has to tell
    // the reader of the bit order.
    if (codec && fillOrder == FILLORDER_LSB2MSB) m_page.compression += kLeastBitFirst;
    if (m_rawStrips && !readByteCounts()) return false;
    return describeLayout();
}

void TiffReadChannel::describeResolution() {
    float x = 0;
    float y = 0;
    uint16_t unit = RESUNIT_INCH;
    // A resolution is reported only if both axes have one; otherwise hasResolution stays unset.
    if (!TIFFGetField(m_tiff.get(), TIFFTAG_XRESOLUTION, &x) ||
        !TIFFGetField(m_tiff.get(), TIFFTAG_YRESOLUTION, &y)) {
        return;
    }
    TIFFGetFieldDefaulted(m_tiff.get(), TIFFTAG_RESOLUTIONUNIT, &unit);
    m_page.hasResolution = true;
    m_page.xResolution = x;
    m_page.yResolution = y;
    m_page.resolutionUnit = unit;
}

void TiffReadChannel::describeOrientation() {
    uint16_t orientation = ORIENTATION_TOPLEFT;
    TIFFGetFieldDefaulted(m_tiff.get(), TIFFTAG_ORIENTATION, &orientation);
    m_page.hasOrientation = true;
    // The table is indexed from 0, so orientation 8 takes entry 7, which is 5. A value outside 1
    // to 8 would miss the table and counts as top left.
    const bool known = orientation >= ORIENTATION_TOPLEFT && orientation <= ORIENTATION_LEFTBOT;
    m_page.orientation = known ? kOrientationValues[orientation - 1] : 0;
}

bool TiffReadChannel::readColourMap() {
    uint16_t* red = nullptr;
    uint16_t* green = nullptr;
    uint16_t* blue = nullptr;
    // Needs m_page.bitsPerSample set beforehand. The depth limit also keeps the table at 256
    // entries or fewer.
    if (m_page.bitsPerSample > kEightBitsOfSixteen ||
        !TIFFGetField(m_tiff.get(), TIFFTAG_COLORMAP, &red, &green, &blue)) {
        return fail("TIFF palette missing");
    }
    // libtiff gives each colour as an array of one value per index, so a 4-bit page has 16 entries
    // and 48 bytes here.
    const int32_t entries = 1 << m_page.bitsPerSample;
    m_page.colourMap.resize(static_cast<size_t>(entries) * 3);
    for (int32_t entry = 0; entry < entries; ++entry) {
        // Keeps the high byte of each 16-bit value: 0xFFFF becomes 255 and 0x8000 becomes 128.
        m_page.colourMap[entry * 3] = static_cast<uint8_t>(red[entry] >> kEightBitsOfSixteen);
        m_page.colourMap[entry * 3 + 1] = static_cast<uint8_t>(green[entry] >> kEightBitsOfSixteen);
        m_page.colourMap[entry * 3 + 2] = static_cast<uint8_t>(blue[entry] >> kEightBitsOfSixteen);
    }
    return true;
}

// Runs only for pages with m_rawStrips set. On others m_byteCounts may still be that of an earlier
// page, which is why getTag and readStrip test the flag first.
bool TiffReadChannel::readByteCounts() {
    const uint32_t pieces =
        m_tiled ? TIFFNumberOfTiles(m_tiff.get()) : TIFFNumberOfStrips(m_tiff.get());
    m_byteCounts.assign(pieces, 0);
    const int64_t fileSize = m_file->size();
    for (uint32_t piece = 0; piece < pieces; ++piece) {
        const uint64_t count = TIFFGetStrileByteCount(m_tiff.get(), piece);
        // The offset is tested first, so the subtraction cannot wrap, as adding two large values
        // might. In a file of 1000 bytes, offset 900 with count 200 fails, since 200 > 100.
        const uint64_t offset = TIFFGetStrileOffset(m_tiff.get(), piece);
        // A piece that lies outside the file counts as empty: its rows read as an error.
        const bool inFile = offset <= static_cast<uint64_t>(fileSize) &&
                            count <= static_cast<uint64_t>(fileSize) - offset;
        m_byteCounts[piece] = inFile ? static_cast<int64_t>(count) : 0;
    }
    return true;
}

bool TiffReadChannel::describeLayout() {
    TIFF* tiff = m_tiff.get();
    uint32_t rowsPerStrip = m_page.height;
    if (m_tiled) {
        uint32_t tileWidth = 0;
        uint32_t tileLength = 0;
        TIFFGetField(tiff, TIFFTAG_TILEWIDTH, &tileWidth);
        TIFFGetField(tiff, TIFFTAG_TILELENGTH, &tileLength);
        if (tileWidth == 0 || tileLength == 0 ||
            tileWidth > static_cast<uint32_t>(lmplugin::kMostSide) ||
            tileLength > static_cast<uint32_t>(lmplugin::kMostSide)) {
            return fail("TIFF tiles damaged");
        }
        m_tileWidth = static_cast<int32_t>(tileWidth);
        rowsPerStrip = tileLength;
    } else {
        TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
        // By default libtiff answers the largest 32-bit value, meaning one strip for the page, so
        // a page of 10 rows gets 10. The lower bound keeps readRow from dividing by zero.
        rowsPerStrip = std::clamp<uint32_t>(rowsPerStrip, 1, std::max(m_page.height, 1));
        m_tileWidth = m_page.width;
    }
    m_rowsPerStrip = static_cast<int32_t>(rowsPerStrip);
    // The rows of a strip or tile row that this channel decodes must fit what the file can hold.
    const int64_t bandBytes = lmplugin::storedRowBytes(m_page) * m_rowsPerStrip;
    // A tile can be wider than the page, so its size is checked apart from that of the band.
    const int64_t tileBytes =
        int64_t{m_tileWidth} * m_rowsPerStrip * m_page.samples * m_page.bitsPerSample / 8;
    if (bandBytes > kMostAllocation || tileBytes > kMostAllocation ||
        !lmplugin::isPlausible(m_page, m_file->size(), lmplugin::kMostExpansion)) {
        return fail("TIFF page damaged");
    }
    return true;
}

int32_t TiffReadChannel::getTag(int32_t code, LmTagValue& answer) {
    switch (code) {
        case kLmTagByteCounts:
            if (!m_rawStrips) return 0;
            // The answer points into m_byteCounts, so it holds only until a page change refills
            // that vector.
            answer.counts = m_byteCounts.data();
            answer.length = static_cast<int32_t>(m_byteCounts.size());
            return 1;
        case kLmTagTileWidth:
            if (!m_rawStrips || !m_tiled) return 0;
            answer.integer = m_tileWidth;
            return 1;
        case kLmTagTileLength:
            // Strips answer their row count here too. Only tiles that the channel decodes itself
            // are kept back, as those pages are read by rows.
            if (!m_rawStrips && m_tiled) return 0;
            answer.integer = m_rowsPerStrip;
            return 1;
        case kLmCodeEdgeTiles:
            if (!m_tiled) return 0;
            answer.integer = 0;
            return 1;
        case kLmCodeMultiPage:
            if (m_pageCount < 2) return 0;
            answer.integer = m_pageCount;
            return 1;
        default:
            return PageChannel::getTag(code, answer);
    }
}

// On a tiled page the number counts tiles, not strips.
int32_t TiffReadChannel::readStrip(int32_t strip, uint8_t* buffer, int32_t capacity) {
    if (!m_tiff || !m_rawStrips || strip < 0 || static_cast<size_t>(strip) >= m_byteCounts.size()) {
        return 0;
    }
    const int64_t count = m_byteCounts[strip];
    // Covers the pieces that readByteCounts set to 0 because they lie outside the file.
    if (count <= 0 || count > capacity) return fail("TIFF strip damaged");
    const tmsize_t read = m_tiled ? TIFFReadRawTile(m_tiff.get(), strip, buffer, count)
                                  : TIFFReadRawStrip(m_tiff.get(), strip, buffer, count);
    return read == count ? 1 : fail("TIFF strip cut short");
}

int32_t TiffReadChannel::readRow(int32_t row, uint8_t* buffer, int32_t capacity) {
    if (!m_tiff || row < 0 || row >= m_page.height) return 0;
    const int64_t rowBytes = lmplugin::storedRowBytes(m_page);
    if (rowBytes > capacity) return 0;
    // With 8 rows to a strip, row 19 is in band 2, and is row 19 - 16 = 3 within it.
    const int32_t band = row / m_rowsPerStrip;
    if (m_compression == COMPRESSION_NONE && !m_tiled) {
        // An uncompressed row is read where it lies, with no copy in between.
        const uint64_t offset = TIFFGetStrileOffset(m_tiff.get(), static_cast<uint32_t>(band));
        const int64_t inStrip = int64_t{row - band * m_rowsPerStrip} * rowBytes;
        return lmplugin::readBytes(*m_file, static_cast<int64_t>(offset) + inStrip, buffer,
                                   static_cast<size_t>(rowBytes))
                   ? 1
                   : fail("TIFF row cut short");
    }
    // Reading rows in order decodes each band once; jumping back and forth between bands decodes
    // them again each time.
    if (band != m_cachedBand && !decodeBand(band)) return 0;
    const int64_t offset = int64_t{row - band * m_rowsPerStrip} * rowBytes;
    std::memcpy(buffer, m_cache.data() + offset, static_cast<size_t>(rowBytes));
    return 1;
}

bool TiffReadChannel::decodeBand(int32_t band) {
    // Cleared before the cache is touched: a decode that fails halfway must not leave mixed rows
    // marked as the old band.
    m_cachedBand = -1;
    const int64_t rowBytes = lmplugin::storedRowBytes(m_page);
    // Every byte that a row is taken from is decoded anew: the cache needs no clearing.
    m_cache.resize(static_cast<size_t>(rowBytes * m_rowsPerStrip));
    const bool decoded = m_tiled ? decodeTileRow(band) : decodeStrip(band);
    if (decoded) m_cachedBand = band;
    return decoded;
}

bool TiffReadChannel::decodeStrip(int32_t strip) {
    const tmsize_t size = static_cast<tmsize_t>(m_cache.size());
    if (m_compression == COMPRESSION_NONE) {
        const uint64_t offset = TIFFGetStrileOffset(m_tiff.get(), static_cast<uint32_t>(strip));
        const int32_t rows = std::min(m_rowsPerStrip, m_page.height - strip * m_rowsPerStrip);
        const int64_t bytes = lmplugin::storedRowBytes(m_page) * rows;
        return lmplugin::readBytes(*m_file, static_cast<int64_t>(offset), m_cache.data(),
                                   static_cast<size_t>(bytes)) ||
               fail("TIFF strip cut short");
    }
    // The last strip may fill less than the cache, so any positive byte count will do. A text in
    // m_error is preferred to the general message.
    return TIFFReadEncodedStrip(m_tiff.get(), static_cast<uint32_t>(strip), m_cache.data(), size) >
               0 ||
           fail(m_error.empty() ? "TIFF strip damaged" : m_error.c_str());
}

bool TiffReadChannel::decodeTileRow(int32_t tileRow) {
    const tmsize_t tileBytes = TIFFTileSize(m_tiff.get());
    if (tileBytes <= 0 || tileBytes > kMostAllocation) return fail("TIFF tiles damaged");
    std::vector<uint8_t> tile(static_cast<size_t>(tileBytes));
    const int64_t rowBytes = lmplugin::storedRowBytes(m_page);
    const int64_t tileRowBytes = int64_t{m_tileWidth} * m_page.samples * m_page.bitsPerSample / 8;
    // libtiff finds a tile by the pixel position of its corner: tile row 2 of 64-row tiles starts
    // at y = 128.
    const uint32_t y = static_cast<uint32_t>(tileRow) * m_rowsPerStrip;
    for (int32_t x = 0; x < m_page.width; x += m_tileWidth) {
        if (TIFFReadTile(m_tiff.get(), tile.data(), static_cast<uint32_t>(x), y, 0, 0) < 0) {
            return fail(m_error.empty() ? "TIFF tile damaged" : m_error.c_str());
        }
        const int64_t offset = int64_t{x} * m_page.samples * m_page.bitsPerSample / 8;
        // The last tile may reach past the right edge. With rows of 100 bytes and tile rows of 64,
        // the second tile gives min(64, 100 - 64) = 36 bytes.
        const int64_t bytes = std::min(tileRowBytes, rowBytes - offset);
        // Copies rows below the page's last one too; decodeBand has sized the cache for a full
        // tile height.
        for (int32_t row = 0; row < m_rowsPerStrip; ++row) {
            std::memcpy(m_cache.data() + row * rowBytes + offset, tile.data() + row * tileRowBytes,
                        static_cast<size_t>(bytes));
        }
    }
    return true;
}

}  // namespace lmtiff
