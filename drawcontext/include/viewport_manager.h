#pragma once

// The table of the viewports that a drawing context draws into. Each row pairs the caller's view of
// a viewport with the receiver of its output, and two words of per-viewport data.

#include <cstdint>
#include <memory>
#include <vector>

#include "database/include/object_id.h"

class KxGiViewport;
class KxGixVectorTaker;

/// What a caller's viewport may also implement to show only some layers. A viewport that does not
/// shows every layer.
class KxGixLayerVisibility {
public:
    virtual bool isLayerVisible(KxDbObjectId layer) const = 0;

protected:
    ~KxGixLayerVisibility() = default;
};

/// One occupied row. The viewport and the receiver belong to the caller.
struct KxGixViewportManagerRecord {
    KxGiViewport* viewport = nullptr;
    KxGixVectorTaker* taker = nullptr;
    void* data[2] = {nullptr, nullptr};
    /// The viewport's own layer test, or null.
    const KxGixLayerVisibility* layers = nullptr;
};

/// Rows are named by small ids, handed out lowest first; a removed id is the next one reused.
class KxGixViewportManager {
public:
    enum DataKey { kCallerData = 0, kLinetypeData = 1 };

    enum Status {
        kOk = 0,
        kNoTable = 1,
        kNullId = 2,
        kNoViewport = 3,
        kIdOutOfRange = 5,
        kTableFull = 6,
    };

    /// The id that stands for no viewport.
    static constexpr int16_t kNoId = -1;

    explicit KxGixViewportManager(int16_t capacity);
    /// Releases the rows, not the viewports or receivers they name.
    virtual ~KxGixViewportManager();
    /// A copy has rows of its own, naming the same viewports and receivers with the same data.
    KxGixViewportManager(const KxGixViewportManager& other);
    KxGixViewportManager& operator=(const KxGixViewportManager& other);

    /// Sets `id` to the new row, or to kNoId with kTableFull.
    Status addViewport(KxGiViewport* viewport, KxGixVectorTaker* taker, int16_t& id);
    /// Data still stored in the row is not released.
    Status removeViewport(int16_t id);

    // These take an id that assertViewportValid accepts.
    KxGiViewport* viewport(int16_t id) const { return m_rows[id]->viewport; }
    KxGixVectorTaker* vectorTaker(int16_t id) const { return m_rows[id]->taker; }
    void* viewportData(int16_t id, DataKey key) const { return m_rows[id]->data[key]; }
    /// Whether the viewport shows what lies on the layer.
    bool isLayerVisible(int16_t id, KxDbObjectId layer) const {
        const KxGixLayerVisibility* layers = m_rows[id]->layers;
        return !layers || layers->isLayerVisible(layer);
    }
    /// Answers the word it replaced.
    void* setViewportData(int16_t id, DataKey key, void* value) const;

    Status assertViewportValid(int16_t id) const;
    int16_t capacity() const { return m_capacity; }

protected:
    KxGixViewportManagerRecord* getRecord(int16_t id) const { return m_rows[id].get(); }
    void freeRecords();

private:
    std::vector<std::unique_ptr<KxGixViewportManagerRecord>> m_rows;
    int16_t m_capacity = 0;
    /// Counts the rows handed out since the last release.
    int16_t m_rowCount = 0;
    /// No row below it is empty.
    int16_t m_nextFree = 0;
};
