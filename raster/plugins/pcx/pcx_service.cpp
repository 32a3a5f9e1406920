// PC Paintbrush files: 1-bit, 16-colour planes, 256 colours with the palette at the end, and
// 24-bit colour in three planes, each row run-length coded. Pages are decoded whole.

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/system/bytes.h"
#include "raster/plugins/support/file_service_exports.h"
#include "raster/plugins/support/plugin_analyzer.h"

namespace {

using lmplugin::PageInfo;

// parseHeader keeps this byte for describePage to compare, and PcxAnalyzer::probe looks at it
// before a channel is made.
constexpr uint8_t kManufacturer = 0x0A;
constexpr uint8_t kVersion = 5;
constexpr uint8_t kRunLengthCoded = 1;
constexpr int32_t kHeaderBytes = 128;
constexpr int32_t kHeaderPaletteOffset = 16;
constexpr int32_t kHeaderPaletteEntries = 16;
constexpr uint8_t kPaletteMarker = 0x0C;
// One marker byte and 256 entries of three bytes, 1 + 768, counted back from the end of the file.
constexpr int32_t kTrailingPaletteBytes = 769;
constexpr uint8_t kRunMark = 0xC0;
constexpr uint8_t kRunCount = 0x3F;
// Two coded bytes give at most 63 decoded ones, so this many page bytes per file byte is a
// generous bound: it turns down no page whose rows are really all there.
constexpr int64_t kMostRunLengthExpansion = 63;

const char* const kExtensions[] = {".pcx", nullptr};
// The null ends the list. WriterChannel::setTag walks it up to there, and the reader names its
// compression from entry 0.
const char* const kCompressions[] = {"PCX RUN LENGTH", nullptr};

const lmplugin::FormatFacts kFacts{
    .formatName = "PCX",
    .description = "PC Paintbrush images",
    .extensions = kExtensions,
    .compressions = kCompressions,
};

// The header fields the reader needs, with the two corners already turned into a width and height.
// The values are as the file gives them; describePage decides whether they can be used.
struct PcxHeader {
    uint8_t manufacturer = 0;
    uint8_t encoding = 0;
    uint8_t bitsPerPixel = 0;
    int32_t width = 0;
    int32_t height = 0;
    uint16_t xDpi = 0;
    uint16_t yDpi = 0;
    uint8_t planes = 0;
    uint16_t bytesPerLine = 0;
};

// Reads the fields in file order, so each read and skip fixes the offset of the next. The caller
// must have at least kHeaderBytes in hand, which begin gets from readFile.
PcxHeader parseHeader(platform::ByteView bytes) {
    platform::ByteReader reader(bytes);
    PcxHeader header;
    header.manufacturer = reader.read<uint8_t>();
    reader.skip(1);
    header.encoding = reader.read<uint8_t>();
    header.bitsPerPixel = reader.read<uint8_t>();
    const int32_t xMin = reader.read<uint16_t>();
    const int32_t yMin = reader.read<uint16_t>();
    const int32_t xMax = reader.read<uint16_t>();
    const int32_t yMax = reader.read<uint16_t>();
    // Both corners lie inside the picture, so 0 to 639 gives 640. A maximum below the minimum
    // gives zero or less, which isPlausible turns down later.
    header.width = xMax - xMin + 1;
    header.height = yMax - yMin + 1;
    header.xDpi = reader.read<uint16_t>();
    header.yDpi = reader.read<uint16_t>();
    // Passes over the 48 palette bytes at offsets 16 to 63 and one byte more, so that the plane
    // count is read at 65 and the bytes per line at 66. readPalette takes the palette straight
    // from the file bytes.
    reader.skip(48 + 1);
    header.planes = reader.read<uint8_t>();
    header.bytesPerLine = reader.read<uint16_t>();
    return header;
}

// Decodes the page in begin into m_decoded, from which the base class hands out rows. The order is
// fixed: the file bytes, then the header, then the page description, then the rows, each step
// relying on the checks of the one before.
class PcxReadChannel final : public lmplugin::WholePageChannel {
public:
    using WholePageChannel::WholePageChannel;

    int32_t begin(int32_t) override {
        if (!readFile(kHeaderBytes)) return fail("PCX header cut short");
        m_header = parseHeader(m_bytes);
        // describePage has already kept its own message, so this returns plain 0 and does not
        // replace it.
        if (!describePage()) return 0;
        return decodeRows() ? 1 : fail("PCX pixels cut short");
    }

private:
    // Sorts the file into one of four kinds by bits and planes, fills m_page from it and checks
    // the sizes that decodeRows uses without checking again.
    bool describePage() {
        const int32_t bits = m_header.bitsPerPixel;
        const int32_t planes = m_header.planes;
        const bool mono = bits == 1 && planes == 1;
        const bool sixteen = bits == 1 && planes == 4;
        const bool mapped = bits == 8 && planes == 1;
        const bool colour = bits == 8 && planes == 3;
        if (m_header.manufacturer != kManufacturer || m_header.encoding != kRunLengthCoded ||
            !(mono || sixteen || mapped || colour)) {
            return fail("PCX kind not read");
        }
        m_page.width = m_header.width;
        m_page.height = m_header.height;
        m_page.samples = colour ? 3 : 1;
        // Sixteen-colour files have four planes of one bit, but the page shows them as one sample
        // of four bits, which joinPlanes builds.
        m_page.bitsPerSample = mono ? 1 : sixteen ? 4 : 8;
        m_page.photometric = colour ? kLmPhotometricRgb : kLmPhotometricPalette;
        m_page.compression = kCompressions[0];
        if (m_header.xDpi > 0 && m_header.yDpi > 0) {
            m_page.hasResolution = true;
            m_page.xResolution = m_header.xDpi;
            m_page.yResolution = m_header.yDpi;
        }
        // Bytes one plane needs for its pixels: 10 pixels of one bit need (10 + 7) / 8 = 2. A file
        // may pad its lines beyond that but not fall below it, since decodeRows reads this much of
        // every plane.
        const int64_t planeBytes = (int64_t{m_page.width} * bits + 7) / 8;
        if (m_header.bytesPerLine < planeBytes ||
            !lmplugin::isPlausible(m_page, static_cast<int64_t>(m_bytes.size()),
                                   kMostRunLengthExpansion)) {
            return fail("PCX size damaged");
        }
        // Has to follow the check above and the setting of bitsPerSample, which gives the number
        // of map entries.
        if (!colour) readPalette(mapped);
        return true;
    }

    // Fills the colour map with 2, 16 or 256 entries of red, green and blue. The map starts as
    // zeros, so entries the file does not give stay black.
    void readPalette(bool trailing) {
        const int32_t entries = 1 << m_page.bitsPerSample;
        m_page.colourMap.assign(static_cast<size_t>(entries) * 3, 0);
        const size_t size = m_bytes.size();
        if (trailing) {
            // The size test keeps the marker's place from falling inside the header, and the
            // subtraction from going below zero in a short file.
            if (size >= kHeaderBytes + kTrailingPaletteBytes &&
                m_bytes[size - kTrailingPaletteBytes] == kPaletteMarker) {
                std::memcpy(m_page.colourMap.data(), m_bytes.data() + size - 768, 768);
            }
            return;
        }
        // A mono page takes the first two entries, 6 bytes, and a sixteen-colour page all 48. The
        // header is known to be there, as begin asked for 128 bytes.
        std::memcpy(m_page.colourMap.data(), m_bytes.data() + kHeaderPaletteOffset,
                    static_cast<size_t>(std::min(entries, kHeaderPaletteEntries)) * 3);
        const bool unset = std::all_of(m_page.colourMap.begin(), m_page.colourMap.end(),
                                       [](uint8_t value) { return value == 0; });
        // A mono file without colours is black on white, a set bit white.
        if (unset && entries == 2)
            std::fill(m_page.colourMap.begin() + 3, m_page.colourMap.end(), 255);
    }

    /// One run-length coded row of every plane, from `at` on.
    bool decodeLine(size_t& at, std::vector<uint8_t>& line) {
        size_t done = 0;
        // Fills the whole line, so a run may pass from one plane into the next. `at` is left on
        // the first byte of the next row.
        while (done < line.size()) {
            if (at >= m_bytes.size()) return false;
            uint8_t value = m_bytes[at++];
            size_t count = 1;
            // Two set top bits mark a count in the low six bits, with the value in the next byte:
            // C5 07 gives five bytes of 7. Any other byte stands for itself. A count of zero adds
            // nothing but still moves `at` on, so the loop ends at the latest with the file.
            if ((value & kRunMark) == kRunMark) {
                count = value & kRunCount;
                if (at >= m_bytes.size()) return false;
                value = m_bytes[at++];
            }
            // A run longer than the rest of the line is cut there; without this, memset would
            // write past the end of the line.
            count = std::min(count, line.size() - done);
            std::memset(line.data() + done, value, count);
            done += count;
        }
        return true;
    }

    // Undoes the coding row by row and rearranges each line from the file's plane layout into the
    // page's packed one. A file that ends early fails the whole page.
    bool decodeRows() {
        const int64_t rowBytes = lmplugin::storedRowBytes(m_page);
        // The zeros matter to joinPlanes, which only adds bits to what is there.
        m_decoded.assign(static_cast<size_t>(rowBytes * m_page.height), 0);
        std::vector<uint8_t> line(static_cast<size_t>(m_header.bytesPerLine) * m_header.planes);
        size_t at = kHeaderBytes;
        for (int32_t row = 0; row < m_page.height; ++row) {
            if (!decodeLine(at, line)) return false;
            uint8_t* target = m_decoded.data() + row * rowBytes;
            const size_t perPlane = m_header.bytesPerLine;
            if (m_header.planes == 1) {
                // For one plane the stored row equals the bytes describePage found within
                // bytesPerLine, so the copy stays inside the line and leaves the padding behind.
                std::memcpy(target, line.data(), static_cast<size_t>(rowBytes));
            } else if (m_header.planes == 3) {
                for (int32_t x = 0; x < m_page.width; ++x) {
                    for (int32_t band = 0; band < 3; ++band) {
                        // The line holds all red bytes, then green, then blue. With 6 bytes per
                        // plane, green of pixel 2 is line[8] and goes to target[7].
                        target[x * 3 + band] = line[band * perPlane + x];
                    }
                }
            } else {
                joinPlanes(line, perPlane, target);
            }
        }
        return true;
    }

    /// Four 1-bit planes become 4-bit palette indexes, plane 0 the lowest bit.
    void joinPlanes(const std::vector<uint8_t>& line, size_t perPlane, uint8_t* target) const {
        for (int32_t x = 0; x < m_page.width; ++x) {
            uint8_t index = 0;
            for (int32_t plane = 0; plane < 4; ++plane) {
                // The leftmost pixel is the top bit: pixel 9 is in byte 1, shifted down by 6.
                const bool set = (line[plane * perPlane + x / 8] >> (7 - x % 8)) & 1;
                index = static_cast<uint8_t>(index | (set ? 1 << plane : 0));
            }
            // Two pixels share a byte, the even one in the high half, so pixels 8 and 9 both land
            // in target[4].
            target[x / 2] = static_cast<uint8_t>(target[x / 2] | (x % 2 == 0 ? index << 4 : index));
        }
    }

    PcxHeader m_header;
};

// Writes rows as they come: the header with row 0, coded rows after it, and for 8-bit single-plane
// pages a palette in end. Rows must start at 0 and the tags be set by then, as the header is made
// from m_page at that moment.
class PcxWriteChannel final : public lmplugin::WriterChannel {
public:
    explicit PcxWriteChannel(LmFileAccess* file) : WriterChannel(file, kCompressions) {}

    int32_t begin(int32_t) override { return 1; }

    int32_t writeRow(int32_t row, const uint8_t* data, int32_t count) override {
        // splitRow reads a full stored row from `data`, so a shorter one is refused here.
        if (count < lmplugin::storedRowBytes(m_page)) return 0;
        if (row == 0 && !writeHeader()) return 0;
        std::vector<uint8_t> line(bytesPerLine() * planes(), 0);
        splitRow(data, line);
        std::vector<uint8_t> coded;
        encodeLine(line, coded);
        if (!put(coded.data(), coded.size())) return 0;
        m_rowsWritten = row + 1;
        return 1;
    }

    // Adds the palette, which has to be the last thing in the file because readers count back from
    // the end. A second call, or one with no row written, does nothing.
    void end() override {
        if (m_ended || m_rowsWritten == 0) return;
        m_ended = true;
        if (planes() != 1 || m_page.bitsPerSample != 8) return;
        std::vector<uint8_t> palette(kTrailingPaletteBytes, 0);
        palette[0] = kPaletteMarker;
        for (int32_t entry = 0; entry < 256; ++entry) {
            for (int32_t band = 0; band < 3; ++band)
                palette[1 + entry * 3 + band] = colour(entry, band);
        }
        put(palette.data(), palette.size());
    }

protected:
    bool accepts(int32_t code, int32_t value) const override {
        switch (code) {
            case kLmTagBitsPerSample:
                return value == 1 || value == 8;
            case kLmTagSamplesPerPixel:
                return value == 1 || value == 3;
            default:
                // setTag asks about two other codes, handled above, so what arrives here is the
                // photometric value.
                return value >= kLmWhiteIsZero && value <= kLmPhotometricPalette;
        }
    }

private:
    int32_t planes() const { return m_page.samples == 3 ? 3 : 1; }
    size_t bytesPerLine() const {
        const int64_t bytes = (int64_t{m_page.width} * m_page.bitsPerSample + 7) / 8;
        // Rounds up to an even count: 5 pixels of 8 bits take 6 bytes. The extra byte stays zero,
        // as writeRow clears the line first.
        return static_cast<size_t>((bytes + 1) / 2 * 2);
    }

    /// Band `band` of palette entry `entry`: the colour map, else a gray ramp.
    uint8_t colour(int32_t entry, int32_t band) const {
        // Tested for each entry, so a short map is used as far as it goes: with 48 bytes, entries
        // 0 to 15 come from it and the ramp serves from 16 on.
        if (m_page.photometric == kLmPhotometricPalette &&
            m_page.colourMap.size() >= static_cast<size_t>(entry + 1) * 3) {
            return m_page.colourMap[entry * 3 + band];
        }
        return m_page.photometric == kLmWhiteIsZero ? static_cast<uint8_t>(255 - entry)
                                                    : static_cast<uint8_t>(entry);
    }

    // Rearranges one row into the file's layout, the reverse of the copying in decodeRows. `line`
    // must come in zeroed and as long as all planes together.
    void splitRow(const uint8_t* data, std::vector<uint8_t>& line) const {
        const size_t perPlane = bytesPerLine();
        if (planes() == 3) {
            for (int32_t x = 0; x < m_page.width; ++x) {
                for (int32_t band = 0; band < 3; ++band)
                    line[band * perPlane + x] = data[x * 3 + band];
            }
            return;
        }
        const size_t bytes = static_cast<size_t>(lmplugin::storedRowBytes(m_page));
        std::memcpy(line.data(), data, bytes);
        // A mono file's set bit is white; the library's is black.
        if (m_page.bitsPerSample == 1 && m_page.photometric == kLmWhiteIsZero) {
            for (size_t byte = 0; byte < bytes; ++byte)
                line[byte] = static_cast<uint8_t>(~line[byte]);
            if (m_page.width % 8) {
                // Turning the bytes over also sets the unused bits at the end, so they are cleared
                // again: a width of 10 leaves 2 pixels in the last byte and a mask of C0.
                line[bytes - 1] &= static_cast<uint8_t>(0xFF << (8 - m_page.width % 8));
            }
        }
    }

    // Codes the whole line at once, planes included, and never lets a run go into the next row. 70
    // zero bytes become FF 00 C7 00, runs of 63 and 7.
    static void encodeLine(const std::vector<uint8_t>& line, std::vector<uint8_t>& coded) {
        size_t at = 0;
        while (at < line.size()) {
            size_t run = 1;
            while (at + run < line.size() && run < kRunCount && line[at + run] == line[at]) ++run;
            // A single byte with both top bits set would read as a count, so it goes out as a run
            // of one: C5 becomes C1 C5.
            if (run > 1 || (line[at] & kRunMark) == kRunMark) {
                coded.push_back(static_cast<uint8_t>(kRunMark | run));
            }
            coded.push_back(line[at]);
            at += run;
        }
    }

    bool writeHeader() {
        if (m_page.width > UINT16_MAX || m_page.height > UINT16_MAX) return false;
        platform::Bytes header;
        header.push_back(kManufacturer);
        header.push_back(kVersion);
        header.push_back(kRunLengthCoded);
        header.push_back(static_cast<uint8_t>(m_page.bitsPerSample));
        platform::appendLittle<uint16_t>(header, 0);
        platform::appendLittle<uint16_t>(header, 0);
        // The far corner is stored, not the size: a width of 640 is written as 639, and
        // parseHeader adds the 1 back.
        platform::appendLittle<uint16_t>(header, static_cast<uint16_t>(m_page.width - 1));
        platform::appendLittle<uint16_t>(header, static_cast<uint16_t>(m_page.height - 1));
        // Resolution is left at zero, which describePage takes as none given.
        platform::appendLittle<uint16_t>(header, 0);
        platform::appendLittle<uint16_t>(header, 0);
        for (int32_t entry = 0; entry < kHeaderPaletteEntries; ++entry) {
            for (int32_t band = 0; band < 3; ++band) {
                const bool mono = m_page.bitsPerSample == 1;
                // Entry 1 is white and entry 0 black on mono pages, which is the sense splitRow
                // gives white-is-zero rows. Other pages leave this palette zero.
                header.push_back(mono ? (entry == 1 ? 255 : 0) : 0);
            }
        }
        header.push_back(0);
        header.push_back(static_cast<uint8_t>(planes()));
        platform::appendLittle<uint16_t>(header, static_cast<uint16_t>(bytesPerLine()));
        platform::appendLittle<uint16_t>(header, 1);
        // Fills up to 128 bytes, where the reader expects the first row.
        header.resize(kHeaderBytes, 0);
        return put(header.data(), header.size());
    }

    bool m_ended = false;
    int32_t m_rowsWritten = 0;
};

class PcxAnalyzer final : public lmplugin::PluginAnalyzer {
public:
    PcxAnalyzer() : PluginAnalyzer(kFacts) {}

    // Two matching bytes are weak evidence, so the answer is 1 where the PNG service gives 2 for
    // its full signature. The version byte between them is not looked at, here or in parseHeader.
    int32_t probe(LmFileAccess* file, const char*) override {
        uint8_t start[4] = {};
        if (file->read(start, sizeof start) != sizeof start) return 0;
        return start[0] == kManufacturer && start[2] == kRunLengthCoded ? 1 : 0;
    }

    LmFileChannel* newReadChannel(LmFileAccess* file) override { return new PcxReadChannel(file); }
    LmFileChannel* newWriteChannel(LmFileAccess* file) override {
        return new PcxWriteChannel(file);
    }
};

}  // namespace

LM_FILE_SERVICE(PcxAnalyzer, "PCX file service")
