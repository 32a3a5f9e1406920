/*
 * Replaces the global new and delete with forms over malloc and free that count down to one chosen
 * failure. Both families of new ask the same counter, which is kept per thread, so other threads
 * neither use it up nor fail by it.
 */
#include "tests/failing_heap/failing_heap.h"

#include <cstdlib>
#include <new>

namespace {

/// How many allocations succeed before one fails; below zero while none is to fail.
thread_local long t_allocationsLeft = -1;
thread_local bool t_hasFailed = false;

// With a count of 2, two calls bring it to 1 and 0 and succeed, and the third fails. Going back to
// -1 makes the failure a single one.
bool isToFail() {
    if (t_allocationsLeft < 0) return false;
    if (t_allocationsLeft > 0) {
        --t_allocationsLeft;
        return false;
    }
    t_allocationsLeft = -1;
    t_hasFailed = true;
    return true;
}

void* memoryOrNull(std::size_t size) noexcept {
    if (isToFail()) return nullptr;
    // malloc may return null for zero bytes, which would pass for a failure here.
    return std::malloc(size > 0 ? size : 1);
}

void* memoryOrThrow(std::size_t size) {
    void* memory = memoryOrNull(size);
    if (!memory) throw std::bad_alloc();
    return memory;
}

}  // namespace

void heapFailAt(long count) {
    t_hasFailed = false;
    t_allocationsLeft = count;
}

// Leaves `t_hasFailed` as it is, so the outcome can still be asked for afterwards.
void heapFailNothing() {
    t_allocationsLeft = -1;
}

bool heapHasFailed() {
    return t_hasFailed;
}

void* operator new(std::size_t size) {
    return memoryOrThrow(size);
}

void* operator new[](std::size_t size) {
    return memoryOrThrow(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return memoryOrNull(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return memoryOrNull(size);
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete[](void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}

void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}

void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
