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
