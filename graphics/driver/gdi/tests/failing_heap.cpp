/*
 * Replaces the global new and delete with malloc and free behind a countdown that can make one
 * allocation fail. The countdown and its result are kept per thread, so other threads' allocations
 * neither count nor fail.
 */
#include "graphics/driver/gdi/tests/failing_heap.h"

#include <cstdlib>
#include <new>

namespace {

/// How many allocations succeed before one fails; below zero while none is to fail.
thread_local long t_allocations_left = -1;
thread_local bool t_has_failed = false;

// After heap_fail_at(2), two allocations succeed and the third fails.
bool is_to_fail() {
    if (t_allocations_left < 0) return false;
    if (t_allocations_left > 0) {
        --t_allocations_left;
        return false;
    }
    // Disarms the countdown, so that later allocations succeed.
    t_allocations_left = -1;
    t_has_failed = true;
    return true;
}

void* memory_or_null(std::size_t size) noexcept {
    if (is_to_fail()) return nullptr;
    // malloc(0) may return null, which would pass for a failure.
    return std::malloc(size > 0 ? size : 1);
}

void* memory_or_throw(std::size_t size) {
    void* memory = memory_or_null(size);
    if (!memory) throw std::bad_alloc();
    return memory;
}

}  // namespace

void heap_fail_at(long count) {
    t_has_failed = false;
    t_allocations_left = count;
}

void heap_fail_nothing() {
    // Leaves t_has_failed alone, so a test can disarm first and ask afterwards.
    t_allocations_left = -1;
}

bool heap_has_failed() {
    return t_has_failed;
}

void* operator new(std::size_t size) {
    return memory_or_throw(size);
}

void* operator new[](std::size_t size) {
    return memory_or_throw(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return memory_or_null(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return memory_or_null(size);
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
