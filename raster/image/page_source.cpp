/*
 * Turns the tags that a file channel answers into a page's layout, pixel type, colour space and
 * codec, then delivers its pixels by rows or by strips. setUp must succeed first; its steps run in
 * a fixed order because each uses fields that the one before has set. Filter rows take one of two
 * paths: whole strips, one per tile column, that are decoded or copied by the column readers, or
 * single rows that the channel reads and the converter turns into library pixels. A filter has no
 * position of its own: the row and strip counters live in the page, so a new filter or a restore
 * rewinds them for whoever reads. Failed reads are reported, and the rows concerned are remembered
 * as a range while the filter goes on.
 */
#include "raster/image/page_source.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "raster/filters/filter.h"
#include "raster/filters/polygon.h"
#include "raster/image/codec_registry.h"
#include "raster/image/color_library.h"
#include "raster/image/file_access.h"
#include "raster/image/file_service.h"
#include "raster/image/noop_codec.h"
#include "raster/image/packbits_codec.h"

namespace {

constexpr char kUnknownPhotometric[] = "File read error - unknown photometric";
constexpr char kMissingPalette[] = "File read error - missing palette";
constexpr char kUnknownCoding[] = "File read error - unknown coding";
constexpr char kBadLayout[] = "File read error - bad page layout";
constexpr char kReadError[] = "File read error";

constexpr char kUncompressed[] = "UNCOMPRESSED";
constexpr char kTileCodec[] = "CCITT G4 2D";

// Size of a page whose channel answers no width or height tag.
constexpr int32_t kDefaultWidth = 1728;
constexpr int32_t kDefaultHeight = 2200;
constexpr int32_t kMostSamples = 4;
constexpr int32_t kMostBitsPerSample = 8;
constexpr int32_t kNibbleBits = 4;
constexpr int32_t kColourSamples = 3;
// Colour pixels take four bands in the library even when the file stores three samples, so 24
// stored bits become 32.
constexpr int32_t kBandsOfColourPixels = 4;
constexpr int32_t kLibraryByteBits = 8;
constexpr double kCentimetresPerInch = 2.54;
constexpr uint8_t kOpaque = 255;
/// No single strip buffer of a page may pass this; a file that asks for more is refused.
constexpr int64_t kMostStripBytes = int64_t{256} << 20;

// Bits of m_flags, gathered by setUp and makeFilter and cleared by filterDeleted, which sets the
// page up again only when both are there.
constexpr int32_t kFlagLevelChosen = 1;
constexpr int32_t kFlagFilterMade = 2;

/// The library's orientation code by the service's value 0 to 7.
constexpr int32_t kOrientationCodes[] = {1, 7, 5, 3, 8, 2, 4, 6};
// The table above gives this code for the service's value 2.
constexpr int32_t kStoredBottomUpCode = 5;

// Rounds up for a value of 0 or more and a divisor above 0: 2200 rows in strips of 64 give 2263 /
// 64 = 35 strips, the last with 24 rows. The sum is taken in 64 bits, so it cannot overflow.
int32_t ceilDivide(int64_t value, int64_t by) {
    return static_cast<int32_t>((value + by - 1) / by);
}

// The fallback stands in only for a tag that is not answered. An answered value comes back as it
// is, so callers have to check its range.
int32_t tagOr(LmFileChannel& channel, int32_t code, int32_t fallback) {
    LmTagValue answer;
    return channel.getTag(code, answer) ? answer.integer : fallback;
}

/// The filter that reads a page from the top.
class LmPageFilter final : public LmFilter {
public:
    // Takes a use of the page, so that the page outlives the filter even when its other holders
    // let go first.
    explicit LmPageFilter(LmPageSource& source) : LmFilter(0), m_source(source) {
        ++m_source.useCount();
        init(m_source.size(), m_source.pixelType(), m_source.colorSpace());
        m_output = newOutputBuffer();
    }

    ~LmPageFilter() override {
        delete m_output;
        // This must come before release(), which may delete the page. It also drops the column
        // readers and may set the page up again.
        m_source.filterDeleted();
        m_source.release();
    }

protected:
    LmBuffer const* produceRow() override {
        // Without an output buffer there is no row to give, and the page's counters stay where
        // they are.
        if (!m_output) return nullptr;
        m_source.readNextRow(m_output->rowForWriting());
        return m_output;
    }

    void processRestore() override { m_source.restartRows(); }

private:
    LmPageSource& m_source;
    LmBuffer* m_output = nullptr;
};

}  // namespace

/// The reader of one tile column while a filter reads a tiled page.
struct LmPageSource::ColumnReader {
    // Null when the strip holds plain rows; copyColumns then copies from the strip by the cursor.
    std::unique_ptr<LmCodecHandle> decoder;
    std::vector<uint8_t> strip;
    // One row of the tile in library pixels, with room for 32 bits per pixel whatever the page's
    // depth.
    std::vector<uint8_t> decodedRow;
    // Offset of the next plain row in the strip. It does not move when a decoder reads the strip.
    size_t cursor = 0;
    // What this column adds to a page row; the last column may add less than a full tile row.
    int32_t copyBytes = 0;
};

/// The answers of a channel about the current page.
struct LmPageSource::PageTags {
    int32_t bitsPerSample = 1;
    int32_t samples = 1;
    int32_t photometric = 1;
};

LmPageSource::LmPageSource(LmFileAccess* file, LmFileAnalyzer* service, LmFileChannel* channel)
    : m_file(file), m_service(service), m_channel(channel) {}

LmPageSource::~LmPageSource() {
    // The column decoders go while the channel and the file access still exist.
    m_columns.clear();
    if (m_channel) m_channel->end();
    delete m_channel;
    delete m_file;
}

void LmPageSource::release() {
    // The count starts at 0 and the constructor takes no use, so each holder has to raise it
    // first. The caller must not touch the page after this call, as it may be gone.
    if (--m_useCount <= 0) delete this;
}

int32_t LmPageSource::beginPageHook() {
    return m_channel->beginPageHook();
}
int32_t LmPageSource::channelReset() {
    return m_channel->resetHook();
}

double LmPageSource::xResolution() const {
    // A stored 100 per centimetre is answered as 254 per inch. A page without the tag answers 0.
    return m_centimetres ? m_xResolution * kCentimetresPerInch : m_xResolution;
}

double LmPageSource::yResolution() const {
    return m_centimetres ? m_yResolution * kCentimetresPerInch : m_yResolution;
}

void LmPageSource::reportReadError() const {
    const char* own = m_channel->lastError();
    lmReportError(own ? own : kReadError);
}

bool LmPageSource::setUp(int32_t width) {
    // The flag is set only when the channel accepts the width; a refused width leaves the current
    // level in place and is not an error.
    if (width >= 0) {
        LmTagValue level;
        level.integer = width;
        if (m_channel->setTag(kLmTagWidth, level)) m_flags |= kFlagLevelChosen;
    }
    // setUp may run again on the same object, and chooseCodec does not set these on every path, so
    // values of an earlier level have to be cleared here.
    m_storedRowsUsable = false;
    m_bottomUp = false;
    m_encoder.reset();
    m_decoder.reset();
    LmTagValue compression;
    if (m_channel->getTag(kLmTagCompression, compression) && compression.text) {
        m_compression = compression.text;
    } else {
        m_compression.clear();
    }
    PageTags tags;
    // The order matters: chooseColours uses the library depth and palette size from readTags, and
    // chooseCodec compares the row size and the inversion that the first two have set.
    if (!readTags(tags) || !chooseColours(tags) || !chooseCodec()) return false;
    makeCodecHandles();
    m_channel->resetHook();
    return true;
}

bool LmPageSource::readTags(PageTags& tags) {
    tags.bitsPerSample = tagOr(*m_channel, kLmTagBitsPerSample, 1);
    tags.samples = tagOr(*m_channel, kLmTagSamplesPerPixel, 1);
    // One, three or four samples are left after this test.
    if (tags.samples == 2 || tags.samples < 1 || tags.samples > kMostSamples) {
        lmReportError(kUnknownPhotometric);
        return false;
    }
    const int32_t defaultPhotometric = tags.samples == 1 ? kLmBlackIsZero : kLmPhotometricRgb;
    tags.photometric = tagOr(*m_channel, kLmTagPhotometric, defaultPhotometric);
    if (tags.photometric < 0 || tags.photometric > kLmPhotometricPalette) {
        lmReportError(kUnknownPhotometric);
        return false;
    }
    // Only the depths that the row converter turns into library pixels are read.
    const int32_t storedBits = tags.samples * tags.bitsPerSample;
    const bool oneBand =
        tags.samples == 1 && (tags.bitsPerSample == 1 || tags.bitsPerSample == kNibbleBits ||
                              tags.bitsPerSample == kMostBitsPerSample);
    const bool colourBytes = tags.samples > 1 && tags.bitsPerSample == kMostBitsPerSample;
    if (!(oneBand || colourBytes) || !lmRowConverterHandles(storedBits)) {
        lmReportError(kUnknownPhotometric);
        return false;
    }
    m_width = tagOr(*m_channel, kLmTagWidth, kDefaultWidth);
    m_height = tagOr(*m_channel, kLmTagHeight, kDefaultHeight);
    m_edgeTileMode = tagOr(*m_channel, kLmCodeEdgeTiles, 1);
    m_tileWidth = tagOr(*m_channel, kLmTagTileWidth, m_width);
    m_rowsPerStrip = tagOr(*m_channel, kLmTagTileLength, m_height);
    LmTagValue counts;
    m_hasByteCounts = m_channel->getTag(kLmTagByteCounts, counts) && counts.counts;

    LmTagValue orientation;
    int32_t value = 0;
    // The service's answer wins; the channel is asked only when the service has none. Without
    // either, value 0 gives code 1.
    if (m_service->query(kLmTagOrientation, orientation) ||
        m_channel->getTag(kLmTagOrientation, orientation)) {
        value = orientation.integer;
    }
    // The range test guards the table index, since the value comes from outside. Anything beyond 0
    // to 7 counts as code 1.
    m_orientation = value >= 0 && value < 8 ? kOrientationCodes[value] : 1;

    LmTagValue resolution;
    m_xResolution = m_channel->getTag(kLmTagXResolution, resolution) ? resolution.real : 0;
    m_yResolution = m_channel->getTag(kLmTagYResolution, resolution) ? resolution.real : 0;
    m_centimetres = tagOr(*m_channel, kLmTagResolutionUnit, 2) == kLmResolutionCentimetres;

    // One-bit pixels stay at 1 bit, while 4-bit pixels are widened to 8. Several samples give 8 *
    // 4 = 32 bits.
    m_libraryBits = tags.bitsPerSample < 2 ? 1 : kLibraryByteBits;
    if (tags.samples > 1) m_libraryBits *= kBandsOfColourPixels;
    // 2, 16 or 256 entries for the depths of 1, 4 and 8 bits that passed above.
    m_paletteEntries = 1 << tags.bitsPerSample;
    m_samples = tags.samples;
    m_bitsPerSample = tags.bitsPerSample;
    m_photometric = tags.photometric;

    // A page of no pixels, or strips or tiles of none, would divide by zero below.
    if (m_width < 1 || m_height < 1 || m_tileWidth < 1 || m_rowsPerStrip < 1) {
        lmReportError(kBadLayout);
        return false;
    }
    // The sizes are worked out in 64 bits and narrowed only after the limits below, so that a huge
    // width from the file is refused instead of wrapping round.
    const int64_t rowBytes = lmRowBytes(m_libraryBits, m_width);
    // Rounded up to whole bytes: a tile 256 pixels wide takes (256 + 7) / 8 = 32 bytes at 1 bit
    // per pixel.
    const int64_t tileRowBytes = (int64_t{m_tileWidth} * m_libraryBits + 7) / 8;
    const int64_t tilesAcross = ceilDivide(m_width, m_tileWidth);
    const int64_t tilesDown = ceilDivide(m_height, m_rowsPerStrip);
    // The limit on the product keeps every strip or tile number of the page within 32 bits.
    if (rowBytes > kMostStripBytes || tileRowBytes > kMostStripBytes ||
        tilesAcross * tilesDown > std::numeric_limits<int32_t>::max()) {
        lmReportError(kBadLayout);
        return false;
    }
    m_rowBytes = static_cast<int32_t>(rowBytes);
    m_tileRowBytes = static_cast<int32_t>(tileRowBytes);
    m_tilesAcross = static_cast<int32_t>(tilesAcross);
    m_tilesDown = static_cast<int32_t>(tilesDown);
    return true;
}

bool LmPageSource::chooseColours(const PageTags& tags) {
    switch (tags.photometric) {
        case kLmPhotometricRgb:
            m_colorSpace = csRgb;
            m_pixelType = tags.samples == kColourSamples ? LmPixTyp::Rgb : LmPixTyp::Rgba;
            m_invert = false;
            return true;
        case kLmPhotometricPalette:
            if (tags.samples != 1) {
                lmReportError(kUnknownPhotometric);
                return false;
            }
            // This also sets the pixel type and the inversion, as both depend on the library depth
            // and the map.
            return buildPalette(m_paletteEntries);
        default:
            m_colorSpace = m_libraryBits == 1 ? csBitonal : csGray;
            m_pixelType = m_libraryBits == 1 ? LmPixTyp::Bitonal : LmPixTyp::Byte;
            // Only white-is-zero pages are marked here; chooseCodec and the row converter both use
            // the mark.
            m_invert = tags.photometric == kLmWhiteIsZero;
            if (tags.samples != 1) {
                lmReportError(kUnknownPhotometric);
                return false;
            }
            return true;
    }
}

namespace {

/// A colour map in the layout that the channel describes: component size, order and planes.
struct ColourMapLayout {
    int32_t componentBytes = 1;
    bool redFirst = true;
    bool interleaved = true;
};

// A 16-bit component stored as the bytes 00 80 gives 80 hex.
uint8_t componentAt(const uint8_t* bytes, int32_t componentBytes) {
    // Wider components keep the colour in their most significant byte, stored little-endian.
    return bytes[componentBytes - 1];
}

bool readColourMap(const LmTagValue& map, int32_t entries, const ColourMapLayout& layout,
                   CsRgb8* colours) {
    // Checked before any entry is read, so the loop stays inside the map: 256 entries of 16-bit
    // components need 256 * 3 * 2 = 1536 bytes.
    const int64_t needed = int64_t{entries} * 3 * layout.componentBytes;
    if (!map.bytes || map.length < needed) return false;
    for (int32_t entry = 0; entry < entries; ++entry) {
        uint8_t rgb[3];
        for (int32_t component = 0; component < 3; ++component) {
            // In a map of 16 entries, component 1 of entry 2 is at slot 2 * 3 + 1 = 7 when
            // interleaved, and at 1 * 16 + 2 = 18 when the components lie in planes.
            const int64_t slot = layout.interleaved ? int64_t{entry} * 3 + component
                                                    : int64_t{component} * entries + entry;
            rgb[component] =
                componentAt(map.bytes + slot * layout.componentBytes, layout.componentBytes);
        }
        if (!layout.redFirst) std::swap(rgb[0], rgb[2]);
        colours[entry] = CsRgb8(rgb[0], rgb[1], rgb[2], kOpaque);
    }
    return true;
}

// An unweighted sum from 0 to 765, enough to tell which of two entries is darker.
int32_t brightness(CsRgb8 colour) {
    return colour.red() + colour.green() + colour.blue();
}

}  // namespace

// The map is read in one of two forms. If the channel answers any of the three layout codes, the
// map is separate components and unanswered codes take their defaults; if it answers none, the map
// is taken as an array of CsRgb8.
bool LmPageSource::buildPalette(int32_t entries) {
    LmTagValue map;
    if (!m_channel->getTag(kLmTagColorMap, map)) {
        lmReportError(kMissingPalette);
        return false;
    }
    LmTagValue answer;
    const bool interleavedAnswered = m_channel->getTag(kLmCodeColorMapInterleaved, answer);
    const int32_t interleaved = interleavedAnswered ? answer.integer : 1;
    const bool orderAnswered = m_channel->getTag(kLmCodeColorMapRedFirst, answer);
    const int32_t redFirst = orderAnswered ? answer.integer : 1;
    const bool bitsAnswered = m_channel->getTag(kLmCodeColorMapBits, answer);
    // The library depth is 1 or 8 here, so the default leads to one byte per component.
    const int32_t componentBits = bitsAnswered ? answer.integer : m_libraryBits;

    CsRgb8 colours[kCsPaletteSize] = {};
    if (interleavedAnswered || orderAnswered || bitsAnswered) {
        ColourMapLayout layout;
        layout.componentBytes = componentBits <= 8 ? 1 : componentBits <= 16 ? 2 : 4;
        layout.redFirst = redFirst == 1;
        layout.interleaved = interleaved == 1;
        if (!readColourMap(map, entries, layout, colours)) {
            lmReportError(kMissingPalette);
            return false;
        }
    } else {
        if (!map.bytes || map.length < int64_t{entries} * static_cast<int32_t>(sizeof(CsRgb8))) {
            lmReportError(kMissingPalette);
            return false;
        }
        std::memcpy(colours, map.bytes, sizeof(CsRgb8) * entries);
    }
    // A two-colour page keeps no palette, only which entry is darker. With white (765) at entry 0
    // and black (0) at entry 1, 0 < 765 holds and m_invert is set.
    if (m_libraryBits == 1) {
        m_colorSpace = csBitonal;
        m_invert = brightness(colours[1]) < brightness(colours[0]);
        m_pixelType = LmPixTyp::Bitonal;
        return true;
    }
    // Pixels stay indexes into this palette. A 4-bit page has 16 entries but still one byte per
    // pixel, as readTags chose 8 library bits.
    m_colorSpace = CsSpace(csSpaceRepConstructor1(csRgb, entries, 0, colours, nullptr));
    m_pixelType = LmPixTyp::Byte;
    m_invert = false;
    return !m_colorSpace.isNull();
}

bool LmPageSource::chooseCodec() {
    LmCodecRegistry* registry = lmCodecRegistry();
    if (!registry) return false;
    // A tiled page without compression is looked up under the no-op codec's name, so that its
    // tiles can go through a decoder like coded ones.
    if (m_tileWidth != m_width && (m_compression.empty() || m_compression == kUncompressed)) {
        m_compression = kNoOpCodecName;
    }
    const char* name = codecName();
    LmCodecId id = registry->find(name);
    if (!registry->decoder(id)) {
        // The registry has no decoder of this name, so the channel may supply its own pair. The
        // registry takes both over, and id is replaced by the one that addCodecs returns.
        std::unique_ptr<LmCodec> decoder(m_channel->decoder());
        if (decoder) {
            std::unique_ptr<LmCodec> encoder(m_channel->encoder());
            id = registry->addCodecs(name, std::move(encoder), std::move(decoder), id);
        } else {
            LmTagValue unknown;
            // A channel that answers this code cannot decode the page either, so the page is
            // refused. Otherwise the channel is expected to deliver decoded rows.
            if (m_channel->getTag(kLmCodeUnknownCoding, unknown)) {
                lmReportError(kUnknownCoding);
                return false;
            }
        }
    }
    // A decoder alone is not enough: the strips can be handed over in coded form only when the
    // byte counts tell how long each one is.
    m_throughCodec = m_hasByteCounts && registry->decoder(id) != nullptr;
    if (!registry->decoder(id)) {
        // The channel delivers decoded rows itself.
        LmTagValue orientation;
        // The rows will be read from the last to the first, which puts the page upright, so its
        // orientation becomes 1. This is done only when the service itself answers the
        // orientation.
        if (m_service->query(kLmTagOrientation, orientation) &&
            m_orientation == kStoredBottomUpCode) {
            m_orientation = 1;
            m_bottomUp = true;
        }
        // Stored strips used as rows would come in the stored order, so a bottom-up page would be
        // delivered upside down: its rows are asked for one by one from the last instead.
        LmTagValue stored;
        // Strips can be used untouched when no pixel needs changing. For 1-bit pages that means
        // m_invert is set, for deeper pages that it is not.
        const bool wantsNoInversion = m_invert == (m_libraryBits == 1);
        // Fails for 4-bit pixels (4 against 8) and for three samples (24 against 32), which the
        // converter has to widen.
        const bool sameBits = m_samples * m_bitsPerSample == m_libraryBits;
        m_storedRowsUsable = !m_bottomUp && m_channel->getTag(kLmCodeStoredRowBytes, stored) &&
                             stored.integer == m_rowBytes && wantsNoInversion && sameBits;
        // The pair that tiled images keep the page's strips compressed with.
        m_compression = m_libraryBits == 1 ? kTileCodec : kPackBitsName;
    }
    return true;
}

void LmPageSource::makeCodecHandles() {
    LmCodecRegistry* registry = lmCodecRegistry();
    LmTagValue alpha;
    const bool storesAlpha = m_service->query(kLmCodeStoresAlpha, alpha) && alpha.integer != 0;
    // When the service stores a fourth byte with RGB pixels, the converter has to take 32 bits per
    // stored pixel, not 24.
    const int32_t samples =
        m_samples == kColourSamples && storesAlpha ? kBandsOfColourPixels : m_samples;
    // Made before the handles, because the decoders here and in makeColumnReaders are prepared
    // with its address.
    m_converter = lmMakeRowConverter(samples * m_bitsPerSample, m_invert, m_colorSpace.kind(),
                                     m_throughCodec);
    m_encoder = registry->cloneEncoder(codecName());
    if (m_encoder) m_encoder->prepare(m_colorSpace, m_pixelType, nullptr);
    m_decoder = registry->cloneDecoder(codecName());
    if (m_decoder) m_decoder->prepare(m_colorSpace, m_pixelType, &m_converter);
}

LmPageSource::Layout LmPageSource::layout() const {
    if (m_rowsPerStrip == m_height) return kOneStrip;
    return m_tileWidth != m_width ? kTiles : kStrips;
}

int64_t LmPageSource::storedBytes(int32_t index) {
    // Plain strips all count as full ones, the last included: 64 rows of 216 bytes give 13824.
    if (!m_throughCodec) return int64_t{m_rowsPerStrip} * m_rowBytes;
    LmTagValue counts;
    if (!m_channel->getTag(kLmTagByteCounts, counts) || !counts.counts || index < 0 ||
        index >= counts.length) {
        return 0;
    }
    const int64_t count = counts.counts[index];
    // A count that the file cannot hold is damage, not data.
    const int64_t fileSize = m_file ? m_file->size() : 0;
    // A file size of 0 or less counts as unknown and skips that comparison. Callers treat the
    // answer 0 as a strip that cannot be read.
    if (count < 0 || count > kMostStripBytes || (fileSize > 0 && count > fileSize)) return 0;
    return count;
}

LmSize LmPageSource::tileSizeOf(int32_t index) const {
    if (m_edgeTileMode == 0) return {m_tileWidth, m_rowsPerStrip};
    if (m_edgeTileMode != 1) return {-1, -1};
    const int32_t x = index % m_tilesAcross;
    const int32_t y = index / m_tilesAcross;
    // A page 1000 pixels wide with tiles of 256 has 4 across, and the last is 1000 - 3 * 256 = 232
    // wide. The height is trimmed in the same way.
    const int32_t width =
        x == m_tilesAcross - 1 ? m_width - (m_tilesAcross - 1) * m_tileWidth : m_tileWidth;
    const int32_t height =
        y == m_tilesDown - 1 ? m_height - (m_tilesDown - 1) * m_rowsPerStrip : m_rowsPerStrip;
    return {width, height};
}

LmSize LmPageSource::nextTile(int32_t x, int32_t y) const {
    if (x + 1 < m_tilesAcross) return {x + 1, y};
    if (y + 1 < m_tilesDown) return {0, y + 1};
    return {-1, -1};
}

const LmPolygonSet& LmPageSource::validDataOutlines() const {
    static const LmPolygonSet kNone;
    return kNone;
}

int32_t LmPageSource::imageRowToStored(int32_t row) const {
    // With 2200 rows stored bottom-up, image row 0 is stored row 2199. The mapping serves reads of
    // single rows; a bottom-up page does not have its stored strips used as rows.
    return m_bottomUp ? m_height - 1 - row : row;
}

// When none of these holds, readNextRow asks the channel for single rows and m_columns stays
// empty.
bool LmPageSource::needsColumnReaders() const {
    return m_storedRowsUsable || m_throughCodec || m_tilesAcross > 1;
}

void LmPageSource::makeColumnReaders() {
    m_columns.clear();
    if (!needsColumnReaders()) return;
    LmCodecRegistry* registry = lmCodecRegistry();
    m_columns.resize(m_tilesAcross);
    for (int32_t column = 0; column < m_tilesAcross; ++column) {
        ColumnReader& reader = m_columns[column];
        const int64_t offset = int64_t{column} * m_tileRowBytes;
        // The last column takes what is left of the row: with rows of 1000 bytes and tile rows of
        // 256, 1000 - 768 = 232.
        reader.copyBytes = static_cast<int32_t>(column == m_tilesAcross - 1 ? m_rowBytes - offset
                                                                            : m_tileRowBytes);
        // A page row may be longer than the tile rows that fill it; the limit keeps a copy within
        // one tile row.
        reader.copyBytes = std::clamp(reader.copyBytes, 0, m_tileRowBytes);
        if (!m_throughCodec) continue;
        reader.decoder = registry->cloneDecoder(codecName());
        if (reader.decoder) reader.decoder->prepare(m_colorSpace, m_pixelType, &m_converter);
        reader.decodedRow.assign(
            static_cast<size_t>(lmRowBytes(kLibraryByteBits * kBandsOfColourPixels, m_tileWidth)),
            0);
    }
}

Lmf* LmPageSource::makeFilter() {
    m_flags |= kFlagFilterMade;
    // The counters must be back at the start before the first row is asked for, as an earlier
    // filter may have stopped midway.
    restartRows();
    makeColumnReaders();
    auto* filter = new LmPageFilter(*this);
    if (!filter->isComplete()) {
        // Deleting the incomplete filter also runs filterDeleted and drops the use it took.
        delete filter;
        return nullptr;
    }
    return filter;
}

void LmPageSource::restartRows() {
    m_stripCounter = 0;
    m_rowsLeftInStrip = 0;
    m_rowsRead = 0;
}

void LmPageSource::filterDeleted() {
    m_columns.clear();
    m_channel->resetHook();
    // After a filter over a chosen level, the tags are read again once the channel has been reset,
    // so that the fields describe the channel's current level.
    if ((m_flags & kFlagLevelChosen) && (m_flags & kFlagFilterMade)) setUp(-1);
    m_flags = 0;
}

// Loads the next strip of every column. Numbers run on across the page: with 4 columns, the second
// row of tiles starts at strip 4.
bool LmPageSource::readNextStrips() {
    bool read = true;
    // The coded strips of one row of tiles lie side by side in the file: together they fit in it.
    int64_t total = 0;
    for (size_t column = 0; column < m_columns.size(); ++column) {
        total += storedBytes(m_stripCounter + static_cast<int32_t>(column));
    }
    const int64_t fileSize = m_file ? m_file->size() : 0;
    // Each count may fit in the file while their sum does not. In that case no strip of this row
    // of tiles is read, and all count as failed.
    const bool fits = !m_throughCodec || fileSize <= 0 || total <= fileSize;
    for (ColumnReader& reader : m_columns) {
        const int32_t number = m_stripCounter++;
        const int64_t bytes = fits ? storedBytes(number) : 0;
        // Rounded up to a multiple of 4 and filled with zeros: 10 coded bytes get a buffer of 12.
        // The decoder is still told the true count.
        const size_t rounded = static_cast<size_t>((bytes + 3) / 4 * 4);
        reader.strip.assign(rounded, 0);
        reader.cursor = 0;
        if (reader.decoder) {
            reader.decoder->startStrip(m_tileWidth, m_rowsPerStrip, 1, static_cast<int32_t>(bytes));
        }
        // A failure does not end the loop, so the strip counter and the other columns keep in step
        // with the page.
        if (bytes == 0 || !m_channel->readStrip(number, reader.strip.data(), bytes)) read = false;
    }
    m_rowsLeftInStrip = m_rowsPerStrip;
    // A strip that could not be read is told here; its decoder's failure is not told again.
    m_stripFailed = !read;
    m_soundRowsInStrip = read ? m_rowsPerStrip : soundRowsOfFailedStrip();
    return read;
}

int32_t LmPageSource::soundRowsOfFailedStrip() {
    // Only a strip of stored rows as the library keeps them can be read up to where it ends.
    const bool isPlainStrip =
        m_storedRowsUsable && m_columns.size() == 1 && !m_columns.front().decoder;
    if (!isPlainStrip) return 0;
    ColumnReader& reader = m_columns.front();
    // readNextStrips has already counted past the strip, hence the 1 taken off.
    const int32_t number = m_stripCounter - 1;
    const int32_t sound = storedRowsOfStrip(number, reader.strip.data(), reader.strip.size());
    // Whatever the failed read left after the last whole row is cleared, so that copyColumns hands
    // out zeros there.
    const size_t soundBytes = std::min(reader.strip.size(), size_t(sound) * m_rowBytes);
    std::fill(reader.strip.begin() + static_cast<std::ptrdiff_t>(soundBytes), reader.strip.end(),
              uint8_t{0});
    return sound;
}

void LmPageSource::copyColumns(uint8_t* row) {
    // Stored rows lie a full page row apart in the strip, plain tile rows only a tile row apart.
    const size_t stride = m_storedRowsUsable ? m_rowBytes : m_tileRowBytes;
    for (size_t column = 0; column < m_columns.size(); ++column) {
        ColumnReader& reader = m_columns[column];
        uint8_t* target = row + column * static_cast<size_t>(m_tileRowBytes);
        if (reader.decoder) {
            const int32_t state =
                reader.decoder->step({reader.decodedRow.data(), 0}, reader.strip.data());
            if (state == LmCodecHandle::kStripFailed) {
                // A short or bad strip leaves zeros, and is told once.
                std::fill(reader.decodedRow.begin(), reader.decodedRow.end(), 0);
                if (!m_stripFailed) reportReadError();
                m_stripFailed = true;
                // The rows before this one stay good: a failure at row 10 of the strip leaves 10
                // sound rows, and readNextRow notes row 10 and those after it.
                m_soundRowsInStrip = std::min(m_soundRowsInStrip, rowInStrip());
            }
            std::memcpy(target, reader.decodedRow.data(), reader.copyBytes);
            continue;
        }
        if (reader.cursor + reader.copyBytes <= reader.strip.size()) {
            std::memcpy(target, reader.strip.data() + reader.cursor, reader.copyBytes);
        }
        reader.cursor += stride;
    }
}

void LmPageSource::readNextRow(uint8_t* row) {
    // Clears the end of the row first, so that trailing bytes which the columns do not fill have a
    // fixed value.
    std::memset(row + m_rowBytes - 4, 0, 4);
    // Asking for a row after the last one starts the page over. Its readers were dropped with the
    // last row and are made again below.
    if (m_rowsRead >= m_height) restartRows();
    if (needsColumnReaders()) {
        if (m_columns.empty()) makeColumnReaders();
        // A failed strip is reported but does not stop the page, so the filter still gets all its
        // rows.
        if (m_rowsLeftInStrip == 0 && !readNextStrips()) reportReadError();
        copyColumns(row);
        // This has to come before the counter goes down, because rowInStrip() is worked out from
        // it.
        if (m_stripFailed && rowInStrip() >= m_soundRowsInStrip) noteFailedRow(m_rowsRead);
        --m_rowsLeftInStrip;
    } else {
        if (!m_channel->readRow(imageRowToStored(m_rowsRead), row, m_rowBytes)) {
            // The zeros stand for stored pixels and pass through the converter below like any
            // other row.
            std::memset(row, 0, m_rowBytes);
            reportReadError();
            noteFailedRow(m_rowsRead);
        }
        m_converter.convert(row, m_width);
    }
    ++m_rowsRead;
    if (m_rowsRead == m_height) m_columns.clear();
}

void LmPageSource::noteFailedRow(int32_t row) {
    // First above last means that nothing has failed yet. Failures at rows 5 and 3 give the range
    // 3 to 5, which may include rows that were read well. Restarting the page does not clear it.
    if (m_firstFailedRow > m_lastFailedRow) {
        m_firstFailedRow = row;
        m_lastFailedRow = row;
        return;
    }
    m_firstFailedRow = std::min(m_firstFailedRow, row);
    m_lastFailedRow = std::max(m_lastFailedRow, row);
}

bool LmPageSource::readStrip(int32_t number, uint8_t* buffer, int64_t capacity) {
    int32_t soundRows = 0;
    return readStripRows(number, buffer, capacity, soundRows);
}

bool LmPageSource::readStripRows(int32_t number, uint8_t* buffer, int64_t capacity,
                                 int32_t& soundRows) {
    soundRows = 0;
    // Stored bytes go out as they are, coded or plain; the other pages are put together below from
    // converted rows.
    const bool isStored = m_throughCodec || m_storedRowsUsable || number == kLmWholePage;
    if (isStored) {
        // For the whole page the caller's capacity is itself the number of bytes to read.
        const int64_t bytes = number == kLmWholePage ? capacity : storedBytes(number);
        if (bytes <= 0 || bytes > capacity) {
            reportReadError();
            return false;
        }
        if (m_channel->readStrip(number, buffer, static_cast<int32_t>(bytes))) return true;
        reportReadError();
        // Stored rows that the library uses as they are can still be had one by one up to where
        // the file was cut short; coded data decodes only whole.
        if (m_storedRowsUsable && !m_throughCodec && number != kLmWholePage) {
            soundRows = storedRowsOfStrip(number, buffer, static_cast<size_t>(capacity));
        }
        return false;
    }
    const int32_t first = number * m_rowsPerStrip;
    // The last strip may be shorter: with 2200 rows in strips of 64, strip 34 starts at row 2176
    // and has 24. A number past the end gives 0 or less and is refused.
    const int32_t rows = std::min(m_rowsPerStrip, m_height - first);
    if (number < 0 || rows <= 0 || int64_t{rows} * m_rowBytes > capacity) return false;
    for (int32_t index = 0; index < rows; ++index) {
        const int32_t imageRow = first + index;
        uint8_t* place = buffer + static_cast<size_t>(index) * m_rowBytes;
        std::memset(place + m_rowBytes - 4, 0, 4);
        if (!m_channel->readRow(imageRowToStored(imageRow), place, m_rowBytes)) {
            reportReadError();
            // Rows 0 to index - 1 are complete and converted; reading stops at the first bad one.
            soundRows = index;
            return false;
        }
        m_converter.convert(place, m_width);
    }
    soundRows = rows;
    return true;
}

int32_t LmPageSource::storedRowsOfStrip(int32_t number, uint8_t* buffer, size_t capacity) {
    const int32_t first = number * m_rowsPerStrip;
    const int64_t fitting = m_rowBytes > 0 ? static_cast<int64_t>(capacity) / m_rowBytes : 0;
    // The smallest of a full strip, the rows left on the page and the rows that fit in the buffer,
    // so neither the page nor the buffer is overrun.
    const int32_t rows = static_cast<int32_t>(
        std::min<int64_t>({m_rowsPerStrip, int64_t{m_height} - first, fitting}));
    int32_t sound = 0;
    while (sound < rows) {
        uint8_t* place = buffer + static_cast<size_t>(sound) * m_rowBytes;
        // The rows are not converted, since callers come here only when stored rows already match
        // the library's layout. The first failure ends the count, even if later rows could be
        // read.
        if (!m_channel->readRow(imageRowToStored(first + sound), place, m_rowBytes)) break;
        ++sound;
    }
    return sound;
}
