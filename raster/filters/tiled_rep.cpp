/*
 * Sets up an image's tile storage from one of four origins (empty planes, a file page, another
 * representation's tiles, or a filter read to its end) and hands out readers and row readers over
 * it. Each init drops the old grids first, then sets bounds, valid rectangle and plane layout, and
 * makes the new grids last. Callers give rectangles relative to the valid rectangle, and `placed`
 * moves them into image coordinates. Readers and row readers are built in two steps: construction,
 * then a connection to each plane's grid, which can fail.
 */
#include "raster/filters/tiled_rep.h"

#include "raster/filters/image_reader.h"
#include "raster/filters/row_reader.h"
#include "raster/image/page_source.h"
#include "raster/image/tile_grid.h"

#include "raster/image/image.h"

#include <algorithm>
#include <new>

namespace {

/// The row reader's write mode that stores rows as they come.
constexpr int32_t writePlain = 1;

int32_t directionOf(bool forward) {
    return forward ? 1 : -1;
}

}  // namespace

// The init methods write the pixel type and colour space through these pointers, so initialising
// from a file page or a filter changes the owner's values.
LmTiledRep::LmTiledRep(LmPixTyp& ownerPixTyp, CsSpace& ownerColorSpace)
    : m_pixTyp(&ownerPixTyp), m_colorSpace(&ownerColorSpace) {}

LmTiledRep::LmTiledRep()
    : m_ownColorSpace(csNone), m_pixTyp(&m_ownPixTyp), m_colorSpace(&m_ownColorSpace) {}

LmTiledRep::~LmTiledRep() {
    deleteGrids();
}

void LmTiledRep::deleteGrids() {
    for (LmTileGrid*& grid : m_grids) {
        delete grid;
        grid = nullptr;
    }
}

// The grid is taken over even when `plane` is out of range: it is then deleted, so the caller must
// not use it again. Handing in the grid already held keeps it alive. The plane count stays as it
// is.
void LmTiledRep::setGrid(int32_t plane, LmTileGrid* grid) {
    if (plane < 0 || plane >= maxPlanes) {
        delete grid;
        return;
    }
    if (m_grids[plane] != grid) delete m_grids[plane];
    m_grids[plane] = grid;
}

LmRect LmTiledRep::placed(LmRect const& rectangle) const {
    // With the valid rectangle starting at (10, 20), the request (0, 0, 4, 4) becomes (10, 20, 14,
    // 24).
    const LmRect moved{rectangle.x0 + m_validRect.x0, rectangle.y0 + m_validRect.y0,
                       rectangle.x1 + m_validRect.x0, rectangle.y1 + m_validRect.y0};
    return moved.normalized();
}

LmImageReader* LmTiledRep::makeReader(LmRect const& rectangle, LmPixTyp const& pixTyp,
                                      CsSpace const& colorSpace, bool rowMajor, bool firstForward,
                                      bool secondForward, int32_t band) {
    const LmOrientation walk{rowMajor, directionOf(firstForward), directionOf(secondForward)};
    auto* reader =
        new (std::nothrow) LmImageReader(this, placed(rectangle), pixTyp, colorSpace, walk, band);
    if (reader == nullptr) return nullptr;
    // A plane without a grid also ends here, so null does not always mean that memory ran out.
    if (!reader->makeRowSources()) {
        delete reader;
        return nullptr;
    }
    return reader;
}

LmRowReader* LmTiledRep::makeRowReader(LmRect const& rectangle, int32_t writeMode,
                                       int32_t modeParameter, LmPolygon const* polygon,
                                       bool downward, int32_t extra) {
    auto* reader = new (std::nothrow)
        LmRowReader(this, placed(rectangle), writeMode, modeParameter, polygon, downward, extra);
    if (reader == nullptr) return nullptr;
    if (!reader->makeRowWriters()) {
        delete reader;
        return nullptr;
    }
    return reader;
}

bool LmTiledRep::initPlanes(int32_t width, int32_t height, LmSize const& tileSize, bool planar) {
    deleteGrids();
    m_bounds = LmRect{0, 0, width - 1, height - 1}.normalized();
    m_validRect = m_bounds;
    const LmPixTyp& type = *m_pixTyp;
    m_planar = planar && type.bandCount() > 1;
    m_planeCount = m_planar ? std::min(type.bandCount(), maxPlanes) : 1;
    // A three-band type of 8-bit samples gets three 8-bit grids when planar and one 24-bit grid
    // otherwise.
    const int32_t bits = m_planar ? type.bitsPerSample() : type.bitsPerPixel();
    for (int32_t plane = 0; plane < m_planeCount; ++plane) {
        m_grids[plane] = lmNewPlaneGrid(this, m_bounds.width(), m_bounds.height(), bits,
                                        LmTileGrid::kLayoutTiles, tileSize.width, tileSize.height);
        if (m_grids[plane] == nullptr) return false;
    }
    return true;
}

bool LmTiledRep::initFromFilePage(LmPageSource* source, int32_t page) {
    deleteGrids();
    if (source == nullptr) return false;
    const LmSize size = source->size();
    m_bounds = LmRect{0, 0, size.width - 1, size.height - 1}.normalized();
    m_validRect = m_bounds;
    *m_pixTyp = source->pixelType();
    if (!source->colorSpace().isSame(*m_colorSpace)) *m_colorSpace = source->colorSpace();
    m_orientation = source->orientation();
    m_planar = false;
    m_planeCount = 1;
    // takeOutlines appends, so rings of an earlier page must go first; it also needs the bounds
    // set above to clip the valid rectangle.
    m_outlines = LmPolygonSet();
    takeOutlines(source->validDataOutlines());
    m_grids[0] = lmNewSourceGrid(this, source, page, 0);
    return m_grids[0] != nullptr;
}

void LmTiledRep::takeOutlines(LmPolygonSet const& outlines) {
    for (int32_t ring = 0; ring < outlines.ringCount(); ++ring) {
        m_outlines.addRing(outlines.ring(ring), outlines.ringSize(ring));
    }
    if (m_outlines.isEmpty()) return;
    const LmRect box{m_outlines.minX(), m_outlines.minY(), m_outlines.maxX(), m_outlines.maxY()};
    // Rings that reach past the page bound no more of it than the page holds; rings that miss it
    // bound nothing, and the page stays whole.
    const LmRect inPage = box.intersected(m_bounds);
    // On a 100 x 100 page, rings spanning (-10, 5) to (50, 200) give the valid rectangle (0, 5) to
    // (50, 99).
    if (!inPage.isEmpty()) m_validRect = inPage;
}

bool LmTiledRep::initShared(LmTiledRep const& other) {
    // `other` must be a different object, as its grids are needed after this. Its pixel type and
    // colour space are not copied here.
    deleteGrids();
    m_bounds = other.m_bounds;
    m_validRect = other.m_validRect;
    m_planar = other.m_planar;
    m_planeCount = other.m_planeCount;
    m_outlines = other.m_outlines;
    m_orientation = other.m_orientation;
    for (int32_t plane = 0; plane < m_planeCount; ++plane) {
        if (other.m_grids[plane] == nullptr) continue;
        m_grids[plane] = lmShareGrid(this, *other.m_grids[plane]);
        if (m_grids[plane] == nullptr) return false;
    }
    return true;
}

bool LmTiledRep::initFromFilter(LmReadContext* filter) {
    // The row reader pulls the planes' row sources directly: a chain with an invalid filter, or
    // with an input that could not be connected, has no rows to give.
    if (filter == nullptr || !filter->chainIsValid()) return false;
    *m_pixTyp = filter->pixTyp();
    *m_colorSpace = filter->colorSpace();
    // The pixel type is already stored at this point, because initPlanes reads it for the band
    // count and the bits per pixel.
    const LmSize size = filter->size();
    const bool planar = filter->planeCount() > 1;
    if (!initPlanes(size.width, size.height, lmImgDefaultTileSize(*m_pixTyp), planar)) return false;
    const LmRect whole{0, 0, size.width - 1, size.height - 1};
    LmRowReader* reader = makeRowReader(whole, writePlain, 0, nullptr, true, 0);
    if (reader == nullptr) return false;
    // The source must be set before `start`, and `finish` follows the last row. The valid
    // rectangle equals the bounds here, so `whole` was not shifted.
    reader->setSource(filter);
    reader->start(LmReadInterleaved);
    while (reader->rowsRemaining() > 0) reader->step();
    reader->finish();
    delete reader;
    return true;
}

// The readers' and row readers' planes come from the tile grids.

bool LmImageReader::makeRowSources() {
    const int32_t planes = m_representation->planeCount();
    for (int32_t plane = 0; plane < planes; ++plane) {
        LmTileGrid* grid = m_representation->grid(plane);
        if (grid == nullptr) return false;
        // A single band can be picked out only of an image with one plane; planar images deliver
        // each plane whole.
        const int32_t band = planes == 1 ? m_band : -1;
        LmRowSource* source = grid->makeRowSource(this, plane, band);
        if (source == nullptr) return false;
        setBuffer(plane, source);
    }
    return true;
}

bool LmRowReader::makeRowWriters() {
    // When a later plane fails, the writers already stored stay with the row reader, which
    // makeRowReader then deletes.
    for (int32_t plane = 0; plane < m_planeCount; ++plane) {
        LmTileGrid* grid = m_representation->grid(plane);
        if (grid == nullptr) return false;
        LmRowWriter* writer =
            grid->makeRowWriter(m_representation, m_writeMode, false, m_modeParameter, m_extra);
        if (writer == nullptr) return false;
        writer->bind(this, plane);
        m_writers[plane] = writer;
    }
    return true;
}
