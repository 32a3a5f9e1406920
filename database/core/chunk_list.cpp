#include "database/core/chunk_list.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

KxDbChunkListChunk* KxDbChunkListChunk::create(int elementSize, int chunkLength) {
    std::unique_ptr<KxDbChunkListChunk> chunk(new (std::nothrow) KxDbChunkListChunk);
    if (!chunk) return nullptr;
    chunk->m_elementSize = elementSize;
    chunk->m_length = std::max(chunkLength, 1);
    chunk->m_storage.reset(new (std::nothrow) std::byte[size_t(elementSize) * chunk->m_length]);
    chunk->reset();
    return chunk->m_storage ? chunk.release() : nullptr;
}

void KxDbChunkListChunk::reset() {
    m_next = nullptr;
    m_readIndex = 0;
    m_writeIndex = m_length - 1;
}

KxDbChunkList::KxDbChunkList(int elementSize, int chunkLength)
    : m_elementSize(elementSize), m_chunkLength(chunkLength) {}

KxDbChunkList::~KxDbChunkList() {
    clear();
}

KxDbChunkListChunk* KxDbChunkList::makeChunk() {
    return KxDbChunkListChunk::create(m_elementSize, m_chunkLength);
}

void KxDbChunkList::releaseChunk(KxDbChunkListChunk* chunk) {
    delete chunk;
}

Ozra::ErrorStatus KxDbChunkList::append(const void* element) {
    if (!m_tail || m_tail->isFull()) {
        KxDbChunkListChunk* const chunk = makeChunk();
        if (!chunk) return Ozra::eOutOfMemory;
        if (chunk->isFull()) {
            releaseChunk(chunk);
            return Ozra::eBufferTooSmall;
        }
        (m_tail ? m_tail->m_next : m_head) = chunk;
        m_tail = chunk;
    }
    m_tail->m_writeIndex = m_tail->following(m_tail->m_writeIndex);
    std::memcpy(m_tail->at(m_tail->m_writeIndex), element, m_elementSize);
    return Ozra::eOk;
}

void* KxDbChunkList::front() const {
    return m_head ? m_head->at(m_head->m_readIndex) : nullptr;
}

Ozra::ErrorStatus KxDbChunkList::popFront() {
    if (!m_head) return Ozra::eOutOfRange;
    m_head->m_readIndex = m_head->following(m_head->m_readIndex);
    if (m_head->isEmpty()) releaseHead();
    return Ozra::eOk;
}

void KxDbChunkList::releaseHead() {
    KxDbChunkListChunk* const chunk = std::exchange(m_head, m_head->m_next);
    if (!m_head) m_tail = nullptr;
    releaseChunk(chunk);
}

void KxDbChunkList::appendAll(KxDbChunkList& other) {
    if (&other == this || other.isEmpty()) return;
    (m_tail ? m_tail->m_next : m_head) = std::exchange(other.m_head, nullptr);
    m_tail = std::exchange(other.m_tail, nullptr);
}

void KxDbChunkList::swap(KxDbChunkList& other) {
    std::swap(m_head, other.m_head);
    std::swap(m_tail, other.m_tail);
}

void KxDbChunkList::clear() {
    while (m_head) releaseHead();
}

void KxDbChunkListIterator::enter(const KxDbChunkListChunk* chunk) {
    m_chunk = chunk;
    m_index = chunk ? chunk->m_readIndex : -1;
}

void KxDbChunkListIterator::start() {
    enter(m_list->m_head);
}

Ozra::ErrorStatus KxDbChunkListIterator::next() {
    if (!m_chunk) return Ozra::eEndOfObject;
    if (m_index == m_chunk->m_writeIndex) {
        enter(m_chunk->m_next);
    } else {
        m_index = m_chunk->following(m_index);
    }
    return Ozra::eOk;
}
