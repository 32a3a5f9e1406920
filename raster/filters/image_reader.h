#pragma once

// The filter that reads a rectangle of a tiled image: one row source per plane, each made by that
// plane's tile grid, delivering the rectangle in the reader's walk.

#include "raster/filters/orientation.h"
#include "raster/filters/read_context.h"

class LmTiledRep;

class LmImageReader : public LmReadContext {
public:
    /// A reader of `rectangle` (in image coordinates, each range from low to high) of the
    /// representation, in `pixTyp` and `colorSpace`, walked as `walk` says. Its row sources are
    /// made by makeRowSources().
    LmImageReader(LmTiledRep* representation, LmRect const& rectangle, LmPixTyp const& pixTyp,
                  CsSpace const& colorSpace, LmOrientation const& walk, int32_t band);
    ~LmImageReader() override;

    /// Asks each plane's tile grid for its row source; false when one cannot be made.
    bool makeRowSources();

    bool readsInPlace() const override;
    void validBounds(LmRect& bounds) const override;
    void adoptSource(LmTiledRep* representation) override;

    LmTiledRep* representation() const { return m_representation; }
    /// The requested rectangle, and the part of it inside the valid rectangle.
    LmRect const& rectangle() const { return m_rectangle; }
    LmRect const& clippedRectangle() const { return m_clipped; }
    LmOrientation const& walk() const { return m_walk; }
    LmPolygonPoint const& firstCorner() const { return m_firstCorner; }
    LmPolygonPoint const& lastCorner() const { return m_lastCorner; }
    int32_t band() const { return m_band; }

private:
    LmTiledRep* m_representation;
    LmRect m_rectangle;
    LmRect m_clipped;
    LmOrientation m_walk;
    LmPolygonPoint m_firstCorner;
    LmPolygonPoint m_lastCorner;
    int32_t m_band;
    LmTiledRep* m_adopted = nullptr;
};
