// Counts the program's allocations, so that tests can tell whether a call takes heap memory. Every
// form of new and delete without an alignment of its own is replaced, so that all of them pair up.

#include "graphics/pipeline/tests/heap_count.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> allocations{0};

void* counted_memory(std::size_t size) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size > 0 ? size : 1);
}

void* counted_memory_or_throw(std::size_t size) {
    void* memory = counted_memory(size);
    if (!memory) throw std::bad_alloc();
    return memory;
}

}  // namespace

long heap_allocations() {
    return allocations.load();
}

void* operator new(std::size_t size) {
    return counted_memory_or_throw(size);
}

void* operator new[](std::size_t size) {
    return counted_memory_or_throw(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return counted_memory(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return counted_memory(size);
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
