#include "database/core/small_object_pool.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <utility>

#include "database/core/fatal.h"
#include "database/core/slot_cache.h"
#include "database/include/memory.h"

#if defined(__SANITIZE_ADDRESS__)
#define KXDB_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KXDB_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(KXDB_ADDRESS_SANITIZER)
#include <sanitizer/asan_interface.h>
#endif

namespace {

constexpr char kModule[] = "dbpool";

#if defined(KXDB_ADDRESS_SANITIZER)
constexpr bool kObjectsFromTheHeap = true;

// A slot that is not in use is poisoned, so that the sanitizer reports any touch of it.
void poison(void* memory, std::size_t size) {
    ASAN_POISON_MEMORY_REGION(memory, size);
}
void unpoison(void* memory, std::size_t size) {
    ASAN_UNPOISON_MEMORY_REGION(memory, size);
}
#else
constexpr bool kObjectsFromTheHeap = false;

void poison(void*, std::size_t) {}
void unpoison(void*, std::size_t) {}
#endif

constexpr std::size_t kSlotAlignment = 16;

constexpr std::size_t roundUp(std::size_t value, std::size_t step) {
    return (value + step - 1) / step * step;
}

}  // namespace

/// What a free slot holds: the next free slot of its slab.
struct KxDbSmallObjectPool::FreeSlot {
    FreeSlot* next;
};

/// The head of a slab, at its start; the slots follow it. A slab is aligned to its size, so that a
/// slot finds its slab by its address.
struct KxDbSmallObjectPool::Slab {
    const KxDbSmallObjectPool* pool;
    std::uint32_t classIndex;
    std::uint32_t slotSize;
    std::uint32_t slotCount;
    std::uint32_t liveSlots = 0;
    std::uint32_t untouchedFrom = 0;  ///< the first slot that was never given out
    FreeSlot* freeSlots = nullptr;
    Slab* previous = nullptr;
    Slab* next = nullptr;

    static std::size_t slotsOffset();

    std::byte* firstSlot() { return reinterpret_cast<std::byte*>(this) + slotsOffset(); }
    std::size_t slotsBytes() const { return std::size_t{slotCount} * slotSize; }
    bool isFull() const { return liveSlots == slotCount; }
    bool isEmpty() const { return liveSlots == 0; }
    bool holds(void* slot) {
        const std::ptrdiff_t offset = static_cast<std::byte*>(slot) - firstSlot();
        const auto unsignedOffset = static_cast<std::size_t>(offset);
        return offset >= 0 && unsignedOffset < slotsBytes() && unsignedOffset % slotSize == 0;
    }
};

/// The memory of a run of slabs, which is taken from the system at once, so that a slab costs no
/// more than its own pages. The chunk is aligned to its size; its head takes the place of the
/// first slab, of which only the page that holds the head is ever touched.
struct KxDbSmallObjectPool::Chunk {
    Chunk* previous = nullptr;  ///< among the chunks that have room for a slab
    Chunk* next = nullptr;
    Slab* unusedSlabs = nullptr;  ///< slabs that were given back, linked through their heads
    std::uint32_t carvedSlabs = 0;
    std::uint32_t slabsInUse = 0;

    static constexpr std::uint32_t kSlabPlaces = kSlabsPerChunk - 1;

    bool hasRoom() const { return unusedSlabs || carvedSlabs < kSlabPlaces; }
    bool isEmpty() const { return slabsInUse == 0; }
};

std::size_t KxDbSmallObjectPool::Slab::slotsOffset() {
    return roundUp(sizeof(Slab), kSlotAlignment);
}

KxDbSmallObjectPool::~KxDbSmallObjectPool() {
    for (SizeClass& sizeClass : m_classes) {
        while (sizeClass.withRoom) {
            Slab* slab = sizeClass.withRoom;
            unlinkWithRoom(*slab);
            releaseSlab(slab);
        }
        if (sizeClass.spare) releaseSlab(std::exchange(sizeClass.spare, nullptr));
    }
}

std::uint32_t KxDbSmallObjectPool::slotsPerSlab(std::size_t slotSize) {
    return static_cast<std::uint32_t>((kSlabSize - Slab::slotsOffset()) / slotSize);
}

KxDbSmallObjectPool::Slab* KxDbSmallObjectPool::slabOf(void* slot) {
    const auto address = reinterpret_cast<std::uintptr_t>(slot);
    return reinterpret_cast<Slab*>(address & ~(std::uintptr_t{kSlabSize} - 1));
}

void* KxDbSmallObjectPool::allocate(std::size_t size) {
    if (!isPooled(size)) return nullptr;
    const std::size_t classIndex = classIndexOf(size);
    void* slot = nullptr;
    {
        const std::lock_guard lock(m_mutex);
        slot = takeSlotOfClass(classIndex);
    }
    if (slot) unpoison(slot, slotSizeOf(classIndex));
    return slot;
}

std::size_t KxDbSmallObjectPool::allocateRun(std::size_t size, void** slots, std::size_t count) {
    if (!isPooled(size)) return 0;
    const std::size_t classIndex = classIndexOf(size);
    std::size_t given = 0;
    {
        const std::lock_guard lock(m_mutex);
        // As allocate takes them: from the first slab with room until it is full.
        while (given < count) {
            Slab* slab = slabWithRoom(classIndex);
            if (!slab) break;
            given += takeSlots(*slab, slots + given, count - given);
            if (slab->isFull()) unlinkWithRoom(*slab);
        }
    }
    for (std::size_t index = 0; index < given; ++index) {
        unpoison(slots[index], slotSizeOf(classIndex));
    }
    return given;
}

void KxDbSmallObjectPool::free(void* slot, std::size_t size) {
    if (!slot) return;
    checkSlot(slot, size);
    const std::lock_guard lock(m_mutex);
    putSlotBack(slot);
}

void KxDbSmallObjectPool::freeRun(void* const* slots, std::size_t count, std::size_t size) {
    for (std::size_t index = 0; index < count; ++index) {
        if (slots[index]) checkSlot(slots[index], size);
    }
    const std::lock_guard lock(m_mutex);
    for (std::size_t index = 0; index < count; ++index) {
        if (slots[index]) putSlotBack(slots[index]);
    }
}

void KxDbSmallObjectPool::checkSlot(void* slot, std::size_t size) const {
    Slab* slab = slabOf(slot);
    const bool isOurs = isPooled(size) && slab->pool == this &&
                        slab->classIndex == classIndexOf(size) && slab->holds(slot);
    if (!isOurs) kxdbFatal(kModule);
}

/// Under the lock: a slot of the class, null when the system has no memory left.
void* KxDbSmallObjectPool::takeSlotOfClass(std::size_t classIndex) {
    Slab* slab = slabWithRoom(classIndex);
    if (!slab) return nullptr;
    void* slot = takeSlot(*slab);
    if (slab->isFull()) unlinkWithRoom(*slab);
    return slot;
}

/// Under the lock: a checked slot goes back to its slab.
void KxDbSmallObjectPool::putSlotBack(void* slot) {
    Slab* slab = slabOf(slot);
    const bool wasFull = slab->isFull();
    putSlot(*slab, slot);
    if (wasFull) linkWithRoom(*slab);
    if (slab->isEmpty()) retireEmpty(*slab);
}

std::size_t KxDbSmallObjectPool::slabCount() const {
    const std::lock_guard lock(m_mutex);
    return m_slabCount;
}

KxDbSmallObjectPool::Slab* KxDbSmallObjectPool::slabWithRoom(std::size_t classIndex) {
    SizeClass& sizeClass = m_classes[classIndex];
    if (sizeClass.withRoom) return sizeClass.withRoom;
    Slab* slab = std::exchange(sizeClass.spare, nullptr);
    if (!slab) slab = newSlab(classIndex);
    if (slab) linkWithRoom(*slab);
    return slab;
}

KxDbSmallObjectPool::Slab* KxDbSmallObjectPool::newSlab(std::size_t classIndex) {
    void* memory = takeSlabMemory();
    if (!memory) return nullptr;
    const std::size_t slotSize = slotSizeOf(classIndex);
    auto* slab = new (memory) Slab{.pool = this,
                                   .classIndex = static_cast<std::uint32_t>(classIndex),
                                   .slotSize = static_cast<std::uint32_t>(slotSize),
                                   .slotCount = slotsPerSlab(slotSize)};
    poison(slab->firstSlot(), slab->slotsBytes());
    ++m_slabCount;
    return slab;
}

void* KxDbSmallObjectPool::takeSlot(Slab& slab) {
    ++slab.liveSlots;
    if (FreeSlot* slot = slab.freeSlots) {
        unpoison(slot, sizeof(FreeSlot));
        slab.freeSlots = slot->next;
        return slot;
    }
    return slab.firstSlot() + std::size_t{slab.untouchedFrom++} * slab.slotSize;
}

/// Under the lock: up to `count` slots of the slab, those that takeSlot would give one after
/// another: the slots freed, then those never given out, which follow one another in memory.
std::size_t KxDbSmallObjectPool::takeSlots(Slab& slab, void** slots, std::size_t count) {
    std::size_t taken = 0;
    while (taken < count && slab.freeSlots) slots[taken++] = takeSlot(slab);
    // With no slot freed, every slot in use was given out before the untouched ones.
    const std::size_t untouched =
        std::min<std::size_t>(count - taken, slab.slotCount - slab.untouchedFrom);
    std::byte* next = slab.firstSlot() + std::size_t{slab.untouchedFrom} * slab.slotSize;
    for (std::size_t each = 0; each < untouched; ++each) {
        slots[taken++] = next;
        next += slab.slotSize;
    }
    slab.untouchedFrom += static_cast<std::uint32_t>(untouched);
    slab.liveSlots += static_cast<std::uint32_t>(untouched);
    return taken;
}

void KxDbSmallObjectPool::putSlot(Slab& slab, void* slot) {
    --slab.liveSlots;
    unpoison(slot, sizeof(FreeSlot));
    slab.freeSlots = new (slot) FreeSlot{slab.freeSlots};
    poison(slot, slab.slotSize);
}

void KxDbSmallObjectPool::linkWithRoom(Slab& slab) {
    SizeClass& sizeClass = m_classes[slab.classIndex];
    slab.previous = nullptr;
    slab.next = sizeClass.withRoom;
    if (sizeClass.withRoom) sizeClass.withRoom->previous = &slab;
    sizeClass.withRoom = &slab;
}

void KxDbSmallObjectPool::unlinkWithRoom(Slab& slab) {
    SizeClass& sizeClass = m_classes[slab.classIndex];
    if (slab.previous) slab.previous->next = slab.next;
    if (slab.next) slab.next->previous = slab.previous;
    if (sizeClass.withRoom == &slab) sizeClass.withRoom = slab.next;
    slab.previous = nullptr;
    slab.next = nullptr;
}

/// An empty slab starts again from its first slot as the spare of its size, or goes back to the
/// system when its size has a spare already.
void KxDbSmallObjectPool::retireEmpty(Slab& slab) {
    unlinkWithRoom(slab);
    SizeClass& sizeClass = m_classes[slab.classIndex];
    if (sizeClass.spare) {
        releaseSlab(&slab);
        return;
    }
    slab.freeSlots = nullptr;
    slab.untouchedFrom = 0;
    sizeClass.spare = &slab;
}

/// The slab goes back to its chunk, and the chunk to the system once none of its slabs is in use.
void KxDbSmallObjectPool::releaseSlab(Slab* slab) {
    Chunk& chunk = *chunkOf(slab);
    const bool hadRoom = chunk.hasRoom();
    slab->next = chunk.unusedSlabs;
    chunk.unusedSlabs = slab;
    --chunk.slabsInUse;
    --m_slabCount;
    if (!hadRoom) linkChunk(chunk);
    if (!chunk.isEmpty()) return;
    unlinkChunk(chunk);
    unpoison(&chunk, kChunkSize);
    chunk.~Chunk();
    std::free(&chunk);
}

void* KxDbSmallObjectPool::takeSlabMemory() {
    Chunk* chunk = m_chunksWithRoom;
    if (!chunk) chunk = newChunk();
    if (!chunk) return nullptr;
    void* memory = chunk->unusedSlabs;
    if (memory) {
        chunk->unusedSlabs = chunk->unusedSlabs->next;
    } else {
        memory =
            reinterpret_cast<std::byte*>(chunk) + std::size_t{++chunk->carvedSlabs} * kSlabSize;
    }
    ++chunk->slabsInUse;
    if (!chunk->hasRoom()) unlinkChunk(*chunk);
    return memory;
}

KxDbSmallObjectPool::Chunk* KxDbSmallObjectPool::newChunk() {
    void* memory = std::aligned_alloc(kChunkSize, kChunkSize);
    if (!memory) return nullptr;
    auto* chunk = new (memory) Chunk;
    linkChunk(*chunk);
    return chunk;
}

KxDbSmallObjectPool::Chunk* KxDbSmallObjectPool::chunkOf(Slab* slab) {
    const auto address = reinterpret_cast<std::uintptr_t>(slab);
    return reinterpret_cast<Chunk*>(address & ~(std::uintptr_t{kChunkSize} - 1));
}

void KxDbSmallObjectPool::linkChunk(Chunk& chunk) {
    chunk.previous = nullptr;
    chunk.next = m_chunksWithRoom;
    if (m_chunksWithRoom) m_chunksWithRoom->previous = &chunk;
    m_chunksWithRoom = &chunk;
}

void KxDbSmallObjectPool::unlinkChunk(Chunk& chunk) {
    if (chunk.previous) chunk.previous->next = chunk.next;
    if (chunk.next) chunk.next->previous = chunk.previous;
    if (m_chunksWithRoom == &chunk) m_chunksWithRoom = chunk.next;
    chunk.previous = nullptr;
    chunk.next = nullptr;
}

namespace {

/// Never destroyed: objects may be freed by what runs at exit.
KxDbSmallObjectPool& objectPool() {
    static auto* const pool = new KxDbSmallObjectPool;
    return *pool;
}

/// The thread's cache of the object pool's slots. Its state outlives every destructor of the
/// thread, so that an object freed after the cache has gone back goes straight to the pool.
struct ThreadSlots {
    KxDbSlotCache* cache = nullptr;
    bool isEnded = false;
};
// Every object made or freed asks for it: kept in the threads' static storage, it is found at a
// fixed offset without a call. The library's thread storage is a few words, which the static
// storage holds also where the library is loaded after the program starts.
[[gnu::tls_model("initial-exec")]] thread_local ThreadSlots tThreadSlots;

/// Gives the thread's cache back to the pool when the thread ends.
struct ThreadSlotsEnd {
    bool isArmed = false;
    ~ThreadSlotsEnd() {
        tThreadSlots.isEnded = true;
        delete std::exchange(tThreadSlots.cache, nullptr);
    }
};
thread_local ThreadSlotsEnd tThreadSlotsEnd;

/// The thread's first cache; null where there is no memory for one.
KxDbSlotCache* makeThreadCache(ThreadSlots& slots) {
    // The first use of the end's variable has its destructor run when the thread ends.
    tThreadSlotsEnd.isArmed = true;
    slots.cache = new (std::nothrow) KxDbSlotCache(objectPool());
    return slots.cache;
}

/// Null once the thread's destructors have run, or where there is no memory for a cache.
inline KxDbSlotCache* threadCache() {
    ThreadSlots& slots = tThreadSlots;
    if (slots.cache || slots.isEnded) return slots.cache;
    return makeThreadCache(slots);
}

}  // namespace

void* kxdbAllocateObject(std::size_t size) {
    if (kObjectsFromTheHeap || !KxDbSmallObjectPool::isPooled(size)) return kxdbAlloc(size);
    if (KxDbSlotCache* cache = threadCache()) return cache->allocate(size);
    return objectPool().allocate(size);
}

void kxdbFreeObject(void* memory, std::size_t size) {
    if (kObjectsFromTheHeap || !KxDbSmallObjectPool::isPooled(size)) {
        kxdbFree(memory);
        return;
    }
    if (KxDbSlotCache* cache = threadCache()) {
        cache->free(memory, size);
        return;
    }
    objectPool().free(memory, size);
}
