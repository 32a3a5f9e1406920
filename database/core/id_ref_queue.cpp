/*
 * Queues references in chunks, with a flag that tells whether an ownership reference was added,
 * and can pass used chunks from one queue to another. While the shared cache is on, releaseChunk
 * puts chunks there and makeChunk takes them out again; otherwise both fall back on the base
 * class. Switching the cache off frees nothing: the chunks stay until kxdbFreeRefQueueChunkCache
 * is called.
 */
#include "database/core/id_ref_queue.h"

#include <utility>
#include <vector>

namespace {

// The queues all use this length and the same entry size, so a chunk that one of them releases
// fits another.
constexpr int kChunkLength = 256;

struct ChunkCache {
    bool isOn = false;
    std::vector<std::unique_ptr<KxDbChunkListChunk>> chunks;
};

ChunkCache& chunkCache() {
    // Never destroyed: a queue may outlive any static object.
    static ChunkCache& cache = *new ChunkCache;
    return cache;
}

}  // namespace

KxDbIdRefQueue::KxDbIdRefQueue() : KxDbChunkList(sizeof(Entry), kChunkLength) {}

KxDbIdRefQueue::~KxDbIdRefQueue() {
    // Once the base destructor runs, a virtual call no longer reaches this class's releaseChunk,
    // so the queue is emptied while it still does.
    clear();
}

Ozra::ErrorStatus KxDbIdRefQueue::append(KxDbObjectId id, KxDb::ReferenceKind kind) {
    const Entry entry{id, kind};
    const Ozra::ErrorStatus status = KxDbChunkList::append(&entry);
    // The flag is set only after the entry is in. popFront does not reset it, so it can stay true
    // after the last ownership entry has left.
    if (status == Ozra::eOk && id && entry.isOwnership()) m_hasOwnership = true;
    return status;
}

void KxDbIdRefQueue::appendAll(KxDbIdRefQueue& other) {
    KxDbChunkList::appendAll(other);
    m_hasOwnership |= std::exchange(other.m_hasOwnership, false);
}

void KxDbIdRefQueue::clear() {
    KxDbChunkList::clear();
    m_hasOwnership = false;
}

void KxDbIdRefQueue::swap(KxDbIdRefQueue& other) {
    KxDbChunkList::swap(other);
    std::swap(m_hasOwnership, other.m_hasOwnership);
}

KxDbChunkListChunk* KxDbIdRefQueue::makeChunk() {
    auto& [isOn, chunks] = chunkCache();
    if (!isOn || chunks.empty()) return KxDbChunkList::makeChunk();

    // Ownership passes to the caller here; release leaves a null pointer behind, which pop_back
    // then removes.
    KxDbChunkListChunk* chunk = chunks.back().release();
    chunks.pop_back();
    return chunk;
}

void KxDbIdRefQueue::releaseChunk(KxDbChunkListChunk* chunk) {
    if (!chunkCache().isOn) return KxDbChunkList::releaseChunk(chunk);
    chunk->reset();
    chunkCache().chunks.emplace_back(chunk);
}

KxDbIdRefQueueIterator::KxDbIdRefQueueIterator(const KxDbIdRefQueue* queue) {
    if (queue) m_position = KxDbChunkListIterator(*queue);
    start();
}

void KxDbIdRefQueueIterator::start() {
    if (m_position) m_position->start();
}

Ozra::ErrorStatus KxDbIdRefQueueIterator::next() {
    return m_position ? m_position->next() : Ozra::eEndOfObject;
}

Ozra::ErrorStatus KxDbIdRefQueueIterator::current(KxDbObjectId& id,
                                                  KxDb::ReferenceKind& kind) const {
    if (done()) return Ozra::eEndOfObject;
    const auto& entry = *static_cast<const KxDbIdRefQueue::Entry*>(m_position->current());
    id = entry.id;
    kind = entry.kind;
    return Ozra::eOk;
}

void kxdbEnableRefQueueChunkCache(bool on) {
    chunkCache().isOn = on;
}

void kxdbFreeRefQueueChunkCache() {
    chunkCache().chunks.clear();
}

KxDbIdRefQueue*& kxdbDxfOutReferenceQueue() {
    static KxDbIdRefQueue* queue = nullptr;
    return queue;
}
