#include "raster/image/tile_row_source.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "raster/filters/image_reader.h"
#include "raster/filters/tiled_rep.h"
#include "raster/image/tile.h"
#include "raster/image/tile_grid.h"

namespace {

constexpr int32_t kByteBits = 8;
constexpr int32_t kPixelBits = 32;
constexpr int32_t kPixelBytes = 4;
constexpr int32_t kFinished = 5;
constexpr int32_t kWriterCreated = 2;
constexpr int32_t kWriterWriting = 3;

int32_t tileOf(int32_t coordinate, int32_t tileSize) {
    return std::max(coordinate, 0) / std::max(tileSize, 1);
}

bool bitAt(const uint8_t* bytes, int64_t index) {
    return (bytes[index / kByteBits] >> (kByteBits - 1 - index % kByteBits)) & 1;
}

void setBitAt(uint8_t* bytes, int64_t index, bool value) {
    const auto mask = static_cast<uint8_t>(0x80 >> (index % kByteBits));
    if (value) {
        bytes[index / kByteBits] |= mask;
    } else {
        bytes[index / kByteBits] &= static_cast<uint8_t>(~mask);
    }
}

/// Where a pixel of a tile lies: its byte, and for 1-bit pixels its bit from the row's start.
struct TilePlace {
    uint8_t* row;
    int64_t column;
};

TilePlace placeIn(uint8_t* pixels, const LmTile& tile, int32_t x, int32_t y) {
    const int32_t rowBytes = tile.header().tileRowBytes;
    return {pixels + static_cast<int64_t>(y - tile.y0()) * rowBytes, x - tile.x0()};
}

}  // namespace

// The walk

LmTileWalk::LmTileWalk(LmTileGrid& grid, const LmRect& rectangle, const LmRect& clipped,
                       const LmOrientation& walk)
    : m_grid(grid), m_rectangle(rectangle), m_clipped(clipped), m_walk(walk) {
    m_lineCount = walk.rowMajor ? rectangle.height() : rectangle.width();
    m_lineLength = walk.rowMajor ? rectangle.width() : rectangle.height();
}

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
            spans.push_back({m_grid.tile(tx, band), forward ? start : end, y, forward ? 1 : -1, 0,
                             end - start + 1,
                             forward ? start - m_rectangle.x0 : m_rectangle.x1 - end});
        }
        return;
    }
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

void LmBandLocks::enter(int32_t band, std::vector<LmTile*> tiles, bool forWriting,
                        LmTileGrid* grid) {
    if (band == m_band) return;
    unlockAll();
    m_band = band;
    for (LmTile* tile : tiles) {
        if (!tile) continue;
        if (forWriting && grid) {
            const int32_t tx = tile->x0() / std::max(grid->tileWidth(), 1);
            const int32_t ty = tile->y0() / std::max(grid->tileHeight(), 1);
            tile = grid->privateTile(tx, ty, true);
            if (!tile) continue;
        }
        uint8_t* pixels = forWriting ? tile->lockForWrite(false) : tile->lockForRead();
        if (!pixels) continue;
        m_tiles.push_back(tile);
        m_pixels.push_back(pixels);
    }
}

void LmBandLocks::unlockAll() {
    for (LmTile* tile : m_tiles) tile->unlock();
    m_tiles.clear();
    m_pixels.clear();
    m_band = -1;
}

uint8_t* LmBandLocks::pixelsOf(const LmTile* tile) const {
    for (size_t index = 0; index < m_tiles.size(); ++index) {
        if (m_tiles[index] == tile) return m_pixels[index];
    }
    return nullptr;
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
    m_outputBits = band >= 0 && m_bits == kPixelBits ? kByteBits : m_bits;
    if (m_bits == 0) return;
    const LmRect& rectangle = reader.rectangle();
    const LmRect& clipped = reader.clippedRectangle();
    const LmOrientation& walk = reader.walk();
    const bool oneTileAcross = !clipped.isEmpty() && tileOf(clipped.x0, grid.tileWidth()) ==
                                                         tileOf(clipped.x1, grid.tileWidth());
    const int64_t startBit = int64_t{clipped.x0 % std::max(grid.tileWidth(), 1)} * m_bits;
    m_direct = walk.rowMajor && walk.firstDirection > 0 && walk.secondDirection > 0 && band < 0 &&
               rectangle == clipped && oneTileAcross && startBit % kByteBits == 0;
    const auto rowBytes =
        static_cast<int32_t>(lmRowBytes(m_outputBits, std::max(m_walk.lineLength(), 1)));
    m_zeros.assign(static_cast<size_t>(rowBytes), 0);
    m_buffer.reset(newLmBuffer(rowBytes, m_direct ? m_zeros.data() : nullptr));
}

LmTileRowSource::~LmTileRowSource() {
    if (m_state != kFinished) finish();
}

void LmTileRowSource::start(LmReadOrder order) {
    (void)order;
    m_line = 0;
    m_state = StateStarted;
}

void LmTileRowSource::rewind() {
    m_locks.unlockAll();
    m_line = 0;
    m_state = StateStarted;
}

void LmTileRowSource::finish() {
    m_locks.unlockAll();
    m_spans.clear();
    m_state = kFinished;
}

bool LmTileRowSource::directRow(int32_t line) {
    int32_t band = -1;
    m_walk.spansOf(line, m_spans, band);
    if (m_spans.size() != 1) return false;
    std::vector<LmTile*> tiles;
    m_walk.tilesOfBand(band, tiles);
    m_locks.enter(band, tiles, false, nullptr);
    const LmTileSpan& span = m_spans.front();
    uint8_t* pixels = m_locks.pixelsOf(span.tile);
    if (!pixels) return false;
    const TilePlace place = placeIn(pixels, *span.tile, span.x, span.y);
    m_buffer->setData(place.row + place.column * m_bits / kByteBits);
    return true;
}

LmBuffer const* LmTileRowSource::nextRow() {
    if (!m_buffer) return nullptr;
    if (m_line >= m_walk.lineCount()) rewind();
    owner()->markRead();
    const int32_t line = m_line++;
    if (m_direct && directRow(line)) return m_buffer.get();
    if (m_direct) {
        // A tile that cannot be had reads as zeros.
        m_buffer->setData(m_zeros.data());
        return m_buffer.get();
    }
    uint8_t* row = m_buffer->rowForWriting();
    std::memset(row, 0, static_cast<size_t>(m_buffer->bytesPerRow()));
    int32_t band = -1;
    m_walk.spansOf(line, m_spans, band);
    std::vector<LmTile*> tiles;
    m_walk.tilesOfBand(band, tiles);
    m_locks.enter(band, tiles, false, nullptr);
    for (const LmTileSpan& span : m_spans) copySpan(span, row);
    if (m_line == m_walk.lineCount()) m_locks.unlockAll();
    return m_buffer.get();
}

namespace {

/// One 1-bit column of a tile into a line: the column's bit has one place in every tile row, and
/// eight of them make each byte of the line.
void copyBitColumn(const LmTileSpan& span, const TilePlace& first, int32_t rowBytes,
                   uint8_t* line) {
    const ptrdiff_t step = static_cast<ptrdiff_t>(span.dy) * rowBytes;
    const uint8_t* source = first.row + first.column / kByteBits;
    const auto mask = static_cast<uint8_t>(0x80 >> (first.column % kByteBits));
    int64_t position = span.linePosition;
    uint8_t gathered = 0;
    for (int32_t index = 0; index < span.count; ++index, ++position, source += step) {
        if (*source & mask) gathered |= static_cast<uint8_t>(0x80 >> (position % kByteBits));
        const bool byteDone = position % kByteBits == kByteBits - 1 || index == span.count - 1;
        if (!byteDone) continue;
        line[position / kByteBits] |= gathered;
        gathered = 0;
    }
}

}  // namespace

void LmTileRowSource::copySpan(const LmTileSpan& span, uint8_t* line) {
    uint8_t* pixels = span.tile ? m_locks.pixelsOf(span.tile) : nullptr;
    if (!pixels) return;
    const LmTile& tile = *span.tile;
    const int32_t rowBytes = tile.header().tileRowBytes;
    const TilePlace first = placeIn(pixels, tile, span.x, span.y);
    if (m_bits == 1) {
        if (span.dy != 0) {
            copyBitColumn(span, first, rowBytes, line);
            return;
        }
        for (int32_t index = 0; index < span.count; ++index) {
            const TilePlace place =
                placeIn(pixels, tile, span.x + index * span.dx, span.y + index * span.dy);
            setBitAt(line, span.linePosition + index, bitAt(place.row, place.column));
        }
        return;
    }
    const int32_t pixelBytes = m_bits / kByteBits;
    const uint8_t* source = first.row + first.column * pixelBytes;
    const int64_t step = int64_t{span.dx} * pixelBytes + int64_t{span.dy} * rowBytes;
    if (m_outputBits != m_bits) {
        uint8_t* target = line + span.linePosition;
        for (int32_t index = 0; index < span.count; ++index) {
            target[index] = source[index * step + m_band];
        }
        return;
    }
    uint8_t* target = line + static_cast<int64_t>(span.linePosition) * pixelBytes;
    if (step == pixelBytes) {
        std::memcpy(target, source, static_cast<size_t>(span.count) * pixelBytes);
        return;
    }
    for (int32_t index = 0; index < span.count; ++index) {
        std::memcpy(target + index * pixelBytes, source + index * step, pixelBytes);
    }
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
}

LmTileRowWriter::~LmTileRowWriter() {
    if (m_state != kFinished) finish();
}

void LmTileRowWriter::begin() {
    LmOrientation walk = reader()->walk();
    if (m_columnMajor) walk.rowMajor = false;
    m_walk = std::make_unique<LmTileWalk>(m_grid, reader()->rectangle(),
                                          reader()->clippedRectangle(), walk);
    m_hasOutlines = !m_representation.outlines().isEmpty();
    if (m_hasOutlines) buildOutlineSpans();
    m_state = kWriterWriting;
}

int32_t LmTileRowWriter::rowsRemaining() const {
    if (!m_walk) return reader() ? reader()->rectangle().height() : 0;
    return m_walk->lineCount() - m_line;
}

void LmTileRowWriter::writeRow() {
    if (m_state == kFinished || !reader()) return;
    if (!m_walk) begin();
    const LmBuffer* row = nextSourceRow();
    if (m_line >= m_walk->lineCount()) return;
    const int32_t line = m_line++;
    if (!row || m_bits == 0) return;
    int32_t band = -1;
    m_walk->spansOf(line, m_spans, band);
    std::vector<LmTile*> tiles;
    m_walk->tilesOfBand(band, tiles);
    m_locks.enter(band, tiles, true, &m_grid);
    // Shared tiles were replaced by private copies: the spans name the tiles now in the grid.
    m_walk->spansOf(line, m_spans, band);
    for (const LmTileSpan& span : m_spans) storeSpan(span, row->rowForReading(), row->bitOffset());
}

void LmTileRowWriter::finish() {
    m_locks.unlockAll();
    m_spans.clear();
    m_insideByRow.clear();
    m_state = kFinished;
}

void LmTileRowWriter::storeSpan(const LmTileSpan& span, const uint8_t* line,
                                int32_t lineBitOffset) {
    uint8_t* pixels = span.tile ? m_locks.pixelsOf(span.tile) : nullptr;
    if (!pixels) return;
    const LmTile& tile = *span.tile;
    // A plain forward span of whole bytes is one copy.
    const bool wholeBytes = m_bits == kByteBits || m_bits == kPixelBits;
    if (m_mode == kPlainCopy && !m_hasOutlines && wholeBytes && span.dx == 1 && span.dy == 0) {
        const int32_t pixelBytes = m_bits / kByteBits;
        const TilePlace place = placeIn(pixels, tile, span.x, span.y);
        std::memcpy(place.row + place.column * pixelBytes,
                    line + static_cast<int64_t>(span.linePosition) * pixelBytes,
                    static_cast<size_t>(span.count) * pixelBytes);
        return;
    }
    for (int32_t index = 0; index < span.count; ++index) {
        const int32_t x = span.x + index * span.dx;
        const int32_t y = span.y + index * span.dy;
        if (m_hasOutlines && !insideOutlines(x, y)) continue;
        const TilePlace place = placeIn(pixels, tile, x, y);
        const int64_t linePixel = span.linePosition + index;
        if (m_bits == 1) {
            setBitAt(place.row, place.column, bitAt(line, lineBitOffset + linePixel));
            continue;
        }
        if (m_bits == kByteBits) {
            const uint8_t value = line[linePixel];
            if (m_mode == kKeyedCopy && value == static_cast<uint8_t>(m_keyOrBand)) continue;
            place.row[place.column] = value;
            continue;
        }
        uint8_t* target = place.row + place.column * kPixelBytes;
        if (m_mode == kBandWrite) {
            target[m_keyOrBand & 3] = line[linePixel];
        } else if (m_mode == kThreeBandWrite) {
            target[m_keyOrBand & 3] = line[linePixel * kPixelBytes + (m_keyOrBand & 3)];
        } else {
            std::memcpy(target, line + linePixel * kPixelBytes, kPixelBytes);
        }
    }
}

void LmTileRowWriter::buildOutlineSpans() {
    const LmRect& rectangle = reader()->rectangle();
    const LmPolygonSet& outlines = m_representation.outlines();
    m_outlineFirstRow = rectangle.y0;
    m_insideByRow.assign(static_cast<size_t>(std::max(rectangle.height(), 0)), {});
    for (int32_t ring = 0; ring < outlines.ringCount(); ++ring) {
        const LmPolygonPoint* points = outlines.ring(ring);
        const int32_t count = outlines.ringSize(ring);
        for (int32_t index = 0; index + 1 < count; ++index) {
            LmPolygonPoint upper = points[index];
            LmPolygonPoint lower = points[index + 1];
            if (upper.y == lower.y) continue;
            if (upper.y > lower.y) std::swap(upper, lower);
            const int32_t first = std::max(upper.y, rectangle.y0);
            const int32_t last = std::min(lower.y - 1, rectangle.y1);
            const int64_t run = lower.x - upper.x;
            const int64_t rise = lower.y - upper.y;
            for (int32_t y = first; y <= last; ++y) {
                const int64_t x = upper.x + (int64_t{y - upper.y} * run) / rise;
                m_insideByRow[y - rectangle.y0].push_back(static_cast<int32_t>(x));
            }
        }
    }
    for (auto& crossings : m_insideByRow) std::sort(crossings.begin(), crossings.end());
}

bool LmTileRowWriter::insideOutlines(int32_t x, int32_t y) const {
    const int64_t row = int64_t{y} - m_outlineFirstRow;
    if (row < 0 || row >= static_cast<int64_t>(m_insideByRow.size())) return false;
    const std::vector<int32_t>& crossings = m_insideByRow[row];
    // Even-odd: inside between the first and second crossing, the third and fourth ...
    const auto passed = std::upper_bound(crossings.begin(), crossings.end(), x) - crossings.begin();
    return passed % 2 == 1;
}

// The tile grid's part

LmRowSource* LmTileGrid::makeRowSource(LmImageReader* reader, std::int32_t plane,
                                       std::int32_t band) {
    if (!reader) return nullptr;
    auto* source = new LmTileRowSource(*reader, plane, *this, band);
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
    return new LmTileRowWriter(*representation, *this, writeMode, columnMajor, keyOrBand);
}
