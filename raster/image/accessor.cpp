#include "raster/image/accessor.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "raster/filters/bit_run.h"
#include "raster/filters/filter.h"
#include "raster/image/image.h"
#include "raster/image/tile.h"
#include "raster/image/tile_grid.h"

namespace {

constexpr std::int32_t kBitsPerByte = 8;

std::int32_t shiftOf(std::int32_t bitsPerPixel) {
    switch (bitsPerPixel) {
        case 1:
            return 5;
        case 8:
            return 2;
        case 16:
            return 1;
        default:
            return 0;
    }
}

bool isInside(std::int32_t i, std::int32_t last) {
    return i >= 0 && i <= last;
}

}  // namespace

std::int32_t lmMapEdge(LmEdgeMode mode, std::int32_t i, std::int32_t last) {
    if (isInside(i, last)) return i;
    switch (mode) {
        case kLmEdgeClamp:
            return i < 0 ? 0 : last;
        case kLmEdgeMirror:
            return i < 0 ? -i : 2 * last - i;
        case kLmEdgeWrap:
            return i < 0 ? last + i + 1 : i - (last + 1);
        default:
            return i;
    }
}

// The plain accessor

LmAccessor::LmAccessor(LmImgRep& image, std::int32_t slot, bool forWriting)
    : m_image(image), m_slot(slot), m_forWriting(forWriting), m_grid(image.grid()) {
    const LmTileGridHeader* header = m_grid ? m_grid->header() : nullptr;
    m_width = header ? header->width : 0;
    m_height = header ? header->height : 0;
    m_bitsPerPixel = header ? header->bitsPerPixel : 0;
    m_shift = shiftOf(m_bitsPerPixel);
    m_lastWord = m_width > 0 ? (m_width - 1) >> m_shift : -1;
    m_lastRow = m_height - 1;
    m_tileWidth = m_grid ? m_grid->tileWidth() : 1;
    m_tileHeight = m_grid ? m_grid->tileHeight() : 1;
    m_tileRowBytes = header ? header->tileRowBytes : 0;
    image.accessorSlot(slot) = this;
}

LmAccessor::~LmAccessor() {
    release();
    m_image.accessorSlot(m_slot) = nullptr;
}

void LmAccessor::release() {
    for (CachedTile& entry : m_cache) unlockEntry(entry);
    m_cache.clear();
    releaseBand();
}

void LmAccessor::setMaxCachedTiles(std::int32_t count) {
    m_maxCachedTiles = std::max(count, 1);
    while (static_cast<std::int32_t>(m_cache.size()) > m_maxCachedTiles) {
        unlockEntry(m_cache.back());
        m_cache.pop_back();
    }
}

void LmAccessor::forgetTile(const LmTile* tile) {
    for (auto entry = m_cache.begin(); entry != m_cache.end();) {
        if (entry->tile == tile) {
            unlockEntry(*entry);
            entry = m_cache.erase(entry);
        } else {
            ++entry;
        }
    }
    const bool inBand = std::any_of(m_band.begin(), m_band.end(),
                                    [tile](const CachedTile& entry) { return entry.tile == tile; });
    if (inBand) releaseBand();
}

std::uint8_t* LmAccessor::lockTile(std::int32_t column, std::int32_t row, LmTile*& locked) {
    LmTile* tile = m_grid->tile(column, row);
    if (!m_forWriting) {
        locked = tile;
        return tile->lockForRead();
    }
    if (tile->shareCount() > 1 && !tile->isExternal()) {
        // The grid is about to hold a copy: whoever has the shared tile locked lets go of it.
        for (std::int32_t slot = 0; slot < LmImgRep::kAccessorSlots; ++slot) {
            LmAccessor* other = m_image.accessorSlot(slot);
            if (other && other != this) other->forgetTile(tile);
        }
        tile = m_grid->privateTile(column, row, true);
        if (!tile) return nullptr;
    }
    locked = tile;
    return tile->lockForWrite(false);
}

void LmAccessor::unlockEntry(CachedTile& entry) {
    if (entry.tile && entry.data) entry.tile->unlock();
    entry.tile = nullptr;
    entry.data = nullptr;
}

bool LmAccessor::covers(const CachedTile& entry, std::int32_t word, std::int32_t y) const {
    return y >= entry.firstRow && y <= entry.lastRow && word >= entry.firstWord &&
           word <= entry.lastWord;
}

LmAccessor::CachedTile* LmAccessor::lockEntry(std::int32_t column, std::int32_t row) {
    if (static_cast<std::int32_t>(m_cache.size()) >= m_maxCachedTiles) {
        unlockEntry(m_cache.back());
        m_cache.pop_back();
    }
    CachedTile entry;
    entry.column = column;
    entry.row = row;
    entry.data = lockTile(column, row, entry.tile);
    if (!entry.data) return nullptr;
    entry.firstRow = row * m_tileHeight;
    entry.lastRow = std::min(entry.firstRow + m_tileHeight - 1, m_lastRow);
    entry.firstWord = column * (m_tileWidth >> m_shift);
    entry.lastWord = std::min(entry.firstWord + ((m_tileWidth - 1) >> m_shift), m_lastWord);
    m_cache.insert(m_cache.begin(), entry);
    return &m_cache.front();
}

LmAccessor::CachedTile* LmAccessor::entryFor(std::int32_t word, std::int32_t y) {
    if (!m_grid || !isInside(y, m_lastRow) || !isInside(word, m_lastWord)) return nullptr;
    for (std::size_t i = 0; i < m_cache.size(); ++i) {
        if (!covers(m_cache[i], word, y)) continue;
        if (i > 0) std::rotate(m_cache.begin(), m_cache.begin() + i, m_cache.begin() + i + 1);
        return &m_cache.front();
    }
    const std::int32_t column = (word << m_shift) / m_tileWidth;
    const std::int32_t row = y / m_tileHeight;
    return lockEntry(column, row);
}

std::uint8_t* LmAccessor::rowAddress(std::int32_t word, std::int32_t y) {
    CachedTile* entry = entryFor(word, y);
    if (!entry) return nullptr;
    const std::ptrdiff_t rowOffset =
        static_cast<std::ptrdiff_t>(y - entry->firstRow) * m_tileRowBytes;
    return entry->data + rowOffset + static_cast<std::ptrdiff_t>(word - entry->firstWord) * 4;
}

std::uint32_t LmAccessor::pixel(std::int32_t x, std::int32_t y) {
    const std::uint8_t* word = rowAddress(x >> m_shift, y);
    if (!word) return 0;
    const std::int32_t inWord = x & ((1 << m_shift) - 1);
    switch (m_bitsPerPixel) {
        case 1:
            return (word[inWord >> 3] >> (7 - (inWord & 7))) & 1;
        case 8:
            return word[inWord];
        default: {
            std::uint32_t value = 0;
            std::memcpy(&value, word, sizeof value);
            return value;
        }
    }
}

void LmAccessor::setPixel(std::int32_t x, std::int32_t y, std::uint32_t value) {
    if (!m_forWriting) return;
    std::uint8_t* word = rowAddress(x >> m_shift, y);
    if (!word) return;
    const std::int32_t inWord = x & ((1 << m_shift) - 1);
    switch (m_bitsPerPixel) {
        case 1: {
            const auto mask = static_cast<std::uint8_t>(0x80 >> (inWord & 7));
            if (value)
                word[inWord >> 3] |= mask;
            else
                word[inWord >> 3] &= static_cast<std::uint8_t>(~mask);
            break;
        }
        case 8:
            word[inWord] = static_cast<std::uint8_t>(value);
            break;
        default:
            std::memcpy(word, &value, sizeof value);
            break;
    }
}

// Spans

void LmAccessor::releaseBand() {
    for (CachedTile& entry : m_band) unlockEntry(entry);
    m_band.clear();
    m_bandTileRow = -1;
}

bool LmAccessor::lockBand(std::int32_t y) {
    const std::int32_t tileRow = y / m_tileHeight;
    if (tileRow == m_bandTileRow) return true;
    releaseBand();
    for (std::int32_t column = 0; column < m_grid->tilesAcross(); ++column) {
        CachedTile entry;
        entry.column = column;
        entry.row = tileRow;
        entry.data = lockTile(column, tileRow, entry.tile);
        if (!entry.data) {
            releaseBand();
            return false;
        }
        m_band.push_back(entry);
    }
    m_bandTileRow = tileRow;
    return true;
}

template <class Move>
void LmAccessor::walkSpan(std::int32_t x, std::int32_t y, std::int32_t n, Move move) {
    if (!m_grid || !isInside(y, m_lastRow) || x < 0 || x >= m_width) return;
    n = std::min(n, m_width - x);
    if (n <= 0 || !lockBand(y)) return;
    const std::int32_t firstColumn = x / m_tileWidth;
    const std::int32_t lastColumn = (x + n - 1) / m_tileWidth;
    const std::ptrdiff_t rowOffset =
        static_cast<std::ptrdiff_t>(y - m_bandTileRow * m_tileHeight) * m_tileRowBytes;
    for (std::int32_t column = firstColumn; column <= lastColumn; ++column) {
        const std::int32_t tileX0 = column * m_tileWidth;
        const std::int32_t from = std::max(x, tileX0);
        const std::int32_t to = std::min(x + n, tileX0 + m_tileWidth);
        move(m_band[column].data + rowOffset, from - tileX0, from - x, to - from);
    }
}

void LmAccessor::moveSpan(std::int32_t x, std::int32_t y, std::int32_t n, std::uint8_t* span,
                          bool intoTiles) {
    const std::int32_t bits = m_bitsPerPixel;
    walkSpan(x, y, n,
             [&](std::uint8_t* row, std::int32_t inTile, std::int32_t inSpan, std::int32_t count) {
                 if (bits == 1) {
                     const LmBitPtr tile(row, inTile);
                     const LmBitPtr outside(span, inSpan);
                     lmCopyBits(intoTiles ? outside : tile, intoTiles ? tile : outside, count);
                     return;
                 }
                 const std::int32_t bytes = bits / kBitsPerByte;
                 std::uint8_t* tile = row + std::ptrdiff_t{inTile} * bytes;
                 std::uint8_t* outside = span + std::ptrdiff_t{inSpan} * bytes;
                 std::memcpy(intoTiles ? tile : outside, intoTiles ? outside : tile,
                             static_cast<std::size_t>(count) * bytes);
             });
}

void LmAccessor::readSpan(std::int32_t x, std::int32_t y, std::int32_t n, void* destination) {
    moveSpan(x, y, n, static_cast<std::uint8_t*>(destination), false);
}

void LmAccessor::writeSpan(std::int32_t x, std::int32_t y, std::int32_t n, const void* source) {
    if (!m_forWriting) return;
    // The source is only read: the move goes into the tiles.
    moveSpan(x, y, n, static_cast<std::uint8_t*>(const_cast<void*>(source)), true);
}

void LmAccessor::fillSpan(std::int32_t x, std::int32_t y, std::int32_t n, std::uint32_t value) {
    if (!m_forWriting) return;
    const std::int32_t bits = m_bitsPerPixel;
    walkSpan(x, y, n,
             [&](std::uint8_t* row, std::int32_t inTile, std::int32_t, std::int32_t count) {
                 if (bits == 1) {
                     if (value)
                         lmSetBits(row, inTile, count);
                     else
                         lmClearBits(row, inTile, count);
                 } else if (bits == 8) {
                     std::memset(row + inTile, static_cast<int>(value & 0xFF),
                                 static_cast<std::size_t>(count));
                 } else {
                     for (std::int32_t i = 0; i < count; ++i) {
                         std::memcpy(row + std::ptrdiff_t{inTile + i} * 4, &value, sizeof value);
                     }
                 }
             });
}

// What plain accessors do not do

void LmAccessor::setEdges(LmEdgeMode, LmEdgeMode, std::uint32_t, std::uint32_t) {}

std::int32_t LmAccessor::readBlock(std::int32_t, std::int32_t, void*) {
    return 0;
}

void LmAccessor::fillBlock(std::int32_t, std::int32_t, std::uint32_t) {}

void LmAccessor::writeBlockFrom(std::int32_t, std::int32_t, Lmf*) {}

void LmAccessor::writeBlock(std::int32_t, std::int32_t, const void*) {}

Lmf* LmAccessor::newBlockFilter(const std::int32_t*, const std::int32_t*) {
    return nullptr;
}

void LmAccessor::writeRow(std::int32_t, std::int32_t, const void*) {}

// Block accessors

LmBlockAccessor::LmBlockAccessor(LmImgRep& image, std::int32_t slot, bool forWriting,
                                 const LmSize& blockSize, bool padded)
    : LmAccessor(image, slot, forWriting),
      m_blockSize(std::max(blockSize.width, 1), std::max(blockSize.height, 1)),
      m_padded(padded) {
    const std::int32_t bits = bitsPerPixel();
    std::size_t rowBytes =
        (static_cast<std::size_t>(bits) * static_cast<std::size_t>(m_blockSize.width) + 7) / 8;
    if (padded) rowBytes = (rowBytes + 3) / 4 * 4;
    m_blockRowBytes = rowBytes;
    m_blockBytes = rowBytes * static_cast<std::size_t>(m_blockSize.height);
    const std::int32_t widthRemainder = m_blockSize.width % 4;
    m_padBytes = bits == 8 && padded && widthRemainder != 0 ? 4 - widthRemainder : 0;
    // Padded rows start on a word; unpadded 1-bit rows follow each other bit by bit.
    m_rowBits = padded || bits != 1 ? static_cast<std::int64_t>(rowBytes) * kBitsPerByte
                                    : m_blockSize.width;
}

void LmBlockAccessor::setEdges(LmEdgeMode xMode, LmEdgeMode yMode, std::uint32_t xFill,
                               std::uint32_t yFill) {
    m_xMode = xMode;
    m_yMode = yMode;
    m_xFill = xFill;
    m_yFill = yFill;
}

bool LmBlockAccessor::sample(std::int32_t x, std::int32_t y, std::uint32_t& value) {
    const std::int32_t lastColumn = width() - 1;
    const std::int32_t lastRow = height() - 1;
    if (isInside(x, lastColumn) && isInside(y, lastRow)) {
        value = pixel(x, y);
        return false;
    }
    const std::int32_t mappedY = lmMapEdge(m_yMode, y, lastRow);
    const std::int32_t mappedX = lmMapEdge(m_xMode, x, lastColumn);
    const bool bitonal = bitsPerPixel() == 1;
    if (!isInside(mappedY, lastRow)) {
        value = bitonal ? (m_yFill != 0) : m_yFill;
    } else if (!isInside(mappedX, lastColumn)) {
        value = bitonal ? (m_xFill != 0) : m_xFill;
    } else {
        value = pixel(mappedX, mappedY);
    }
    return true;
}

void LmBlockAccessor::storeInBlock(std::uint8_t* block, std::int32_t i, std::int32_t j,
                                   std::uint32_t value) const {
    const std::int32_t bits = bitsPerPixel();
    const std::int64_t bit = i * m_rowBits + static_cast<std::int64_t>(j) * bits;
    std::uint8_t* byte = block + bit / kBitsPerByte;
    if (bits == 1) {
        const auto mask = static_cast<std::uint8_t>(0x80 >> (bit % kBitsPerByte));
        if (value)
            *byte |= mask;
        else
            *byte &= static_cast<std::uint8_t>(~mask);
    } else if (bits == 8) {
        *byte = static_cast<std::uint8_t>(value);
    } else {
        std::memcpy(byte, &value, sizeof value);
    }
}

std::uint32_t LmBlockAccessor::loadFromBlock(const std::uint8_t* block, std::int32_t i,
                                             std::int32_t j) const {
    const std::int32_t bits = bitsPerPixel();
    const std::int64_t bit = i * m_rowBits + static_cast<std::int64_t>(j) * bits;
    const std::uint8_t* byte = block + bit / kBitsPerByte;
    if (bits == 1) return (*byte >> (7 - bit % kBitsPerByte)) & 1;
    if (bits == 8) return *byte;
    std::uint32_t value = 0;
    std::memcpy(&value, byte, sizeof value);
    return value;
}

std::int32_t LmBlockAccessor::readBlock(std::int32_t x, std::int32_t y, void* buffer) {
    auto* block = static_cast<std::uint8_t*>(buffer);
    bool outside = false;
    for (std::int32_t i = 0; i < m_blockSize.height; ++i) {
        for (std::int32_t j = 0; j < m_blockSize.width; ++j) {
            std::uint32_t value = 0;
            outside = sample(x + j, y + i, value) || outside;
            storeInBlock(block, i, j, value);
        }
        if (m_padBytes > 0) {
            std::memset(block + i * m_blockRowBytes + m_blockSize.width, 0,
                        static_cast<std::size_t>(m_padBytes));
        }
    }
    return outside;
}

void LmBlockAccessor::fillBlock(std::int32_t x, std::int32_t y, std::uint32_t value) {
    const std::int32_t x0 = std::max(x, 0);
    const std::int32_t x1 = std::min(x + m_blockSize.width, width());
    if (x1 <= x0) return;
    const std::int32_t y0 = std::max(y, 0);
    const std::int32_t y1 = std::min(y + m_blockSize.height, height());
    for (std::int32_t row = y0; row < y1; ++row) fillSpan(x0, row, x1 - x0, value);
}

void LmBlockAccessor::writeBlockRow(std::int32_t x, std::int32_t y, const std::uint8_t* block,
                                    std::int32_t i) {
    if (!isInside(y, height() - 1)) return;
    for (std::int32_t j = 0; j < m_blockSize.width; ++j) {
        if (isInside(x + j, width() - 1)) setPixel(x + j, y, loadFromBlock(block, i, j));
    }
}

void LmBlockAccessor::writeBlock(std::int32_t x, std::int32_t y, const void* data) {
    const auto* block = static_cast<const std::uint8_t*>(data);
    for (std::int32_t i = 0; i < m_blockSize.height; ++i) writeBlockRow(x, y + i, block, i);
}

void LmBlockAccessor::writeRow(std::int32_t x, std::int32_t y, const void* data) {
    writeBlockRow(x, y, static_cast<const std::uint8_t*>(data), 0);
}

void LmBlockAccessor::writeBlockFrom(std::int32_t x, std::int32_t y, Lmf* source) {
    if (!source) return;
    if (!m_padded) {
        writeBlock(x, y, source->getNextRow());
        return;
    }
    for (std::int32_t i = 0; i < m_blockSize.height; ++i) writeRow(x, y + i, source->getNextRow());
}

namespace {

/// Rows of the block at the position that two of the caller's variables hold.
class LmBlockFilter : public LmFilter {
public:
    LmBlockFilter(LmBlockAccessor& accessor, const std::int32_t* x, const std::int32_t* y)
        : LmFilter(0), m_accessor(accessor), m_x(x), m_y(y), m_block(accessor.blockBytes() + 4) {
        const LmSize& block = accessor.blockSize();
        const LmImgRep& image = accessor.image();
        const LmSize size =
            accessor.isPadded() ? block : LmSize(block.width * block.height, kUnboundedRows);
        init(size, image.pixTyp(), image.colorSpace());
        m_output = newOutputBuffer();
    }
    ~LmBlockFilter() override { delete m_output; }

protected:
    LmBuffer const* produceRow() override {
        std::uint8_t* row = m_output->rowForWriting();
        if (!m_accessor.isPadded()) {
            m_accessor.readBlock(*m_x, *m_y, row);
            return m_output;
        }
        if (m_nextRow == 0) m_accessor.readBlock(*m_x, *m_y, m_block.data());
        const std::size_t rowBytes = m_accessor.blockRowBytes();
        const std::size_t copied = std::min<std::size_t>(rowBytes, m_output->bytesPerRow());
        std::memcpy(row, m_block.data() + m_nextRow * rowBytes, copied);
        m_nextRow = (m_nextRow + 1) % m_accessor.blockSize().height;
        return m_output;
    }
    void processRestore() override { m_nextRow = 0; }

private:
    static constexpr std::int32_t kUnboundedRows = 0x7FFFFFFF;

    LmBlockAccessor& m_accessor;
    const std::int32_t* m_x;
    const std::int32_t* m_y;
    std::vector<std::uint8_t> m_block;
    LmBuffer* m_output = nullptr;
    std::int32_t m_nextRow = 0;
};

}  // namespace

Lmf* LmBlockAccessor::newBlockFilter(const std::int32_t* x, const std::int32_t* y) {
    if (!x || !y) return nullptr;
    auto* filter = new (std::nothrow) LmBlockFilter(*this, x, y);
    if (filter && !filter->isComplete()) {
        delete filter;
        return nullptr;
    }
    return filter;
}
