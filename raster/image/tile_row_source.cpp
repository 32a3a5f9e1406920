/*
 * Carries pixels line by line between the tiles of a grid and row buffers, in both directions.
 * `LmTileWalk` turns a line number into one span per tile crossed, `LmBandLocks` keeps the tiles
 * of the current band locked while the lines stay in it, and span copiers chosen once for the
 * whole walk move the pixels. The row source reads this way, or points its buffer straight into a
 * tile when the layout allows. The row writer sets itself up at its first row and replaces shared
 * tiles by private copies before it locks them.
 */
#include "raster/image/tile_row_source.h"

#include <algorithm>
#include <cstring>

#include "raster/filters/image_reader.h"
#include "raster/filters/tiled_rep.h"
#include "raster/image/tile.h"
#include "raster/image/tile_grid.h"

namespace {

constexpr int32_t kByteBits = 8;
constexpr int32_t kPixelBits = 32;
constexpr int32_t kFinished = 5;
constexpr int32_t kWriterCreated = 2;
constexpr int32_t kWriterWriting = 3;

// A negative coordinate counts as tile 0, and a tile size below 1 as 1, so the division is always
// defined.
int32_t tileOf(int32_t coordinate, int32_t tileSize) {
    return std::max(coordinate, 0) / std::max(tileSize, 1);
}

/// Where a pixel lies in memory: its byte, and for 1-bit pixels its bit in that byte.
template <typename Byte>
struct Place {
    Byte* byte;
    int32_t bit;
};
using PixelPlace = Place<uint8_t>;

/// Pixel (x, y) of a locked tile of `bits` bits a pixel.
PixelPlace placeInTile(uint8_t* pixels, const LmTile& tile, int32_t bits, int32_t x, int32_t y) {
    const int32_t rowBytes = tile.header().tileRowBytes;
    uint8_t* row = pixels + static_cast<int64_t>(y - tile.y0()) * rowBytes;
    const int64_t column = x - tile.x0();
    if (bits == 1) return {row + column / kByteBits, static_cast<int32_t>(column % kByteBits)};
    return {row + column * (bits / kByteBits), 0};
}

/// Pixel `position` of a line of `bits` bits a pixel that starts at bit `bitOffset`.
template <typename Byte>
Place<Byte> placeInLine(Byte* line, int32_t bits, int32_t bitOffset, int64_t position) {
    if (bits != 1) return {line + position * (bits / kByteBits), 0};
    const int64_t bit = bitOffset + position;
    return {line + bit / kByteBits, static_cast<int32_t>(bit % kByteBits)};
}

/// The copier of span `index` of `spanCount`: the first, a middle or the last tile's.
LmSpanCopier* copierOf(size_t index, size_t spanCount, LmSpanCopier* first, LmSpanCopier* middle,
                       LmSpanCopier* last) {
    if (index == 0) return first;
    if (index + 1 == spanCount) return last;
    return middle;
}

}  // namespace

// The walk

LmTileWalk::LmTileWalk(LmTileGrid& grid, const LmRect& rectangle, const LmRect& clipped,
                       const LmOrientation& walk)
    : m_grid(grid), m_rectangle(rectangle), m_clipped(clipped), m_walk(walk) {
    // Lines are counted over the whole rectangle, not the clipped one. Lines outside the clipped
    // part still exist and simply have no spans.
    m_lineCount = walk.rowMajor ? rectangle.height() : rectangle.width();
    m_lineLength = walk.rowMajor ? rectangle.width() : rectangle.height();
}

// Fills `spans` in rising tile order whatever the direction, the same order as `tilesOfBand`,
// because the locks are looked up by a span's place in the list. `band` is the tile row of a row
// walk or the tile column of a column walk, and -1 when the line misses the clipped rectangle.
void LmTileWalk::spansOf(int32_t line, std::vector<LmTileSpan>& spans, int32_t& band) const {
    spans.clear();
    band = -1;
    if (m_clipped.isEmpty()) return;
    const int32_t tileWidth = m_grid.tileWidth();
    const int32_t tileHeight = m_grid.tileHeight();
    if (m_walk.rowMajor) {
        const int32_t y = m_walk.firstDirection > 0 ? m_rectangle.y0 + line : m_rectangle.y1 - line;
        if (y < m_clipped.y0 || y > m_clipped.y1) return;
        band = tileOf(y, tileHeight);
        for (int32_t tx = tileOf(m_clipped.x0, tileWidth); tx <= tileOf(m_clipped.x1, tileWidth);
             ++tx) {
            const int32_t start = std::max(m_clipped.x0, tx * tileWidth);
            const int32_t end = std::min(m_clipped.x1, tx * tileWidth + tileWidth - 1);
            const bool forward = m_walk.secondDirection > 0;
            // A backward span starts at its right end, and the line position places it. For a
            // rectangle of 0 to 99 over tiles 64 wide, tile 0 starts at pixel 63 and line position
            // 99 - 63 = 36, and tile 1 at pixel 99 and position 0.
            spans.push_back({m_grid.tile(tx, band), forward ? start : end, y, forward ? 1 : -1, 0,
                             end - start + 1,
                             forward ? start - m_rectangle.x0 : m_rectangle.x1 - end});
        }
        return;
    }
    // In a column walk the second direction picks the column and the first one the way along it,
    // the reverse of their roles in a row walk.
    const int32_t x = m_walk.secondDirection > 0 ? m_rectangle.x0 + line : m_rectangle.x1 - line;
    if (x < m_clipped.x0 || x > m_clipped.x1) return;
    band = tileOf(x, tileWidth);
    for (int32_t ty = tileOf(m_clipped.y0, tileHeight); ty <= tileOf(m_clipped.y1, tileHeight);
         ++ty) {
        const int32_t start = std::max(m_clipped.y0, ty * tileHeight);
        const int32_t end = std::min(m_clipped.y1, ty * tileHeight + tileHeight - 1);
        const bool forward = m_walk.firstDirection > 0;
        spans.push_back({m_grid.tile(band, ty), x, forward ? start : end, 0, forward ? 1 : -1,
                         end - start + 1, forward ? start - m_rectangle.y0 : m_rectangle.y1 - end});
    }
}

// Any line that meets the clipped rectangle is cut into the same lengths, so one is enough to
// choose the copiers by. It takes the line of the clipped rectangle's first row or column: when
// walking upwards, `y1 - clipped.y0` leads `spansOf` back to `clipped.y0`.
void LmTileWalk::spansOfAnyLine(std::vector<LmTileSpan>& spans) const {
    spans.clear();
    if (m_clipped.isEmpty()) return;
    int32_t line = 0;
    if (m_walk.rowMajor) {
        line = m_walk.firstDirection > 0 ? m_clipped.y0 - m_rectangle.y0
                                         : m_rectangle.y1 - m_clipped.y0;
    } else {
        line = m_walk.secondDirection > 0 ? m_clipped.x0 - m_rectangle.x0
                                          : m_rectangle.x1 - m_clipped.x0;
    }
    int32_t band = -1;
    spansOf(line, spans, band);
}

// The loops must keep the same bounds and order as those in `spansOf`, or a span would be paired
// with another tile's pixels.
void LmTileWalk::tilesOfBand(int32_t band, std::vector<LmTile*>& tiles) const {
    tiles.clear();
    if (band < 0 || m_clipped.isEmpty()) return;
    const int32_t tileWidth = m_grid.tileWidth();
    const int32_t tileHeight = m_grid.tileHeight();
    if (m_walk.rowMajor) {
        for (int32_t tx = tileOf(m_clipped.x0, tileWidth); tx <= tileOf(m_clipped.x1, tileWidth);
             ++tx) {
            tiles.push_back(m_grid.tile(tx, band));
        }
        return;
    }
    for (int32_t ty = tileOf(m_clipped.y0, tileHeight); ty <= tileOf(m_clipped.y1, tileHeight);
         ++ty) {
        tiles.push_back(m_grid.tile(band, ty));
    }
}

// The locks of a band

bool LmBandLocks::enter(int32_t band, const std::vector<LmTile*>& tiles, bool forWriting,
                        LmTileGrid* grid) {
    // Band -1, for a line without spans, passes here too when tiles are locked: it releases them
    // and locks none.
    if (band == m_band) return false;
    unlockAll();
    m_band = band;
    // The entries keep the order of `tiles`, a tile that cannot be had as a null entry, so that
    // the spans of a line find their tiles by their place in it.
    for (LmTile* tile : tiles) {
        if (tile && forWriting && grid) {
            const int32_t tx = tile->x0() / std::max(grid->tileWidth(), 1);
            const int32_t ty = tile->y0() / std::max(grid->tileHeight(), 1);
            // The contents are copied, and the old pixels read by the lock below, because the rows
            // may cover only part of the tile. The copy must come before the lock, which would
            // otherwise fall on the shared tile.
            tile = grid->privateTile(tx, ty, true);
        }
        uint8_t* pixels = nullptr;
        if (tile) pixels = forWriting ? tile->lockForWrite(false) : tile->lockForRead();
        m_tiles.push_back(pixels ? tile : nullptr);
        m_pixels.push_back(pixels);
    }
    return true;
}

void LmBandLocks::unlockAll() {
    for (LmTile* tile : m_tiles) {
        if (tile) tile->unlock();
    }
    m_tiles.clear();
    m_pixels.clear();
    // With the band forgotten, entering the same one again locks its tiles anew.
    m_band = -1;
}

// The row source

LmTileRowSource::LmTileRowSource(LmImageReader& reader, int32_t plane, LmTileGrid& grid,
                                 int32_t band)
    : LmRowSource(&reader, plane, nullptr),
      m_grid(grid),
      m_walk(grid, reader.rectangle(), reader.clippedRectangle(), reader.walk()),
      m_band(band) {
    m_bits = grid.header() ? grid.header()->bitsPerPixel : 0;
    if (m_bits != 1 && m_bits != kByteBits && m_bits != kPixelBits) m_bits = 0;
    // A band is a byte of a 32-bit pixel; other pixels have no bands to take apart.
    if (m_bits != kPixelBits) m_band = -1;
    m_outputBits = m_band >= 0 ? kByteBits : m_bits;
    // Without a known pixel size no buffer is made, and `nextRow` then answers null.
    if (m_bits == 0) return;
    const LmRect& rectangle = reader.rectangle();
    const LmRect& clipped = reader.clippedRectangle();
    const LmOrientation& walk = reader.walk();
    const bool oneTileAcross = !clipped.isEmpty() && tileOf(clipped.x0, grid.tileWidth()) ==
                                                         tileOf(clipped.x1, grid.tileWidth());
    const int64_t startBit = int64_t{clipped.x0 % std::max(grid.tileWidth(), 1)} * m_bits;
    // A row can be handed out in place only if it lies in one tile in reading order, is whole
    // pixels with nothing clipped away, and starts on a byte. With 1 bit a pixel, a start at
    // column 40 qualifies and one at 42 does not.
    m_direct = walk.rowMajor && walk.firstDirection > 0 && walk.secondDirection > 0 && m_band < 0 &&
               rectangle == clipped && oneTileAcross && startBit % kByteBits == 0;
    const auto rowBytes =
        static_cast<int32_t>(lmRowBytes(m_outputBits, std::max(m_walk.lineLength(), 1)));
    m_zeros.assign(static_cast<size_t>(rowBytes), 0);
    if (!m_direct) chooseCopiers(grid.header()->tileRowBytes);
    m_buffer.reset(newLmBuffer(rowBytes, m_direct ? m_zeros.data() : nullptr));
}

LmTileRowSource::~LmTileRowSource() {
    if (m_state != kFinished) finish();
}

// Only the first and last spans can be cut short by the clipped rectangle. Those between cover
// whole tiles and have one length, so a single middle copier serves them all.
void LmTileRowSource::chooseCopiers(int32_t stride) {
    // Must fill the spans before `makeCopier` runs, which takes their number for column walks.
    m_walk.spansOfAnyLine(m_spans);
    if (m_spans.empty()) return;
    m_firstCopier = makeCopier(m_spans.front().count, stride);
    if (m_spans.size() > 1) m_lastCopier = makeCopier(m_spans.back().count, stride);
    if (m_spans.size() > 2) m_middleCopier = makeCopier(m_spans[1].count, stride);
}

std::unique_ptr<LmSpanCopier> LmTileRowSource::makeCopier(int32_t count, int32_t stride) const {
    const LmOrientation& walk = m_walk.walk();
    if (walk.rowMajor) {
        const bool reversed = walk.secondDirection < 0;
        if (m_band >= 0) return LmSpanCopier::band(count, kPixelBits, kByteBits, m_band, reversed);
        return LmSpanCopier::straight(count, m_bits, reversed);
    }
    const bool reversed = walk.firstDirection < 0;
    if (m_band >= 0) return LmSpanCopier::stridedBand(count, m_band, reversed, stride);
    // A 1-bit column keeps the eight columns of each tile's byte gathered: the walk's next seven
    // lines are those columns.
    const auto tilesAcross = static_cast<int32_t>(m_spans.size());
    return LmSpanCopier::strided(count, m_bits, reversed, stride, tilesAcross);
}

void LmTileRowSource::start(LmReadOrder order) {
    (void)order;
    m_line = 0;
    m_state = StateStarted;
}

void LmTileRowSource::rewind() {
    // Also makes the next row enter its band afresh, so the copiers forget what they gathered.
    m_locks.unlockAll();
    m_line = 0;
    m_state = StateStarted;
}

void LmTileRowSource::finish() {
    m_locks.unlockAll();
    m_spans.clear();
    m_firstCopier.reset();
    m_middleCopier.reset();
    m_lastCopier.reset();
    m_state = kFinished;
}

// The copiers may forget only when the band really changed: inside a band the columns they have
// gathered still serve the following lines.
void LmTileRowSource::enterBand(int32_t band) {
    m_walk.tilesOfBand(band, m_bandTiles);
    if (!m_locks.enter(band, m_bandTiles, false, nullptr)) return;
    for (LmSpanCopier* copier : {m_firstCopier.get(), m_middleCopier.get(), m_lastCopier.get()}) {
        if (copier) copier->forget();
    }
}

bool LmTileRowSource::directRow(int32_t line) {
    int32_t band = -1;
    m_walk.spansOf(line, m_spans, band);
    if (m_spans.size() != 1) return false;
    enterBand(band);
    const LmTileSpan& span = m_spans.front();
    uint8_t* pixels = m_locks.pixelsAt(0);
    if (!pixels) return false;
    const PixelPlace place = placeInTile(pixels, *m_locks.tileAt(0), m_bits, span.x, span.y);
    // The buffer now points into the locked tile, so the row lasts only until the lock goes, at a
    // change of band, a rewind or the finish.
    m_buffer->setData(place.byte);
    return true;
}

LmBuffer const* LmTileRowSource::nextRow() {
    if (!m_buffer) return nullptr;
    if (m_line >= m_walk.lineCount()) rewind();
    owner()->markRead();
    const int32_t line = m_line++;
    // Leaves without the unlocking that copied rows get after the last line, because the row
    // handed out still lies in the tile.
    if (m_direct && directRow(line)) return m_buffer.get();
    if (m_direct) {
        // A tile that cannot be had reads as zeros.
        m_buffer->setData(m_zeros.data());
        return m_buffer.get();
    }
    uint8_t* row = m_buffer->rowForWriting();
    // The copiers fill only the spans, so clipped parts and tiles that could not be locked read as
    // zeros instead of the previous row's pixels.
    std::memset(row, 0, static_cast<size_t>(m_buffer->bytesPerRow()));
    int32_t band = -1;
    m_walk.spansOf(line, m_spans, band);
    enterBand(band);
    for (size_t index = 0; index < m_spans.size(); ++index) copySpan(index, m_spans[index], row);
    // The row is a copy, so the tiles are no longer needed once the last line is done.
    if (m_line == m_walk.lineCount()) m_locks.unlockAll();
    return m_buffer.get();
}

void LmTileRowSource::copySpan(size_t index, const LmTileSpan& span, uint8_t* line) {
    uint8_t* pixels = m_locks.pixelsAt(index);
    LmSpanCopier* copier = copierOf(index, m_spans.size(), m_firstCopier.get(),
                                    m_middleCopier.get(), m_lastCopier.get());
    if (!pixels || !copier) return;
    const PixelPlace from = placeInTile(pixels, *m_locks.tileAt(index), m_bits, span.x, span.y);
    const PixelPlace to = placeInLine(line, m_outputBits, 0, span.linePosition);
    copier->copy(from.byte, from.bit, to.byte, to.bit);
}

// The row writer

LmTileRowWriter::LmTileRowWriter(LmTiledRep& representation, LmTileGrid& grid, int32_t mode,
                                 bool columnMajor, int32_t keyOrBand)
    : m_representation(representation),
      m_grid(grid),
      m_mode(mode),
      m_columnMajor(columnMajor),
      m_keyOrBand(keyOrBand) {
    m_bits = grid.header() ? grid.header()->bitsPerPixel : 0;
    if (m_bits != 1 && m_bits != kByteBits && m_bits != kPixelBits) m_bits = 0;
    // A band write takes its bytes from an 8-bit row.
    m_lineBits = m_mode == kBandWrite && m_bits == kPixelBits ? kByteBits : m_bits;
}

LmTileRowWriter::~LmTileRowWriter() {
    if (m_state != kFinished) finish();
}

// Runs at the first row and not in the constructor, because it needs the reader, which is bound to
// the writer only after construction.
void LmTileRowWriter::begin() {
    LmOrientation walk = reader()->walk();
    if (m_columnMajor) walk.rowMajor = false;
    m_walk = std::make_unique<LmTileWalk>(m_grid, reader()->rectangle(),
                                          reader()->clippedRectangle(), walk);
    const LmPolygon* clip = reader()->polygon();
    if (!m_representation.outlines().isEmpty() || clip) {
        // Must exist before `chooseCopiers`, which wraps the copiers for outlines only if it finds
        // these spans.
        m_outlineSpans = std::make_unique<LmPolygonSpans>(m_representation.outlines(), clip,
                                                          reader()->clippedRectangle());
    }
    if (m_bits != 0) chooseCopiers();
    m_state = kWriterWriting;
}

std::unique_ptr<LmSpanCopier> LmTileRowWriter::makeModeCopier(int32_t count) const {
    // The modes that write part of a pixel need bytes of their own size; elsewhere the row is
    // copied as it is.
    if (m_mode == kKeyedCopy && m_bits == kByteBits) {
        return LmSpanCopier::keyed(count, static_cast<uint8_t>(m_keyOrBand));
    }
    if (m_mode == kBandWrite && m_bits == kPixelBits) {
        return LmSpanCopier::band(count, kByteBits, kPixelBits, m_keyOrBand, false);
    }
    if (m_mode == kThreeBandWrite && m_bits == kPixelBits) {
        return LmSpanCopier::bandOfPixel(count, m_keyOrBand);
    }
    return LmSpanCopier::straight(count, m_bits, false);
}

void LmTileRowWriter::chooseCopiers() {
    // The outlined copier keeps the mode's copier for the pixels inside: a keyed or band write
    // stays one, and a band write never reads four bytes a pixel from its 8-bit row.
    auto withOutlines = [this](int32_t count) {
        std::unique_ptr<LmSpanCopier> copier = makeModeCopier(count);
        if (!m_outlineSpans) return copier;
        return LmSpanCopier::outlined(count, *m_outlineSpans, std::move(copier));
    };
    // Made for every kind of walk, while the span copiers below serve only row walks running
    // forward. The others store pixel by pixel through this one.
    m_pixelCopier = withOutlines(1);
    m_walk->spansOfAnyLine(m_spans);
    if (m_spans.empty() || !m_walk->isRowMajorForward()) return;
    m_firstCopier = withOutlines(m_spans.front().count);
    if (m_spans.size() > 1) m_lastCopier = withOutlines(m_spans.back().count);
    if (m_spans.size() > 2) m_middleCopier = withOutlines(m_spans[1].count);
}

int32_t LmTileRowWriter::rowsRemaining() const {
    if (!m_walk) return reader() ? reader()->rectangle().height() : 0;
    return m_walk->lineCount() - m_line;
}

void LmTileRowWriter::writeRow() {
    if (m_state == kFinished || !reader()) return;
    if (!m_walk) begin();
    const LmBuffer* row = nextSourceRow();
    // The source row has been taken by now, so rows beyond the last line are used up and dropped.
    if (m_line >= m_walk->lineCount()) return;
    // The line counts even if its row is missing or cannot be stored, so that later rows keep
    // their places.
    const int32_t line = m_line++;
    if (!row || m_bits == 0) return;
    int32_t band = -1;
    m_walk->spansOf(line, m_spans, band);
    m_walk->tilesOfBand(band, m_bandTiles);
    // The spans were found before this call and may still name a shared tile that it replaces.
    // `storeSpan` therefore takes the tile from the locks and not from the span.
    m_locks.enter(band, m_bandTiles, true, &m_grid);
    for (size_t index = 0; index < m_spans.size(); ++index) {
        storeSpan(index, m_spans[index], row->rowForReading(), row->bitOffset());
    }
    if (m_line == m_walk->lineCount()) m_locks.unlockAll();
}

void LmTileRowWriter::finish() {
    m_locks.unlockAll();
    m_spans.clear();
    m_firstCopier.reset();
    m_middleCopier.reset();
    m_lastCopier.reset();
    // The copiers go before the outline spans, which they were given by reference.
    m_pixelCopier.reset();
    m_outlineSpans.reset();
    m_state = kFinished;
}

void LmTileRowWriter::storeSpan(size_t index, const LmTileSpan& span, const uint8_t* line,
                                int32_t lineBitOffset) {
    // Shared tiles were replaced by private copies: the locks name the tiles to write.
    LmTile* tile = m_locks.tileAt(index);
    uint8_t* pixels = m_locks.pixelsAt(index);
    if (!pixels) return;
    if (!m_walk->isRowMajorForward()) {
        storePixels(span, *tile, pixels, line, lineBitOffset);
        return;
    }
    LmSpanCopier* copier = copierOf(index, m_spans.size(), m_firstCopier.get(),
                                    m_middleCopier.get(), m_lastCopier.get());
    if (!copier) return;
    // The outlined copier is not told where in the plane its span lies, so the outline spans must
    // be moved to the first pixel before each copy.
    if (m_outlineSpans) m_outlineSpans->moveTo(span.y, span.x);
    const Place<const uint8_t> from =
        placeInLine(line, m_lineBits, lineBitOffset, span.linePosition);
    const PixelPlace to = placeInTile(pixels, *tile, m_bits, span.x, span.y);
    copier->copy(from.byte, from.bit, to.byte, to.bit);
}

// Steps through the tile along the walk while the line position rises by one each time: a span
// starting at x 99 with `dx` -1 and line position 0 stores position 0 at 99 and position 1 at 98.
void LmTileRowWriter::storePixels(const LmTileSpan& span, const LmTile& tile, uint8_t* pixels,
                                  const uint8_t* line, int32_t lineBitOffset) {
    if (!m_pixelCopier) return;
    for (int32_t index = 0; index < span.count; ++index) {
        const int32_t x = span.x + index * span.dx;
        const int32_t y = span.y + index * span.dy;
        // Each pixel is a span of its own here, so the outline is moved every time.
        if (m_outlineSpans) m_outlineSpans->moveTo(y, x);
        const Place<const uint8_t> from =
            placeInLine(line, m_lineBits, lineBitOffset, span.linePosition + index);
        const PixelPlace to = placeInTile(pixels, tile, m_bits, x, y);
        m_pixelCopier->copy(from.byte, from.bit, to.byte, to.bit);
    }
}

// The tile grid's part

LmRowSource* LmTileGrid::makeRowSource(LmImageReader* reader, std::int32_t plane,
                                       std::int32_t band) {
    if (!reader) return nullptr;
    auto* source = new LmTileRowSource(*reader, plane, *this, band);
    // A source that cannot serve the plane is turned into null here, so the reader never owns one.
    if (!source->isValid()) {
        delete source;
        return nullptr;
    }
    return source;
}

LmRowWriter* LmTileGrid::makeRowWriter(LmTiledRep* representation, std::int32_t writeMode,
                                       bool columnMajor, std::int32_t keyOrBand,
                                       std::int32_t extra) {
    (void)extra;
    if (!representation) return nullptr;
    // Pixel sizes are not checked here: over a grid whose pixels are not 1, 8 or 32 bits, the
    // writer takes its rows and stores nothing.
    return new LmTileRowWriter(*representation, *this, writeMode, columnMajor, keyOrBand);
}
