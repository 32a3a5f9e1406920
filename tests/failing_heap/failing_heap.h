#pragma once

// Makes this thread's allocations fail on demand, so that tests can run their code out of memory at
// each of its allocations in turn. The program's every form of new and delete without an alignment
// of its own is replaced, so that all of them pair up.

/// The allocation of this thread `count` allocations from now fails, as std::bad_alloc or null,
/// and those after it succeed, unless `heapFailNothing` comes first.
void heapFailAt(long count);
void heapFailNothing();
/// Whether that allocation has been made, and failed.
bool heapHasFailed();
