#pragma once

// The library's image: a handle on a counted representation whose pixels live in tiles, held by a
// tiled representation. Images are made empty, from a filter, over caller memory, or over an image
// file whose tiles are read on demand. They are read through filters in any of eight orientations,
// written from filters, filled, and reached pixel by pixel through accessors.

#include <cstdint>
#include <memory>

#include "raster/image/color_space.h"
#include "raster/image/counted_handle.h"
#include "raster/image/pixel_types.h"

class LmAccessor;
class LmFileDesc;
class LmImg;
class LmPixSel;
class LmTileGrid;
class LmPolygon;
class LmTile;
class LmReadContext;
class LmTiledRep;
class Lmf;
struct LmRect;
struct LmPolygonPointReal;

class LmImgRep {
public:
    static constexpr std::int32_t kAccessorSlots = 8;
    static constexpr std::int32_t kReadAccessorSlot = 0;
    static constexpr std::int32_t kWriteAccessorSlot = 1;
    static constexpr std::int32_t kFirstCallerSlot = 2;
    /// All bands of a pixel, in place of a band index.
    static constexpr std::int32_t kAllBands = -1;

    LmImgRep();
    LmImgRep(const LmImgRep&) = delete;
    LmImgRep& operator=(const LmImgRep&) = delete;
    /// Deletes the cached accessors, the tiled representation with its grids, and drops the file
    /// and the colour space.
    virtual ~LmImgRep();

    std::int32_t& refCount() { return m_refCount; }
    bool isValid() const { return m_tiled != nullptr; }
    bool isSingleTile() const { return m_tileCounts == LmSize(1, 1); }
    bool usesCallerMemory() const { return m_callerMemory; }
    bool isFileBacked() const { return m_fileBacked; }
    /// As displayed: for orientations that swap the axes, the stored height and width.
    const LmSize& size() const { return m_size; }
    const LmSize& tileSize() const { return m_tileSize; }
    const LmPixTyp& pixTyp() const { return m_pixTyp; }
    const CsSpace& colorSpace() const { return m_colorSpace; }
    const LmSize& tileCounts() const { return m_tileCounts; }
    /// The image's file, or null.
    const LmFileDesc* fileDesc() const { return m_file; }
    /// Replaces the space unless it is the same space.
    const CsSpace& setColorSpace(const CsSpace& space);
    /// Writes the whole image through the descriptor; answers the descriptor's result.
    std::int32_t save(LmFileDesc& file);

    /// A filter over a rectangle of the image (a size component of 0 or less: up to the edge) in
    /// orientation 0 … 7, all bands or one band as 8-bit gray. The caller owns it; null without
    /// memory.
    Lmf* newReader(const LmSize& size, const LmSize& offset, std::int32_t orientation,
                   std::int32_t band);
    /// Stores the rows of `source` at `offset`: all bands or into one band, inside the polygon of
    /// `pointCount` points when it has more than two, leaving pixels equal to `transparent` alone
    /// when its type is valid. The progress callback may stop it part way.
    void write(Lmf* source, const LmSize& offset, std::int32_t band,
               const LmPolygonPointReal* points, std::int32_t pointCount,
               const LmPixel& transparent);

    /// An accessor in the first free slot from 2, owned by the caller; null when all are taken.
    /// A positive block width or height makes a block accessor.
    LmAccessor* newReadAccessor(const LmSize& blockSize, std::int32_t padRows);
    LmAccessor* newWriteAccessor(const LmSize& blockSize, std::int32_t padRows);
    /// The cached whole-image accessors, made on first use.
    LmAccessor* readAccessor();
    LmAccessor* writeAccessor();
    /// Releases the locks of every accessor of the image.
    void releaseAccessors();

    /// Fills a rectangle (a size of 0 or less in both components: the whole image) with a stored
    /// value; the whole image becomes constant tiles without touching pixel memory.
    void fill(std::uint32_t value, const LmSize& size, const LmSize& offset);
    void fillPixel(const LmPixel& pixel, const LmSize& size, const LmSize& offset);

    /// The seed fills of a 1-bit image, on this representation as it is (raster/filters/
    /// pixel_selector.h says what they do; the functions there make the image's representation
    /// its own first).
    void seedFill(const LmSize* seeds, long seedCount, LmPixSel* selector, long value, LmSize& size,
                  LmSize& origin);
    void seedFillFromImage(LmImg& seedImage, const LmSize& seedOffset, LmPixSel* selector,
                           long value, LmSize& size, LmSize& origin);

    void checkpoint(std::int32_t mode);
    void pageOut(std::int32_t mode, std::int32_t force);
    std::uint64_t memoryStatistic(std::int32_t code) const;
    /// The reference count plus the largest share count among the tiles, minus one.
    std::int32_t holderCount() const;

    std::uint8_t* lockTileForRead(const LmSize& tileIndex);
    std::uint8_t* lockTileForWrite(const LmSize& tileIndex, std::int32_t discard,
                                   std::int32_t copyOnWrite);
    void unlockTile(const LmSize& tileIndex);
    std::int32_t isTileInMemory(const LmSize& tileIndex) const;
    /// Whether a row of a tile of any plane that meets `area` (in the image as shown, whatever
    /// the orientation that the file stores it in) could not be read from its source, so that
    /// its pixels there are zeros in place of the picture.
    bool hasFailedRead(const LmRect& area) const;
    /// Marks the rows of the tiles that meet `area` (as shown) as holding pixels that could not
    /// be read, as when they were copied from a source that failed there.
    void markFailedRead(const LmRect& area);
    void tileOrigin(const LmSize& tileIndex, LmSize& position) const;
    void tileIndexOf(const LmSize& position, LmSize* offsetInTile, LmSize& tileIndex) const;
    void discardTile(const LmSize& tileIndex);
    void setTileConstant(const LmSize& tileIndex, std::uint32_t value);
    void setTileConstantPixel(const LmSize& tileIndex, const LmPixel& pixel);
    void checkpointTile(const LmSize& tileIndex);

    /// The copy-on-write point: this representation when it is not shared or lies over caller
    /// memory; else a new one that shares every tile, and this one loses a reference.
    LmImgRep* makeUnique();

    LmTiledRep* tiledRep() const { return m_tiled; }
    LmTileGrid* grid() const { return m_grid; }
    /// Accessors take and give back their slots.
    LmAccessor*& accessorSlot(std::int32_t slot) { return m_accessors[slot]; }

    /// The value stored for a pixel: one band, or red, green and blue bytes with 255 (three bands)
    /// or the alpha byte above them.
    static std::uint32_t packPixel(const LmPixTyp& type, const LmPixel& pixel);

    // Used by the constructors.
    void setTiledRep(LmTiledRep* tiled);
    void setPixTyp(const LmPixTyp& type) { m_pixTyp = type; }
    void setCallerMemory(bool on) { m_callerMemory = on; }
    void setFileBacked(bool on) { m_fileBacked = on; }
    /// Takes a counted use of the file (null: none).
    void setFileDesc(LmFileDesc* file);
    /// The fields that a tiled representation reads its pixel type and colour space from.
    LmPixTyp& pixTypStorage() { return m_pixTyp; }
    CsSpace& colorSpaceStorage() { return m_colorSpace; }

private:
    /// Whether `visit` answers true for a tile of any plane that meets `area` (as shown); it is
    /// given the tile and the area as the tiles lie.
    template <typename Visit>
    bool anyTileMeeting(const LmRect& area, Visit&& visit) const;
    LmAccessor* newAccessor(std::int32_t firstSlot, std::int32_t lastSlot, const LmSize& blockSize,
                            std::int32_t padRows, bool forWriting);
    /// Stores every row of `source` into `target` through a row reader, asking the progress
    /// callback before each row.
    void pumpRows(LmReadContext* source, const LmRect& target, std::int32_t mode,
                  std::int32_t modeValue, const LmPolygon* polygon);
    LmTile* tileAt(const LmSize& tileIndex) const;
    void refreshFromTiledRep();
    void fillWhole(std::uint32_t value);

    std::int32_t m_refCount = 1;
    bool m_callerMemory = false;
    bool m_fileBacked = false;
    LmSize m_size;
    LmSize m_tileSize;
    LmSize m_tileCounts;
    LmPixTyp m_pixTyp;
    CsSpace m_colorSpace;
    LmTiledRep* m_tiled = nullptr;
    LmTileGrid* m_grid = nullptr;
    LmFileDesc* m_file = nullptr;
    LmAccessor* m_accessors[kAccessorSlots] = {};
};

/// An image: one counted reference to a representation.
class LmImg : public LmCountedHandle<LmImgRep> {
public:
    using LmCountedHandle::LmCountedHandle;

    /// Makes the representation this handle's own before a change.
    LmImgRep* makeUnique();
};

/// The empty image, made by the first `lmEnter`.
extern LmImg lmImgNull;

/// An empty image in memory; its tiles are empty until written. Null without memory.
LmImgRep* lmImgRepConstructor2(const LmSize& size, const LmPixTyp& type, const CsSpace& space,
                               const LmSize& tileSize);
/// An image in memory of every row of the filter, which stays the caller's.
LmImgRep* lmImgRepConstructor3(Lmf* filter, const LmSize& tileSize);
/// One tile over the caller's pixels (rows padded to 32 bits), or over memory of its own when
/// `pixels` is null.
LmImgRep* lmImgRepConstructor6(void* pixels, const LmSize& size, const LmPixTyp& type,
                               const CsSpace& space);
/// The file's first page: read on demand where its tiles serve, copied otherwise (`copy`, a tile
/// size other than `lmSizeAny`, several pages, or tiles that are too long or too large). Invalid
/// when the file is.
LmImgRep* lmImgRepConstructor7(const LmFileDesc& file, std::int32_t copy, const LmSize& tileSize);

const LmSize& lmImgDefaultTileSize(const LmPixTyp& type);
/// Answers `byteBudget`.
std::int32_t lmImgSetDefaultTileSize(const LmPixTyp& type, const LmSize& tileSize,
                                     std::int32_t byteBudget);

/// The tile size for an image of `size`: `lmSizeAny` the default; (0, -1) full-width strips within
/// the type's byte budget; (0, 0) the whole image; (0, n) full-width strips of n rows. With
/// `adjust`, tiles of 307,200 pixels or more as a whole image, or more than four times longer than
/// wide, become the type's built-in default.
LmSize lmResolveTileSize(const LmSize& size, const LmPixTyp& type, const LmSize& tileSize,
                         bool adjust);
