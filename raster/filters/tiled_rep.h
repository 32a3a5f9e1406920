#pragma once

// The tile storage behind an image: the pixel rectangle, the rectangle of valid data, its planes'
// tile grids and its valid-data outlines. It joins filters to tiled images through image readers
// (rows out of the tiles) and row readers (rows of a filter into the tiles).

#include "raster/filters/orientation.h"
#include "raster/filters/polygon.h"
#include "raster/filters/read_context.h"

#include <cstdint>

class LmImageReader;
class LmPageSource;
class LmRowReader;
class LmTileGrid;

/// The tile grids, one per plane, are asked for the rows of a plane:
///   makeRowSource(LmImageReader* reader, int32_t plane, int32_t band) -> an LmRowSource that
///     delivers the reader's clipped rectangle of that plane in the reader's walk (band -1: all
///     bands; else byte `band` of each 32-bit pixel as an 8-bit row); the reader owns it;
///   makeRowWriter(LmTiledRep* representation, LmTileGrid* grid, int32_t writeMode,
///     bool columnMajor, int32_t keyOrBand, int32_t extra) -> an LmRowWriter that stores the rows
///     of a row reader's rectangle; the row reader owns it and binds it to itself and the plane.
class LmTiledRep {
public:
    static constexpr int32_t maxPlanes = 4;

    /// The stored orientation of an image: 0 none, 1 to 8 the corner and axis order of the stored
    /// rows (1: rows from the top, left to right, as every in-memory image is stored).
    static constexpr int32_t orientationNone = 0;
    static constexpr int32_t orientationTopLeft = 1;

    /// A representation whose pixel type and colour space are its owner's: it reads and writes
    /// them through these references, which must outlive it.
    LmTiledRep(LmPixTyp& ownerPixTyp, CsSpace& ownerColorSpace);
    /// A representation with a pixel type and colour space of its own (a filter's private image).
    LmTiledRep();
    virtual ~LmTiledRep();
    LmTiledRep(LmTiledRep const&) = delete;
    LmTiledRep& operator=(LmTiledRep const&) = delete;

    /// An image reader of `rectangle` (relative to the top-left corner of the valid rectangle), in
    /// `pixTyp` and `colorSpace`, walked as the flags say (a direction flag gives +1 when set),
    /// delivering all bands (band -1) or only byte `band` of each 32-bit pixel as an 8-bit row.
    /// The caller owns it; null when memory runs out.
    virtual LmImageReader* makeReader(LmRect const& rectangle, LmPixTyp const& pixTyp,
                                      CsSpace const& colorSpace, bool rowMajor, bool firstForward,
                                      bool secondForward, int32_t band);
    /// A row reader that stores rows into `rectangle` (moved and normalised as for makeReader)
    /// with the write mode and its parameter, clipped to `polygon` when one is given, the rows
    /// going downwards when `downward` is set. The caller sets its source and drives it. Null when
    /// memory runs out.
    virtual LmRowReader* makeRowReader(LmRect const& rectangle, int32_t writeMode,
                                       int32_t modeParameter, LmPolygon const* polygon,
                                       bool downward, int32_t extra);

    /// Bounds 0 ... w - 1 by 0 ... h - 1 (each range from low to high), valid rectangle = bounds,
    /// one empty tile grid per plane (the band count of the pixel type when planar, else one) with
    /// tiles of `tileSize` ((0, 0): one tile for the whole image). False when memory runs out.
    bool initPlanes(int32_t width, int32_t height, LmSize const& tileSize, bool planar = false);
    /// The page of a file: bounds from the page size, pixel type, colour space, orientation and
    /// valid-data outlines from the source, and one grid that fetches tiles on demand.
    bool initFromFilePage(LmPageSource* source, int32_t page);
    /// Copies the other representation's bounds, valid rectangle, planes, orientation and outlines
    /// and shares its tiles.
    bool initShared(LmTiledRep const& other);
    /// An in-memory copy of the filter's whole output: every row pulled through a row reader. The
    /// filter stays the caller's; it is read to its end.
    bool initFromFilter(LmReadContext* filter);

    LmRect const& bounds() const { return m_bounds; }
    LmRect const& validRect() const { return m_validRect; }
    bool isPlanar() const { return m_planar; }
    int32_t planeCount() const { return m_planeCount; }
    LmPolygonSet const& outlines() const { return m_outlines; }
    /// Adds a ring of `count` points to the valid-data outlines; from then on, rows written into
    /// the image change only the pixels inside the outlines (even-odd). The valid rectangle stays.
    void addOutline(LmPolygonPoint const* points, int32_t count) {
        m_outlines.addRing(points, count);
    }
    int32_t orientation() const { return m_orientation; }
    void setOrientation(int32_t orientation) { m_orientation = orientation; }
    LmPixTyp const& pixTyp() const { return *m_pixTyp; }
    CsSpace const& colorSpace() const { return *m_colorSpace; }
    LmTileGrid* grid(int32_t plane) const { return m_grids[plane]; }
    /// Hands a grid over (owned); an earlier one is deleted.
    void setGrid(int32_t plane, LmTileGrid* grid);

private:
    /// The rectangle relative to the valid rectangle's top-left corner, in image coordinates.
    LmRect placed(LmRect const& rectangle) const;
    /// Adds the rings of a file page; the valid rectangle becomes their bounding box.
    void takeOutlines(LmPolygonSet const& outlines);
    void deleteGrids();

    LmRect m_bounds;
    LmRect m_validRect;
    bool m_planar = false;
    int32_t m_planeCount = 1;
    LmPolygonSet m_outlines;
    int32_t m_orientation = orientationTopLeft;
    LmPixTyp m_ownPixTyp;
    CsSpace m_ownColorSpace;
    LmPixTyp* m_pixTyp;
    CsSpace* m_colorSpace;
    LmTileGrid* m_grids[maxPlanes] = {};
};
