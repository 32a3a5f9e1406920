/*
 * Reads, writes, fills and locks the pixels of an image kept as a grid of tiles, and gives a
 * holder its own representation on demand. The image size is the displayed one while tiles lie as
 * stored, so newReader and the failed-read marks first map rectangles through storedRectangle. A
 * write converts a borrowed view of its source to the image's type and pumps the rows into the
 * tiles. The constructors build the tiled representation on the image's own type and colour
 * fields, then hand it over through setTiledRep, which caches the first grid and the sizes that
 * later calls test.
 */
#include "raster/image/image.h"

#include <algorithm>
#include <new>

#include "raster/filters/image_reader.h"
#include "raster/filters/polygon.h"
#include "raster/filters/read_context.h"
#include "raster/filters/row_reader.h"
#include "raster/filters/tiled_rep.h"
#include "raster/image/accessor.h"
#include "raster/image/borrowed_filter.h"
#include "raster/image/instance.h"
#include "raster/image/row_pump.h"
#include "raster/image/tile_grid.h"

LmImg lmImgNull;

namespace {

constexpr std::int32_t kOrientationCount = 8;

/// The transform index of a stored orientation code 0 … 8.
constexpr std::int32_t kStoredTransform[9] = {0, 0, 6, 3, 5, 2, 7, 1, 4};

/// The walk that reads a rectangle stored by transform v in requested orientation o:
/// kWalk[o][v]. Bit 2 set: columns first; bit 1 set: the first direction backwards; bit 0 set:
/// the second direction backwards.
constexpr std::int32_t kWalk[kOrientationCount][kOrientationCount] = {
    {0, 1, 2, 3, 4, 6, 5, 7}, {1, 0, 3, 2, 6, 4, 7, 5}, {2, 3, 0, 1, 5, 7, 4, 6},
    {3, 2, 1, 0, 7, 5, 6, 4}, {4, 5, 6, 7, 0, 2, 1, 3}, {5, 4, 7, 6, 2, 0, 3, 1},
    {6, 7, 4, 5, 1, 3, 0, 2}, {7, 6, 5, 4, 3, 1, 2, 0},
};
constexpr std::int32_t kColumnsFirst = 4;
constexpr std::int32_t kFirstBackwards = 2;
constexpr std::int32_t kSecondBackwards = 1;

// The low bound wins when the bounds cross, because it is applied last: clampTo(5, 0, -1) gives 0.
std::int32_t clampTo(std::int32_t value, std::int32_t low, std::int32_t high) {
    return std::max(low, std::min(value, high));
}

/// The displayed rectangle in stored coordinates, for transform v of a displayed image W × H.
LmRect storedRectangle(const LmRect& shown, std::int32_t v, std::int32_t width,
                       std::int32_t height) {
    // Both ends are inclusive, so mirroring swaps them: the mirrored start comes from the shown
    // end. For a displayed 200 × 300 image, transform 7 and shown (0, 0)-(9, 4), x mirrors to
    // 190..199 and y to 295..299. The result is (295, 190)-(299, 199), which is 5 wide and 10 high
    // in a stored image of 300 × 200.
    const std::int32_t mirroredX0 = width - 1 - shown.x1;
    const std::int32_t mirroredX1 = width - 1 - shown.x0;
    const std::int32_t mirroredY0 = height - 1 - shown.y1;
    const std::int32_t mirroredY1 = height - 1 - shown.y0;
    switch (v) {
        case 1:
            return {mirroredX0, shown.y0, mirroredX1, shown.y1};
        case 2:
            return {shown.x0, mirroredY0, shown.x1, mirroredY1};
        case 3:
            return {mirroredX0, mirroredY0, mirroredX1, mirroredY1};
        // Transforms 4 to 7 swap the axes: stored x comes from shown y and stored y from shown x.
        case 4:
            return {shown.y0, shown.x0, shown.y1, shown.x1};
        case 5:
            return {shown.y0, mirroredX0, shown.y1, mirroredX1};
        case 6:
            return {mirroredY0, shown.x0, mirroredY1, shown.x1};
        case 7:
            return {mirroredY0, mirroredX0, mirroredY1, mirroredX1};
        default:
            return shown;
    }
}

// Both arguments are non-const references, and the callers pass the fields of the image that will
// hold the result, not locals. Null when memory runs out.
LmTiledRep* newTiledRep(LmPixTyp& type, CsSpace& space) {
    return new (std::nothrow) LmTiledRep(type, space);
}

}  // namespace

// The handle

LmImgRep* LmImg::makeUnique() {
    // When the representation returns a copy, it has already given up this handle's count on the
    // shared one. When it returns itself, nothing has changed.
    if (rep()) replace(rep()->makeUnique());
    return rep();
}

// The representation

LmImgRep::LmImgRep() = default;

// Deletes just the accessors of the two reserved slots; those in the other slots were handed to
// callers by newReadAccessor and newWriteAccessor. The accessors go before the tiled
// representation, so that neither outlives the tiles it works on.
LmImgRep::~LmImgRep() {
    delete m_accessors[kReadAccessorSlot];
    delete m_accessors[kWriteAccessorSlot];
    delete m_tiled;
    setFileDesc(nullptr);
}

// Takes ownership, since the destructor deletes the pointer. A representation held before is
// overwritten, not deleted, so the constructors and makeUnique call this once, on a new image.
void LmImgRep::setTiledRep(LmTiledRep* tiled) {
    m_tiled = tiled;
    refreshFromTiledRep();
}

void LmImgRep::refreshFromTiledRep() {
    // The grid is cached here, so a change of grid 0 in the tiled representation reaches this
    // image only through another refresh. Without a tiled representation the sizes keep their old
    // values.
    m_grid = m_tiled ? m_tiled->grid(0) : nullptr;
    if (!m_tiled) return;
    const LmRect& bounds = m_tiled->bounds();
    m_size = {bounds.x1 - bounds.x0 + 1, bounds.y1 - bounds.y0 + 1};
    const std::int32_t orientation = m_tiled->orientation();
    // Even codes 2, 4, 6 and 8 map to transforms 6, 5, 7 and 4, which swap the axes. A stored 300
    // × 200 image with code 6 is therefore displayed as 200 × 300. The tile size and counts below
    // are not swapped and stay in stored coordinates.
    if (orientation > 0 && orientation % 2 == 0) m_size = {m_size.height, m_size.width};
    if (m_grid) {
        m_tileSize = {m_grid->tileWidth(), m_grid->tileHeight()};
        m_tileCounts = {m_grid->tilesAcross(), m_grid->tilesDown()};
    }
}

const CsSpace& LmImgRep::setColorSpace(const CsSpace& space) {
    if (!m_colorSpace.isSame(space)) m_colorSpace = space;
    return m_colorSpace;
}

// Packs a pixel into the word that the fill methods take, with the first band in the lowest byte.
// A three-band pixel gets 0xFF as its fourth byte: (255, 128, 0) becomes 0xFF0080FF. With one band
// the value is passed on unmasked.
std::uint32_t LmImgRep::packPixel(const LmPixTyp& type, const LmPixel& pixel) {
    if (type.bandCount() <= 1) return static_cast<std::uint32_t>(pixel.value[0]);
    const std::uint32_t red = pixel.value[0] & 0xFF;
    const std::uint32_t green = pixel.value[1] & 0xFF;
    const std::uint32_t blue = pixel.value[2] & 0xFF;
    const std::uint32_t fourth = type.bandCount() == 3 ? 0xFF : (pixel.value[3] & 0xFF);
    return red | (green << 8) | (blue << 16) | (fourth << 24);
}

// Reading

Lmf* LmImgRep::newReader(const LmSize& size, const LmSize& offset, std::int32_t orientation,
                         std::int32_t band) {
    if (!m_tiled || m_size.width < 1 || m_size.height < 1) return nullptr;
    const std::int32_t width = m_size.width;
    const std::int32_t height = m_size.height;
    LmRect shown;
    // An offset outside the image moves to the nearest edge pixel, and a size of zero or less on
    // an axis means up to the far edge. In an image 100 wide, offset 90 with width 30 gives
    // columns 90..99, and offset 500 gives column 99 alone.
    shown.x0 = clampTo(offset.x(), 0, width - 1);
    shown.y0 = clampTo(offset.y(), 0, height - 1);
    shown.x1 = clampTo(shown.x0 + (size.width > 0 ? size.width : width) - 1, shown.x0, width - 1);
    shown.y1 =
        clampTo(shown.y0 + (size.height > 0 ? size.height : height) - 1, shown.y0, height - 1);

    // The tiled representation's code says how the pixels are stored, and the caller's orientation
    // says how they are wanted. The table joins the two into one walk, so no separate rotation
    // step follows. Both indices are clamped to keep them inside the tables.
    const std::int32_t code = clampTo(m_tiled->orientation(), 0, 8);
    const std::int32_t v = kStoredTransform[code];
    const LmRect stored = storedRectangle(shown, v, width, height).normalized();
    const std::int32_t walk = kWalk[clampTo(orientation, 0, kOrientationCount - 1)][v];

    LmPixTyp type = m_pixTyp;
    CsSpace space = m_colorSpace;
    // A single band is read as bytes. The RGB space no longer fits one band and becomes gray; a
    // different space is kept.
    if (band >= 0) {
        type = LmPixTyp::Byte;
        if (space.isSame(csRgb) && !space.isSame(csGray)) space = csGray;
    }
    // The reader takes the opposites of the walk bits: rows first, first direction forwards,
    // second direction forwards. Walk 6 (4 + 2) thus passes false, false, true.
    LmImageReader* reader =
        m_tiled->makeReader(stored, type, space, (walk & kColumnsFirst) == 0,
                            (walk & kFirstBackwards) == 0, (walk & kSecondBackwards) == 0, band);
    return reader;
}

// Writing

void LmImgRep::write(Lmf* source, const LmSize& offset, std::int32_t band,
                     const LmPolygonPointReal* points, std::int32_t pointCount,
                     const LmPixel& transparent) {
    // Done before the checks, so even a call that writes nothing releases the accessors.
    releaseAccessors();
    if (!source || !m_tiled || m_size.width < 1 || m_size.height < 1) return;
    const LmSize& sourceSize = source->size();
    LmRect target;
    target.x0 = clampTo(offset.x(), 0, m_size.width - 1);
    target.y0 = clampTo(offset.y(), 0, m_size.height - 1);
    // A source that reaches past the edge is cut off: 50 columns at offset 80 of a 100-wide image
    // give 80..99. The outer max keeps the target at least one pixel wide even for an empty
    // source.
    target.x1 = std::max(std::min(target.x0 + sourceSize.width - 1, m_size.width - 1), target.x0);
    target.y1 = std::max(std::min(target.y0 + sourceSize.height - 1, m_size.height - 1), target.y0);

    LmPixTyp type = m_pixTyp;
    std::int32_t kind = m_colorSpace.kind();
    // When one band is the target, the source is brought to plain gray or RGB instead of the
    // image's own type. A source of exactly two bands matches neither case and is converted to the
    // image's type and kind.
    if (band >= 0) {
        const std::int32_t sourceBands = source->pixTyp().bandCount();
        if (sourceBands == 1) {
            type = LmPixTyp::Byte;
            kind = kCsGray;
        } else if (sourceBands > 2) {
            type = LmPixTyp::Rgb;
            kind = kCsRgb;
        }
    }
    // The caller's filter stays the caller's: the conversion is built on a borrowed view of it.
    Lmf* borrowed = lmBorrowFilter(source);
    if (!borrowed) return;
    LmReadContext* original = borrowed->castToReadContext();
    // If the conversion fails, the borrowed view is still ours to delete. If it succeeds, the view
    // belongs to the result, and deleting `converted` at the end is enough.
    LmReadContext* converted = lmConvertFilter(original, type, kind, false, transparent);
    if (!converted) {
        delete borrowed;
        return;
    }

    // The mode depends on the band count after conversion, not on that of the caller's filter.
    const LmWriteChoice choice =
        lmChooseWriteMode(band, converted->pixTyp().bandCount(), transparent);
    const std::unique_ptr<LmPolygon> polygon = lmClipPolygon(points, pointCount);
    pumpRows(converted, target, choice.mode, choice.value, polygon.get());
    delete converted;
}

void LmImgRep::pumpRows(LmReadContext* source, const LmRect& target, std::int32_t mode,
                        std::int32_t modeValue, const LmPolygon* polygon) {
    // The row reader covers the target area of the tiles and lives only for this call. If none can
    // be made, nothing is written and no failure is returned. The source stays the caller's to
    // delete.
    std::unique_ptr<LmRowReader> rows(
        m_tiled->makeRowReader(target, mode, modeValue, polygon, true, 0));
    if (rows) lmPumpRows(*rows, source);
}

// Filling

void LmImgRep::fillWhole(std::uint32_t value) {
    if (!m_grid) return;
    for (std::int32_t ty = 0; ty < m_grid->tilesDown(); ++ty) {
        for (std::int32_t tx = 0; tx < m_grid->tilesAcross(); ++tx) {
            // A private tile is needed because makeUnique lets images share tiles; the other
            // holders must keep their pixels. The false says that the old contents need not be
            // carried over, as the constant replaces them all.
            LmTile* tile = m_grid->privateTile(tx, ty, false);
            if (tile) tile->setConstant(value);
        }
    }
}

void LmImgRep::fill(std::uint32_t value, const LmSize& size, const LmSize& offset) {
    releaseAccessors();
    if (!m_tiled || m_size.width < 1 || m_size.height < 1) return;
    // A size that is not positive means the whole image only together with the origin offset. Size
    // (0, 0) at (10, 10) passes this test but fails the next, and then fills nothing because its
    // count is 0.
    const bool whole = (size.width <= 0 && size.height <= 0) || size == m_size;
    if (whole && offset == lmOffsetOrigin) {
        fillWhole(value);
        return;
    }
    const std::int32_t x0 = clampTo(offset.x(), 0, m_size.width - 1);
    const std::int32_t y0 = clampTo(offset.y(), 0, m_size.height - 1);
    // The area is cut at the right and bottom edges. In a 100 × 100 image, 30 × 30 at (90, 95)
    // fills 10 pixels in each of the rows 95..99.
    const std::int32_t count = std::min(m_size.width - x0, std::max(size.width, 0));
    const std::int32_t y1 = std::min(std::max(y0 + size.height - 1, y0), m_size.height - 1);
    if (count <= 0 || size.height <= 0 || y1 < y0) return;
    LmAccessor* accessor = writeAccessor();
    if (!accessor) return;
    for (std::int32_t y = y0; y <= y1; ++y) accessor->fillSpan(x0, y, count, value);
    accessor->release();
}

void LmImgRep::fillPixel(const LmPixel& pixel, const LmSize& size, const LmSize& offset) {
    fill(packPixel(m_pixTyp, pixel), size, offset);
}

// Tiles

void LmImgRep::checkpoint(std::int32_t mode) {
    if (!m_grid) return;
    for (std::int32_t i = 0; i < m_grid->tileCount(); ++i) {
        m_grid->tileAt(i)->checkpoint(static_cast<LmTile::Mode>(mode));
    }
}

void LmImgRep::pageOut(std::int32_t mode, std::int32_t force) {
    if (!m_grid) return;
    for (std::int32_t i = 0; i < m_grid->tileCount(); ++i) {
        m_grid->tileAt(i)->pageOut(static_cast<LmTile::Mode>(mode), force != 0);
    }
}

std::uint64_t LmImgRep::memoryStatistic(std::int32_t code) const {
    if (!m_grid) return 0;
    // This figure is asked once of the library's representation, not added up over the tiles. An
    // image without a grid has already answered 0, whatever the code.
    if (code == kLmStatBudgetInUse) return lmRep ? lmRep->memoryStatistic(code) : 0;
    std::uint64_t total = 0;
    for (std::int32_t i = 0; i < m_grid->tileCount(); ++i) {
        total += m_grid->tileAt(i)->statistic(code);
    }
    return total;
}

// Adds the sharing of the representation to the sharing of its tiles. With 2 handles and a most
// widely shared tile of share count 3, the answer is 2 + 3 - 1 = 4; the 1 avoids counting this
// image twice.
std::int32_t LmImgRep::holderCount() const {
    std::int32_t largestShare = 1;
    if (m_grid) {
        for (std::int32_t i = 0; i < m_grid->tileCount(); ++i) {
            largestShare = std::max(largestShare, m_grid->tileAt(i)->shareCount());
        }
    }
    return m_refCount + largestShare - 1;
}

LmTile* LmImgRep::tileAt(const LmSize& tileIndex) const {
    // The tile methods below rely on this range check and treat null as nothing to do.
    if (!m_grid || tileIndex.x() < 0 || tileIndex.y() < 0 ||
        tileIndex.x() >= m_grid->tilesAcross() || tileIndex.y() >= m_grid->tilesDown()) {
        return nullptr;
    }
    return m_grid->tile(tileIndex.x(), tileIndex.y());
}

std::uint8_t* LmImgRep::lockTileForRead(const LmSize& tileIndex) {
    LmTile* tile = tileAt(tileIndex);
    return tile ? tile->lockForRead() : nullptr;
}

std::uint8_t* LmImgRep::lockTileForWrite(const LmSize& tileIndex, std::int32_t discard,
                                         std::int32_t copyOnWrite) {
    // The index is checked first because privateTile is called on the grid directly. With
    // copyOnWrite the tile is made private, and its pixels are kept unless the caller discards
    // them; without it the grid's tile is locked as it is. A successful lock is ended by
    // unlockTile.
    if (!tileAt(tileIndex)) return nullptr;
    LmTile* tile = copyOnWrite ? m_grid->privateTile(tileIndex.x(), tileIndex.y(), discard == 0)
                               : tileAt(tileIndex);
    return tile ? tile->lockForWrite(discard != 0) : nullptr;
}

void LmImgRep::unlockTile(const LmSize& tileIndex) {
    if (LmTile* tile = tileAt(tileIndex)) tile->unlock();
}

std::int32_t LmImgRep::isTileInMemory(const LmSize& tileIndex) const {
    const LmTile* tile = tileAt(tileIndex);
    return tile && tile->isInMemory();
}

// Calls `visit` for tiles that meet the area, with the area in stored coordinates, and stops at
// the first one that returns true. An area wholly outside the image gives false without a visit.
template <typename Visit>
bool LmImgRep::anyTileMeeting(const LmRect& area, Visit&& visit) const {
    const LmRect whole{0, 0, m_size.width - 1, m_size.height - 1};
    const LmRect met = area.normalized().intersected(whole);
    if (met.isEmpty()) return false;
    // The tiles lie as the file stores the pixels; the area is given as the image is shown.
    const std::int32_t code = m_tiled ? clampTo(m_tiled->orientation(), 0, 8) : 0;
    const std::int32_t v = kStoredTransform[code];
    const LmRect stored = storedRectangle(met, v, m_size.width, m_size.height).normalized();
    const auto meetsArea = [&stored](const LmTile* tile) {
        // Tile and area bounds are inclusive, so sharing a single row and column is enough to
        // meet.
        return tile && tile->x0() <= stored.x1 && tile->x1() >= stored.x0 &&
               tile->y0() <= stored.y1 && tile->y1() >= stored.y0;
    };
    const auto visitGrid = [&meetsArea, &visit, &stored](const LmTileGrid* grid) {
        if (!grid) return false;
        for (std::int32_t index = 0; index < grid->tileCount(); ++index) {
            LmTile* tile = grid->tileAt(index);
            if (meetsArea(tile) && visit(*tile, stored)) return true;
        }
        return false;
    };
    if (!m_tiled) return visitGrid(m_grid);
    // Planes have grids of their own, so looking at grid 0 alone would miss failures in the
    // others.
    for (std::int32_t plane = 0; plane < m_tiled->planeCount(); ++plane) {
        if (visitGrid(m_tiled->grid(plane))) return true;
    }
    return false;
}

bool LmImgRep::hasFailedRead(const LmRect& area) const {
    // Only rows are compared inside a tile. A failed row within the area's rows counts even if the
    // fault lies in columns of that tile outside the area.
    return anyTileMeeting(area, [](const LmTile& tile, const LmRect& stored) {
        return tile.readFailedWithin(stored.y0, stored.y1);
    });
}

void LmImgRep::markFailedRead(const LmRect& area) {
    anyTileMeeting(area, [](LmTile& tile, const LmRect& stored) {
        tile.markReadFailedRows(stored.y0, stored.y1);
        // Returning false keeps the walk going; true would end it after the first tile marked.
        return false;
    });
}

void LmImgRep::tileOrigin(const LmSize& tileIndex, LmSize& position) const {
    position = {m_tileSize.width * tileIndex.x(), m_tileSize.height * tileIndex.y()};
}

void LmImgRep::tileIndexOf(const LmSize& position, LmSize* offsetInTile, LmSize& tileIndex) const {
    // Guards the divisions below for an image that has no tiles yet.
    if (m_tileSize.width < 1 || m_tileSize.height < 1) {
        tileIndex = {0, 0};
        if (offsetInTile) *offsetInTile = position;
        return;
    }
    // With 256 × 256 tiles, position (300, 70) lies in tile (1, 0) at offset (44, 70). Division
    // truncates towards zero, so a negative position such as -5 would give index 0 and offset -5.
    tileIndex = {position.x() / m_tileSize.width, position.y() / m_tileSize.height};
    if (offsetInTile) {
        *offsetInTile = {position.x() % m_tileSize.width, position.y() % m_tileSize.height};
    }
}

void LmImgRep::discardTile(const LmSize& tileIndex) {
    if (LmTile* tile = tileAt(tileIndex)) tile->discard();
}

void LmImgRep::setTileConstant(const LmSize& tileIndex, std::uint32_t value) {
    if (LmTile* tile = tileAt(tileIndex)) tile->setConstant(value);
}

void LmImgRep::setTileConstantPixel(const LmSize& tileIndex, const LmPixel& pixel) {
    setTileConstant(tileIndex, packPixel(m_pixTyp, pixel));
}

void LmImgRep::checkpointTile(const LmSize& tileIndex) {
    if (LmTile* tile = tileAt(tileIndex)) tile->checkpoint(LmTile::kEveryTile);
}

// Copy on write

LmImgRep* LmImgRep::makeUnique() {
    // The same representation comes back when nobody shares it, when the pixels lie in the
    // caller's memory, or when there are no tiles. It also comes back when the copy cannot be
    // made, so a caller may still hold a shared image afterwards.
    if (m_refCount < 2 || m_callerMemory || !m_tiled) return this;
    auto* copy = new (std::nothrow) LmImgRep();
    if (!copy) return this;
    copy->m_pixTyp = m_pixTyp;
    copy->m_colorSpace = m_colorSpace;
    copy->m_fileBacked = m_fileBacked;
    copy->setFileDesc(m_file);
    LmTiledRep* tiled = newTiledRep(copy->m_pixTyp, copy->m_colorSpace);
    // The new tiled representation starts from the tiles of this one; privateTile separates a tile
    // when it is to be written.
    if (!tiled || !tiled->initShared(*m_tiled)) {
        delete tiled;
        delete copy;
        return this;
    }
    copy->setTiledRep(tiled);
    // The caller moves over to the copy, so its count here is given up. This comes last, so that
    // the failure paths above leave the count untouched.
    --m_refCount;
    return copy;
}

// Accessors

LmAccessor* LmImgRep::newAccessor(std::int32_t firstSlot, std::int32_t lastSlot,
                                  const LmSize& blockSize, std::int32_t padRows, bool forWriting) {
    if (!m_grid) return nullptr;
    // Takes the first free slot of the range. Null means no grid, no free slot or no memory. The
    // pointer is not stored here; the accessor is given its slot number instead.
    for (std::int32_t slot = firstSlot; slot <= lastSlot; ++slot) {
        if (m_accessors[slot]) continue;
        if (blockSize.width > 0 || blockSize.height > 0) {
            return new (std::nothrow)
                LmBlockAccessor(*this, slot, forWriting, blockSize, padRows != 0);
        }
        return new (std::nothrow) LmAccessor(*this, slot, forWriting);
    }
    return nullptr;
}

LmAccessor* LmImgRep::newReadAccessor(const LmSize& blockSize, std::int32_t padRows) {
    // Read and write accessors for callers draw on the same slots, so many of one kind can leave
    // none for the other.
    return newAccessor(kFirstCallerSlot, kAccessorSlots - 1, blockSize, padRows, false);
}

LmAccessor* LmImgRep::newWriteAccessor(const LmSize& blockSize, std::int32_t padRows) {
    return newAccessor(kFirstCallerSlot, kAccessorSlots - 1, blockSize, padRows, true);
}

LmAccessor* LmImgRep::readAccessor() {
    if (m_accessors[kReadAccessorSlot]) return m_accessors[kReadAccessorSlot];
    return newAccessor(kReadAccessorSlot, kReadAccessorSlot, lmSizeFull, 0, false);
}

LmAccessor* LmImgRep::writeAccessor() {
    if (m_accessors[kWriteAccessorSlot]) return m_accessors[kWriteAccessorSlot];
    return newAccessor(kWriteAccessorSlot, kWriteAccessorSlot, lmSizeFull, 0, true);
}

void LmImgRep::releaseAccessors() {
    for (LmAccessor* accessor : m_accessors) {
        if (accessor) accessor->release();
    }
}

// Constructors

namespace {

/// An in-memory representation of `size` with tiles of `tileSize` (already resolved).
LmImgRep* newInMemory(const LmSize& size, const LmPixTyp& type, const CsSpace& space,
                      const LmSize& tileSize) {
    auto* image = new (std::nothrow) LmImgRep();
    if (!image) return nullptr;
    image->setPixTyp(type);
    image->setColorSpace(space);
    // An empty size or invalid type still gives an image, but one without tiles; null is kept for
    // failed allocation or set-up. Callers therefore test isValid() as well.
    if (size.width < 1 || size.height < 1 || !type.isValid()) return image;
    LmTiledRep* tiled = newTiledRep(image->pixTypStorage(), image->colorSpaceStorage());
    if (!tiled || !tiled->initPlanes(size.width, size.height, tileSize)) {
        delete tiled;
        delete image;
        return nullptr;
    }
    image->setTiledRep(tiled);
    return image;
}

}  // namespace

LmImgRep* lmImgRepConstructor2(const LmSize& size, const LmPixTyp& type, const CsSpace& space,
                               const LmSize& tileSize) {
    return newInMemory(size, type, space, lmResolveTileSize(size, type, tileSize, false));
}

LmImgRep* lmImgRepConstructor3(Lmf* filter, const LmSize& tileSize) {
    if (!filter) return nullptr;
    const LmSize size = filter->size();
    const LmPixTyp type = filter->pixTyp();
    LmImgRep* image = newInMemory(size, type, filter->colorSpace(),
                                  lmResolveTileSize(size, type, tileSize, false));
    // The write works on a borrowed view, so the filter remains the caller's to delete. It reports
    // no result, and the image is returned even if no rows could be written.
    if (image && image->isValid()) {
        image->write(filter, lmOffsetOrigin, LmImgRep::kAllBands, nullptr, 0, lmPixelNull);
    }
    return image;
}

LmImgRep* lmImgRepConstructor6(void* pixels, const LmSize& size, const LmPixTyp& type,
                               const CsSpace& space) {
    auto* image = new (std::nothrow) LmImgRep();
    if (!image) return nullptr;
    image->setPixTyp(type);
    image->setColorSpace(space);
    // This mark makes makeUnique return the same representation, so the image stays on the
    // caller's pixels.
    image->setCallerMemory(true);
    if (size.width < 1 || size.height < 1 || !type.isValid()) return image;
    LmTiledRep* tiled = newTiledRep(image->pixTypStorage(), image->colorSpaceStorage());
    LmTileGrid* grid =
        tiled && tiled->initPlanes(size.width, size.height, lmSizeFull)
            ? lmNewExternalGrid(tiled, size.width, size.height, type.bitsPerPixel(),
                                static_cast<std::uint8_t*>(pixels), pixels != nullptr)
            : nullptr;
    // Covers all three failures, since `grid` is also null when the tiled representation is
    // missing or its planes could not be set up.
    if (!grid) {
        delete tiled;
        delete image;
        return nullptr;
    }
    // The external grid must be in place before setTiledRep, which caches grid 0 and its tile
    // sizes.
    tiled->setGrid(0, grid);
    image->setTiledRep(tiled);
    return image;
}
