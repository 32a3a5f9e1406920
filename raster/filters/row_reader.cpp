/*
 * Pumps rows from a source filter into the row writers of a tiled image. The reader carries no
 * pixels itself: step() picks a writer, and that writer fetches its row through nextSourceRow(),
 * which asks the reader for the source. start() fixes the read order and whether the source can
 * deliver, and step() and rowsRemaining() follow what it stored. The writers have to exist before
 * start(), which calls them without a null check.
 */
#include "raster/filters/row_reader.h"

#include "raster/filters/tiled_rep.h"

#include <algorithm>

LmRowWriter::~LmRowWriter() = default;

void LmRowWriter::startHook() {}

void LmRowWriter::endHook() {}

void LmRowWriter::bind(LmRowReader* reader, int32_t plane) {
    m_reader = reader;
    m_plane = plane;
}

// Null comes back when no reader is bound, when the reader has no source, or when the source has
// no row source for this plane.
LmBuffer const* LmRowWriter::nextSourceRow() {
    LmReadContext* source = m_reader != nullptr ? m_reader->source() : nullptr;
    if (source == nullptr || source->rowSource(m_plane) == nullptr) return nullptr;
    source->markRead();
    return source->rowSource(m_plane)->nextRow();
}

LmRowReader::LmRowReader(LmTiledRep* representation, LmRect const& rectangle, int32_t writeMode,
                         int32_t modeParameter, LmPolygon const* polygon, bool downward,
                         int32_t extra)
    : m_planeCount(representation->planeCount()),
      m_columns(rectangle.width()),
      m_rows(rectangle.height()),
      m_representation(representation),
      m_rectangle(rectangle),
      m_clipped(rectangle.intersected(representation->validRect())),
      m_walk{true, downward ? 1 : -1, 1},
      m_firstCorner(m_walk.firstCorner(rectangle)),
      m_lastCorner(m_walk.lastCorner(rectangle)),
      m_writeMode(writeMode),
      m_modeParameter(modeParameter),
      m_polygon(polygon),
      m_extra(extra) {}

LmRowReader::~LmRowReader() {
    // The writers belong to the reader; unfilled slots are null, which delete accepts. The source
    // is not deleted.
    for (LmRowWriter*& writer : m_writers) {
        delete writer;
        writer = nullptr;
    }
}

void LmRowReader::start(LmReadOrder order) {
    m_readOrder = order;
    m_currentPlane = 0;
    // A chain with an invalid filter delivers no rows: the reader then stores none.
    m_sourceDeliverable = m_source != nullptr && m_source->chainIsValid();
    for (int32_t plane = 0; plane < m_planeCount; ++plane) m_writers[plane]->startHook();
    m_state = StateStarted;
    if (m_source != nullptr) m_source->start(order);
}

void LmRowReader::step() {
    if (!m_sourceDeliverable) return;
    m_state = StateStepping;
    if (m_readOrder == LmReadInterleaved) {
        for (int32_t plane = 0; plane < m_planeCount; ++plane) m_writers[plane]->writeRow();
        return;
    }
    LmRowSource* current = m_source != nullptr ? m_source->rowSource(m_currentPlane) : nullptr;
    // The move to the next plane happens just before a write, once the current plane's source has
    // run dry. The last plane has no successor, so the index stays below m_planeCount.
    if (current != nullptr && current->rowsRemaining() <= 0 && m_currentPlane + 1 < m_planeCount)
        ++m_currentPlane;
    m_writers[m_currentPlane]->writeRow();
}

int32_t LmRowReader::rowsRemaining() const {
    if (!m_sourceDeliverable || m_writers[0] == nullptr) return 0;
    if (m_readOrder == LmReadPlaneByPlane && m_currentPlane > 0) {
        LmRowSource* current = m_source->rowSource(m_currentPlane);
        const int32_t left = current != nullptr ? current->rowsRemaining() : 0;
        // Planes not yet begun count with their full height: with 3 planes of 100 rows and 40 left
        // in plane 1, this gives 40 + 100 * (3 - 1 - 1) = 140.
        return left + m_rows * (m_planeCount - 1 - m_currentPlane);
    }
    LmRowSource* first = m_source->rowSource(0);
    const int32_t sourceLeft = first != nullptr ? first->rowsRemaining() : 0;
    return std::min(sourceLeft, m_writers[0]->rowsRemaining());
}

void LmRowReader::finish() {
    for (int32_t plane = 0; plane < m_planeCount; ++plane) m_writers[plane]->finish();
    m_state = StateFinished;
    if (m_source != nullptr) m_source->finishHook();
}
