#pragma once

// A device-independent bitmap: an image held as a bitmap header, a colour table, a logical palette
// and pixel rows in bitmap layout (bottom-up, padded to 32 bits, 1, 8 or 24 bits a pixel), so that
// it can be drawn onto a surface as it is. The library sees its pixels as a one-tile image, read
// through filters and written from filters like an `LmImg`. `lmWinPaint` draws any filter onto a
// surface band by band, without building an image first.

#include <cstdint>
#include <memory>
#include <vector>

#include "raster/image/bitmap_info.h"
#include "raster/image/color_space.h"
#include "raster/image/counted_handle.h"
#include "raster/image/pixel_types.h"

namespace canvas {
class Surface;
enum class Mix;
}  // namespace canvas

class LmFileDesc;
class LmTileGrid;
class LmTiledRep;
class Lmf;
class LmPolygon;
struct LmPolygonPointReal;

/// One entry of a logical palette.
struct LmPaletteEntry {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t flags = 0;
};

/// A logical palette, which a bitmap whose colour table holds indices draws through.
struct LmLogPalette {
    static constexpr std::uint16_t kVersion = 0x300;

    std::uint16_t version = kVersion;
    std::vector<LmPaletteEntry> entries;
};

/// The palette handle of a bitmap: owned by the bitmap, or null.
using LmPalette = LmLogPalette*;

class LmDIBRep {
public:
    static constexpr std::int32_t kViewOrientation = 5;  ///< rows stored bottom-up

    LmDIBRep();
    LmDIBRep(const LmDIBRep&) = delete;
    LmDIBRep& operator=(const LmDIBRep&) = delete;
    /// Deletes the tiled view, frees the header block (with the pixels when it holds them) and the
    /// palette, and drops the file and the colour space.
    virtual ~LmDIBRep();

    std::int32_t& refCount() { return m_refCount; }
    bool isValid() const { return m_view != nullptr; }
    std::uint8_t* bits() const { return m_bits; }
    const LmBitmapInfo* header() const { return m_header; }
    const void* colorTable() const { return m_header ? m_header->colors : nullptr; }
    LmPalette palette() const { return m_palette; }
    const LmSize& size() const { return m_size; }
    const LmPixTyp& pixTyp() const { return m_pixTyp; }
    const CsSpace& colorSpace() const { return m_colorSpace; }
    /// The bitmap's file, or null.
    const LmFileDesc* fileDesc() const { return m_file; }
    /// Takes a counted use of the file (null: none).
    void setFileDesc(LmFileDesc* file);
    const CsSpace& setColorSpace(const CsSpace& space);

    /// Draws the part `source` × `size` of the bitmap (y counted from the bottom row, as bitmaps
    /// count it) stretched onto `size` at `destination`; answers the rows drawn, 0 when nothing
    /// could be drawn.
    std::int32_t paint(canvas::Surface& surface, const LmSize& destination, const LmSize& source,
                       const LmSize& size);
    std::int32_t save(LmFileDesc& file);

    /// As the image's reader; 24-bit bitmaps deliver 32-bit pixels.
    Lmf* newReader(const LmSize& size, const LmSize& offset, std::int32_t orientation,
                   std::int32_t band);
    /// As the image's write; with `flag` 0 the rows go upwards, which turns the picture over.
    void write(Lmf* source, const LmSize& offset, std::int32_t band,
               const LmPolygonPointReal* points, std::int32_t pointCount,
               const LmPixel& transparent, std::int32_t flag);
    void fill(std::uint32_t value, const LmSize& size, const LmSize& offset);
    void fillPixel(const LmPixel& pixel, const LmSize& size, const LmSize& offset);
    std::int32_t holderCount() const { return m_refCount; }

    /// Bytes of one pixel row.
    std::int32_t rowBytes() const;
    /// Used by the constructors: the header, palette and tiled view for pixels of `type` in
    /// `space`, over `pixels` (the caller's) or over memory of its own when null.
    bool setUp(const LmSize& size, const LmPixTyp& type, const CsSpace& space,
               std::uint8_t* pixels);
    /// Used by the constructors over a caller's header: copies it and its colours.
    bool setUpFromHeader(const LmBitmapInfo& info, std::uint8_t* pixels);

private:
    /// One band of a write into a 24-bit bitmap.
    void writeBandOfTriples(Lmf* source, const LmSize& offset, std::int32_t band,
                            const LmPolygonPointReal* points, std::int32_t pointCount,
                            const LmPixel& transparent, std::int32_t flag);
    bool isWide() const;
    /// A write's clipping polygon in the view's stored rows, or none.
    std::unique_ptr<LmPolygon> storedClipPolygon(const LmPolygonPointReal* points,
                                                 std::int32_t pointCount) const;
    bool makeView(std::int32_t orientation);
    void makePalette();
    Lmf* readerOfView(const LmSize& size, const LmSize& offset, std::int32_t orientation,
                      std::int32_t band);
    void fillRows(std::uint32_t value, std::int32_t x0, std::int32_t n, std::int32_t firstRow,
                  std::int32_t rows);

    std::int32_t m_refCount = 1;
    LmSize m_size;
    LmPixTyp m_pixTyp;
    CsSpace m_colorSpace;
    /// The kind of space that rows are converted to when they are written: the space the bitmap
    /// was made with, before a gray ramp took the place of a space without a palette.
    CsKind m_writeKind = kCsNonVisual;
    LmPixTyp m_viewPixTyp;
    CsSpace m_viewColorSpace;
    LmTiledRep* m_view = nullptr;
    LmTileGrid* m_grid = nullptr;
    LmFileDesc* m_file = nullptr;
    std::uint8_t* m_bits = nullptr;
    bool m_ownsMemory = false;
    LmBitmapInfo* m_header = nullptr;
    LmPalette m_palette = nullptr;
};

/// A bitmap: one counted reference to a representation.
class LmDIB : public LmCountedHandle<LmDIBRep> {
public:
    using LmCountedHandle::LmCountedHandle;
};

/// The empty bitmap, made by the first `lmEnter`.
extern LmDIB lmDIBNull;

/// Over the caller's header and pixels, which stay the caller's.
LmDIBRep* lmDIBRepConstructor1(const LmBitmapInfo* info, void* bits, std::int32_t unused);
/// Over a packed bitmap: the pixels follow the header and its colour table.
LmDIBRep* lmDIBRepConstructor4(const LmBitmapInfo* packedDib, std::int32_t unused);
/// New memory, with the palette's colours (at most 256) or RGB without one.
LmDIBRep* lmDIBRepConstructor5(const LmSize& size, const LmPixTyp& type, LmPalette palette);
/// New memory, the pixels not initialised.
LmDIBRep* lmDIBRepConstructor2(const LmSize& size, const LmPixTyp& type, const CsSpace& space);
/// Over the caller's pixels in bitmap layout.
LmDIBRep* lmDIBRepConstructor6(void* bits, const LmSize& size, const LmPixTyp& type,
                               const CsSpace& space);
/// Every row of the filter, which stays the caller's.
LmDIBRep* lmDIBRepConstructor3(Lmf* filter, std::int32_t unused);
/// The first page of a file.
LmDIBRep* lmDIBRepConstructor7(const LmFileDesc& file, std::int32_t unused,
                               std::int32_t alsoUnused);

/// Draws the filter's rows onto the surface at (x, y), stretched to width × height (0 in either:
/// at the filter's own size), in bands of at most 65,520 bytes. Answers the rows that the last
/// band drew.
std::int32_t lmWinPaint(Lmf* filter, canvas::Surface& surface, std::int32_t x, std::int32_t y,
                        std::int32_t width, std::uint32_t height, canvas::Mix mix);
/// The next paints use this colour table (at most 1,024 bytes) and usage in place of the
/// table of indices.
void lmWinSetDIBPalette(const void* colorTable, std::uint32_t bytes, std::uint32_t usage);
