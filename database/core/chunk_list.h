#pragma once

#include <cstddef>
#include <memory>

#include "geometry/foundation/error_status.h"

/// One link of a KxDbChunkList: a ring of elements. One slot stays unused, so that a full ring
/// differs from an empty one.
class KxDbChunkListChunk {
public:
    /// Null when there is no memory.
    static KxDbChunkListChunk* create(int elementSize, int chunkLength);

    bool isEmpty() const { return m_readIndex == following(m_writeIndex); }
    bool isFull() const { return m_readIndex == following(following(m_writeIndex)); }

    /// Empties and unlinks the chunk, so that it can be used again.
    void reset();

private:
    friend class KxDbChunkList;
    friend class KxDbChunkListIterator;

    KxDbChunkListChunk() = default;
    int following(int index) const { return index + 1 == m_length ? 0 : index + 1; }
    std::byte* at(int index) const { return m_storage.get() + size_t(index) * m_elementSize; }

    KxDbChunkListChunk* m_next = nullptr;
    std::unique_ptr<std::byte[]> m_storage;
    int m_elementSize = 0;
    int m_length = 0;
    int m_readIndex = 0;   ///< The front element.
    int m_writeIndex = 0;  ///< The element stored last.
};

/// A first-in first-out queue of plain elements of one size, whose storage grows and shrinks by
/// chunks. An element never moves while it is in the queue.
class KxDbChunkList {
public:
    KxDbChunkList(int elementSize, int chunkLength);
    KxDbChunkList(const KxDbChunkList&) = delete;
    KxDbChunkList& operator=(const KxDbChunkList&) = delete;

    /// A class that overrides releaseChunk must call clear() in its own destructor.
    virtual ~KxDbChunkList();

    bool isEmpty() const { return m_head == nullptr; }

    /// Copies an element to the back. Fails with eOutOfMemory, or with eBufferTooSmall when the
    /// chunks are too short to hold anything, and then changes nothing.
    Ozra::ErrorStatus append(const void* element);

    /// Null when the list is empty.
    void* front() const;

    /// Answers eOutOfRange when the list is empty.
    Ozra::ErrorStatus popFront();

    /// Moves the elements of a list of the same element size to the back of this one.
    void appendAll(KxDbChunkList& other);

    /// Exchanges the elements with a list of the same element size.
    void swap(KxDbChunkList& other);

    void clear();

protected:
    /// An empty chunk, or null when there is no memory.
    virtual KxDbChunkListChunk* makeChunk();
    virtual void releaseChunk(KxDbChunkListChunk* chunk);

private:
    friend class KxDbChunkListIterator;

    void releaseHead();

    KxDbChunkListChunk* m_head = nullptr;
    KxDbChunkListChunk* m_tail = nullptr;
    int m_elementSize;
    int m_chunkLength;
};

/// Walks a list from its front. Elements appended meanwhile are met, until the walk is done.
class KxDbChunkListIterator {
public:
    /// Stands on nothing until start().
    explicit KxDbChunkListIterator(const KxDbChunkList& list) : m_list(&list) {}

    void start();
    bool done() const { return m_chunk == nullptr; }

    /// Answers eEndOfObject when the walk is done already.
    Ozra::ErrorStatus next();

    /// Null when the walk is done.
    void* current() const { return m_chunk ? m_chunk->at(m_index) : nullptr; }

private:
    void enter(const KxDbChunkListChunk* chunk);

    const KxDbChunkList* m_list;
    const KxDbChunkListChunk* m_chunk = nullptr;
    int m_index = -1;
};
