#pragma once

// The allocator of all the raster library's memory: malloc and free, and on failure the
// out-of-memory handling of the colour-space library (the raster library's freeing function first,
// then a box, or failure where nobody can answer).

#include <cstddef>

/// Null when the memory cannot be had even after freeing.
void* lmAllocate(std::size_t bytes);
/// Zeroed memory, or null.
void* lmAllocateZeroed(std::size_t bytes);
void lmRelease(void* block);

/// Has the system give a block's memory pages at once, for a block about to be written whole: one
/// call in place of a fault at each page's first touch, which costs far more, above all when it
/// falls inside the system's copy of a file into the block. Pages already in memory stay as they
/// are; small blocks, and systems that cannot, are left to fault as usual.
void lmBringInPages(void* block, std::size_t bytes);

/// Makes the allocator and the runtime's allocation failure handler use the out-of-memory
/// handling; `lmAllocatorStop` puts the previous handler back.
void lmAllocatorStart();
void lmAllocatorStop();

#include <memory>

struct LmReleaser {
    void operator()(void* block) const { lmRelease(block); }
};

/// Memory of the library's allocator, given back when its owner goes.
template <class T>
using LmOwned = std::unique_ptr<T, LmReleaser>;
