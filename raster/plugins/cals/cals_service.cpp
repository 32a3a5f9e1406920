// CALS type 1 raster files: a header of 128-byte text records in 2,048 bytes, then one page of
// 1-bit pixels in CCITT group 4 codes, which the raster library's own codec reads and writes.

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "raster/plugins/support/file_service_exports.h"
#include "raster/plugins/support/plugin_analyzer.h"

namespace {

using lmplugin::PageInfo;

// Moves group 4 data between a file and the raster library without decoding it: this code only
// handles the text header and passes the coded bytes through. On reading, begin parses the header
// into the page description and works out the byte count that getTag and readStrip then rely on,
// so it has to run first. On writing, the page's size has to be set before the first piece of the
// strip, because that piece triggers the header. The analyzer recognises a file by its first
// record and creates a channel for either direction.
constexpr int32_t kHeaderBytes = 2048;
constexpr int32_t kRecordBytes = 128;
constexpr char kGroup4[] = "CCITT G4 2D";
constexpr int64_t kMostGroup4Expansion = 8 * 1024;
/// Group 4 codes each row in one bit at the least, a blank row under a blank row.
constexpr int64_t kMostGroup4RowsPerByte = 8;

const char* const kExtensions[] = {".cal", ".cals", ".ct1", ".gp4", ".mil", ".ras", nullptr};
const char* const kCompressions[] = {kGroup4, nullptr};

const lmplugin::FormatFacts kFacts{
    .formatName = "CALS1",
    .description = "CALS type 1 raster files",
    .extensions = kExtensions,
    .compressions = kCompressions,
};

/// The value of the header record named `key` ("rpelcnt:"), or empty.
std::string_view recordValue(std::string_view header, std::string_view key) {
    // Records have a fixed length and no separators, so the scan steps from one 128-byte slot to
    // the next and ignores a shorter tail. The key has to stand at the very start of a slot, and
    // the first match wins. The result is a view into the header, valid only as long as the
    // caller's text.
    for (size_t at = 0; at + kRecordBytes <= header.size(); at += kRecordBytes) {
        const std::string_view record = header.substr(at, kRecordBytes);
        if (record.substr(0, key.size()) != key) continue;
        std::string_view value = record.substr(key.size());
        while (!value.empty() && (value.front() == ' ')) value.remove_prefix(1);
        // Records are padded to their full length, with blanks or with zero bytes, and numberPair
        // would refuse a number followed by padding.
        while (!value.empty() && (value.back() == ' ' || value.back() == '\0'))
            value.remove_suffix(1);
        return value;
    }
    return {};
}

/// Two numbers separated by a comma.
bool numberPair(std::string_view text, int32_t& first, int32_t& second) {
    // An absent record arrives here as empty text, has no comma and so counts as a failure. On
    // failure the first number may already have been stored, so callers use the outputs only after
    // a true result.
    const size_t comma = text.find(',');
    if (comma == std::string_view::npos) return false;
    const auto parse = [](std::string_view digits, int32_t& number) {
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), number);
        // The whole piece has to be digits: "001728,002200" gives 1728 and 2200, while "1728,
        // 2200" fails on the blank after the comma. A number too large for 32 bits fails as well.
        return error == std::errc() && end == digits.data() + digits.size();
    };
    return parse(text.substr(0, comma), first) && parse(text.substr(comma + 1), second);
}

/// The library's orientation value of a CALS orientation: the direction of the pixel path and
/// of the line progression, in degrees.
int32_t orientationValue(int32_t path, int32_t lines) {
    struct Turn {
        int32_t path;
        int32_t lines;
        int32_t value;
    };
    static constexpr Turn kTurns[] = {
        {0, 270, 0}, {180, 270, 1}, {180, 90, 3},  {0, 90, 2},
        {90, 0, 4},  {270, 0, 6},   {270, 180, 7}, {90, 180, 5},
    };
    for (const Turn& turn : kTurns) {
        if (turn.path == path && turn.lines == lines) return turn.value;
    }
    // A pair outside the table is treated like 0,270, the ordinary upright page.
    return 0;
}

class CalsReadChannel final : public lmplugin::PageChannel {
public:
    using PageChannel::PageChannel;

    int32_t begin(int32_t) override {
        std::string header(kHeaderBytes, '\0');
        const int64_t size = m_file->size();
        // A file of exactly the header's length is refused too, so the byte count computed below
        // is at least 1.
        if (size <= kHeaderBytes ||
            !lmplugin::readBytes(*m_file, 0, header.data(), header.size())) {
            return fail("CALS header cut short");
        }
        if (recordValue(header, "rtype:") != "1") return fail("CALS type not read");
        if (!numberPair(recordValue(header, "rpelcnt:"), m_page.width, m_page.height)) {
            return fail("CALS size missing");
        }
        int32_t path = 0;
        int32_t lines = 270;
        // Without a readable orientation record the page reports no orientation at all, rather
        // than a default one.
        if (numberPair(recordValue(header, "rorient:"), path, lines)) {
            m_page.hasOrientation = true;
            m_page.orientation = orientationValue(path, lines);
        }
        describeDensity(recordValue(header, "rdensty:"));
        m_page.bitsPerSample = 1;
        m_page.samples = 1;
        m_page.photometric = kLmWhiteIsZero;
        m_page.compression = kGroup4;
        // The codes run from the end of the header to the end of the file, as one strip. A file of
        // 10,048 bytes thus has 8,000 bytes of codes.
        m_byteCounts = {size - kHeaderBytes};
        // The height comes from the header and may not fit the data: 100 bytes of codes can hold
        // 800 rows at most, so a claim of 801 is refused. The product is computed in 64 bits and
        // can't overflow for a large file.
        const bool hasBitsForRows = m_page.height <= m_byteCounts[0] * kMostGroup4RowsPerByte;
        if (!hasBitsForRows || !lmplugin::isPlausible(m_page, size, kMostGroup4Expansion)) {
            return fail("CALS size damaged");
        }
        return 1;
    }

    int32_t getTag(int32_t code, LmTagValue& answer) override {
        if (code != kLmTagByteCounts) return PageChannel::getTag(code, answer);
        // The caller gets a pointer into this channel's own vector, so the answer lasts no longer
        // than the channel.
        answer.counts = m_byteCounts.data();
        answer.length = 1;
        return 1;
    }

    int32_t readStrip(int32_t strip, uint8_t* buffer, int32_t capacity) override {
        // The strip is delivered whole or not at all. Comparing the 64-bit count with the capacity
        // also ensures that the cast below loses nothing.
        if (strip != 0 || m_byteCounts[0] > capacity) return 0;
        return lmplugin::readBytes(*m_file, kHeaderBytes, buffer,
                                   static_cast<size_t>(m_byteCounts[0]))
                   ? 1
                   : fail("CALS data cut short");
    }

private:
    void describeDensity(std::string_view text) {
        int32_t density = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), density);
        // Text after the digits is accepted here, unlike in numberPair. An empty, unreadable or
        // non-positive density leaves the page without a resolution; otherwise the single number
        // serves both axes.
        if (error != std::errc() || density <= 0) return;
        m_page.hasResolution = true;
        m_page.xResolution = density;
        m_page.yResolution = density;
    }

    // Holds one element from the start, so getTag has a count to point at even before begin, when
    // it is 0.
    std::vector<int64_t> m_byteCounts{0};
};

class CalsWriteChannel final : public lmplugin::WriterChannel {
public:
    explicit CalsWriteChannel(LmFileAccess* file) : WriterChannel(file, kCompressions) {}

    int32_t begin(int32_t) override { return 1; }

    /// The group 4 codes of the page, in one strip that may come in several pieces.
    int32_t writeStrip(int32_t strip, const uint8_t* data, int32_t count) override {
        if (strip != 0 || count < 0) return 0;
        // The header is held back until the first piece because it contains the page size, which
        // isn't known when the channel is created. Later pieces find the flag set and are appended
        // directly.
        if (!m_headerWritten && !writeHeader()) return 0;
        return put(data, static_cast<size_t>(count)) ? 1 : 0;
    }

protected:
    bool accepts(int32_t code, int32_t value) const override {
        switch (code) {
            case kLmTagBitsPerSample:
                return value == 1;
            case kLmTagSamplesPerPixel:
                return value == 1;
            default:
                // Tags other than the two above are accepted only with the white-is-zero value,
                // the same photometric the reader reports.
                return value == kLmWhiteIsZero;
        }
    }

private:
    bool writeHeader() {
        char size[32];
        // Pads each number with zeros to six digits, so 1728 by 2200 becomes "001728,002200",
        // which numberPair reads back.
        std::snprintf(size, sizeof size, "%06d,%06d", m_page.width, m_page.height);
        const std::string records[] = {
            "srcdocid: NONE", "dstdocid: NONE",   "txtfilid: NONE",
            "figid: NONE",    "srcgph: NONE",     "docls: NONE",
            "rtype: 1",       "rorient: 000,270", std::string("rpelcnt: ") + size,
            "rdensty: 0200",  "notes: NONE",
        };
        // Starting from blanks pads each record to its slot and fills the space after the last
        // one. The eleven records take 1,408 bytes, and the codes still begin at 2,048, where
        // readStrip expects them.
        std::string header(kHeaderBytes, ' ');
        for (size_t index = 0; index < std::size(records); ++index) {
            header.replace(index * kRecordBytes, records[index].size(), records[index]);
        }
        m_headerWritten = put(header.data(), header.size());
        return m_headerWritten;
    }

    bool m_headerWritten = false;
};

class CalsAnalyzer final : public lmplugin::PluginAnalyzer {
public:
    CalsAnalyzer() : PluginAnalyzer(kFacts) {}

    int32_t probe(LmFileAccess* file, const char*) override {
        char start[16] = {};
        // A file shorter than 16 bytes is turned down before its text is compared. The key sought
        // is the one writeHeader puts first.
        if (file->read(start, sizeof start) != sizeof start) return 0;
        const std::string_view text(start, sizeof start);
        return text.substr(0, 9) == "srcdocid:" ? 2 : 0;
    }

    LmFileChannel* newReadChannel(LmFileAccess* file) override { return new CalsReadChannel(file); }
    LmFileChannel* newWriteChannel(LmFileAccess* file) override {
        return new CalsWriteChannel(file);
    }
};

}  // namespace

LM_FILE_SERVICE(CalsAnalyzer, "CALS file service")
