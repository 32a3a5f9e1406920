/*
 * Opens an image file for reading or writing through a file service found by format name, and
 * moves pixels between that file and filters. A reader opens its file, begins a channel and hands
 * both to a counted page source, from which makeFilter builds the filters that deliver rows. A
 * writer begins its channel first, then takes size, pixel type and colour space as tags, and write
 * pulls a filter's rows through an encoder, or straight to the channel when there is none. All
 * tags have to follow the channel's begin, and the channel is ended before the file is closed. A
 * descriptor without a file still answers questions about its format through the service.
 */
#include "raster/image/file_descriptor.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "raster/filters/filter.h"
#include "raster/filters/scale.h"
#include "raster/image/codec_registry.h"
#include "raster/image/color_library.h"
#include "raster/image/image.h"
#include "raster/image/instance.h"
#include "raster/image/noop_codec.h"
#include "raster/image/page_source.h"
#include "raster/image/plugin_modules.h"
#include "raster/image/tile.h"  // before image.h, which names LmTile
#include "raster/image/upward_rows.h"

namespace {

constexpr char kCannotOpen[] = "LmFileDesc::LmFileDesc - cannot open file";
constexpr char kUnknownFormat[] = "LmFileDesc::LmFileDesc - unknown file format";
constexpr char kHeaderReadError[] = "LmFileDesc::LmFileDesc - error reading file header";
constexpr char kHeaderWriteError[] = "LmFileDesc::LmFileDesc - error writing file header";
constexpr char kPaletteError[] = "LmFileDesc::write - error writing palette to file";
constexpr char kDataError[] = "LmFileDesc::write - error writing image data to file";
constexpr char kUnknownCompression[] = "UNKNOWN";
constexpr char kUncompressed[] = "UNCOMPRESSED";

/// The rows of one strip that pass through the encoder at a time when the image has one column.
constexpr int32_t kStripBufferBytes = 32768;
constexpr int32_t kColourBits = 24;
constexpr int32_t kColourBytes = 3;
constexpr int32_t kPixelBytes = 4;
constexpr int32_t kColourSamples = 3;
constexpr int32_t kAlphaSamples = 4;
// The pixel count that a request of (-1, -1) aims at when no stored reduced image serves it: the
// area of a 128 by 128 square, whatever the shape of the page.
constexpr int32_t kThumbnailArea = 16384;

// Clears `known` for a colour space kind without a photometric value here. The 0 returned with it
// is only a filler, so callers have to test `known` before they use the result.
int32_t photometricOf(CsKind kind, bool& known) {
    known = true;
    switch (kind) {
        case kCsBitonal:
            return kLmWhiteIsZero;
        case kCsPalette:
            return kLmPhotometricPalette;
        case kCsGray:
            return kLmBlackIsZero;
        case kCsRgb:
            return kLmPhotometricRgb;
        default:
            known = false;
            return 0;
    }
}

// Without an instance the name is null, which newLmFileAccess takes as its default back-end. The
// caller owns the result, which is null when the instance names an unknown back-end.
LmFileAccess* newDefaultFileAccess() {
    LmInstance* instance = lmInstance();
    return newLmFileAccess(instance ? instance->defaultFileAccess : nullptr);
}

int32_t keepFilesOpen() {
    LmInstance* instance = lmInstance();
    return instance ? instance->keepFilesOpen : 0;
}

/// Turns 4-byte pixels into 3-byte ones, in place.
void packColourRow(uint8_t* row, int32_t width) {
    // The rows must be walked forwards: each target starts at or before its source, so no pixel is
    // overwritten before it is moved. Pixel 1 goes from bytes 4-6 to bytes 3-5, an overlap that
    // needs memmove rather than memcpy. The bytes after width * 3 keep their old content.
    for (int32_t pixel = 0; pixel < width; ++pixel) {
        std::memmove(row + pixel * kColourBytes, row + pixel * kPixelBytes, kColourBytes);
    }
}

}  // namespace

// Takes ownership of `file`, which may be null. Any mode other than kLmModeWrite makes a reader.
// Failures are not thrown: they leave the descriptor without a channel, and the later calls then
// answer 0 or null.
LmFileDesc::LmFileDesc(LmFileAccess* file, const char* formatName, int32_t mode)
    : m_file(file), m_writer(mode == kLmModeWrite) {
    if (m_writer) {
        openForWriting(formatName, nullptr);
    } else {
        openForReading(formatName);
    }
}

// Reading takes only the format name from `from`. Writing also takes its size, pixel type, colour
// space, compression and page settings.
LmFileDesc::LmFileDesc(LmFileAccess* file, const LmFileDesc& from, int32_t mode)
    : m_file(file), m_writer(mode == kLmModeWrite) {
    if (m_writer) {
        openForWriting(from.formatName(), &from);
    } else {
        openForReading(from.formatName());
    }
}

LmFileDesc::~LmFileDesc() {
    // A reader's file and channel went to the page source when it was made, so only the use taken
    // in openForReading is given back. Deleting m_file or m_channel here as well would free them
    // twice.
    if (m_pageSource) {
        m_pageSource->release();
        return;
    }
    // The channel is ended while its file still exists, then deleted before the file, because it
    // was made on that file.
    if (m_channel && m_writer) m_channel->end();
    delete m_channel;
    // A writer that never wrote its image leaves an old file at its path as it was.
    if (m_file && m_writer) m_file->abandon();
    delete m_file;
}

// Sets up the service, the channel and the page source in turn. Each failure reports an error and
// leaves m_file null, so path() answers null afterwards.
void LmFileDesc::openForReading(const char* formatName) {
    if (m_file && !m_file->open(kLmModeRead)) {
        lmReportError(kCannotOpen);
        delete m_file;
        m_file = nullptr;
        return;
    }
    // The file is already open here, so that the service can be looked for with the file as well
    // as with the name.
    m_service = lmFindFileService(kLmFileReader, m_file, formatName);
    if (!m_service) {
        lmReportError(kUnknownFormat);
        delete m_file;
        m_file = nullptr;
        return;
    }
    // Without a file the descriptor stands for a format alone: name, extensions and queries work,
    // but there is no page to read.
    if (!m_file) return;
    m_channel = m_service->newReadChannel(m_file);
    auto* page = new LmPageSource(m_file, m_service, m_channel);
    if (m_channel && m_channel->begin(0) && page->setUp(-1)) {
        // This use belongs to the descriptor, and the destructor releases it.
        ++page->useCount();
        m_pageSource = page;
        takePageFormat();
        LmTagValue pages;
        if (m_channel->getTag(kLmCodeMultiPage, pages)) m_multiPage = 1;
        return;
    }
    lmReportError(kHeaderReadError);
    // The page source already holds the channel and the file, so after its deletion both pointers
    // are only cleared.
    delete page;
    m_channel = nullptr;
    m_file = nullptr;
}

// Copies the page source's current format into the descriptor. It has to run after a successful
// setUp, on opening and again after a page change, because makeFilter and reducedSize compare
// requests with m_width and m_height.
void LmFileDesc::takePageFormat() {
    const LmSize pageSize = m_pageSource->size();
    m_width = pageSize.width;
    m_height = pageSize.height;
    m_pixelType = m_pageSource->pixelType();
    if (!m_colorSpace.isSame(m_pageSource->colorSpace())) {
        m_colorSpace = m_pageSource->colorSpace();
    }
}

void LmFileDesc::openForWriting(const char* formatName, const LmFileDesc* from) {
    m_reducedSize = {0, 0};
    // The stored mode is the one that fileByPath or fileBySystemFile set on the file. When the
    // open fails there is neither service nor channel, so the setters that need a tag and write
    // answer 0.
    if (m_file && !m_file->open(kLmModeStored)) return;
    m_service = lmFindFileService(kLmFileWriter, nullptr, formatName);
    if (m_service) {
        LmTagValue answer;
        if (m_service->query(kLmCodeReducedTileSize, answer)) {
            // An answer of 0 is kept as -1, so that a non-zero width in m_reducedSize still tells
            // writeSteps that the format takes reduced images.
            const int32_t tile = answer.integer == 0 ? -1 : answer.integer;
            m_reducedSize = {tile, tile};
        }
        if (m_service->query(kLmCodeMultiPage, answer)) m_multiPage = 1;
    }
    // The source descriptor's values replace what the service answered just above, even when they
    // are 0.
    if (from) {
        m_reducedSize = from->m_reducedSize;
        m_multiPage = from->m_multiPage;
    }
    if (!m_service || !m_file) return;
    m_channel = m_service->newWriteChannel(m_file);
    if (!m_channel || !m_channel->begin(1)) {
        lmReportError(kHeaderWriteError);
        delete m_channel;
        delete m_file;
        m_channel = nullptr;
        m_file = nullptr;
        return;
    }
    if (!from) return;
    // These go out as tags, so they have to come after the channel's begin. Their results are
    // ignored: a format that refuses one of them still leaves an open writer, and write sets the
    // format again from its filter.
    setSize(from->size());
    setPixelType(from->pixelType());
    setColorSpace(from->colorSpace());
    setCompression(from->compressionName());
}

int32_t LmFileDesc::setTagNumber(int32_t code, int32_t value) {
    if (!m_channel) return 0;
    LmTagValue tag;
    tag.integer = value;
    return m_channel->setTag(code, tag);
}

// Both tags are sent even when the first is refused, and the members keep the new size either way.
// The result is 1 only when the channel took both.
int32_t LmFileDesc::setSize(const LmSize& size) {
    if (!m_writer) return 0;
    m_width = size.width;
    m_height = size.height;
    const int32_t widthSet = setTagNumber(kLmTagWidth, m_width);
    const int32_t heightSet = setTagNumber(kLmTagHeight, m_height);
    return widthSet && heightSet ? 1 : 0;
}

int32_t LmFileDesc::setPixelType(const LmPixTyp& pixelType) {
    if (!m_writer || !pixelType.isValid()) return 0;
    // The type is stored before the channel is asked and stays stored after a refusal. setFormat
    // relies on a second call to replace it.
    m_pixelType = pixelType;
    const int32_t bitsSet = setTagNumber(kLmTagBitsPerSample, pixelType.bitsPerSample());
    const int32_t bandsSet = setTagNumber(kLmTagSamplesPerPixel, pixelType.bandCount());
    return bitsSet && bandsSet ? 1 : 0;
}

int32_t LmFileDesc::setColorSpace(const CsSpace& space) {
    if (!m_writer) return 0;
    m_colorSpace = space;
    bool known = false;
    const int32_t photometric = photometricOf(space.kind(), known);
    // A kind without a photometric value counts as success and sends no tag, so that setFormat can
    // go on with it.
    if (!known) return 1;
    return setTagNumber(kLmTagPhotometric, photometric);
}

int32_t LmFileDesc::setFormat(Lmf& filter) {
    if (!m_writer) return 0;
    if (!setSize(filter.size())) return 0;
    if (!setColorSpace(filter.colorSpace())) return 0;
    if (setPixelType(filter.pixTyp())) return 1;
    // A format that refuses four samples gets the same image as plain RGB. The fourth byte of each
    // pixel is then dropped while the rows are written, unless samplesToWrite settles on four
    // samples.
    if (filter.pixTyp().index() == LmPixTyp::Rgba) return setPixelType(LmPixTyp::Rgb);
    return 0;
}

int32_t LmFileDesc::setFormat(const LmImg& image) {
    // An image without a representation is turned away before the arrow operator reaches into it.
    if (!m_writer || !image.rep()) return 0;
    if (!setSize(image->size())) return 0;
    if (!setColorSpace(image->colorSpace())) return 0;
    if (setPixelType(image->pixTyp())) return 1;
    if (image->pixTyp().index() == LmPixTyp::Rgba) return setPixelType(LmPixTyp::Rgb);
    return 0;
}

const char* LmFileDesc::path() const {
    return m_file ? m_file->path() : nullptr;
}

const char* LmFileDesc::formatName() const {
    return m_service ? m_service->formatName() : nullptr;
}

// The answer is never null: without a channel, a tag or a text it is "UNKNOWN".
const char* LmFileDesc::compressionName() const {
    LmTagValue answer;
    if (!m_channel || !m_channel->getTag(kLmTagCompression, answer) || !answer.text) {
        return kUnknownCompression;
    }
    return answer.text;
}

int32_t LmFileDesc::setCompression(const char* name) {
    if (!m_writer || !m_service || !name) return 0;
    LmTagValue list;
    if (!m_service->query(kLmTagCompression, list) || !list.texts || !list.texts[0] ||
        !*list.texts[0]) {
        return 0;
    }
    // With a single compression there is nothing to choose, so no tag is set and only its own name
    // is accepted. With more, the position in the list is the tag's value: the third name sends 2.
    if (!list.texts[1]) return std::strcmp(list.texts[0], name) == 0 ? 1 : 0;
    for (int32_t index = 0; list.texts[index]; ++index) {
        if (std::strcmp(list.texts[index], name) == 0)
            return setTagNumber(kLmTagCompression, index);
    }
    return 0;
}

// m_multiPage keeps the channel's answer, which is also the result. Only a reader that moved to a
// page other than 0 sets up its page source again and takes over that page's format.
int32_t LmFileDesc::setPage(int32_t page) {
    if (!m_channel) return 0;
    m_multiPage = m_channel->selectPage(page);
    if (m_writer || page == 0 || m_multiPage == 0 || !m_pageSource) return m_multiPage;
    // A page that cannot be read would be read with the format of the page before.
    if (!m_pageSource->setUp(-1)) return 0;
    takePageFormat();
    return m_multiPage;
}

// Once m_multiPage is set the channel gives the count. Otherwise the result is 1 when the service
// answers the multi-page query and 0 when it does not, so 0 does not mean an empty file.
int32_t LmFileDesc::pageCount() {
    LmTagValue answer;
    if (m_multiPage != 0 && m_channel) {
        return m_channel->getTag(kLmCodeMultiPage, answer) ? answer.integer : 0;
    }
    return m_service && m_service->query(kLmCodeMultiPage, answer) ? 1 : 0;
}

LmSize LmFileDesc::reducedSize() {
    if (m_writer) return m_reducedSize;
    if (m_multiPage > 1) return {0, 0};
    // A size of -2 by -2 means that the channel has not been asked yet. The answer, {0, 0} for
    // none included, is kept, so the channel is asked once.
    if (m_reducedSize.width != -2 || m_reducedSize.height != -2) return m_reducedSize;
    m_reducedSize = {0, 0};
    if (!m_channel) return m_reducedSize;
    LmTagValue level;
    // Selecting width 0 and reading the width back shows which smaller image the channel offers.
    // It counts only when it is narrower than the page: for a page 4000 wide, an answer of 160 is
    // kept and one of 4000 is not. The page's own width is then selected again, so that asking
    // leaves the channel at full size.
    level.integer = 0;
    if (m_channel->setTag(kLmTagWidth, level)) {
        LmTagValue width;
        LmTagValue height;
        if (m_channel->getTag(kLmTagWidth, width) && width.integer < m_width &&
            m_channel->getTag(kLmTagHeight, height)) {
            m_reducedSize = {width.integer, height.integer};
        }
        level.integer = m_width;
        m_channel->setTag(kLmTagWidth, level);
    }
    return m_reducedSize;
}

// One factor serves both directions, so the shape is kept: from 4000 to 500 wide it is 0.125. A
// null filter or a width that is not positive is passed back unchanged.
Lmf* LmFileDesc::scaledTo(Lmf* filter, int32_t width) const {
    if (!filter || filter->size().width <= 0 || width <= 0) return filter;
    const double factor = static_cast<double>(width) / filter->size().width;
    Lmf* scaled = newLmfScale(filter, factor, factor, Lmf::QualityNearest);
    // A scale that cannot be made leaves the filter as it was, still the caller's.
    return scaled ? scaled : filter;
}

// Picks the cheapest source that gives about the requested size: the whole page, the stored
// reduced image, or a level that the channel can select, scaled down where it is still too wide.
// (0, 0) asks for the whole page, as does a size that covers it, and (-1, -1) asks for a
// thumbnail. The height serves only to limit the width.
Lmf* LmFileDesc::makeFilter(const LmSize& requested) {
    if (m_writer || !m_pageSource) return nullptr;
    const bool whole =
        requested == LmSize(0, 0) || (requested.width >= m_width && requested.height >= m_height);
    if (whole || m_height <= 0) return m_pageSource->makeFilter();
    const double aspect = static_cast<double>(m_width) / m_height;
    const LmSize reduced = reducedSize();
    int32_t target = requested.width;
    if (requested == LmSize(-1, -1)) {
        if (reduced.width > 0 && m_multiPage <= 1) {
            m_pageSource->setUp(0);
            return m_pageSource->makeFilter();
        }
        // The width that gives the thumbnail area at the page's shape, rounded down to a multiple
        // of 4. A page of 4000 by 3000 gives the root of 1.333 * 16384, which is 147, and so 144.
        const auto root = static_cast<int32_t>(std::sqrt(aspect * kThumbnailArea));
        target = root / 4 * 4;
    } else if (requested.height > 0) {
        // The width that belongs to the requested height, plus 1 for the fraction lost in the
        // cast. On a page of 4000 by 2000, a request of 500 by 200 gives 200 * 2 + 1 = 401, and
        // the smaller 401 replaces 500. A requested width of 0 leaves the choice to the height.
        const auto fromHeight = static_cast<int32_t>(requested.height * aspect + 1);
        if (target == 0 || target > fromHeight) target = fromHeight;
    }
    if (target < reduced.width && m_multiPage == 0) {
        m_pageSource->setUp(0);
        return scaledTo(m_pageSource->makeFilter(), target);
    }
    // A reduced image up to a fifth narrower than the target is used as it is, without scaling:
    // one 160 wide serves targets up to 200. The result can therefore be narrower than requested.
    if (4 * target <= 5 * reduced.width && m_multiPage == 0) {
        m_pageSource->setUp(0);
        return m_pageSource->makeFilter();
    }
    // The channel is asked for a level near the target. If it refuses, the page is scaled from the
    // size already set up. If it agrees, the page source must be set up for that level before a
    // filter is made, and a level still wider than the target is scaled down.
    LmTagValue level;
    level.integer = target;
    if (!m_channel->setTag(kLmTagWidth, level)) {
        return scaledTo(m_pageSource->makeFilter(), target);
    }
    m_pageSource->setUp(target);
    Lmf* filter = m_pageSource->makeFilter();
    LmTagValue width;
    if (m_channel->getTag(kLmTagWidth, width) && width.integer > target) {
        return scaledTo(filter, target);
    }
    return filter;
}

// The samples of each pixel as they go to the file, which decide between 32-bit and 24-bit rows.
// Three bands become four when the service stores alpha. Four bands stay four when the service
// stores alpha or the channel accepts the tag, and otherwise become three.
int32_t LmFileDesc::samplesToWrite() {
    LmTagValue alpha;
    const bool storesAlpha = m_service->query(kLmCodeStoresAlpha, alpha) && alpha.integer != 0;
    int32_t samples = m_pixelType.bandCount();
    if (samples == kColourSamples && storesAlpha) samples = kAlphaSamples;
    if (samples == kAlphaSamples && !storesAlpha && !setTagNumber(kLmTagSamplesPerPixel, samples)) {
        samples = kColourSamples;
    }
    return samples;
}

namespace {

/// A colour-map table in the layout that a writing service asks for.
std::vector<uint8_t> colourMapTable(const CsSpace& space, int32_t entries, int32_t componentBits,
                                    bool redFirst, bool interleaved) {
    const int32_t componentBytes = componentBits <= 8 ? 1 : componentBits <= 16 ? 2 : 4;
    std::vector<uint8_t> table(static_cast<size_t>(entries) * 3 * componentBytes, 0);
    constexpr uint32_t kEightToSixteen = 257;
    for (int32_t entry = 0; entry < entries; ++entry) {
        const CsRgb8 colour = space.paletteColor(entry);
        const uint8_t rgb[3] = {colour.red(), colour.green(), colour.blue()};
        for (int32_t component = 0; component < 3; ++component) {
            const uint8_t value = rgb[redFirst ? component : 2 - component];
            // Interleaved tables keep the components of an entry together, others hold one whole
            // component after another. Component 1 of entry 2 goes to slot 2 * 3 + 1 = 7 when
            // interleaved, and to 1 * 16 + 2 = 18 in a planar table of 16 entries.
            const size_t slot = interleaved ? static_cast<size_t>(entry) * 3 + component
                                            : static_cast<size_t>(component) * entries + entry;
            uint8_t* place = table.data() + slot * componentBytes;
            if (componentBytes == 1) {
                place[0] = value;
            } else if (componentBytes == 2) {
                // Multiplying by 257 repeats the byte in both halves, so 0x80 becomes 0x8080 and
                // 255 becomes the full 65535. Four-byte components carry this value in their upper
                // half. Both are stored in the byte order of the machine.
                const auto wide = static_cast<uint16_t>(value * kEightToSixteen);
                std::memcpy(place, &wide, sizeof wide);
            } else {
                const uint32_t wide = (value * kEightToSixteen) << 16;
                std::memcpy(place, &wide, sizeof wide);
            }
        }
    }
    return table;
}

}  // namespace

// Sends the colour map and returns 1, also when the colour space has no palette and nothing needs
// sending. It needs a service and a channel, which write has checked.
int32_t LmFileDesc::writePalette(int32_t bitsPerPixel) {
    int32_t bits = m_pixelType.bitsPerSample();
    LmTagValue answer;
    if (m_service->query(kLmTagBitsPerSample, answer)) bits = answer.integer;
    // The entries follow from the bits per sample that the service names, or else the image's own:
    // 4 bits give 1 << 4 = 16. The inner clamp keeps the shift within 0 to 8, the outer one keeps
    // the count within the palette.
    const int32_t entries = std::clamp(1 << std::clamp(bits, 0, 8), 1, kCsPaletteSize);
    if (m_colorSpace.kind() != kCsPalette) return 1;
    const bool interleavedAnswered = m_service->query(kLmCodeColorMapInterleaved, answer);
    const int32_t interleaved = interleavedAnswered ? answer.integer : 1;
    const bool orderAnswered = m_service->query(kLmCodeColorMapRedFirst, answer);
    const int32_t redFirst = orderAnswered ? answer.integer : 1;
    const bool bitsAnswered = m_service->query(kLmCodeColorMapBits, answer);
    const int32_t componentBits = bitsAnswered ? answer.integer : bitsPerPixel;
    std::vector<uint8_t> table;
    // One answered layout question is enough to build the table to order, with defaults of
    // interleaved, red first and bitsPerPixel bits for the others. A service that answers none
    // gets the CsRgb8 entries as they lie in memory.
    if (interleavedAnswered || orderAnswered || bitsAnswered) {
        table =
            colourMapTable(m_colorSpace, entries, componentBits, redFirst == 1, interleaved == 1);
    } else {
        table.resize(static_cast<size_t>(entries) * sizeof(CsRgb8));
        for (int32_t entry = 0; entry < entries; ++entry) {
            const CsRgb8 colour = m_colorSpace.paletteColor(entry);
            std::memcpy(table.data() + entry * sizeof(CsRgb8), &colour, sizeof colour);
        }
    }
    LmTagValue map;
    map.bytes = table.data();
    map.length = static_cast<int32_t>(table.size());
    if (m_channel->setTag(kLmTagColorMap, map)) return 1;
    lmReportError(kPaletteError);
    return 0;
}

namespace {

/// Strips or tiles of a filter through an encoder, as the channel's layout asks.
class StripWriter {
public:
    StripWriter(LmFileChannel& channel, LmCodecHandle& encoder, Lmf& filter, int32_t bitsPerPixel,
                int32_t tileWidth, int32_t rowsPerTile, int32_t columns)
        : m_channel(channel),
          m_encoder(encoder),
          m_filter(filter),
          m_bitsPerPixel(bitsPerPixel),
          m_width(filter.size().width),
          m_height(filter.size().height),
          m_tileWidth(tileWidth),
          m_rowsPerTile(rowsPerTile),
          m_columns(columns) {
        m_tileRowBytes = static_cast<int32_t>((int64_t{bitsPerPixel} * tileWidth + 7) / 8);
        // A single column can pass through in portions, while tiles side by side need room for a
        // whole tile each. With rows of 3000 bytes the 32768-byte buffer gives passes of 10 rows,
        // unless the encoder asks for a larger one.
        const int32_t sized = columns < 2 ? kStripBufferBytes : m_tileRowBytes * rowsPerTile;
        // The buffer always holds at least one worst-case row, so every pass takes a row.
        m_bufferSize = std::max({sized, encoder.bufferSize(m_tileRowBytes, 1), m_tileRowBytes});
        m_rowsPerPass = std::max(m_bufferSize / std::max(m_tileRowBytes, 1), 1);
        // With several columns, each tile is started and ended within one pass, so a pass must
        // hold all of its rows.
        if (columns > 1) m_rowsPerPass = std::max(m_rowsPerPass, rowsPerTile);
        // Rows in the pass buffers start at multiples of 4 bytes: a row of 13 bytes takes 16.
        m_passStride = (m_tileRowBytes + 3) / 4 * 4;
        m_columnRows.assign(
            columns, std::vector<uint8_t>(static_cast<size_t>(m_passStride) * m_rowsPerPass, 0));
        m_bytes.assign(m_bufferSize, 0);
    }

    // Returns 0 when the progress callback answers non-zero or a strip fails. The last row of
    // tiles may be shorter: 100 rows in tiles of 32 go out as 32, 32, 32 and 4.
    int32_t run(LmProgressCallback progress) {
        int32_t written = 0;
        while (written < m_height) {
            if (progress && progress(m_height - written) != 0) return 0;
            const int32_t rows = std::min(m_rowsPerTile, m_height - written);
            if (!writeTileRow(rows)) return 0;
            written += rows;
        }
        return 1;
    }

private:
    bool writeTileRow(int32_t rows) {
        // A single column is one strip across all passes, so its start and end stand outside the
        // loop. With tiles, the encoder serves one column after another and is started and ended
        // for each.
        if (m_columns == 1) m_encoder.startStrip(m_tileWidth, rows, m_rowsPerPass, m_bufferSize);
        for (int32_t done = 0; done < rows; done += m_rowsPerPass) {
            const int32_t passRows = std::min(m_rowsPerPass, rows - done);
            pullPass(passRows);
            for (int32_t column = 0; column < m_columns; ++column) {
                const int32_t number = m_columns == 1 ? m_stripNumber : m_stripNumber + column;
                if (m_columns > 1) {
                    m_encoder.startStrip(m_tileWidth, rows, m_rowsPerPass, m_bufferSize);
                }
                if (!drive(column, number)) return false;
                if (m_columns > 1) m_encoder.endStrip();
            }
        }
        if (m_columns == 1) m_encoder.endStrip();
        // Numbers run along a row of tiles and then on to the next: with 4 columns, the second row
        // of tiles has 4 to 7.
        m_stripNumber += m_columns;
        return true;
    }

    // Reads the next rows from the filter, once each and in order, and cuts them into the column
    // buffers. This must happen once per pass before any column is driven, as a filter's row
    // cannot be fetched again for the next column.
    void pullPass(int32_t rows) {
        // The last column is often only partly covered, and the zeros fill the rest. An 8-bit row
        // of 1000 pixels in tiles of 256 puts 232 bytes into column 3 and leaves 24 at zero.
        for (auto& column : m_columnRows) std::fill(column.begin(), column.end(), 0);
        const int64_t rowBits = int64_t{m_bitsPerPixel} * m_width;
        std::vector<uint8_t> packed(static_cast<size_t>(lmRowBytes(32, m_width)), 0);
        for (int32_t row = 0; row < rows; ++row) {
            const auto* source = static_cast<const uint8_t*>(m_filter.getNextRow());
            const size_t rowBytes = static_cast<size_t>((rowBits + 7) / 8);
            if (source)
                std::memcpy(packed.data(), source,
                            std::min(packed.size(), static_cast<size_t>(m_filter.bytesPerRow())));
            if (m_bitsPerPixel == kColourBits) packColourRow(packed.data(), m_width);
            for (int32_t column = 0; column < m_columns; ++column) {
                const size_t offset = static_cast<size_t>(column) * m_tileRowBytes;
                if (offset >= rowBytes) break;
                const size_t bytes = std::min<size_t>(m_tileRowBytes, rowBytes - offset);
                uint8_t* target =
                    m_columnRows[column].data() + static_cast<size_t>(row) * m_passStride;
                std::memcpy(target, packed.data() + offset, bytes);
            }
        }
    }

    // Feeds one pass of a column to the encoder. While the encoder reports a turn-over, its output
    // is written and it is stepped again with the same rows. Any other state except failure ends
    // the pass, after the output of a finished strip is written. A strip can thus reach the
    // channel in several pieces under one number.
    bool drive(int32_t column, int32_t number) {
        const LmPassRows rows{m_columnRows[column].data(), m_passStride};
        while (true) {
            const int32_t state = m_encoder.step(rows, m_bytes.data());
            if (state == LmCodecHandle::kStripFailed) {
                lmReportError(kDataError);
                return false;
            }
            const bool output =
                state == LmCodecHandle::kStripTurnOver || state == LmCodecHandle::kStripDone;
            if (output && m_encoder.bytesUsed() > 0 &&
                !m_channel.writeStrip(number, m_bytes.data(), m_encoder.bytesUsed())) {
                lmReportError(kDataError);
                return false;
            }
            if (state != LmCodecHandle::kStripTurnOver) return true;
        }
    }

    LmFileChannel& m_channel;
    LmCodecHandle& m_encoder;
    Lmf& m_filter;
    int32_t m_bitsPerPixel;
    int32_t m_width;
    int32_t m_height;
    int32_t m_tileWidth;
    int32_t m_rowsPerTile;
    int32_t m_columns;
    int32_t m_tileRowBytes = 0;
    int32_t m_bufferSize = 0;
    int32_t m_rowsPerPass = 1;
    int32_t m_passStride = 0;
    // The number of the first strip or tile in the current row of tiles.
    int32_t m_stripNumber = 0;
    // One buffer per column, each holding m_rowsPerPass rows of m_passStride bytes.
    std::vector<std::vector<uint8_t>> m_columnRows;
    std::vector<uint8_t> m_bytes;
};

}  // namespace

// The way for images without an encoder: whole rows go to the channel one at a time, without
// strips or tiles. It stops with 0 when the progress callback answers non-zero or a row is
// refused.
int32_t LmFileDesc::writeRows(Lmf& filter, int32_t bitsPerPixel) {
    LmInstance* instance = lmInstance();
    const LmProgressCallback progress = instance ? instance->progressCallback : nullptr;
    const int32_t width = filter.size().width;
    const int32_t height = filter.size().height;
    // The bytes sent per row, rounded up to whole bytes, so 10 pixels of 1 bit take 2. The buffer
    // below is sized for 4-byte pixels instead, because colour rows arrive that way and are packed
    // in place.
    const auto rowBytes = static_cast<int32_t>((int64_t{bitsPerPixel} * width + 7) / 8);
    std::vector<uint8_t> row(static_cast<size_t>(lmRowBytes(32, width)), 0);
    for (int32_t index = 0; index < height; ++index) {
        if (progress && progress(height - index) != 0) return 0;
        const auto* source = static_cast<const uint8_t*>(filter.getNextRow());
        if (source) {
            std::memcpy(row.data(), source,
                        std::min(row.size(), static_cast<size_t>(filter.bytesPerRow())));
        }
        if (bitsPerPixel == kColourBits) packColourRow(row.data(), width);
        if (!m_channel->writeRow(index, row.data(), rowBytes)) {
            lmReportError(kDataError);
            return 0;
        }
    }
    return 1;
}

LmFileDesc::WriteLayout LmFileDesc::chooseLayout(const LmSize& size) {
    WriteLayout layout{size.height, size.width, 1};
    LmTagValue answer;
    const bool strips = m_channel->getTag(kLmTagTileLength, answer) && answer.integer > 0 &&
                        answer.integer < size.height;
    // A tile length of 0, or one that reaches the image's height, means a single strip. The
    // channel is told that length, and a tile width is then not looked at.
    if (!strips) {
        setTagNumber(kLmTagTileLength, size.height);
        return layout;
    }
    layout.rowsPerTile = answer.integer;
    if (m_channel->getTag(kLmTagTileWidth, answer) && answer.integer > 0 &&
        answer.integer < size.width) {
        layout.tileWidth = answer.integer;
        // Rounded up, so that a partly filled tile covers the right edge: 1000 pixels in tiles of
        // 256 make 1255 / 256 = 4 columns.
        layout.columns = (size.width + layout.tileWidth - 1) / layout.tileWidth;
    }
    return layout;
}

std::unique_ptr<LmCodecHandle> LmFileDesc::chooseEncoder(const WriteLayout& layout,
                                                         int32_t bitsPerPixel,
                                                         const CsSpace& space) {
    LmTagValue answer;
    std::string compression;
    if (m_channel->getTag(kLmTagCompression, answer) && answer.text) compression = answer.text;
    // Tiles have to be cut by StripWriter, which needs an encoder, since writeRows sends only
    // whole rows. The no-op codec fills that place for uncompressed data.
    if (compression == kUncompressed && layout.columns > 1) compression = kNoOpCodecName;
    LmCodecRegistry* registry = lmCodecRegistry();
    if (!registry) return nullptr;
    LmCodecId id = registry->find(compression.c_str());
    // A compression that the registry cannot encode may come with the channel. Its codecs are then
    // registered under the name, so a later write finds them there.
    if (!registry->encoder(id)) {
        std::unique_ptr<LmCodec> encoder(m_channel->encoder());
        if (encoder) {
            std::unique_ptr<LmCodec> decoder(m_channel->decoder());
            id = registry->addCodecs(compression.c_str(), std::move(encoder), std::move(decoder),
                                     id);
        }
    }
    if (!registry->encoder(id)) return nullptr;
    // The registered encoder stays as it is: each write prepares a clone of its own. At 24 bits
    // the rows have already been packed to three bytes per pixel, so the encoder is told RGB
    // whatever m_pixelType says.
    std::unique_ptr<LmCodecHandle> encoder = registry->encoder(id)->clone();
    const LmPixTyp coded = bitsPerPixel == kColourBits ? LmPixTyp(LmPixTyp::Rgb) : m_pixelType;
    encoder->prepare(space, coded, nullptr);
    return encoder;
}

// The steps depend on their order. setFormat may change m_pixelType, from which the bits per pixel
// follow. These are needed for the encoder and the palette, and the tags and the palette go out
// before the first row. The filter is passed by reference because it may be replaced by a wrapper
// that the caller must then own.
int32_t LmFileDesc::writeSteps(std::unique_ptr<Lmf>& filter, int32_t reduced) {
    if (reduced != 0 && m_reducedSize.width != 0) setTagNumber(kLmTagReducedResolution, 1);
    if (!setFormat(*filter)) return 0;
    const int32_t bitsPerPixel = m_pixelType.bitsPerSample() * samplesToWrite();
    setTagNumber(kLmTagWidth, filter->size().width);
    setTagNumber(kLmTagHeight, filter->size().height);
    const WriteLayout layout = chooseLayout(filter->size());
    std::unique_ptr<LmCodecHandle> encoder =
        chooseEncoder(layout, bitsPerPixel, filter->colorSpace());
    if (!writePalette(bitsPerPixel)) return 0;
    LmTagValue orientation;
    // Formats stored from the bottom up get their rows through a filter that takes over the
    // original one and turns the row order round.
    if (m_service->query(kLmTagOrientation, orientation) &&
        orientation.integer == kLmStoredBottomUp) {
        Lmf* upwards = lmNewUpwardRows(filter.release());
        if (!upwards) return 0;
        filter.reset(upwards);
    }
    setTagNumber(kLmTagPlanarConfiguration, 1);
    if (!encoder) return writeRows(*filter, bitsPerPixel);
    LmInstance* instance = lmInstance();
    StripWriter writer(*m_channel, *encoder, *filter, bitsPerPixel, layout.tileWidth,
                       layout.rowsPerTile, layout.columns);
    return writer.run(instance ? instance->progressCallback : nullptr);
}

// Takes ownership of the filter on every path, a refused call included. The channel is ended
// before the file closes, so that what it writes at its end is still part of the file. The result
// is 1 only when the rows were written and the file closed whole.
int32_t LmFileDesc::write(Lmf* filter, int32_t reduced) {
    std::unique_ptr<Lmf> owned(filter);
    if (!m_writer || !m_channel || !m_service || !owned) {
        if (m_channel) m_channel->end();
        return 0;
    }
    const int32_t result = writeSteps(owned, reduced);
    m_channel->end();
    return closeWritten(result == 1) ? result : 0;
}

// An incomplete image is abandoned before the close, since the close is what puts the new file in
// the old one's place. Without a file only `isWhole` counts.
bool LmFileDesc::closeWritten(bool isWhole) {
    if (!m_file) return isWhole;
    if (!isWhole) m_file->abandon();
    m_file->close();
    return isWhole && m_file->closedWhole() == 1;
}

const char* LmFileDesc::description() const {
    return m_service ? m_service->description() : nullptr;
}

// The list is never null: without a service it holds just the terminating null, so callers can
// walk it unchecked.
const char* const* LmFileDesc::extensions() const {
    static const char* const kNone[] = {nullptr};
    return m_service ? m_service->extensions() : kNone;
}

const char* LmFileDesc::vendor() const {
    return m_service ? m_service->vendor() : nullptr;
}
const char* LmFileDesc::notice() const {
    return m_service ? m_service->notice() : nullptr;
}

int32_t LmFileDesc::getTag(int32_t code, LmTagValue& answer) const {
    return m_channel ? m_channel->getTag(code, answer) : 0;
}

int32_t LmFileDesc::setTag(int32_t code, const LmTagValue& value) {
    return m_channel ? m_channel->setTag(code, value) : 0;
}

int32_t LmFileDesc::query(int32_t code, LmTagValue& answer) const {
    return m_service ? m_service->query(code, answer) : 0;
}

int32_t LmFileDesc::secondExtension(int32_t first, int32_t second) {
    return m_writer && m_service ? m_service->secondExtension(first, second) : 0;
}

int32_t LmFileDesc::firstExtension(int32_t first, int32_t second) {
    return m_writer && m_service ? m_service->firstExtension(first, second) : 0;
}

int32_t LmFileDesc::oneValueExtension(int32_t value) {
    if (!m_writer) return 0;
    // The channel is asked first, and the service only when the channel is missing or answers 0.
    const int32_t answer = m_channel ? m_channel->extension(value) : 0;
    if (answer != 0) return answer;
    return m_service ? m_service->oneValueExtension(value) : 0;
}

int32_t LmFileDesc::about(void* owner) {
    return lmShowFormatAbout(m_service, owner, m_writer);
}

namespace {

// A null or empty path gives no file, and the descriptor made from it then knows only its format.
// The path must be set before the mode, because keep-open is accepted only for a file that has a
// path.
LmFileAccess* fileByPath(const char* path, int32_t mode) {
    if (!path || !*path) return nullptr;
    LmFileAccess* file = newDefaultFileAccess();
    if (!file) return nullptr;
    file->setPath(path);
    file->setMode(mode == kLmModeWrite ? kLmModeWrite : kLmModeRead, keepFilesOpen());
    return file;
}

// Needs a descriptor of 0 or more, or a stream. Keep-open is 0 because an attached file has no
// path by which it could be opened again.
LmFileAccess* fileBySystemFile(const LmSystemFile& system, int32_t mode) {
    if (system.descriptor < 0 && !system.stream) return nullptr;
    LmFileAccess* file = newDefaultFileAccess();
    if (!file) return nullptr;
    file->attach(system);
    file->setMode(mode == kLmModeWrite ? kLmModeWrite : kLmModeRead, 0);
    return file;
}

}  // namespace

// A writer without file or format name: with no channel, its write answers 0.
LmFileDesc* lmFileDescConstructor1() {
    return new LmFileDesc(nullptr, nullptr, kLmModeWrite);
}

LmFileDesc* lmFileDescConstructor2(const char* path, const char* formatName, int32_t mode) {
    return new LmFileDesc(fileByPath(path, mode), formatName, mode);
}

LmFileDesc* lmFileDescConstructor3(const LmSystemFile& file, const char* formatName, int32_t mode) {
    return new LmFileDesc(fileBySystemFile(file, mode), formatName, mode);
}

LmFileDesc* lmFileDescConstructor4(const char* path, const LmFileDesc& from, int32_t mode) {
    return new LmFileDesc(fileByPath(path, mode), from, mode);
}

LmFileDesc* lmFileDescConstructor5(const LmSystemFile& file, const LmFileDesc& from, int32_t mode) {
    return new LmFileDesc(fileBySystemFile(file, mode), from, mode);
}
