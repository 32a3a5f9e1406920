#pragma once

#include <optional>

#include "database/core/chunk_list.h"
#include "database/include/object_id.h"

/// The ids that a filer has met, each with the kind of its reference, first in first out.
class KxDbIdRefQueue : private KxDbChunkList {
public:
    struct Entry {
        KxDbObjectId id;
        KxDb::ReferenceKind kind;

        bool isOwnership() const {
            return kind == KxDb::kHardOwnershipRef || kind == KxDb::kSoftOwnershipRef;
        }
    };

    KxDbIdRefQueue();
    ~KxDbIdRefQueue() override;

    using KxDbChunkList::isEmpty;
    using KxDbChunkList::popFront;

    /// An ownership id that is not null also sets the ownership flag.
    Ozra::ErrorStatus append(KxDbObjectId id, KxDb::ReferenceKind kind);
    /// Moves the other queue's entries behind these, and takes over its ownership flag.
    void appendAll(KxDbIdRefQueue& other);
    /// Null when the queue is empty.
    const Entry* front() const { return static_cast<const Entry*>(KxDbChunkList::front()); }
    void clear();
    void swap(KxDbIdRefQueue& other);

    bool hasOwnership() const { return m_hasOwnership; }
    void setHasOwnership(bool hasOwnership) { m_hasOwnership = hasOwnership; }

private:
    friend class KxDbIdRefQueueIterator;

    KxDbChunkListChunk* makeChunk() override;
    void releaseChunk(KxDbChunkListChunk* chunk) override;

    bool m_hasOwnership = false;
};

class KxDbIdRefQueueIterator {
public:
    /// Stands on the first entry. Without a queue it is done from the start.
    explicit KxDbIdRefQueueIterator(const KxDbIdRefQueue* queue);

    void start();
    bool done() const { return !m_position || m_position->done(); }
    /// These answer eEndOfObject when the walk is done.
    Ozra::ErrorStatus next();
    Ozra::ErrorStatus current(KxDbObjectId& id, KxDb::ReferenceKind& kind) const;

private:
    std::optional<KxDbChunkListIterator> m_position;
};

/// While it is on, as it is during a save, the queues keep their chunks for each other.
void kxdbEnableRefQueueChunkCache(bool on);
void kxdbFreeRefQueueChunkCache();

/// The queue into which the DXF writer puts the references that it writes, or null.
KxDbIdRefQueue*& kxdbDxfOutReferenceQueue();
