/*
 * Shared groundwork for format services: it answers questions about a format and an open page,
 * keeps the tags set for writing, cuts strips into rows, and moves bytes to and from the file.
 * Reading channels fill m_page, from which getTag and the size sums work; whole-page readers also
 * fill m_decoded, and readRow copies out of it. On the writing side setTag must have given the
 * page its size and sample layout before writeStrip, which passes complete rows on to the format's
 * writeRow. Methods answer 1 or true when done and 0 or false when refused.
 */
#include "raster/plugins/support/plugin_analyzer.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace lmplugin {

const char* PluginAnalyzer::notice() const {
    return "Made for Brisca. The file service reads and writes the format's files through the "
           "raster library.";
}

// Answers from the format's facts alone, with no file open. The colour map answers are the same
// for all formats: 8-bit values, red first, three to an entry, the layout used by PageInfo's
// colourMap.
int32_t PluginAnalyzer::query(int32_t code, LmTagValue& answer) {
    switch (code) {
        case kLmTagCompression:
            if (!m_facts.compressions) return 0;
            answer.texts = m_facts.compressions;
            return 1;
        case kLmTagOrientation:
            if (!m_facts.storesBottomUp) return 0;
            answer.integer = kLmStoredBottomUp;
            return 1;
        case kLmCodeColorMapBits:
            answer.integer = 8;
            return 1;
        case kLmCodeColorMapRedFirst:
        case kLmCodeColorMapInterleaved:
            answer.integer = 1;
            return 1;
        default:
            return 0;
    }
}

// Bytes in one packed row, rounded up: 10 pixels of one 1-bit sample give 17 / 8 = 2. The width is
// widened first so that the product is formed in 64 bits.
int64_t storedRowBytes(const PageInfo& page) {
    return (int64_t{page.width} * page.samples * page.bitsPerSample + 7) / 8;
}

// Keeps a damaged header from causing a huge allocation. With an expansion of 63, a 1000-byte file
// may claim up to 63000 page bytes: 300 by 200 at 8 bits passes, 400 by 200 does not.
bool isPlausible(const PageInfo& page, int64_t fileSize, int64_t expansion) {
    // Sides are checked first, so the product below works on positive numbers of bounded size.
    if (page.width < 1 || page.height < 1 || page.width > kMostSide || page.height > kMostSide) {
        return false;
    }
    const int64_t pageBytes = storedRowBytes(page) * page.height;
    return pageBytes <= std::max<int64_t>(fileSize, 1) * expansion;
}

// Gives 0 for anything the page does not have, such as a colour map or a resolution, so a caller
// can tell a missing value from a zero one.
int32_t PageChannel::getTag(int32_t code, LmTagValue& answer) {
    switch (code) {
        case kLmTagWidth:
            answer.integer = m_page.width;
            return 1;
        case kLmTagHeight:
            answer.integer = m_page.height;
            return 1;
        case kLmTagBitsPerSample:
            answer.integer = m_page.bitsPerSample;
            return 1;
        case kLmTagSamplesPerPixel:
            answer.integer = m_page.samples;
            return 1;
        case kLmTagPhotometric:
            answer.integer = m_page.photometric;
            return 1;
        case kLmTagCompression:
            if (m_page.compression.empty()) return 0;
            answer.text = m_page.compression.c_str();
            return 1;
        case kLmTagColorMap:
            if (m_page.colourMap.empty()) return 0;
            // Points into the page's own map, so it holds only while the channel lives and the map
            // is not changed.
            answer.bytes = m_page.colourMap.data();
            answer.length = static_cast<int32_t>(m_page.colourMap.size());
            return 1;
        case kLmCodeColorMapBits:
            if (m_page.colourMap.empty()) return 0;
            answer.integer = 8;
            return 1;
        case kLmCodeColorMapRedFirst:
        case kLmCodeColorMapInterleaved:
            if (m_page.colourMap.empty()) return 0;
            answer.integer = 1;
            return 1;
        case kLmTagXResolution:
        case kLmTagYResolution:
            if (!m_page.hasResolution) return 0;
            answer.real = code == kLmTagXResolution ? m_page.xResolution : m_page.yResolution;
            return 1;
        case kLmTagResolutionUnit:
            if (!m_page.hasResolution) return 0;
            answer.integer = m_page.resolutionUnit;
            return 1;
        case kLmTagOrientation:
            if (!m_page.hasOrientation) return 0;
            answer.integer = m_page.orientation;
            return 1;
        default:
            return 0;
    }
}

// Returns false so that a caller can keep the message and leave in one statement; in methods that
// return int32_t it becomes 0.
bool PageChannel::fail(const char* message) {
    m_error = message;
    return false;
}

// Rows can be asked for in any order, since the page is already decoded.
int32_t WholePageChannel::readRow(int32_t row, uint8_t* buffer, int32_t capacity) {
    const int64_t bytes = storedRowBytes(m_page);
    if (row < 0 || row >= m_page.height || bytes > capacity) return 0;
    // Guards the copy when fewer bytes were decoded than the page's size calls for, as before a
    // successful begin.
    if (static_cast<size_t>((row + 1) * bytes) > m_decoded.size()) return 0;
    std::memcpy(buffer, m_decoded.data() + row * bytes, static_cast<size_t>(bytes));
    return 1;
}

bool WholePageChannel::readFile(size_t leastBytes) {
    constexpr int64_t kMostFileBytes = int64_t{1} << 31;
    // Asking for a least size here lets the format read its header afterwards without checking the
    // length again.
    return readWholeFile(*m_file, kMostFileBytes, m_bytes) && m_bytes.size() >= leastBytes;
}

// Takes every value; a format overrides it to narrow bits, samples and photometric, the three tags
// setTag asks about.
bool WriterChannel::accepts(int32_t code, int32_t value) const {
    (void)code, (void)value;
    return true;
}

// Checks a value before storing it, so a refused tag leaves the page as it was.
int32_t WriterChannel::setTag(int32_t code, const LmTagValue& value) {
    switch (code) {
        case kLmTagWidth:
        case kLmTagHeight:
            if (value.integer < 1 || value.integer > kMostSide) return 0;
            (code == kLmTagWidth ? m_page.width : m_page.height) = value.integer;
            return 1;
        case kLmTagBitsPerSample:
            if (!accepts(code, value.integer)) return 0;
            m_page.bitsPerSample = value.integer;
            return 1;
        case kLmTagSamplesPerPixel:
            if (!accepts(code, value.integer)) return 0;
            m_page.samples = value.integer;
            return 1;
        case kLmTagPhotometric:
            if (!accepts(code, value.integer)) return 0;
            m_page.photometric = value.integer;
            return 1;
        case kLmTagCompression:
            if (!m_compressions || value.integer < 0) return 0;
            // Walks up to the closing null instead of indexing directly, so a number past the end
            // of the list is refused without reading beyond it.
            for (int32_t index = 0; m_compressions[index]; ++index) {
                if (index == value.integer) {
                    m_compressionIndex = index;
                    return 1;
                }
            }
            return 0;
        case kLmTagColorMap:
            if (!value.bytes || value.length < 0) return 0;
            // Copied at whatever length is given, so a writer has to check the size before it
            // looks up an entry.
            m_page.colourMap.assign(value.bytes, value.bytes + value.length);
            return 1;
        case kLmTagTileLength:
        case kLmTagPlanarConfiguration:
            // Agreed to but not stored: writeStrip finds the rows by counting bytes, whatever the
            // strip height.
            return 1;
        default:
            return 0;
    }
}

int32_t WriterChannel::getTag(int32_t code, LmTagValue& answer) {
    if (code != kLmTagCompression) return 0;
    const char* name = compressionName();
    if (!name) return 0;
    answer.text = name;
    return 1;
}

// Strips need not end on a row. With 100-byte rows, a strip of 250 bytes writes two rows and keeps
// 50 bytes for the next call. The strip number is ignored, so strips must come in order from the
// top.
int32_t WriterChannel::writeStrip(int32_t, const uint8_t* data, int32_t count) {
    const auto rowBytes = static_cast<size_t>(storedRowBytes(m_page));
    // With no row size yet, every single byte would count as a full row.
    if (rowBytes == 0 || count < 0) return 0;
    for (int32_t index = 0; index < count; ++index) {
        m_pendingRow.push_back(data[index]);
        if (m_pendingRow.size() < rowBytes) continue;
        if (!writeRow(m_nextRow++, m_pendingRow.data(), static_cast<int32_t>(rowBytes))) return 0;
        m_pendingRow.clear();
    }
    return 1;
}

const char* WriterChannel::compressionName() const {
    return m_compressions ? m_compressions[m_compressionIndex] : nullptr;
}

bool WriterChannel::fail(const char* message) {
    m_error = message;
    return false;
}

bool WriterChannel::put(const void* bytes, size_t count) {
    // The file interface counts in int32_t, so a larger block is refused, not cut. A partial write
    // counts as failure too.
    if (count > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return false;
    const auto wanted = static_cast<int32_t>(count);
    return m_file->write(bytes, wanted) == wanted;
}

bool readBytes(LmFileAccess& file, int64_t offset, void* buffer, size_t count) {
    if (count > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return false;
    return file.readAt(offset, buffer, static_cast<int32_t>(count));
}

bool readWholeFile(LmFileAccess& file, int64_t mostBytes, std::vector<uint8_t>& bytes) {
    const int64_t size = file.size();
    // The limit is tested before the buffer is sized. An empty file succeeds with no bytes; it is
    // readFile's least size that turns it down.
    if (size < 0 || size > mostBytes) return false;
    bytes.resize(static_cast<size_t>(size));
    return size == 0 || readBytes(file, 0, bytes.data(), bytes.size());
}

}  // namespace lmplugin
