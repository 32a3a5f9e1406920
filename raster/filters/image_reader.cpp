/*
 * Prepares a read of a rectangle from a tiled representation: construction derives the clipped
 * area, the walk's corners and the row layout. The representation passed to the constructor is
 * borrowed, while one handed over through adoptSource() is deleted with the reader.
 */
#include "raster/filters/image_reader.h"

#include "raster/filters/tiled_rep.h"

LmImageReader::LmImageReader(LmTiledRep* representation, LmRect const& rectangle,
                             LmPixTyp const& pixTyp, CsSpace const& colorSpace,
                             LmOrientation const& walk, int32_t band)
    : LmReadContext(0),
      m_representation(representation),
      m_rectangle(rectangle),
      m_clipped(rectangle.intersected(representation->validRect())),
      m_walk(walk),
      m_firstCorner(walk.firstCorner(rectangle)),
      m_lastCorner(walk.lastCorner(rectangle)),
      m_band(band) {
    // The layout takes its size from the full rectangle, so clipping does not shrink the output.
    const bool planar = representation->planeCount() > 1;
    initLayout(walk.outputSize(rectangle), pixTyp, colorSpace, planar);
}

LmImageReader::~LmImageReader() {
    // The row sources go first: they hold the tiles of the representation.
    for (int32_t plane = 0; plane < maxPlanes; ++plane) setBuffer(plane, nullptr);
    // Null when nothing was adopted, which delete accepts.
    delete m_adopted;
}

bool LmImageReader::readsInPlace() const {
    return m_representation->pixTyp() == pixTyp();
}

void LmImageReader::validBounds(LmRect& bounds) const {
    bounds = m_clipped;
}

void LmImageReader::adoptSource(LmTiledRep* representation) {
    m_adopted = representation;
}
