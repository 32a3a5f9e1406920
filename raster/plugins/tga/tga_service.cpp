// Truevision TGA files: colour-mapped, true-colour and gray images, uncompressed or run-length
// coded, in any of the four corner orders. Pages are decoded whole and handed out top row first.

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/system/bytes.h"
#include "raster/plugins/support/file_service_exports.h"
#include "raster/plugins/support/plugin_analyzer.h"

namespace {

using lmplugin::PageInfo;

constexpr int32_t kHeaderBytes = 18;
constexpr uint8_t kColourMapped = 1;
constexpr uint8_t kTrueColour = 2;
constexpr uint8_t kGray = 3;
constexpr uint8_t kRunLengthFlag = 8;
// Bits 4 and 5 of the descriptor give the corner where the stored pixels start; with both clear
// that is the bottom left one.
constexpr uint8_t kRightToLeft = 0x10;
constexpr uint8_t kTopToBottom = 0x20;
// A packet byte holds its pixel count less one below the run bit: 0x83 is a run packet with a
// count of 3, so it stands for 4 pixels.
constexpr uint8_t kRunPacket = 0x80;
constexpr uint8_t kPacketCount = 0x7F;
constexpr uint8_t kAlphaBits = 8;
/// A run packet of one byte can stand for 128 pixels of four bytes.
constexpr int64_t kMostRunLengthExpansion = 512;

const char* const kExtensions[] = {".tga", ".vda", ".icb", ".vst", nullptr};
// Run-length coding is not listed because TgaWriteChannel stores plain pixels, though a page read
// from a file may answer "TGA RUN LENGTH".
const char* const kCompressions[] = {"UNCOMPRESSED", nullptr};

const lmplugin::FormatFacts kFacts{
    .formatName = "TGA",
    .description = "Truevision TGA images",
    .extensions = kExtensions,
    .compressions = kCompressions,
};

struct TgaHeader {
    uint8_t idLength = 0;
    uint8_t colourMapType = 0;
    uint8_t imageType = 0;
    uint16_t mapFirst = 0;
    uint16_t mapLength = 0;
    uint8_t mapEntryBits = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t pixelBits = 0;
    uint8_t descriptor = 0;
};

// The reads follow the file layout, so their order and widths must stay: 1+1+1+2+2+1+4+2+2+1+1 =
// 18 bytes, which is kHeaderBytes. Both callers make sure of that many bytes first.
TgaHeader parseHeader(platform::ByteView bytes) {
    platform::ByteReader reader(bytes);
    TgaHeader header;
    header.idLength = reader.read<uint8_t>();
    header.colourMapType = reader.read<uint8_t>();
    header.imageType = reader.read<uint8_t>();
    header.mapFirst = reader.read<uint16_t>();
    header.mapLength = reader.read<uint16_t>();
    header.mapEntryBits = reader.read<uint8_t>();
    // These four bytes are the x and y origin of the image on a screen, which has no bearing on
    // the decoded pixels.
    reader.skip(4);
    header.width = reader.read<uint16_t>();
    header.height = reader.read<uint16_t>();
    header.pixelBits = reader.read<uint8_t>();
    header.descriptor = reader.read<uint8_t>();
    return header;
}

/// Red, green, blue and alpha of a stored pixel or map entry of 15, 16, 24 or 32 bits.
void colourOf(const uint8_t* stored, int32_t bits, uint8_t* rgba) {
    // Both short depths hold five bits each of red, green and blue in a little-endian word, from
    // bit 14 down. The top bit is ignored and the alpha is set to full.
    if (bits <= 16) {
        const uint16_t word = platform::loadLittle<uint16_t>(stored);
        // Repeating the top three bits at the bottom spreads 0 to 31 over 0 to 255: 31 gives 248 |
        // 7 = 255 and 16 gives 128 | 4 = 132. A plain shift would stop at 248.
        const auto widen = [](int32_t five) { return static_cast<uint8_t>(five << 3 | five >> 2); };
        rgba[0] = widen(word >> 10 & 0x1F);
        rgba[1] = widen(word >> 5 & 0x1F);
        rgba[2] = widen(word & 0x1F);
        rgba[3] = 255;
        return;
    }
    // Longer pixels are stored blue first, so the first three bytes are swapped round.
    rgba[0] = stored[2];
    rgba[1] = stored[1];
    rgba[2] = stored[0];
    rgba[3] = bits == 32 ? stored[3] : 255;
}

// All the decoding happens in begin. Each step leans on the one before: the header gives the
// offsets into m_bytes, and m_page gives the size and layout of m_decoded.
class TgaReadChannel final : public lmplugin::WholePageChannel {
public:
    using WholePageChannel::WholePageChannel;

    int32_t begin(int32_t) override {
        if (!readFile(kHeaderBytes)) return fail("TGA header cut short");
        m_header = parseHeader(m_bytes);
        if (!describePage()) return 0;
        return decodePixels() ? 1 : fail("TGA pixels cut short");
    }

private:
    // Types 9, 10 and 11 are the run-length forms of 1, 2 and 3: 10 & ~8 = 2.
    uint8_t baseType() const { return m_header.imageType & ~kRunLengthFlag; }
    // Rounds up to whole bytes, so a 15-bit pixel takes (15 + 7) / 8 = 2.
    int32_t pixelBytes() const { return (m_header.pixelBits + 7) / 8; }

    // Lets through only the kinds that decodePixels can lay out, and fills m_page before a buffer
    // is sized from it.
    bool describePage() {
        const uint8_t type = baseType();
        const int32_t bits = m_header.pixelBits;
        const bool mapped = type == kColourMapped && m_header.colourMapType == 1 && bits == 8;
        const bool gray = type == kGray && bits == 8;
        const bool colour =
            type == kTrueColour && (bits == 15 || bits == 16 || bits == 24 || bits == 32);
        if (!mapped && !gray && !colour) return fail("TGA kind not read");
        m_page.width = m_header.width;
        m_page.height = m_header.height;
        m_page.bitsPerSample = 8;
        // Pixels of 15 and 16 bits also become three samples, since colourOf widens them to a byte
        // each. Only 32-bit pixels keep an alpha sample.
        m_page.samples = colour ? (bits == 32 ? 4 : 3) : 1;
        m_page.photometric = mapped ? kLmPhotometricPalette
                             : gray ? kLmBlackIsZero
                                    : kLmPhotometricRgb;
        m_page.compression =
            (m_header.imageType & kRunLengthFlag) ? "TGA RUN LENGTH" : "UNCOMPRESSED";
        // Width and height are bare claims of the header, so they are weighed against the file
        // size before decodePixels allocates from them. Run-length data may grow far more, hence
        // its larger factor.
        const int64_t expansion =
            (m_header.imageType & kRunLengthFlag) ? kMostRunLengthExpansion : 1;
        if (!lmplugin::isPlausible(m_page, static_cast<int64_t>(m_bytes.size()), expansion)) {
            return fail("TGA size damaged");
        }
        return !mapped || readColourMap();
    }

    // A colour map may also precede true-colour or gray pixels, and then storedPixels has to step
    // over it. 256 entries of 24 bits take 256 * 3 = 768 bytes.
    size_t mapBytes() const {
        return m_header.colourMapType == 1
                   ? static_cast<size_t>(m_header.mapLength) * ((m_header.mapEntryBits + 7) / 8)
                   : 0;
    }

    bool readColourMap() {
        const int32_t entryBits = m_header.mapEntryBits;
        if (entryBits != 15 && entryBits != 16 && entryBits != 24 && entryBits != 32) {
            return fail("TGA colour map not read");
        }
        const size_t start = kHeaderBytes + m_header.idLength;
        if (start + mapBytes() > m_bytes.size()) return fail("TGA colour map cut short");
        // The table has an entry for every 8-bit pixel value; those that the file leaves out stay
        // black.
        m_page.colourMap.assign(256 * 3, 0);
        const int32_t entryBytes = (entryBits + 7) / 8;
        for (int32_t entry = 0; entry < m_header.mapLength; ++entry) {
            // The file stores entries from mapFirst on: with mapFirst 16 the first stored entry
            // goes to index 16. An 8-bit pixel cannot reach index 256 or above, and such an entry
            // would not fit the table.
            const int32_t index = m_header.mapFirst + entry;
            if (index >= 256) break;
            uint8_t rgba[4];
            colourOf(m_bytes.data() + start + static_cast<size_t>(entry) * entryBytes, entryBits,
                     rgba);
            std::memcpy(m_page.colourMap.data() + index * 3, rgba, 3);
        }
        return true;
    }

    /// The stored pixels in file order, one after the other.
    bool storedPixels(std::vector<uint8_t>& pixels) {
        const size_t start = kHeaderBytes + m_header.idLength + mapBytes();
        const size_t count = size_t{m_header.width} * m_header.height;
        const size_t size = static_cast<size_t>(pixelBytes());
        pixels.assign(count * size, 0);
        if (!(m_header.imageType & kRunLengthFlag)) {
            // Bytes after the pixels are ignored; only a shortage fails.
            if (start + pixels.size() > m_bytes.size()) return false;
            std::memcpy(pixels.data(), m_bytes.data() + start, pixels.size());
            return true;
        }
        size_t at = start;
        size_t done = 0;
        // The packets are taken as one sequence for the whole picture, so a packet may run on from
        // one row into the next.
        while (done < count) {
            if (at >= m_bytes.size()) return false;
            const uint8_t packet = m_bytes[at++];
            // The last packet may promise more than the picture needs. With 5 pixels left, a count
            // of 8 is cut to 5, which keeps the copy inside pixels.
            const size_t run = std::min<size_t>((packet & kPacketCount) + 1u, count - done);
            const bool repeated = (packet & kRunPacket) != 0;
            // A run packet carries a single pixel, a raw packet carries each one. For 4 pixels of
            // 3 bytes that is 3 bytes against 12.
            const size_t taken = repeated ? size : run * size;
            if (at + taken > m_bytes.size()) return false;
            for (size_t pixel = 0; pixel < run; ++pixel) {
                const uint8_t* from = m_bytes.data() + at + (repeated ? 0 : pixel * size);
                std::memcpy(pixels.data() + (done + pixel) * size, from, size);
            }
            at += repeated ? size : ((packet & kPacketCount) + 1u) * size;
            done += run;
        }
        return true;
    }

    bool decodePixels() {
        std::vector<uint8_t> stored;
        if (!storedPixels(stored)) return false;
        const int64_t rowBytes = lmplugin::storedRowBytes(m_page);
        m_decoded.assign(static_cast<size_t>(rowBytes * m_page.height), 0);
        const bool topDown = (m_header.descriptor & kTopToBottom) != 0;
        const bool rightToLeft = (m_header.descriptor & kRightToLeft) != 0;
        const int32_t size = pixelBytes();
        for (int32_t fileRow = 0; fileRow < m_page.height; ++fileRow) {
            // Turns file order into top row first: in a bottom-up file of 4 rows, file row 0
            // becomes y = 3.
            const int32_t y = topDown ? fileRow : m_page.height - 1 - fileRow;
            for (int32_t fileColumn = 0; fileColumn < m_page.width; ++fileColumn) {
                const int32_t x = rightToLeft ? m_page.width - 1 - fileColumn : fileColumn;
                const uint8_t* from =
                    stored.data() +
                    (static_cast<size_t>(fileRow) * m_page.width + fileColumn) * size;
                uint8_t* to = m_decoded.data() + y * rowBytes + int64_t{x} * m_page.samples;
                // Gray values and map indexes are copied unchanged; the colours behind the indexes
                // are in m_page.colourMap.
                if (m_page.samples == 1) {
                    *to = *from;
                    continue;
                }
                // colourOf writes four bytes whatever the depth, so it cannot write straight into
                // a three-sample row. The copy then drops the alpha.
                uint8_t rgba[4];
                colourOf(from, m_header.pixelBits, rgba);
                std::memcpy(to, rgba, static_cast<size_t>(m_page.samples));
            }
        }
        return true;
    }

    TgaHeader m_header;
};

// Rows are put out as they come and their number is not turned into a file position, so they must
// arrive in order from row 0, which also brings out the header.
class TgaWriteChannel final : public lmplugin::WriterChannel {
public:
    explicit TgaWriteChannel(LmFileAccess* file) : WriterChannel(file, kCompressions) {}

    int32_t begin(int32_t) override { return 1; }

    int32_t writeRow(int32_t row, const uint8_t* data, int32_t count) override {
        // A shorter row would make appendPixel read past the end of data.
        if (count < lmplugin::storedRowBytes(m_page)) return 0;
        if (row == 0 && !writeHeader()) return 0;
        std::vector<uint8_t> out;
        for (int32_t x = 0; x < m_page.width; ++x) appendPixel(data, x, out);
        return put(out.data(), out.size()) ? 1 : 0;
    }

protected:
    bool accepts(int32_t code, int32_t value) const override {
        switch (code) {
            case kLmTagBitsPerSample:
                return value == 1 || value == 8;
            case kLmTagSamplesPerPixel:
                return value == 1 || value == 3 || value == 4;
            // Any other code is judged as a photometric value.
            default:
                return value >= kLmWhiteIsZero && value <= kLmPhotometricPalette;
        }
    }

private:
    bool mapped() const { return m_page.photometric == kLmPhotometricPalette; }

    /// 1-bit rows are stored as gray bytes: a set bit is black.
    void appendPixel(const uint8_t* data, int32_t x, std::vector<uint8_t>& out) const {
        if (m_page.bitsPerSample == 1) {
            // The leftmost pixel is the top bit of a byte: x = 10 is bit 5 of data[1]. A set bit
            // is black under kLmWhiteIsZero, and a clear bit is black otherwise.
            const bool set = (data[x / 8] >> (7 - x % 8)) & 1;
            const bool black = m_page.photometric == kLmWhiteIsZero ? set : !set;
            out.push_back(black ? 0 : 255);
            return;
        }
        if (m_page.samples == 1) {
            const uint8_t value = data[x];
            // Gray in the file has 0 as black, so white-is-zero values are turned over, 0 becoming
            // 255. Map indexes pass unchanged.
            out.push_back(m_page.photometric == kLmWhiteIsZero ? 255 - value : value);
            return;
        }
        const uint8_t* rgb = data + int64_t{x} * m_page.samples;
        // Blue goes first, the order that colourOf expects when reading.
        out.push_back(rgb[2]);
        out.push_back(rgb[1]);
        out.push_back(rgb[0]);
        if (m_page.samples == 4) out.push_back(rgb[3]);
    }

    // The fields go out in the order in which parseHeader reads them.
    bool writeHeader() {
        const bool colour = m_page.samples > 1;
        platform::Bytes header;
        header.push_back(0);
        header.push_back(mapped() ? 1 : 0);
        header.push_back(mapped() ? kColourMapped : colour ? kTrueColour : kGray);
        platform::appendLittle<uint16_t>(header, 0);
        platform::appendLittle<uint16_t>(header, mapped() ? 256 : 0);
        header.push_back(mapped() ? 24 : 0);
        platform::appendLittle<uint16_t>(header, 0);
        platform::appendLittle<uint16_t>(header, 0);
        platform::appendLittle<uint16_t>(header, static_cast<uint16_t>(m_page.width));
        platform::appendLittle<uint16_t>(header, static_cast<uint16_t>(m_page.height));
        header.push_back(static_cast<uint8_t>(colour ? 8 * m_page.samples : 8));
        // Rows are stored as given, top row first, so the descriptor has to say so. Its low bits
        // hold the number of alpha bits per pixel.
        header.push_back(
            static_cast<uint8_t>(kTopToBottom | (m_page.samples == 4 ? kAlphaBits : 0)));
        if (mapped()) {
            for (int32_t entry = 0; entry < 256; ++entry) {
                uint8_t rgb[3] = {};
                // The header has announced 256 entries, so all are written, and those that
                // m_page.colourMap lacks are black. A map of 48 bytes gives colours to indexes 0
                // to 15 only.
                if (m_page.colourMap.size() >= static_cast<size_t>(entry + 1) * 3) {
                    std::memcpy(rgb, m_page.colourMap.data() + entry * 3, 3);
                }
                header.push_back(rgb[2]);
                header.push_back(rgb[1]);
                header.push_back(rgb[0]);
            }
        }
        // The 16-bit casts above would store a width of 65537 as 1, so the size is tested before
        // put sends anything.
        return m_page.width <= UINT16_MAX && m_page.height <= UINT16_MAX &&
               put(header.data(), header.size());
    }
};

class TgaAnalyzer final : public lmplugin::PluginAnalyzer {
public:
    TgaAnalyzer() : PluginAnalyzer(kFacts) {}

    /// TGA has no signature: a header of a kind we read, with sane sizes, can be one.
    int32_t probe(LmFileAccess* file, const char*) override {
        uint8_t bytes[kHeaderBytes] = {};
        if (file->read(bytes, kHeaderBytes) != kHeaderBytes) return 0;
        const TgaHeader header = parseHeader({bytes, kHeaderBytes});
        const uint8_t type = header.imageType & ~kRunLengthFlag;
        const bool known = type == kColourMapped || type == kTrueColour || type == kGray;
        const bool mapSane = header.colourMapType <= 1;
        // The pixel depth is not tested here, so begin can still turn down a file that passes,
        // such as a 16-bit gray image.
        return known && mapSane && header.width > 0 && header.height > 0 ? 1 : 0;
    }

    LmFileChannel* newReadChannel(LmFileAccess* file) override { return new TgaReadChannel(file); }
    LmFileChannel* newWriteChannel(LmFileAccess* file) override {
        return new TgaWriteChannel(file);
    }
};

}  // namespace

LM_FILE_SERVICE(TgaAnalyzer, "TGA file service")
