#pragma once

#include <cstddef>

/// Memory straight from the system, aligned to its own size, for the database's large blocks
/// (chunks of small objects, blocks of stubs) that find their head by rounding an address down.
/// Nothing outside the block is touched: a heap's aligned allocation writes its bookkeeping on a
/// page before the block and on the first page of its own mapping, two pages that the block never
/// uses. The pages of the block are zero and take memory only once they are touched.
///
/// In a build with the address sanitizer the blocks come from the heap, where its leak checker
/// looks for pointers.
///
/// `size` must be a multiple of the system's page size and a power of two. Answers null when the
/// system has no memory left.
void* kxdbMapAlignedPages(std::size_t size);
/// Gives back a block that kxdbMapAlignedPages gave for the same size. Null is ignored.
void kxdbUnmapAlignedPages(void* block, std::size_t size);
