/*
 * Keeps the table of registered viewports, in which the index of a row is the viewport's id.
 * Adding searches upward from m_nextFree and removing lowers that mark, so the lowest emptied row
 * is used again first. Each row owns its record.
 */
#include "drawcontext/include/viewport_manager.h"

#include "database/include/viewport_draw.h"

// A negative capacity counts as 0, which gives an empty table.
KxGixViewportManager::KxGixViewportManager(int16_t capacity)
    : m_rows(capacity > 0 ? capacity : 0), m_capacity(capacity > 0 ? capacity : 0) {}

KxGixViewportManager::~KxGixViewportManager() {
    freeRecords();
}

KxGixViewportManager::KxGixViewportManager(const KxGixViewportManager& other) {
    *this = other;
}

KxGixViewportManager& KxGixViewportManager::operator=(const KxGixViewportManager& other) {
    if (this == &other) return *this;
    m_rows.clear();
    m_rows.resize(other.m_rows.size());
    // Each record is copied into the same row, so ids stay valid in the copy, and later changes to
    // one table's records leave the other's alone.
    for (size_t row = 0; row < other.m_rows.size(); ++row) {
        if (other.m_rows[row]) {
            m_rows[row] = std::make_unique<KxGixViewportManagerRecord>(*other.m_rows[row]);
        }
    }
    m_capacity = other.m_capacity;
    m_rowCount = other.m_rowCount;
    m_nextFree = other.m_nextFree;
    return *this;
}

KxGixViewportManager::Status KxGixViewportManager::addViewport(KxGiViewport* viewport,
                                                               KxGixVectorTaker* taker,
                                                               int16_t& id) {
    while (m_nextFree < m_capacity) {
        std::unique_ptr<KxGixViewportManagerRecord>& row = m_rows[m_nextFree];
        if (!row) {
            row = std::make_unique<KxGixViewportManagerRecord>();
            row->viewport = viewport;
            row->taker = taker;
            // Null when the viewport does not offer the layer interface.
            row->layers = dynamic_cast<const KxGixLayerVisibility*>(viewport);
            id = m_nextFree;
            ++m_nextFree;
            ++m_rowCount;
            return kOk;
        }
        ++m_nextFree;
    }
    id = kNoId;
    return kTableFull;
}

KxGixViewportManager::Status KxGixViewportManager::removeViewport(int16_t id) {
    const Status status = assertViewportValid(id);
    if (status != kOk) return status;
    m_rows[id].reset();
    // With rows 0 to 2 taken, removing 1 sets the mark to 1. The next viewport gets id 1, and the
    // one after it skips 2 and gets 3.
    if (m_nextFree > id) m_nextFree = id;
    return kOk;
}

// The id must name an occupied row, as assertViewportValid tells, since the row is used directly.
void* KxGixViewportManager::setViewportData(int16_t id, DataKey key, void* value) const {
    void* previous = m_rows[id]->data[key];
    m_rows[id]->data[key] = value;
    return previous;
}

KxGixViewportManager::Status KxGixViewportManager::assertViewportValid(int16_t id) const {
    if (m_rows.empty()) return kNoTable;
    // Tested before the range, so that the null id gets its own status.
    if (id == kNoId) return kNullId;
    if (id < 0 || id >= m_capacity) return kIdOutOfRange;
    if (!m_rows[id]) return kNoViewport;
    return kOk;
}

void KxGixViewportManager::freeRecords() {
    for (std::unique_ptr<KxGixViewportManagerRecord>& row : m_rows) row.reset();
    m_rowCount = 0;
}
