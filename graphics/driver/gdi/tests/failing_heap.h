#pragma once

// Makes this thread's allocations fail on demand, so that tests can run the driver out of memory
// at a chosen allocation. The program's every form of new and delete without an alignment
// of its own is replaced, so that all of them pair up.

/// The allocation of this thread `count` allocations from now fails, as std::bad_alloc or null,
/// and those after it succeed, unless `heap_fail_nothing` comes first.
void heap_fail_at(long count);
void heap_fail_nothing();
/// Whether that allocation has been made, and failed.
bool heap_has_failed();
