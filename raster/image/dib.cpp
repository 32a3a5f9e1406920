/*
 * Holds a bitmap as an info header, a colour table and rows of pixels, and lets filters read it,
 * write into it, fill it and paint it on a canvas surface. Set-up puts the header in a block of
 * its own, with the pixels behind it or in the caller's memory, and then lays a tiled view over
 * those pixels. Reading and writing go through the view, while painting and partial fills address
 * the rows directly, counting them from the bottom. Pixels of 24 bits are stored blue, green, red,
 * and the view shows them as a gray byte image three times as wide. When set-up fails there is no
 * view, and reading, writing, filling and painting do nothing. A separate painter draws a filter's
 * rows in bands without any bitmap, using a paint header kept in the library instance.
 */
#include "raster/image/dib.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "platform/canvas/image.h"
#include "platform/canvas/surface.h"
#include "raster/filters/filter.h"
#include "raster/filters/image_reader.h"
#include "raster/filters/polygon.h"
#include "raster/filters/read_context.h"
#include "raster/filters/row_reader.h"
#include "raster/filters/tiled_rep.h"
#include "raster/image/allocator.h"
#include "raster/image/borrowed_filter.h"
#include "raster/image/image.h"
#include "raster/image/instance.h"
#include "raster/image/polygon_spans.h"
#include "raster/image/row_pump.h"
#include "raster/image/tile.h"
#include "raster/image/tile_grid.h"
#include "raster/image/wide_converter.h"

LmDIB lmDIBNull;

namespace {

constexpr std::uint32_t kHeaderBytes = sizeof(LmBitmapInfoHeader);
// Pixel types of more than 8 bits are all stored at this depth, so a fourth byte of a pixel is not
// kept.
constexpr std::uint16_t kWideBits = 24;
constexpr std::int32_t kBytesPerWidePixel = 3;
constexpr std::int32_t kMaxPaletteBits = 8;
constexpr std::int32_t kGrayLevels = 256;
constexpr std::int32_t kBitonalLevels = 2;
/// 256 gray levels of 8-bit rows are painted through 64 palette entries.
constexpr std::int32_t kPaintedGrayLevels = 64;

// When `high` is below `low`, `low` wins: clampTo(5, 0, -1) is 0.
std::int32_t clampTo(std::int32_t value, std::int32_t low, std::int32_t high) {
    return std::max(low, std::min(value, high));
}

canvas::Color colorOf(const LmPaletteEntry& entry) {
    return canvas::rgb(entry.red, entry.green, entry.blue);
}

canvas::Color colorOf(const LmRgbQuad& quad) {
    return canvas::rgb(quad.red, quad.green, quad.blue);
}

canvas::Color colorOf(CsRgb8 colour) {
    return canvas::rgb(colour.red(), colour.green(), colour.blue());
}

/// The pixels of a bitmap of `size` that a write of `sourceSize` at `offset` covers, the offset
/// clamped into the bitmap.
LmRect writtenRectangle(const LmSize& offset, const LmSize& sourceSize, const LmSize& size) {
    // Both corners belong to the rectangle. In a bitmap of 100 × 50, a source of 20 × 10 at (90,
    // -5) covers x 90 to 99 and y 0 to 9: a negative offset moves the source to the edge instead
    // of cutting off its first rows.
    LmRect target;
    target.x0 = clampTo(offset.x(), 0, size.width - 1);
    target.y0 = clampTo(offset.y(), 0, size.height - 1);
    // The outer maximum keeps at least one column even for an empty source: width 0 at x0 = 4
    // gives min(3, …) = 3, which is raised to 4.
    target.x1 = std::max(std::min(target.x0 + sourceSize.width - 1, size.width - 1), target.x0);
    target.y1 = std::max(std::min(target.y0 + sourceSize.height - 1, size.height - 1), target.y0);
    return target;
}

/// One band of a write into a 24-bit bitmap: the bitmap's own triples (input 0, rows of bytes in
/// the order the write stores them) with one byte of each triple replaced by the source's band
/// (input 1: bytes, or 32-bit pixels whose byte `band` is taken). A source byte equal to the key,
/// when there is one, keeps the bitmap's byte.
class LmBandIntoTriples final : public LmFilter {
public:
    // Once this filter exists, the caller deletes it alone and no longer deletes its two inputs.
    LmBandIntoTriples(Lmf* triples, Lmf* source, std::int32_t band, std::int32_t key)
        : LmFilter(2), m_band(band), m_key(key) {
        const LmSize size = triples->size();
        m_width = size.width / kBytesPerWidePixel;
        // 1 for gray bytes and 4 for 32-bit pixels; types of fewer than 8 bits give 0, which marks
        // the filter incomplete below.
        m_sourceBytes = source->pixTyp().bitsPerPixel() / 8;
        init(size, LmPixTyp::Byte, csGray);
        connectInput(0, triples, LmPixTyp::Byte, csGray);
        connectInput(1, source, source->pixTyp(), source->colorSpace());
        if (!hasInput(0) || !hasInput(1) || m_sourceBytes < 1) markIncomplete();
        m_output = newOutputBuffer();
    }
    ~LmBandIntoTriples() override { delete m_output; }

protected:
    LmBuffer const* produceRow() override {
        // Each output row takes one row from each input, so both inputs must deliver their rows in
        // the same order.
        const std::uint8_t* triples = getNextInputRow(0)->rowForReading();
        const std::uint8_t* source = getNextInputRow(1)->rowForReading();
        std::uint8_t* out = m_output->rowForWriting();
        // The whole row is copied first, because the loop writes one byte of a triple at most and
        // skips pixels that match the key.
        std::memcpy(out, triples, static_cast<std::size_t>(m_width) * kBytesPerWidePixel);
        // A triple holds blue, green, red: band 0 (red) is its last byte.
        const std::int32_t place = kBytesPerWidePixel - 1 - m_band;
        const std::int32_t sourceByte = m_sourceBytes == 1 ? 0 : m_band;
        for (std::int32_t x = 0; x < m_width; ++x) {
            // For band 2 of 32-bit pixels, pixel 2 is read from byte 2 × 4 + 2 = 10 and goes to
            // byte 2 × 3 + 0 = 6, the blue byte of its triple.
            const std::uint8_t value = source[x * m_sourceBytes + sourceByte];
            // A byte lies between 0 and 255, so a key of -1 matches nothing and every pixel is
            // written.
            if (value == m_key) continue;
            out[x * kBytesPerWidePixel + place] = value;
        }
        return m_output;
    }

private:
    std::int32_t m_band;
    /// The key byte, or -1 for none.
    std::int32_t m_key;
    // Counted in triples, not in the bytes that the first input counts as its width.
    std::int32_t m_width = 0;
    std::int32_t m_sourceBytes = 0;
    LmBuffer* m_output = nullptr;
};

// A negative count gives an empty palette. The result is null when the palette object cannot be
// allocated, and the caller owns it otherwise.
LmPalette newPalette(std::int32_t entries) {
    auto* palette = new (std::nothrow) LmLogPalette();
    if (palette) palette->entries.resize(static_cast<std::size_t>(std::max(entries, 0)));
    return palette;
}

/// The colours that a row's indices stand for: colours of the table, or indices into the
/// bitmap's palette, else into the space's palette, else into a ramp of `grayLevels` grays.
std::vector<canvas::Color> tableColors(const LmBitmapInfo& info, LmColorUsage usage,
                                       std::int32_t count, const LmPalette palette,
                                       const CsSpace& space, std::int32_t grayLevels) {
    std::vector<canvas::Color> colors(static_cast<std::size_t>(count), canvas::kBlack);
    for (std::int32_t i = 0; i < count; ++i) {
        if (usage == kLmRgbColors) {
            colors[i] = colorOf(info.colors[i]);
            continue;
        }
        const std::uint16_t index = info.indices[i];
        // An index past the end of the palette is not an error: it falls through to the space's
        // palette or to the gray ramp.
        if (palette && index < palette->entries.size()) {
            colors[i] = colorOf(palette->entries[index]);
        } else if (space.isPalette()) {
            colors[i] = colorOf(space.paletteColor(index));
        } else {
            // At least 1, so that a ramp of no levels or one level does not divide by zero. With
            // 64 levels `last` is 63: index 10 gives 10 × 255 / 63 = 40, and index 63 or above
            // gives 255.
            const std::int32_t last = std::max(grayLevels - 1, 1);
            const auto gray =
                static_cast<std::uint8_t>(std::min<std::int32_t>(index, last) * 255 / last);
            colors[i] = canvas::rgb(gray, gray, gray);
        }
    }
    return colors;
}

}  // namespace

// Setting up

LmDIBRep::LmDIBRep() = default;

LmDIBRep::~LmDIBRep() {
    // The view lies over the pixels, so it goes before the block that may hold them. `m_grid` was
    // handed to the view and is not deleted here.
    delete m_view;
    if (m_header) {
        // The header was built in place in memory from `lmAllocate`, so it is destroyed by hand
        // and its block released. Pixels of the bitmap's own are in that same block; a caller's
        // pixels are left alone.
        m_header->~LmBitmapInfo();
        lmRelease(m_header);
    }
    delete m_palette;
    setFileDesc(nullptr);
}

bool LmDIBRep::isWide() const {
    return m_header && m_header->header.biBitCount == kWideBits;
}

std::int32_t LmDIBRep::rowBytes() const {
    if (!m_header) return 0;
    // The header's bit count decides, not the pixel type's, because wide pixel types are stored in
    // 3 bytes whatever their own size.
    return static_cast<std::int32_t>(lmRowBytes(m_header->header.biBitCount, m_size.width));
}

const CsSpace& LmDIBRep::setColorSpace(const CsSpace& space) {
    // Only the handle changes: the palette, the header's table, the view's colour space and
    // `m_writeKind` stay as set-up left them.
    if (!m_colorSpace.isSame(space)) m_colorSpace = space;
    return m_colorSpace;
}

void LmDIBRep::makePalette() {
    LmBitmapInfoHeader& header = m_header->header;
    if (m_colorSpace.kind() == kCsRgb || header.biBitCount > kMaxPaletteBits) return;
    // Gray and bitonal spaces alike give way to a black-to-white ramp, of 256 levels for byte
    // pixels and two for others. `setUp` has noted `m_writeKind` before this call, so sources are
    // still converted to the kind the caller asked for.
    if (m_colorSpace.kind() != kCsPalette) {
        const std::int32_t levels =
            m_pixTyp.index() == LmPixTyp::Byte ? kGrayLevels : kBitonalLevels;
        m_colorSpace =
            CsSpace(csSpaceRepConstructor2(csGray, &levels, 0, csBlack, csWhite, nullptr));
    }
    // The table is counted from index 0, not from the first entry: 10 entries from index 16 need
    // 26 places. The count is capped at the size of the header's table.
    const std::int32_t used =
        std::min(m_colorSpace.entryCount() + m_colorSpace.firstIndex(), kLmColorTableEntries);
    header.biClrUsed = static_cast<std::uint32_t>(std::max(used, 0));
    m_palette = newPalette(used);
    if (!m_palette) return;
    for (std::int32_t i = 0; i < used; ++i) {
        const CsRgb8 colour = m_colorSpace.paletteColor(i);
        m_palette->entries[i] = {colour.red(), colour.green(), colour.blue(), 0};
        // Palette entry i is the colour of pixel value i, so the index table is the identity;
        // `paint` looks colours up through it.
        m_header->indices[i] = static_cast<std::uint16_t>(i);
    }
}

// Needs the header, size, pixels and colour space to be set already. On failure `m_view` stays
// null, which is what the other methods test.
bool LmDIBRep::makeView(std::int32_t orientation) {
    const bool wide = isWide();
    m_viewPixTyp = wide ? LmPixTyp(LmPixTyp::Byte) : m_pixTyp;
    m_viewColorSpace = wide ? csGray : m_colorSpace;
    // The view of a 24-bit bitmap has one column for each byte: 10 pixels make 30 columns.
    const std::int32_t viewWidth = wide ? m_size.width * kBytesPerWidePixel : m_size.width;
    auto* view = new (std::nothrow) LmTiledRep(m_viewPixTyp, m_viewColorSpace);
    if (!view || !view->initPlanes(viewWidth, m_size.height, lmSizeFull)) {
        delete view;
        return false;
    }
    // The bitmap's memory is its own: the tile never frees it and never pages it.
    LmTileGrid* grid = lmNewExternalGrid(view, viewWidth, m_size.height,
                                         m_viewPixTyp.bitsPerPixel(), m_bits, true);
    if (!grid) {
        delete view;
        return false;
    }
    view->setGrid(0, grid);
    view->setOrientation(orientation);
    m_view = view;
    // Kept beside the view so that `fill` can set a whole bitmap to one value through its tile.
    m_grid = grid;
    return true;
}

bool LmDIBRep::setUp(const LmSize& size, const LmPixTyp& type, const CsSpace& space,
                     std::uint8_t* pixels) {
    // The members are set before the arguments are checked, so a bitmap that is refused still
    // holds the size, type and space it was asked for.
    m_size = size;
    m_pixTyp = type;
    m_colorSpace = space;
    m_writeKind = space.kind();
    if (size.width < 1 || size.height < 1 || !type.isValid()) return false;
    const std::uint16_t bitCount = type.bitsPerPixel() > kMaxPaletteBits
                                       ? kWideBits
                                       : static_cast<std::uint16_t>(type.bitsPerPixel());
    const std::int64_t pixelBytes = lmRowBytes(bitCount, size.width) * size.height;
    // Without pixels from the caller, one block holds the header and, right behind it, the rows,
    // so that a single release frees both.
    const std::size_t blockBytes =
        sizeof(LmBitmapInfo) + (pixels ? 0 : static_cast<std::size_t>(pixelBytes));
    void* block = lmAllocate(blockBytes);
    if (!block) return false;
    m_header = new (block) LmBitmapInfo();
    m_header->header.biSize = kHeaderBytes;
    m_header->header.biWidth = size.width;
    m_header->header.biHeight = size.height;
    m_header->header.biPlanes = 1;
    m_header->header.biBitCount = bitCount;
    m_ownsMemory = pixels == nullptr;
    m_bits = pixels ? pixels : static_cast<std::uint8_t*>(block) + sizeof(LmBitmapInfo);
    // Must come before the view is made: it may replace the colour space, and the view is given
    // the space that is current then.
    makePalette();
    return makeView(kViewOrientation);
}

// The header and colour table are copied but the pixels are not, so the caller's pixel memory must
// outlast the bitmap.
bool LmDIBRep::setUpFromHeader(const LmBitmapInfo& info, std::uint8_t* pixels) {
    const LmBitmapInfoHeader& given = info.header;
    const std::int32_t bitCount = given.biBitCount;
    // Rows of 2 to 7 bits, or of 16 and 32, are not in a layout that a pixel type stands for.
    const bool readable = bitCount == 1 || bitCount == kMaxPaletteBits || bitCount == kWideBits;
    if (!readable || !pixels || given.biWidth < 1 || given.biHeight == 0) return false;
    // A negative height means that the first row in memory is the top one. The size is kept
    // positive, and the view's orientation carries the difference.
    const bool topDown = given.biHeight < 0;
    m_size = {given.biWidth, topDown ? -given.biHeight : given.biHeight};
    void* block = lmAllocate(sizeof(LmBitmapInfo));
    if (!block) return false;
    m_header = new (block) LmBitmapInfo();
    m_header->header = given;
    m_bits = pixels;
    if (bitCount == kWideBits) {
        m_pixTyp = LmPixTyp::Rgb;
        m_colorSpace = csRgb;
        m_writeKind = kCsRgb;
    } else {
        // 2 colours for 1 bit and 256 for 8 bits. A used count of 0, or one above that, stands for
        // the full table, and the caller's table must have that many entries: an 8-bit header with
        // 16 used colours is read for 16, with 0 used colours for 256.
        const std::uint32_t most = 1u << bitCount;
        const std::uint32_t count =
            given.biClrUsed != 0 && given.biClrUsed <= most ? given.biClrUsed : most;
        // No `m_palette` is made on this path, so `paint` takes its colours from this copy of the
        // table.
        std::memcpy(m_header->colors, info.colors, count * sizeof(LmRgbQuad));
        CsRgb8 colours[kLmColorTableEntries];
        for (std::uint32_t i = 0; i < count; ++i) {
            const LmRgbQuad& quad = info.colors[i];
            colours[i] = CsRgb8(quad.red, quad.green, quad.blue, 255);
        }
        m_pixTyp = bitCount == 1 ? LmPixTyp::Bitonal : LmPixTyp::Byte;
        m_colorSpace = CsSpace(
            csSpaceRepConstructor1(csRgb, static_cast<std::int32_t>(count), 0, colours, nullptr));
        // Read back from the finished space, because a table of two colours from index 0 becomes a
        // bitonal space and not a plain palette.
        m_writeKind = m_colorSpace.kind();
    }
    return makeView(topDown ? LmTiledRep::orientationTopLeft : kViewOrientation);
}

// Reading

Lmf* LmDIBRep::readerOfView(const LmSize& size, const LmSize& offset, std::int32_t orientation,
                            std::int32_t band) {
    // The view is an image of the bitmap's own pixel type and layout; the image's reader knows
    // its orientations.
    LmImgRep view;
    view.setPixTyp(m_viewPixTyp);
    view.setColorSpace(m_viewColorSpace);
    view.setTiledRep(m_view);
    Lmf* reader = view.newReader(size, offset, orientation, band);
    // The image only borrows the view while the reader is made; the view is taken out again
    // because the bitmap goes on owning it.
    view.setTiledRep(nullptr);
    return reader;
}

Lmf* LmDIBRep::newReader(const LmSize& size, const LmSize& offset, std::int32_t orientation,
                         std::int32_t band) {
    // Bitmaps of up to 8 bits are read straight through the view. For 24 bits the rectangle is
    // turned into byte columns and a converter joins each three bytes into a pixel again.
    if (!m_view) return nullptr;
    if (!isWide()) return readerOfView(size, offset, orientation, band);
    // A line of the byte view's walk must hold whole triples: the row-major orientations are
    // read straight from the bitmap, those that mirror it left to right getting each triple as
    // red, green, blue. Column-major walks would take each line from one band of a column of
    // triples, so they, and single bands, read an upright copy of the rectangle.
    const std::int32_t width = size.width > 0 ? size.width : m_size.width;
    // Horizontal measures are tripled and vertical ones are not: 10 pixels from x = 4 become 30
    // bytes from byte 12. A width of 0 or less has been replaced by the bitmap's own before this.
    const LmSize wideSize(width * kBytesPerWidePixel, size.height);
    const LmSize wideOffset(offset.x() * kBytesPerWidePixel, offset.y());
    constexpr std::int32_t kUpright = 0;
    constexpr std::int32_t kMirrored = 1;
    constexpr std::int32_t kUpsideDownMirrored = 3;
    const bool direct = band < 0 && orientation >= kUpright && orientation <= kUpsideDownMirrored;
    const bool mirrored =
        direct && (orientation == kMirrored || orientation == kUpsideDownMirrored);
    const LmWideMode wideMode =
        mirrored ? LmWideMode::kMirroredWideToPixels : LmWideMode::kWideToPixels;
    // Walking a row from the right also turns each triple round: b0 g0 r0 b1 g1 r1 comes out as r1
    // g1 b1 r0 g0 b0, which is why a mirrored walk needs the other converter mode. Indirect reads
    // start upright and get their orientation from the copy.
    Lmf* bytes = readerOfView(wideSize, wideOffset, direct ? orientation : kUpright, -1);
    Lmf* pixels = lmNewWideConverter(bytes, wideMode, m_colorSpace);
    if (!pixels || direct) return pixels;
    auto* upright = new (std::nothrow) LmTiledRep();
    if (!upright || !upright->initFromFilter(pixels->castToReadContext())) {
        delete upright;
        delete pixels;
        return nullptr;
    }
    // The copy has already taken its rows, so the filter that fed it is no longer needed.
    delete pixels;
    LmImgRep copy;
    copy.setPixTyp(upright->pixTyp());
    copy.setColorSpace(upright->colorSpace());
    copy.setTiledRep(upright);
    // The rectangle was cut out when the copy was made, so this reader takes all of the copy and
    // only the orientation and band are left to apply.
    Lmf* reader = copy.newReader(lmSizeFull, lmOffsetOrigin, orientation, band);
    copy.setTiledRep(nullptr);
    // The copy must last as long as the reader that reads it, so the reader takes it over; without
    // a reader it is deleted here.
    if (reader)
        reader->castToReadContext()->adoptSource(upright);
    else
        delete upright;
    return reader;
}

// Writing

void LmDIBRep::write(Lmf* source, const LmSize& offset, std::int32_t band,
                     const LmPolygonPointReal* points, std::int32_t pointCount,
                     const LmPixel& transparent, std::int32_t flag) {
    // The source goes through a chain of filters: borrowed, converted to the bitmap's pixels,
    // packed into triples for 24 bits, then pumped row by row into the view. Flag 0 says that the
    // source delivers its rows from the bottom of the rectangle, any other value from the top.
    if (!source || !m_view) return;
    const bool wide = isWide();
    // One band of the bitmap's triples is no plane of its view: the triples are read, the band
    // put in, and whole triples written back.
    if (wide && band >= 0) {
        writeBandOfTriples(source, offset, band, points, pointCount, transparent, flag);
        return;
    }
    // In a bitmap of 100 rows, rows 10 to 19 are stored rows 80 to 89. In a 24-bit bitmap, pixels
    // 4 to 6 are byte columns 12 to 20.
    const LmRect target = writtenRectangle(offset, source->size(), m_size);
    // Rows are stored bottom-up: the rectangle in memory rows.
    const LmRect stored{
        wide ? target.x0 * kBytesPerWidePixel : target.x0, m_size.height - 1 - target.y1,
        wide ? (target.x1 + 1) * kBytesPerWidePixel - 1 : target.x1, m_size.height - 1 - target.y0};

    // The chain built here is deleted at the end while `source` stays the caller's, so the chain
    // starts from a borrowed filter and not from the source itself.
    Lmf* borrowed = lmBorrowFilter(source);
    if (!borrowed) return;
    LmPixTyp type = m_pixTyp;
    std::int32_t kind = m_writeKind;
    // Only bitmaps of up to 8 bits get here with a band, since 24-bit ones have gone to
    // `writeBandOfTriples`. A source of one band is taken as plain gray values.
    if (band >= 0 && source->pixTyp().bandCount() == 1) {
        type = LmPixTyp::Byte;
        kind = kCsGray;
    }
    // Triples are packed from RGB pixels only, so the type and kind the bitmap was set up with do
    // not count here.
    if (wide) type = LmPixTyp::Rgb;
    LmReadContext* converted = lmConvertFilter(borrowed->castToReadContext(), type,
                                               wide ? kCsRgb : kind, false, lmPixelZero);
    // Until the conversion succeeds the borrowed filter must be deleted by itself; afterwards
    // deleting the last filter of the chain is enough.
    if (!converted) {
        delete borrowed;
        return;
    }
    Lmf* rows = converted;
    if (wide) rows = lmNewWideConverter(converted, LmWideMode::kPixelsToWide, csGray);
    if (!rows) return;

    const LmWriteChoice choice = lmChooseWriteMode(band, rows->pixTyp().bandCount(), transparent);
    const std::unique_ptr<LmPolygon> polygon = storedClipPolygon(points, pointCount);
    std::unique_ptr<LmRowReader> reader(
        m_view->makeRowReader(stored, choice.mode, choice.value, polygon.get(), flag == 0, 0));
    // Without a row reader nothing is written, but the chain is still deleted.
    if (reader) lmPumpRows(*reader, rows->castToReadContext());
    delete rows;
}

std::unique_ptr<LmPolygon> LmDIBRep::storedClipPolygon(const LmPolygonPointReal* points,
                                                       std::int32_t pointCount) const {
    const std::unique_ptr<LmPolygon> upright = lmClipPolygon(points, pointCount);
    if (!upright) return nullptr;
    // Row y is stored as row h - 1 - y: a polygon over rows a to b - 1 lies over the stored rows
    // h - b to h - a - 1. Its rows are rounded as they would be upright.
    std::vector<LmPolygonPointReal> stored(upright->points(),
                                           upright->points() + upright->pointCount());
    // With 100 rows, a polygon over rows 10 to 29 has its edges at y = 10 and y = 30; they become
    // 90 and 70, which enclose stored rows 70 to 89.
    for (LmPolygonPointReal& point : stored) point.y = m_size.height - lmNearestPixel(point.y);
    // The view of a 24-bit bitmap has a column for each byte: its edges fall between triples.
    const std::int32_t columnsPerPixel = isWide() ? kBytesPerWidePixel : 1;
    constexpr bool kWalkedFromBelow = true;
    // The points keep their x in pixels, and the factor turns them into view columns: in a 24-bit
    // bitmap, x = 4 is byte column 12.
    return std::make_unique<LmPolygon>(stored.data(), static_cast<std::int32_t>(stored.size()),
                                       columnsPerPixel, kWalkedFromBelow);
}

void LmDIBRep::writeBandOfTriples(Lmf* source, const LmSize& offset, std::int32_t band,
                                  const LmPolygonPointReal* points, std::int32_t pointCount,
                                  const LmPixel& transparent, std::int32_t flag) {
    // A 24-bit bitmap holds no fourth band.
    if (band >= kBytesPerWidePixel) return;
    const LmRect target = writtenRectangle(offset, source->size(), m_size);
    const LmRect stored{target.x0 * kBytesPerWidePixel, m_size.height - 1 - target.y1,
                        (target.x1 + 1) * kBytesPerWidePixel - 1, m_size.height - 1 - target.y0};

    Lmf* borrowed = lmBorrowFilter(source);
    if (!borrowed) return;
    // A source of one band gives its byte to whichever band is written; any other source becomes
    // 32-bit pixels, from which the merging filter picks the byte of that band.
    const bool oneBand = source->pixTyp().bandCount() == 1;
    LmReadContext* converted =
        lmConvertFilter(borrowed->castToReadContext(), oneBand ? LmPixTyp::Byte : LmPixTyp::Rgb,
                        oneBand ? kCsGray : kCsRgb, false, lmPixelZero);
    if (!converted) {
        delete borrowed;
        return;
    }
    // The triples come in the order in which the rows are stored: flag 0 gives the rows from
    // the bottom of the rectangle.
    constexpr std::int32_t kUpright = 0;
    constexpr std::int32_t kUpsideDown = 2;
    const LmSize wideSize((target.x1 - target.x0 + 1) * kBytesPerWidePixel,
                          target.y1 - target.y0 + 1);
    const LmSize wideOffset(target.x0 * kBytesPerWidePixel, target.y0);
    // The old triples must come in the same row order as the source, or a source row would be
    // merged with the bytes of another row.
    Lmf* triples = readerOfView(wideSize, wideOffset, flag == 0 ? kUpsideDown : kUpright, -1);
    if (!triples) {
        delete converted;
        return;
    }
    constexpr std::int32_t kNoKey = -1;
    constexpr std::int32_t kKeyByteMask = 0xFF;
    // A pixel of invalid type means no transparency. Otherwise the low byte of its first value is
    // the key, whichever band is written.
    const bool keyed = transparent.type.index() != LmPixTyp::Invalid;
    const std::int32_t key = keyed ? transparent.value[0] & kKeyByteMask : kNoKey;
    auto* merged = new (std::nothrow) LmBandIntoTriples(triples, converted, band, key);
    if (!merged) {
        delete triples;
        delete converted;
        return;
    }
    if (merged->isComplete()) {
        // The key was applied during merging, so the rows are written plainly: where a pixel was
        // transparent, the merged row already holds the bitmap's old byte.
        const std::unique_ptr<LmPolygon> polygon = storedClipPolygon(points, pointCount);
        std::unique_ptr<LmRowReader> reader(
            m_view->makeRowReader(stored, kLmWritePlain, 0, polygon.get(), flag == 0, 0));
        if (reader) lmPumpRows(*reader, merged->castToReadContext());
    }
    delete merged;
}

// Filling

void LmDIBRep::fillRows(std::uint32_t value, std::int32_t x0, std::int32_t n, std::int32_t firstRow,
                        std::int32_t rows) {
    // `firstRow` counts stored rows, from the bottom of the image. Nothing is clamped here, so
    // callers must keep the rectangle inside the bitmap.
    const std::int32_t bitCount = m_header->header.biBitCount;
    const std::int32_t stride = rowBytes();
    for (std::int32_t r = firstRow; r < firstRow + rows; ++r) {
        std::uint8_t* row = m_bits + static_cast<std::ptrdiff_t>(r) * stride;
        if (bitCount == 1) {
            for (std::int32_t x = x0; x < x0 + n; ++x) {
                // The leftmost pixel is the highest bit of its byte: x = 10 is bit 0x20 of byte 1.
                // Any non-zero value sets the bit.
                const auto mask = static_cast<std::uint8_t>(0x80 >> (x % 8));
                if (value)
                    row[x / 8] |= mask;
                else
                    row[x / 8] &= static_cast<std::uint8_t>(~mask);
            }
        } else if (bitCount == kMaxPaletteBits) {
            std::memset(row + x0, static_cast<int>(value & 0xFF), static_cast<std::size_t>(n));
        } else {
            for (std::int32_t x = x0; x < x0 + n; ++x) {
                // The value has red in its lowest byte while the row stores blue first: 0x00332211
                // is written as 33 22 11, and the top byte is dropped.
                row[3 * x] = static_cast<std::uint8_t>(value >> 16);
                row[3 * x + 1] = static_cast<std::uint8_t>(value >> 8);
                row[3 * x + 2] = static_cast<std::uint8_t>(value);
            }
        }
    }
}

void LmDIBRep::fill(std::uint32_t value, const LmSize& size, const LmSize& offset) {
    if (!m_view) return;
    // The whole bitmap is meant when both measures are 0 or less, or when the size is the bitmap's
    // own. If only one measure is 0 or less, the partial fill below covers nothing.
    const bool whole = (size.width <= 0 && size.height <= 0) || size == m_size;
    if (whole && offset == lmOffsetOrigin) {
        // A constant tile repeats one value in each view column, but the three bytes of a 24-bit
        // pixel may differ, so such a bitmap is filled row by row.
        if (isWide())
            fillRows(value, 0, m_size.width, 0, m_size.height);
        else if (m_grid)
            m_grid->tileAt(0)->setConstant(value);
        return;
    }
    const std::int32_t x0 = clampTo(offset.x(), 0, m_size.width - 1);
    const std::int32_t n = clampTo(size.width, 0, m_size.width - x0);
    const std::int32_t y0 = clampTo(offset.y(), 0, m_size.height - 1);
    const std::int32_t m = clampTo(size.height, 0, m_size.height - y0);
    // The first stored row is the lowest row of the rectangle: with 100 rows, 20 rows from y = 10
    // are stored rows 70 to 89.
    if (n > 0) fillRows(value, x0, n, m_size.height - y0 - m, m);
}

void LmDIBRep::fillPixel(const LmPixel& pixel, const LmSize& size, const LmSize& offset) {
    std::uint32_t value = LmImgRep::packPixel(m_pixTyp, pixel);
    // Pixels of several bands are made opaque; 24-bit rows do not store that byte.
    if (m_pixTyp.bandCount() > 1) value |= 0xFF000000u;
    fill(value, size, offset);
}

// Painting

std::int32_t LmDIBRep::paint(canvas::Surface& surface, const LmSize& destination,
                             const LmSize& source, const LmSize& size) {
    if (!m_view || size.width == 0 || size.height == 0) return 0;
    const std::int32_t bitCount = m_header->header.biBitCount;
    const std::int32_t stride = rowBytes();
    const std::int32_t colorCount =
        bitCount <= kMaxPaletteBits ? static_cast<std::int32_t>(m_header->header.biClrUsed) : 0;
    // A bitmap with a palette finds its colours through the index table, and one without reads
    // them directly from the header's colour table.
    const LmColorUsage usage = m_palette ? kLmPalColors : kLmRgbColors;
    const std::vector<canvas::Color> colors =
        tableColors(*m_header, usage, colorCount, m_palette, m_colorSpace, colorCount);
    canvas::PixelRows rows;
    rows.bitsPerPixel = bitCount;
    rows.width = m_size.width;
    rows.height = m_size.height;
    // The top row of the image is the last one in memory, so drawing starts there and steps
    // backwards: 100 rows of 300 bytes start at byte 29,700.
    rows.topRow = m_bits + static_cast<std::ptrdiff_t>(m_size.height - 1) * stride;
    rows.rowStep = -stride;
    rows.colors = colors;
    // Bitmaps count source rows from the bottom.
    const std::int32_t sourceTop = m_size.height - source.y() - size.height;
    // With 100 rows, 20 rows from source y = 10 are rows 70 to 89 from the top. A negative size
    // gives a reversed rectangle, which is put in order for the source but left as it is for the
    // destination.
    const canvas::Rect from{source.x(), sourceTop, source.x() + size.width,
                            sourceTop + size.height};
    const canvas::Rect to{destination.x(), destination.y(), destination.x() + size.width,
                          destination.y() + size.height};
    surface.drawPixels(to, rows, from.normalized());
    return std::abs(size.height);
}

namespace {

/// The paint header's table for rows of `bits` bits in `space`, unless one was given.
void prepareTable(LmPaintHeader& paint, std::int32_t bits, const CsSpace& space) {
    // Wide rows have no colour table, and painting them also discards a table set by
    // `lmWinSetDIBPalette`. For rows of up to 8 bits such a table stays in force from one paint to
    // the next.
    if (bits > kMaxPaletteBits) {
        paint.usage = kLmRgbColors;
        paint.tableSet = false;
        return;
    }
    if (paint.tableSet) return;
    const std::int32_t entries = 1 << bits;
    // Gray bytes share 64 entries, four levels to each: level 130 takes index 32, which
    // `tableColors` turns into gray 32 × 255 / 63 = 129, and level 255 takes index 63, which is
    // full white.
    const bool grayBytes = bits == kMaxPaletteBits && space.isSame(csGray);
    for (std::int32_t i = 0; i < entries; ++i) {
        paint.info.indices[i] = static_cast<std::uint16_t>(grayBytes ? i / 4 : i);
    }
    paint.usage = kLmPalColors;
}

// Rows are padded to a multiple of 4 bytes: 33 pixels of 1 bit take 8 bytes, and 5 pixels of 24
// bits take 16 instead of 15. Depths other than 1, 4 and 8 are measured as 24 bits.
std::int32_t paintRowBytes(std::int32_t bits, std::int32_t width) {
    if (bits == 1) return (width + 31) / 32 * 4;
    if (bits == 4) return (width + 7) / 8 * 4;
    if (bits == kMaxPaletteBits) return (width + 3) / 4 * 4;
    return (kBytesPerWidePixel * width + 3) / 4 * 4;
}

/// A band's rows, stored bottom-up into `buffer`.
void storeBand(Lmf& filter, std::uint8_t* buffer, std::int32_t rows, std::int32_t rowBytes,
               bool wide, std::int32_t width) {
    // The filter delivers the top row first, so the buffer is filled from its last row down. Each
    // call uses up `rows` rows of the filter, so the bands must be stored in order.
    for (std::int32_t r = rows - 1; r >= 0; --r) {
        const auto* in = static_cast<const std::uint8_t*>(filter.getNextRow());
        std::uint8_t* out = buffer + static_cast<std::ptrdiff_t>(r) * rowBytes;
        if (!wide) {
            // The two row lengths may be padded differently; the shorter one limits the copy, and
            // any bytes left over in the buffer row keep what they held.
            std::memcpy(out, in,
                        static_cast<std::size_t>(std::min(rowBytes, filter.bytesPerRow())));
            continue;
        }
        for (std::int32_t x = 0; x < width; ++x) {
            // Four-byte pixels with red first become triples with blue first, and the fourth byte
            // is dropped.
            out[3 * x] = in[4 * x + 2];
            out[3 * x + 1] = in[4 * x + 1];
            out[3 * x + 2] = in[4 * x];
        }
    }
}

}  // namespace

std::int32_t lmWinPaint(Lmf* filter, canvas::Surface& surface, std::int32_t x, std::int32_t y,
                        std::int32_t width, std::uint32_t height, canvas::Mix mix) {
    LmInstance* instance = lmInstance();
    if (!filter || !instance) return 0;
    // The paint header belongs to the instance and outlasts this call, which is how a table set
    // earlier reaches the painting.
    LmPaintHeader& paint = instance->paintHeader;
    paint.info.header.biSize = kHeaderBytes;
    paint.info.header.biPlanes = 1;
    const LmSize size = filter->size();
    const std::int32_t filterBits = filter->pixTyp().bitsPerPixel();
    const bool wide = filterBits > kMaxPaletteBits;
    const std::int32_t bits = wide ? kWideBits : filterBits;
    paint.info.header.biWidth = size.width;
    paint.info.header.biBitCount = static_cast<std::uint16_t>(bits);
    paint.rowBytes = paintRowBytes(bits, size.width);
    prepareTable(paint, bits, filter->colorSpace());
    const std::int32_t filterHeight = size.height;
    // An empty filter must leave before the division below, because a width of 0 gives rows of 0
    // bytes.
    if (filterHeight <= 0 || size.width <= 0) return 0;

    // A row wider than the shared buffer gets a buffer of its own, so that every band has a row.
    std::vector<std::uint8_t> ownBuffer;
    std::uint8_t* buffer = lmPaintRowBuffer();
    std::int32_t bandRows = static_cast<std::int32_t>(kLmPaintRowBufferBytes) / paint.rowBytes;
    if (bandRows < 1 || !buffer) {
        bandRows = 1;
        ownBuffer.resize(static_cast<std::size_t>(paint.rowBytes));
        buffer = ownBuffer.data();
    }
    bandRows = std::min(bandRows, filterHeight);
    // If either measure is 0, both are ignored and the filter is drawn at its own size.
    const bool oneToOne = width == 0 || height == 0;
    const std::int32_t targetWidth = oneToOne ? size.width : width;
    const std::int64_t targetHeight = oneToOne ? filterHeight : static_cast<std::int64_t>(height);

    const std::int32_t colorCount = bits <= kMaxPaletteBits ? 1 << bits : 0;
    const bool grayBytes = bits == kMaxPaletteBits && filter->colorSpace().isSame(csGray);
    const std::int32_t grayLevels = grayBytes ? kPaintedGrayLevels : colorCount;
    const std::vector<canvas::Color> colors =
        tableColors(paint.info, paint.usage, colorCount, nullptr, filter->colorSpace(), grayLevels);
    std::int32_t drawn = 0;
    std::int32_t currentY = y;
    for (std::int32_t first = 0; first < filterHeight; first += bandRows) {
        const std::int32_t rows = std::min(bandRows, filterHeight - first);
        paint.info.header.biHeight = rows;
        storeBand(*filter, buffer, rows, paint.rowBytes, wide, size.width);
        // Both edges are worked out from the full height, so rounding does not add up from band to
        // band: 250 rows drawn 333 high in bands of 100 give heights of 133, 133 and 67, which
        // make 333 again.
        const auto top = static_cast<std::int32_t>(targetHeight * first / filterHeight);
        const auto bottom = static_cast<std::int32_t>(targetHeight * (first + rows) / filterHeight);
        canvas::PixelRows pixels;
        pixels.bitsPerPixel = bits;
        pixels.width = size.width;
        pixels.height = rows;
        pixels.topRow = buffer + static_cast<std::ptrdiff_t>(rows - 1) * paint.rowBytes;
        pixels.rowStep = -paint.rowBytes;
        pixels.colors = colors;
        const canvas::Rect to{x, currentY, x + targetWidth, currentY + (bottom - top)};
        surface.drawPixels(to, pixels, pixels.bounds(), mix);
        currentY += bottom - top;
        // The result is the number of rows in the last band, not in the whole image: 250 rows in
        // bands of 100 answer 50.
        drawn = rows;
    }
    return drawn;
}

void lmWinSetDIBPalette(const void* colorTable, std::uint32_t bytes, std::uint32_t usage) {
    LmInstance* instance = lmInstance();
    if (!instance) return;
    LmPaintHeader& paint = instance->paintHeader;
    // The table is cleared first, so that a short or null table leaves zeros and not the colours
    // of an earlier call.
    std::fill(std::begin(paint.info.colors), std::end(paint.info.colors), LmRgbQuad());
    const std::uint32_t copied = std::min<std::uint32_t>(bytes, kLmColorTableBytes);
    if (colorTable) std::memcpy(paint.info.colors, colorTable, copied);
    // Any usage other than direct colours counts as palette indices.
    paint.usage = usage == kLmRgbColors ? kLmRgbColors : kLmPalColors;
    // Makes `prepareTable` keep this table instead of writing its own, until wide rows are
    // painted.
    paint.tableSet = true;
}

// Constructors

LmDIBRep* lmDIBRepConstructor1(const LmBitmapInfo* info, void* bits, std::int32_t) {
    // Null is answered only when there is no memory for the object. Without a header, or with one
    // that set-up refuses, the caller gets a bitmap without a view.
    auto* dib = new (std::nothrow) LmDIBRep();
    if (!dib || !info) return dib;
    dib->setUpFromHeader(*info, static_cast<std::uint8_t*>(bits));
    return dib;
}

LmDIBRep* lmDIBRepConstructor4(const LmBitmapInfo* packedDib, std::int32_t) {
    if (!packedDib) return lmDIBRepConstructor1(nullptr, nullptr, 0);
    const LmBitmapInfoHeader& header = packedDib->header;
    std::uint32_t colors = 0;
    if (header.biBitCount <= kMaxPaletteBits) {
        // The same rule for the used count as in `setUpFromHeader`; the two must agree, or the
        // pixels would be looked for at the wrong place.
        const std::uint32_t most = 1u << header.biBitCount;
        colors = header.biClrUsed != 0 && header.biClrUsed <= most ? header.biClrUsed : most;
    }
    auto* start = reinterpret_cast<const std::uint8_t*>(packedDib);
    // The pixels follow the header and its table directly: a header of 40 bytes and 16 colours of
    // 4 bytes put them at byte 104. They are not copied, so writing to the bitmap changes the
    // caller's block.
    auto* bits = const_cast<std::uint8_t*>(start + header.biSize + colors * sizeof(LmRgbQuad));
    return lmDIBRepConstructor1(packedDib, bits, 0);
}

LmDIBRep* lmDIBRepConstructor5(const LmSize& size, const LmPixTyp& type, LmPalette palette) {
    CsSpace space = csRgb;
    if (palette) {
        // Entries beyond the size of the colour table are left out.
        const std::size_t count =
            std::min<std::size_t>(palette->entries.size(), kLmColorTableEntries);
        CsRgb8 colours[kLmColorTableEntries];
        for (std::size_t i = 0; i < count; ++i) {
            const LmPaletteEntry& entry = palette->entries[i];
            colours[i] = CsRgb8(entry.red, entry.green, entry.blue, 255);
        }
        space = CsSpace(
            csSpaceRepConstructor1(csRgb, static_cast<std::int32_t>(count), 0, colours, nullptr));
    }
    return lmDIBRepConstructor2(size, type, space);
}

LmDIBRep* lmDIBRepConstructor2(const LmSize& size, const LmPixTyp& type, const CsSpace& space) {
    auto* dib = new (std::nothrow) LmDIBRep();
    // The result of set-up is not passed on: a size or type that is refused gives a bitmap without
    // a view, not null.
    if (dib) dib->setUp(size, type, space, nullptr);
    return dib;
}

LmDIBRep* lmDIBRepConstructor6(void* bits, const LmSize& size, const LmPixTyp& type,
                               const CsSpace& space) {
    auto* dib = new (std::nothrow) LmDIBRep();
    // Null pixels must not reach `setUp`, which would take them as a request to allocate memory of
    // its own.
    if (dib && bits) dib->setUp(size, type, space, static_cast<std::uint8_t*>(bits));
    return dib;
}

LmDIBRep* lmDIBRepConstructor3(Lmf* filter, std::int32_t) {
    if (!filter) return nullptr;
    LmDIBRep* dib = lmDIBRepConstructor2(filter->size(), filter->pixTyp(), filter->colorSpace());
    // The rows are copied only into a bitmap that was set up; one that was not is still returned.
    // The filter must deliver its top row first, as flag 1 says, and it stays the caller's.
    if (dib && dib->isValid()) {
        dib->write(filter, lmOffsetOrigin, LmImgRep::kAllBands, nullptr, 0, lmPixelNull, 1);
    }
    return dib;
}
