#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>

/// Memory for the small objects that a drawing has by the million: the public objects of the
/// database and their implementation objects. A slot costs its size rounded up to 8 bytes and
/// carries no header of its own, since the slab that holds it knows the size of its slots. Slabs
/// are cut from chunks that are taken from the system whole. An empty slab is kept for the next
/// objects of its size, one of each size; the others go back to their chunk, and a chunk whose
/// slabs are all unused goes back to the system.
///
/// A slot is aligned to 16 bytes when its size is a multiple of 16, and to 8 otherwise, which is
/// what any type of that size needs short of an extended alignment. All operations may be called
/// from any thread.
class KxDbSmallObjectPool {
public:
    static constexpr std::size_t kSlotGranule = 8;
    static constexpr std::size_t kLargestSlot = 256;
    static constexpr std::size_t kSlabSize = std::size_t{64} * 1024;
    static constexpr std::size_t kSlabsPerChunk = 32;
    static constexpr std::size_t kChunkSize = kSlabSize * kSlabsPerChunk;

    KxDbSmallObjectPool() = default;
    /// Gives back every slab. No slot may be in use any more.
    ~KxDbSmallObjectPool();
    KxDbSmallObjectPool(const KxDbSmallObjectPool&) = delete;
    KxDbSmallObjectPool& operator=(const KxDbSmallObjectPool&) = delete;

    /// Whether allocate takes this size.
    static bool isPooled(std::size_t size) { return size > 0 && size <= kLargestSlot; }

    /// A slot of at least `size` bytes; null for a size that is not pooled, or when the system has
    /// no memory left.
    void* allocate(std::size_t size);
    /// Takes back a slot that allocate gave for the same size. Another size, or memory that the
    /// pool did not give, is a programmer's mistake and fatal. Null is ignored.
    void free(void* slot, std::size_t size);

    /// Up to `count` slots of at least `size` bytes into `slots`, taken under one lock, as that
    /// many calls of allocate would give them. Answers how many it gave: fewer only when the
    /// system has no memory left, and none for a size that is not pooled.
    std::size_t allocateRun(std::size_t size, void** slots, std::size_t count);
    /// Takes back `count` slots that allocate gave for the same size, under one lock, as that
    /// many calls of free in their order would. Each is checked as free checks it.
    void freeRun(void* const* slots, std::size_t count, std::size_t size);
    /// Fatal, as free is, for a slot that this pool did not give for that size.
    void checkSlot(void* slot, std::size_t size) const;

    /// The slabs held now, the kept empty ones too.
    std::size_t slabCount() const;

    /// Sizes that share one slot size share a size class.
    static constexpr std::size_t kSizeClasses = kLargestSlot / kSlotGranule;
    static std::size_t classIndexOf(std::size_t size) { return (size - 1) / kSlotGranule; }
    static std::size_t slotSizeOf(std::size_t classIndex) {
        return (classIndex + 1) * kSlotGranule;
    }

private:
    struct FreeSlot;
    struct Slab;
    struct Chunk;
    /// The slabs of one slot size.
    struct SizeClass {
        Slab* withRoom = nullptr;  ///< a list of the slabs that have a free slot
        Slab* spare = nullptr;     ///< an empty slab, kept for reuse
    };

    static std::uint32_t slotsPerSlab(std::size_t slotSize);
    static Slab* slabOf(void* slot);

    void* takeSlotOfClass(std::size_t classIndex);
    void putSlotBack(void* slot);
    Slab* slabWithRoom(std::size_t classIndex);
    Slab* newSlab(std::size_t classIndex);
    void* takeSlot(Slab& slab);
    std::size_t takeSlots(Slab& slab, void** slots, std::size_t count);
    void putSlot(Slab& slab, void* slot);
    void linkWithRoom(Slab& slab);
    void unlinkWithRoom(Slab& slab);
    void retireEmpty(Slab& slab);
    void releaseSlab(Slab* slab);
    void* takeSlabMemory();
    Chunk* newChunk();
    static Chunk* chunkOf(Slab* slab);
    void linkChunk(Chunk& chunk);
    void unlinkChunk(Chunk& chunk);

    mutable std::mutex m_mutex;
    std::array<SizeClass, kSizeClasses> m_classes{};
    Chunk* m_chunksWithRoom = nullptr;
    std::size_t m_slabCount = 0;
};

/// Memory for one database object of `size` bytes, from the pool of small objects where the size
/// is pooled, or else from the library's heap; null when there is no memory left. In a build with
/// the address sanitizer every object comes from the heap, so that the sanitizer sees each object's
/// use after it was freed, and each one that leaked.
void* kxdbAllocateObject(std::size_t size);
/// Frees what kxdbAllocateObject gave for the same size.
void kxdbFreeObject(void* memory, std::size_t size);
