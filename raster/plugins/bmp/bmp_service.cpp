// Windows and OS/2 bitmap files: 1, 4 and 8 bits with a palette, uncompressed or run-length coded,
// and 24 and 32 bits of colour. Rows are stored bottom row first unless the height is negative.

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/system/bytes.h"
#include "raster/plugins/support/file_service_exports.h"
#include "raster/plugins/support/plugin_analyzer.h"

namespace {

using lmplugin::PageInfo;

// Compared as a little-endian word, so the low byte 0x42, the letter B, is the first byte in the
// file.
constexpr uint16_t kSignature = 0x4D42;  // "BM"
constexpr int32_t kFileHeaderBytes = 14;
constexpr uint32_t kCoreHeaderBytes = 12;
constexpr uint32_t kInfoHeaderBytes = 40;
constexpr uint32_t kLargestHeaderBytes = 124;
constexpr uint32_t kUncompressed = 0;
constexpr uint32_t kRunLength8 = 1;
constexpr uint32_t kRunLength4 = 2;
constexpr uint32_t kBitFields = 3;
constexpr int32_t kMostPaletteEntries = 256;
/// Run-length coding can repeat 255 pixels for two bytes.
constexpr int64_t kMostRunLengthExpansion = 128;

const char* const kExtensions[] = {".bmp", ".dib", nullptr};
const char* const kCompressions[] = {"UNCOMPRESSED", nullptr};

// The bottom-up flag has to agree with the channels below: readRow counts row 0 from the bottom of
// the image, and writeRow stores rows in the order they come under a positive height.
const lmplugin::FormatFacts kFacts{
    .formatName = "BMP",
    .description = "Windows and OS/2 bitmaps",
    .extensions = kExtensions,
    .compressions = kCompressions,
    .storesBottomUp = true,
};

// Rows are padded to whole 32-bit words: 5 pixels of 24 bits are 120 bits, which round up to 4
// words or 16 bytes. The product is taken in 64 bits so that a large width from a file does not
// overflow it.
int64_t paddedRowBytes(int32_t width, int32_t bitsPerPixel) {
    return (int64_t{width} * bitsPerPixel + 31) / 32 * 4;
}

// The header fields in host form. After parseHeader the height is not negative and its sign lives
// on in topDown; fields that the short header lacks keep their zeros, which read as uncompressed,
// a full palette and no resolution.
struct BmpHeader {
    uint32_t pixelOffset = 0;
    uint32_t headerBytes = 0;
    int32_t width = 0;
    int32_t height = 0;
    uint16_t bitsPerPixel = 0;
    uint32_t compression = 0;
    uint32_t paletteEntries = 0;
    int32_t xPixelsPerMetre = 0;
    int32_t yPixelsPerMetre = 0;
    bool topDown = false;
};

// Reads the fields strictly in file order, so a skip or read cannot be moved on its own. The reads
// are not checked one by one; a file that ends early is caught by the failed() test at the end.
bool parseHeader(platform::ByteView bytes, BmpHeader& header) {
    platform::ByteReader reader(bytes);
    if (reader.read<uint16_t>() != kSignature) return false;
    reader.skip(8);
    header.pixelOffset = reader.read<uint32_t>();
    header.headerBytes = reader.read<uint32_t>();
    // The short header has unsigned 16-bit sizes, so such a file cannot be marked as top row
    // first.
    if (header.headerBytes == kCoreHeaderBytes) {
        header.width = reader.read<uint16_t>();
        header.height = reader.read<uint16_t>();
        reader.skip(2);
        header.bitsPerPixel = reader.read<uint16_t>();
    } else if (header.headerBytes >= kInfoHeaderBytes &&
               header.headerBytes <= kLargestHeaderBytes) {
        header.width = reader.read<int32_t>();
        header.height = reader.read<int32_t>();
        reader.skip(2);
        header.bitsPerPixel = reader.read<uint16_t>();
        header.compression = reader.read<uint32_t>();
        reader.skip(4);
        header.xPixelsPerMetre = reader.read<int32_t>();
        header.yPixelsPerMetre = reader.read<int32_t>();
        header.paletteEntries = reader.read<uint32_t>();
    } else {
        return false;
    }
    // INT32_MIN has no positive counterpart in 32 bits, so it is refused before std::abs would
    // overflow on it.
    if (reader.failed() || header.height == INT32_MIN) return false;
    header.topDown = header.height < 0;
    header.height = std::abs(header.height);
    return true;
}

// Reads one page in two ways. Uncompressed rows are fetched from the file when asked for, while
// run-length pages are decoded whole in begin, because their rows have no fixed place in the file.
// begin must succeed before readRow, which relies on the header, the page facts and m_rowBytes or
// m_decoded.
class BmpReadChannel final : public lmplugin::PageChannel {
public:
    using PageChannel::PageChannel;

    int32_t begin(int32_t) override {
        uint8_t fixed[kFileHeaderBytes + kInfoHeaderBytes] = {};
        const int64_t fileSize = m_file->size();
        // A file with the short header can be smaller than these 54 bytes, so a short file is read
        // as far as it goes and parseHeader decides whether that was enough.
        const auto headed = static_cast<size_t>(std::min<int64_t>(sizeof fixed, fileSize));
        if (!lmplugin::readBytes(*m_file, 0, fixed, headed)) return fail("BMP header cut short");
        if (!parseHeader({fixed, headed}, m_header)) return fail("not a BMP header");
        // The steps depend on each other: the palette needs the photometric kind that describePage
        // sets, and the pixel buffers are sized only after the page has passed its plausibility
        // check. Both report their own failure, so 0 is returned without another message.
        if (!describePage(fileSize) || !readPalette(fileSize)) return 0;
        if (isRunLength()) return decodeRunLength(fileSize) ? 1 : 0;
        m_rowBytes = paddedRowBytes(m_page.width, m_header.bitsPerPixel);
        // Checked once for the whole image, in 64 bits, so that missing rows are reported when the
        // page is opened and not halfway through reading.
        if (m_header.pixelOffset + m_rowBytes * m_page.height > fileSize) {
            return fail("BMP pixels cut short");
        }
        return 1;
    }

    /// Row `row` in the order the file keeps, the bottom row first.
    int32_t readRow(int32_t row, uint8_t* buffer, int32_t capacity) override {
        if (row < 0 || row >= m_page.height) return 0;
        // Callers count from the bottom, so a file stored top row first is read backwards: with a
        // height of 10, row 0 is file row 9.
        const int32_t fileRow = m_header.topDown ? m_page.height - 1 - row : row;
        const int64_t bytes = lmplugin::storedRowBytes(m_page);
        if (bytes > capacity) return 0;
        if (isRunLength()) {
            std::memcpy(buffer, m_decoded.data() + fileRow * bytes, static_cast<size_t>(bytes));
            return 1;
        }
        if (m_header.bitsPerPixel >= 24) return readColourRow(fileRow, buffer, capacity);
        // Palette rows are already in the layout that is handed out, so they go straight into the
        // caller's buffer; the padding at the end of the file row is left unread.
        return lmplugin::readBytes(*m_file, m_header.pixelOffset + fileRow * m_rowBytes, buffer,
                                   static_cast<size_t>(bytes))
                   ? 1
                   : 0;
    }

private:
    bool isRunLength() const {
        return m_header.compression == kRunLength8 || m_header.compression == kRunLength4;
    }

    bool describePage(int64_t fileSize) {
        const uint16_t bits = m_header.bitsPerPixel;
        const bool palette = bits == 1 || bits == 4 || bits == 8;
        const bool colour = bits == 24 || bits == 32;
        // Each run-length coding is tied to its own depth, which putPixel relies on when it picks
        // nibbles or bytes from the coding alone.
        const bool knownCoding = m_header.compression == kUncompressed ||
                                 (m_header.compression == kRunLength8 && bits == 8) ||
                                 (m_header.compression == kRunLength4 && bits == 4) ||
                                 (m_header.compression == kBitFields && bits == 32);
        if (!(palette || colour) || !knownCoding) return fail("BMP coding not read");
        m_page.width = m_header.width;
        m_page.height = m_header.height;
        // The page describes the rows as readRow hands them out, not as the file holds them:
        // 24-bit and 32-bit files both become three samples of 8 bits.
        m_page.bitsPerSample = palette ? bits : 8;
        m_page.samples = palette ? 1 : 3;
        m_page.photometric = palette ? kLmPhotometricPalette : kLmPhotometricRgb;
        m_page.compression = "UNCOMPRESSED";
        // The resolution is set only when both axes are positive. Dividing by 100 turns pixels per
        // metre into pixels per centimetre: 3780 becomes 37.8.
        if (m_header.xPixelsPerMetre > 0 && m_header.yPixelsPerMetre > 0) {
            constexpr double kCentimetresPerMetre = 100;
            m_page.hasResolution = true;
            m_page.resolutionUnit = kLmResolutionCentimetres;
            m_page.xResolution = m_header.xPixelsPerMetre / kCentimetresPerMetre;
            m_page.yResolution = m_header.yPixelsPerMetre / kCentimetresPerMetre;
        }
        // A run-length file may be much smaller than its pixels, so the size check is given a
        // wider allowance for it.
        const int64_t expansion = isRunLength() ? kMostRunLengthExpansion : 1;
        if (!lmplugin::isPlausible(m_page, fileSize, expansion)) return fail("BMP size damaged");
        return true;
    }

    bool readPalette(int64_t fileSize) {
        if (m_page.photometric != kLmPhotometricPalette) return true;
        const int32_t entries = 1 << m_header.bitsPerPixel;
        const bool core = m_header.headerBytes == kCoreHeaderBytes;
        const int32_t entryBytes = core ? 3 : 4;
        const int64_t start = kFileHeaderBytes + int64_t{m_header.headerBytes};
        // A count of zero stands for the full palette of the depth. Larger counts are cut to that
        // palette, and then to the whole entries the file has room for, so a damaged count cannot
        // cause a large allocation.
        int64_t given = m_header.paletteEntries == 0 ? entries : m_header.paletteEntries;
        given = std::min<int64_t>({given, entries, kMostPaletteEntries});
        given = std::min<int64_t>(given, std::max<int64_t>(fileSize - start, 0) / entryBytes);
        std::vector<uint8_t> table(static_cast<size_t>(given * entryBytes));
        if (!table.empty() && !lmplugin::readBytes(*m_file, start, table.data(), table.size())) {
            return fail("BMP palette cut short");
        }
        // The map gets its full size whatever the file gives, so every pixel value has a colour.
        // An 8-bit file with 16 entries fills the first 48 bytes of 768 and leaves the other
        // colours black.
        m_page.colourMap.assign(static_cast<size_t>(entries) * 3, 0);
        for (int64_t entry = 0; entry < given; ++entry) {
            const uint8_t* bgr = table.data() + entry * entryBytes;
            m_page.colourMap[entry * 3] = bgr[2];
            m_page.colourMap[entry * 3 + 1] = bgr[1];
            m_page.colourMap[entry * 3 + 2] = bgr[0];
        }
        return true;
    }

    // Reads the whole padded row into m_fileRow, which is kept between calls to reuse its memory,
    // and turns blue, green, red into red, green, blue. For 32-bit pixels the step is 4 bytes and
    // the fourth byte is dropped.
    int32_t readColourRow(int32_t fileRow, uint8_t* buffer, int32_t capacity) {
        const int32_t pixelBytes = m_header.bitsPerPixel / 8;
        m_fileRow.resize(static_cast<size_t>(m_rowBytes));
        if (int64_t{m_page.width} * 3 > capacity ||
            !lmplugin::readBytes(*m_file, m_header.pixelOffset + fileRow * m_rowBytes,
                                 m_fileRow.data(), m_fileRow.size())) {
            return 0;
        }
        for (int32_t x = 0; x < m_page.width; ++x) {
            const uint8_t* bgr = m_fileRow.data() + static_cast<size_t>(x) * pixelBytes;
            buffer[x * 3] = bgr[2];
            buffer[x * 3 + 1] = bgr[1];
            buffer[x * 3 + 2] = bgr[0];
        }
        return 1;
    }

    /// Run-length pages are decoded whole: rows of stored row bytes, bottom row first.
    bool decodeRunLength(int64_t fileSize) {
        const int64_t start = m_header.pixelOffset;
        if (start >= fileSize) return fail("BMP pixels cut short");
        std::vector<uint8_t> coded(static_cast<size_t>(fileSize - start));
        if (!lmplugin::readBytes(*m_file, start, coded.data(), coded.size())) {
            return fail("BMP pixels cut short");
        }
        const int64_t rowBytes = lmplugin::storedRowBytes(m_page);
        // Starting from zeros matters twice: pixels that the coding skips or never reaches keep
        // index 0, and putPixel merges 4-bit values into the bytes with OR.
        m_decoded.assign(static_cast<size_t>(rowBytes * m_page.height), 0);
        RunLengthState state{0, 0};
        size_t at = 0;
        // Codes come in byte pairs, so a single byte left at the end is ignored. The loop also
        // ends once the position has passed the last row.
        while (at + 1 < coded.size() && state.y < m_page.height) {
            const uint8_t count = coded[at];
            const uint8_t value = coded[at + 1];
            at += 2;
            if (count > 0) {
                for (int32_t index = 0; index < count; ++index) {
                    // A 4-bit run alternates between the two halves of its value, high half first:
                    // count 5 with value A3 gives A, 3, A, 3, A.
                    const bool high = index % 2 == 0;
                    putPixel(state, m_header.compression == kRunLength4
                                        ? (high ? value >> 4 : value & 0xF)
                                        : value);
                }
                continue;
            }
            // False means the end of the bitmap or a code cut short. Either way the pixels decoded
            // so far are kept and the page still counts as read.
            if (!escape(value, coded, at, state)) break;
        }
        return true;
    }

    // The place of the next pixel, with y counted in file rows. It moves forward only, along a row
    // or on to a later one, and may lie outside the page.
    struct RunLengthState {
        int32_t x;
        int32_t y;
    };

    /// The escapes after a zero count: end of line, end of bitmap, move, or a literal run.
    bool escape(uint8_t code, const std::vector<uint8_t>& coded, size_t& at,
                RunLengthState& state) {
        constexpr uint8_t kEndOfLine = 0;
        constexpr uint8_t kEndOfBitmap = 1;
        constexpr uint8_t kMove = 2;
        if (code == kEndOfLine) {
            state = {0, state.y + 1};
            return true;
        }
        if (code == kEndOfBitmap) return false;
        if (code == kMove) {
            if (at + 1 >= coded.size()) return false;
            // The two bytes are unsigned, so a move goes right and towards later file rows, not
            // back.
            state.x += coded[at];
            state.y += coded[at + 1];
            at += 2;
            return true;
        }
        const bool four = m_header.compression == kRunLength4;
        // The code is itself the number of pixels, 3 or more here. Five 4-bit pixels take 3 bytes,
        // the last one half used; five 8-bit pixels take 5.
        const size_t bytes = four ? (code + 1) / 2 : code;
        if (at + bytes > coded.size()) return false;
        for (int32_t index = 0; index < code; ++index) {
            const uint8_t byte = coded[at + (four ? index / 2 : index)];
            putPixel(state, four ? (index % 2 == 0 ? byte >> 4 : byte & 0xF) : byte);
        }
        // Literal runs are padded to an even length so that the next code starts on a pair: 3
        // bytes advance the position by 4. The check above covers the data without the padding,
        // and a position past the end simply stops the decoding loop.
        at += (bytes + 1) / 2 * 2;
        return true;
    }

    // Stores one pixel if it lies on the page and steps right in either case, so a run that is too
    // long is clipped at the edge and does not wrap into the next row.
    void putPixel(RunLengthState& state, int32_t value) {
        if (state.x < m_page.width && state.y < m_page.height) {
            const int64_t rowBytes = lmplugin::storedRowBytes(m_page);
            uint8_t* row = m_decoded.data() + state.y * rowBytes;
            if (m_header.compression == kRunLength4) {
                // The even pixel takes the high half of the byte. OR is enough to store it because
                // the position does not go back, so a half is written at most once.
                const int shift = state.x % 2 == 0 ? 4 : 0;
                row[state.x / 2] = static_cast<uint8_t>(row[state.x / 2] | value << shift);
            } else {
                row[state.x] = static_cast<uint8_t>(value);
            }
        }
        ++state.x;
    }

    BmpHeader m_header;
    // Bytes of a padded row in the file; set by begin for uncompressed pages, and different from
    // the row size that readRow hands out.
    int64_t m_rowBytes = 0;
    std::vector<uint8_t> m_fileRow;
    std::vector<uint8_t> m_decoded;
};

// Writes uncompressed pages with the 40-byte header. Nothing is written by begin: the header goes
// out with row 0, when the page's size and colours are needed, so row 0 must be the first row
// written.
class BmpWriteChannel final : public lmplugin::WriterChannel {
public:
    explicit BmpWriteChannel(LmFileAccess* file) : WriterChannel(file, kCompressions) {}

    int32_t begin(int32_t) override { return 1; }

    /// Rows come bottom row first.
    int32_t writeRow(int32_t row, const uint8_t* data, int32_t count) override {
        if (row == 0 && !writeHeader()) return 0;
        const int32_t bits = bitsPerPixel();
        // The buffer starts as zeros, which supplies the padding bytes and also fills the end of a
        // palette or gray row that comes in short.
        std::vector<uint8_t> out(static_cast<size_t>(paddedRowBytes(m_page.width, bits)), 0);
        if (bits == 24) {
            // A short colour row is refused, since the loop reads three bytes for each pixel of
            // the width.
            if (count < m_page.width * 3) return 0;
            for (int32_t x = 0; x < m_page.width; ++x) {
                out[x * 3] = data[x * 3 + 2];
                out[x * 3 + 1] = data[x * 3 + 1];
                out[x * 3 + 2] = data[x * 3];
            }
        } else {
            std::memcpy(out.data(), data, std::min<size_t>(out.size(), static_cast<size_t>(count)));
        }
        return put(out.data(), out.size()) ? 1 : 0;
    }

protected:
    // The sample limits are what the rest of the class can lay out, so a new depth here needs
    // matching work in palette and writeRow.
    bool accepts(int32_t code, int32_t value) const override {
        switch (code) {
            case kLmTagBitsPerSample:
                return value == 1 || value == 8;
            case kLmTagSamplesPerPixel:
                return value == 1 || value == 3;
            default:
                return value >= kLmWhiteIsZero && value <= kLmPhotometricPalette;
        }
    }

private:
    int32_t bitsPerPixel() const { return m_page.samples * m_page.bitsPerSample; }

    /// The palette of the page: its colour map, a gray ramp, or white and black for 1-bit.
    std::vector<uint8_t> palette() const {
        std::vector<uint8_t> bgrx;
        if (bitsPerPixel() > 8) return bgrx;
        const int32_t entries = 1 << bitsPerPixel();
        bgrx.assign(static_cast<size_t>(entries) * 4, 0);
        for (int32_t entry = 0; entry < entries; ++entry) {
            uint8_t rgb[3];
            // The map is checked entry by entry, so a map that is too short supplies the colours
            // it has and the gray ramp fills in the rest.
            if (m_page.photometric == kLmPhotometricPalette &&
                m_page.colourMap.size() >= static_cast<size_t>(entry + 1) * 3) {
                std::memcpy(rgb, m_page.colourMap.data() + entry * 3, 3);
            } else {
                // The ramp runs from 0 to 255 over the entries: two entries give 0 and 255, and
                // with 256 entries the level equals the index. White-is-zero pages get it
                // reversed, so the pixel values themselves need no change.
                const int32_t level = entry * 255 / (entries - 1);
                const bool whiteIsZero = m_page.photometric == kLmWhiteIsZero;
                std::fill(rgb, rgb + 3, static_cast<uint8_t>(whiteIsZero ? 255 - level : level));
            }
            bgrx[entry * 4] = rgb[2];
            bgrx[entry * 4 + 1] = rgb[1];
            bgrx[entry * 4 + 2] = rgb[0];
        }
        return bgrx;
    }

    bool writeHeader() {
        const std::vector<uint8_t> colours = palette();
        // The pixels follow the palette directly. An 8-bit page has 256 entries of 4 bytes, so
        // they start at 14 + 40 + 1024 = 1078; a 24-bit page has no palette and they start at 54.
        const uint32_t offset = kFileHeaderBytes + kInfoHeaderBytes + colours.size();
        const int64_t image = paddedRowBytes(m_page.width, bitsPerPixel()) * m_page.height;
        platform::Bytes header;
        platform::appendLittle<uint16_t>(header, kSignature);
        platform::appendLittle<uint32_t>(header, static_cast<uint32_t>(offset + image));
        platform::appendLittle<uint32_t>(header, 0);
        platform::appendLittle<uint32_t>(header, offset);
        platform::appendLittle<uint32_t>(header, kInfoHeaderBytes);
        platform::appendLittle<int32_t>(header, m_page.width);
        // The height is written as it is; a positive value tells readers that the bottom row comes
        // first, the order in which writeRow receives them.
        platform::appendLittle<int32_t>(header, m_page.height);
        platform::appendLittle<uint16_t>(header, 1);
        platform::appendLittle<uint16_t>(header, static_cast<uint16_t>(bitsPerPixel()));
        platform::appendLittle<uint32_t>(header, kUncompressed);
        platform::appendLittle<uint32_t>(header, static_cast<uint32_t>(image));
        // Zero for both resolution fields, which this file's own reader takes as no resolution
        // given.
        platform::appendLittle<int32_t>(header, 0);
        platform::appendLittle<int32_t>(header, 0);
        platform::appendLittle<uint32_t>(header, static_cast<uint32_t>(colours.size() / 4));
        platform::appendLittle<uint32_t>(header, 0);
        header.insert(header.end(), colours.begin(), colours.end());
        return put(header.data(), header.size());
    }
};

class BmpAnalyzer final : public lmplugin::PluginAnalyzer {
public:
    BmpAnalyzer() : PluginAnalyzer(kFacts) {}

    // Judges by the signature alone and ignores the file name. A file shorter than these 18 bytes,
    // which reach to the end of the header size field, is turned down.
    int32_t probe(LmFileAccess* file, const char*) override {
        uint8_t fixed[kFileHeaderBytes + 4] = {};
        if (file->read(fixed, sizeof fixed) != sizeof fixed) return 0;
        constexpr int32_t kCertain = 2;
        return platform::loadLittle<uint16_t>(fixed) == kSignature ? kCertain : 0;
    }

    LmFileChannel* newReadChannel(LmFileAccess* file) override { return new BmpReadChannel(file); }
    LmFileChannel* newWriteChannel(LmFileAccess* file) override {
        return new BmpWriteChannel(file);
    }
};

}  // namespace

LM_FILE_SERVICE(BmpAnalyzer, "BMP file service")
