#pragma once

// The pump that stores a filter's rows into a tiled image: one row writer per plane, each made by
// that plane's tile grid, taking one row of its plane per step.

#include "raster/filters/orientation.h"
#include "raster/filters/polygon.h"
#include "raster/filters/read_context.h"

class LmRowReader;
class LmTiledRep;

/// What a tile grid makes for a row reader: it stores the rows of one plane.
class LmRowWriter {
public:
    enum State : int32_t {
        StateCreated = 2,
        StateWriting = 3,  ///< a tile row is open
        StateFinished = 5,
    };

    virtual ~LmRowWriter();
    virtual void startHook();
    /// Takes the next row of this plane from the reader's source and stores it.
    virtual void writeRow() = 0;
    virtual void finish() = 0;
    /// The rows still to be written.
    virtual int32_t rowsRemaining() const = 0;
    virtual int32_t state() const = 0;
    virtual void endHook();

    /// The row reader that drives this writer and the plane it stores, set by the reader.
    void bind(LmRowReader* reader, int32_t plane);
    LmRowReader* reader() const { return m_reader; }
    int32_t plane() const { return m_plane; }
    /// The next row of this plane of the reader's source (marked as read).
    LmBuffer const* nextSourceRow();

private:
    LmRowReader* m_reader = nullptr;
    int32_t m_plane = 0;
};

class LmRowReader {
public:
    enum State : int32_t {
        StateCreated = 1,
        StateStarted = 2,
        StateStepping = 3,
        StateFinished = 5,
    };

    LmRowReader(LmTiledRep* representation, LmRect const& rectangle, int32_t writeMode,
                int32_t modeParameter, LmPolygon const* polygon, bool downward, int32_t extra);
    ~LmRowReader();
    LmRowReader(LmRowReader const&) = delete;
    LmRowReader& operator=(LmRowReader const&) = delete;

    /// Asks each plane's tile grid for its row writer; false when one cannot be made.
    bool makeRowWriters();
    /// The filter whose rows are stored; it stays the caller's.
    void setSource(LmReadContext* source) { m_source = source; }
    LmReadContext* source() const { return m_source; }

    /// Starts the writers and the source. A source whose chain holds an invalid filter has no
    /// rows to give: nothing is then stepped, and no rows remain.
    void start(LmReadOrder order);
    void step();
    int32_t rowsRemaining() const;
    void finish();

    LmTiledRep* representation() const { return m_representation; }
    LmRect const& rectangle() const { return m_rectangle; }
    LmRect const& clippedRectangle() const { return m_clipped; }
    LmOrientation const& walk() const { return m_walk; }
    LmPolygonPoint const& firstCorner() const { return m_firstCorner; }
    LmPolygonPoint const& lastCorner() const { return m_lastCorner; }
    int32_t writeMode() const { return m_writeMode; }
    int32_t modeParameter() const { return m_modeParameter; }
    LmPolygon const* polygon() const { return m_polygon; }
    int32_t extra() const { return m_extra; }
    int32_t planeCount() const { return m_planeCount; }
    int32_t state() const { return m_state; }

private:
    LmRowWriter* m_writers[LmReadContext::maxPlanes] = {};
    LmReadContext* m_source = nullptr;
    bool m_sourceDeliverable = false;
    int32_t m_planeCount;
    int32_t m_columns;
    int32_t m_rows;
    int32_t m_state = StateCreated;
    LmReadOrder m_readOrder = LmReadNotStarted;
    int32_t m_currentPlane = 0;
    LmTiledRep* m_representation;
    LmRect m_rectangle;
    LmRect m_clipped;
    LmOrientation m_walk;
    LmPolygonPoint m_firstCorner;
    LmPolygonPoint m_lastCorner;
    int32_t m_writeMode;
    int32_t m_modeParameter;
    LmPolygon const* m_polygon;
    int32_t m_extra;
};
