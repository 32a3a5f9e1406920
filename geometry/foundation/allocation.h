#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include "geometry/foundation/context.h"

/// Memory from the context's allocation hook. Throws std::bad_alloc when there is none.
inline void* kxgeAllocate(std::size_t bytes) {
    void* block = KxGeContext::gAllocMem(bytes);
    if (!block) throw std::bad_alloc();
    return block;
}

/// Base of the classes whose objects `new` takes from the context's allocation hook.
class KxGeAllocated {
public:
    static void* operator new(std::size_t bytes) { return kxgeAllocate(bytes); }
    static void* operator new[](std::size_t bytes) { return kxgeAllocate(bytes); }
    static void* operator new(std::size_t, void* place) { return place; }
    static void operator delete(void* block) { KxGeContext::gFreeMem(block); }
    static void operator delete[](void* block) { KxGeContext::gFreeMem(block); }
};

/// Lets a standard container use the context's allocation hook.
template <class T>
struct KxGeAllocator {
    using value_type = T;

    KxGeAllocator() = default;
    template <class U>
    KxGeAllocator(const KxGeAllocator<U>&) {}

    T* allocate(std::size_t count) {
        if (count > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
        return static_cast<T*>(kxgeAllocate(count * sizeof(T)));
    }
    void deallocate(T* block, std::size_t) { KxGeContext::gFreeMem(block); }
    bool operator==(const KxGeAllocator&) const = default;
};

/// The library's private lists.
template <class T>
using KxGeList = std::vector<T, KxGeAllocator<T>>;
