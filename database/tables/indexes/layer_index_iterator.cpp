/*
 * Walks the entity ids that a layer index holds for the layers named by a filter. A walk runs
 * through one id buffer and, past its last id, moves on to the buffer of a later layer in the
 * filter's order, keeping the id of the one before so that a seek can go back one buffer.
 */
#include <algorithm>
#include <memory>

#include "database/core/octree/index_tuning.h"
#include "database/include/id_buffer.h"
#include "database/include/opened.h"
#include "database/tables/indexes/layer_filter_impl.h"
#include "database/tables/indexes/layer_index_impl.h"

namespace {

/// The ids of the buffers of a layer filter's layers, one layer after the other.
class KxDbLayerIndexIterator : public KxDbIndexIterator {
public:
    KxDbLayerIndexIterator(const KxDbLayerIndex* index, const KxDbLayerFilter* filter);

    Ozra::ErrorStatus start() override;
    KxDbObjectId next() override;
    KxDbObjectId id() const override;
    Ozra::ErrorStatus seek(KxDbObjectId id) override;
    double estimatedHitFraction() const override;
    bool accepts(KxDbObjectId /*id*/) const override { return true; }

private:
    /// The buffer of the next layer that holds ids, as far as the first layer missing from the
    /// index. At the end the last buffer stays, with the walk past its last id.
    void advance();
    KxDbObjectId bufferIdOf(const std::string& name) const;
    void standIn(KxDbOpened<KxDbIdBuffer> buffer, int index);

    KxDbOpened<KxDbLayerIndex> m_openedIndex;
    const KxDbLayerIndex* m_index;
    KxDbOpened<KxDbLayerFilter> m_openedFilter;
    const KxDbLayerFilter* m_filter;
    // Copied at start, so a later change of the filter's list shows only after another start.
    std::vector<std::string> m_names;
    KxDbOpened<KxDbIdBuffer> m_buffer;
    std::unique_ptr<KxDbIdBufferIterator> m_walk;
    // Place in the names of the layer last looked at; -1 before the first.
    int m_position = -1;
    KxDbObjectId m_previousBufferId;
};

KxDbLayerIndexIterator::KxDbLayerIndexIterator(const KxDbLayerIndex* index,
                                               const KxDbLayerFilter* filter)
    : m_index(index), m_filter(filter) {
    // An object without an id is used through the plain pointer alone, so it must outlive the
    // iterator.
    if (index->objectId()) m_openedIndex.open(index->objectId(), KxDb::kForRead);
    if (filter->objectId()) m_openedFilter.open(filter->objectId(), KxDb::kForRead);
    start();
}

Ozra::ErrorStatus KxDbLayerIndexIterator::start() {
    // The walk points into the buffer, so it goes first.
    m_walk.reset();
    m_buffer.close();
    m_position = -1;
    m_names = m_filter->layerNames();
    advance();
    return Ozra::eOk;
}

KxDbObjectId KxDbLayerIndexIterator::bufferIdOf(const std::string& name) const {
    const KxDbImpLayerIndex& index = *m_index->imp();
    const auto found = std::ranges::find(index.layerNames, name);
    const auto place = static_cast<size_t>(found - index.layerNames.begin());
    // An unknown name gives a place equal to the number of names, which lies past the last buffer
    // while the lists are equally long, and so a null id.
    return place < index.bufferIds.size() ? index.bufferIds[place] : KxDbObjectId();
}

void KxDbLayerIndexIterator::standIn(KxDbOpened<KxDbIdBuffer> buffer, int index) {
    m_walk.reset();
    m_buffer = std::move(buffer);
    if (!m_buffer) return;
    m_walk = std::make_unique<KxDbIdBufferIterator>(m_buffer.get());
    m_walk->seekIndex(index);
}

void KxDbLayerIndexIterator::advance() {
    KxDbOpened<KxDbIdBuffer> previous = std::move(m_buffer);
    KxDbOpened<KxDbIdBuffer> current;
    const int last = static_cast<int>(m_names.size()) - 1;
    while (m_position < last) {
        ++m_position;
        const KxDbObjectId bufferId = bufferIdOf(m_names[m_position]);
        if (bufferId) current.open(bufferId, KxDb::kForRead);
        // Empty buffers are passed over: with 0, 0 and 3 ids in the first three layers, the walk
        // stops at position 2.
        if (m_position == last || !current || current->numIds() > 0) break;
    }

    if (current && current->numIds() > 0) {
        m_previousBufferId = previous ? previous->objectId() : KxDbObjectId();
        previous.close();
        standIn(std::move(current), 0);
    } else if (previous) {
        const int end = previous->numIds();
        m_previousBufferId.setNull();
        standIn(std::move(previous), end);
    } else {
        standIn({}, 0);
    }
}

KxDbObjectId KxDbLayerIndexIterator::id() const {
    if (!m_buffer || !m_walk || m_walk->index() == -1) return {};
    return m_walk->currentId();
}

KxDbObjectId KxDbLayerIndexIterator::next() {
    // In a buffer of 3 ids, places 0 and 1 step on inside it, and place 2 leads to the next layer.
    if (m_buffer && m_walk && m_walk->index() < m_walk->numIds() - 1) {
        m_walk->next();
    } else {
        advance();
    }
    return id();
}

Ozra::ErrorStatus KxDbLayerIndexIterator::seek(KxDbObjectId id) {
    if (!m_buffer || !m_walk) return Ozra::eKeyNotFound;
    const Ozra::ErrorStatus status = m_walk->seek(id);
    // Only a plain miss leads to the buffer before, and only when there is one; earlier layers are
    // not searched.
    if (status != Ozra::eKeyNotFound || !m_previousBufferId) return status;

    KxDbOpened<KxDbIdBuffer> previous(m_previousBufferId, KxDb::kForRead);
    if (!previous) return previous.status();
    KxDbIdBufferIterator search(previous.get());
    const Ozra::ErrorStatus found = search.seek(id);
    if (found != Ozra::eOk) return found;

    // One step back is enough even if empty layers lay between, for the next advance looks at the
    // layer just left again.
    --m_position;
    m_previousBufferId.setNull();
    standIn(std::move(previous), search.index());
    return Ozra::eOk;
}

double KxDbLayerIndexIterator::estimatedHitFraction() const {
    const size_t layers = m_index->imp()->layerNames.size();
    if (layers == 0) return 1.0;
    const double share = static_cast<double>(m_filter->layerNames().size()) / layers;
    // 2 names against 8 indexed layers give 0.25; a share above the cap counts as the whole.
    return share > kxdbIndexTuning().layerEstimateCap ? 1.0 : share;
}

}  // namespace

KxDbIndexIterator* KxDbLayerIndex::newIterator(const KxDbFilter* filter) const {
    const auto* layerFilter = KxDbLayerFilter::cast(filter);
    // Null for a filter of another class; otherwise the caller owns the result.
    return layerFilter ? new KxDbLayerIndexIterator(this, layerFilter) : nullptr;
}
