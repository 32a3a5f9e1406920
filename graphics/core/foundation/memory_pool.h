#pragma once

#include <cstdint>

/// A block of at least `size` bytes, or null. Sizes from 1 to 128 come from pools of equal blocks,
/// all others from the heap. Neither function locks: concurrent callers take turns themselves.
void* VD_AllocateMemory(std::uint32_t size);

/// Gives back a block from VD_AllocateMemory. Null is ignored.
void VD_ReleaseMemory(void* block);
